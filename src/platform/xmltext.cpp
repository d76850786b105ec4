#include "xmltext.h"

#include <QTextStream>

namespace Platform {

QString compactXml(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    stream.flush();
    return text;
}

} // namespace Platform
