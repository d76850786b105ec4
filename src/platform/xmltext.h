#pragma once

#include <QDomNode>
#include <QString>
#include <QStringView>

namespace Platform {

// A node written as XML text without indentation.
QString compactXml(const QDomNode &node);

// Character data appended so that it reads back as it is: "&", "<" and ">" escaped, every CR as
// a reference (a reader would turn it into a line feed), and in an attribute value also the
// quote and the blanks that a reader would turn into spaces.
void appendEscapedXml(QString &out, QStringView text, bool attribute = false);

} // namespace Platform
