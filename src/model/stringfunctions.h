#pragma once

#include <QString>

namespace StringFunctions {

// Width of a text in the given font, in the units of control and cell widths (pixels).
// "System" and "smallSystem" name the platform's normal and small system fonts; a size of 0
// means the font's default size.
double GetStringWidth(const QString &text, const QString &fontName, int size, int characterSpacing,
                      bool bold, bool italic);

// Whether the text holds any character of the set; letter case counts.
bool HasCharacters(const QString &text, const QString &characters);

} // namespace StringFunctions
