#pragma once

#include <QStringView>

namespace Platform {

// The bytes of the text in UTF-8 as QString::toUtf8 makes them (a lone surrogate as "?"), counted
// without making them.
qint64 utf8Size(QStringView text);

} // namespace Platform
