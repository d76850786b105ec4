#pragma once

#include <QString>

// The boolean text forms of the whole program: property and setting values hold "TRUE" or "FALSE".
namespace UniversalExtension {

int Bool2Int(bool value);
QString Bool2String(bool value);
// "TRUE", "T", "YES" and "1" in any letter case are true; every other text, untrimmed, is false.
bool StringToBool(const QString &text);

} // namespace UniversalExtension
