#pragma once

#include <QString>

namespace StringUtils {

// Puts a backslash before every double quote; nothing else changes.
QString CSVify(const QString &text);

// Keeps the characters of the text that occur in the allowed set, compared without regard to
// letter case, in their order.
QString RemoveNot(const QString &text, const QString &allowed);

} // namespace StringUtils
