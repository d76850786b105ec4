/*
 * Imports an element with its whole subtree as the root that AsXMLElement later reads.
 */
#include "keptxmlvalue.h"

#include "transportmanager.h"

KeptXmlValue::KeptXmlValue(const QDomElement &element)
{
    m_document.appendChild(m_document.importNode(element, true));
}

QDomElement KeptXmlValue::AsXMLElement() const
{
    return TransportManager::CopyXMLElement(m_document.documentElement());
}
