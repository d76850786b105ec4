#pragma once

#include <QDomNode>
#include <QString>

namespace Platform {

// A node written as XML text without indentation.
QString compactXml(const QDomNode &node);

} // namespace Platform
