#pragma once

#include <QString>

// The characters XML 1.0 allows: TAB, LF, CR and everything from U+0020 on, except lone
// surrogates, U+FFFE and U+FFFF. A file holding any other cannot be read again.
namespace XmlCharacters {

bool isAllowed(char32_t c);

// The text with every character XML forbids left out.
QString allowedOnly(const QString &text);

// The same for a piece of XML written by this program (elements, text, CDATA sections): the
// characters are left out of text and CDATA alike, and where leaving one out would join a "]]>"
// the piece stays well-formed (the section is split, or the ">" escaped in text).
QString allowedOnlyInMarkup(const QString &xml);

} // namespace XmlCharacters
