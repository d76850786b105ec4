#pragma once

#include <QString>

// The About window's localizable credits.
namespace AboutWinConstants {

// Several lines of plain text, three blocks of a line of words and a line with one web address;
// free of tags, so the credits area shows it in one plain style.
QString kAppCredits(const QString &language);

} // namespace AboutWinConstants
