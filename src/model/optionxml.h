#pragma once

#include <QString>

// Pieces of the control XML writer, shared with the other XML writers of the program.
namespace OptionXML {

// Whether the text can stand as an XML element name (no namespace prefix).
bool isValidElementName(const QString &name);

// A text body: the value unchanged, or in CDATA when it holds markup, a line end or the equals
// sign, or is made only of blanks and tabs (so readers that drop whitespace-only text keep it).
// A "]]>" inside is split across consecutive CDATA sections.
QString textBody(const QString &value);

// The value enclosed in CDATA, split inside every "]]>" so the sections join back to the value;
// each CR stands between two sections as "&#13;".
QString cdata(const QString &value);

// The number at the start of the value written as a whole number (truncated toward zero).
QString integerBody(const QString &value);

} // namespace OptionXML
