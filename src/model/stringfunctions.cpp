/*
 * Measures a text's width in a chosen font and tests a text for characters of a set; neither
 * function keeps any state.
 */
#include "stringfunctions.h"

#include <QList>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace StringFunctions {

double GetStringWidth(const QString &text, const QString &fontName, int size, int characterSpacing,
                      bool bold, bool italic)
{
    QFont font;
    if (fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else if (fontName.compare(QLatin1String("smallSystem"), Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    } else if (!fontName.isEmpty()) {
        font.setFamily(fontName);
    }
    // Zero and negative sizes leave the chosen font at its own size, which for the system fonts is
    // the platform's.
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    // Absolute spacing is added in pixels to each letter, so a negative value tightens the text
    // and narrows the result.
    if (characterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, characterSpacing);
    return QFontMetricsF(font).horizontalAdvance(text);
}

bool HasCharacters(const QString &text, const QString &characters)
{
    if (characters.isEmpty())
        return false;
    // Compared code point by code point, exactly, so a character made of several units is one test.
    const QList<uint> set = characters.toUcs4();
    for (uint c : text.toUcs4())
        if (set.contains(c))
            return true;
    return false;
}

} // namespace StringFunctions
