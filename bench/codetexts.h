/*
 * Builds large sample texts on first use and hands out references to the same strings from then
 * on. A shared loop joins numbered blocks until the size is reached, and each text function keeps
 * its result in a function-local static. Callers pick a text and its label by the same index, so
 * the two switches must stay in step.
 */
#pragma once
// The three code texts of about 1 MB that the code-editor and value-editor benchmarks load: HTML,
// CSS and script, each a block of typical code repeated with its number.
#include <QString>

#include <cstdint>
#include <functional>

namespace codetexts {

// Counted in QChars, not bytes; the blocks are plain ASCII, so the count equals the UTF-8 size.
constexpr qsizetype kTextSize = 1024 * 1024;

// The block must never return an empty string, or the loop would not end.
inline QString repeatUntilFull(const std::function<QString(int)> &block)
{
    QString text;
    // The last block starts below the limit, so the overshoot is less than one block; the slack
    // spares a reallocation for it.
    text.reserve(kTextSize + 4096);
    for (int n = 0; text.size() < kTextSize; ++n)
        text += block(n);
    return text;
}

inline const QString &htmlText()
{
    static const QString text = repeatUntilFull([](int n) {
        // One arg call replaces every %1: block 7 gets card-7, Item 7 and count = 7.
        return QStringLiteral(
                   "<div class=\"card\" id=\"card-%1\">\n"
                   "  <h2 title=\"Item %1\">Heading %1 &amp; more</h2>\n"
                   "  <!-- card %1 -->\n"
                   "  <p style=\"color: #333; margin: 4px\">Lorem ipsum dolor sit amet, "
                   "<a href=\"https://example.com/page/%1\">link %1</a>.</p>\n"
                   "  <ul><li>One</li><li>Two</li></ul>\n"
                   "  <script>var count = %1; if (count > 3) { console.log(\"card \" + count); }</script>\n"
                   "</div>\n")
            .arg(n);
    });
    return text;
}

inline const QString &cssText()
{
    static const QString text = repeatUntilFull([](int n) {
        return QStringLiteral(
                   "/* section %1 */\n"
                   ".card-%1 > h2:hover, #id-%1 .title {\n"
                   "  color: #1a2b3c;\n"
                   "  margin: 0 auto 12px;\n"
                   "  font-family: \"Helvetica Neue\", Arial, sans-serif;\n"
                   "  background: url('img/bg-%1.png') no-repeat;\n"
                   "}\n"
                   "@media (max-width: 600px) { .card-%1 { display: none !important; } }\n")
            .arg(n);
    });
    return text;
}

inline const QString &scriptText()
{
    static const QString text = repeatUntilFull([](int n) {
        // The doubled quotes put an escaped quote inside the script's string literal.
        return QStringLiteral(
                   "' handler %1\n"
                   "Sub Handler_%1(sender As Object, value As Integer)\n"
                   "  Dim s As String = \"value \"\"%1\"\" is \"\n"
                   "  If value > &hFF Then\n"
                   "    For i As Integer = 1 To value Step 2\n"
                   "      s = s + Str(i) // add\n"
                   "    Next\n"
                   "  Else\n"
                   "    While value > 0\n"
                   "      value = value - 1\n"
                   "    Wend\n"
                   "  End If\n"
                   "End Sub\n")
            .arg(n);
    });
    return text;
}

// The benchmarks' argument 0, 1, 2: HTML, CSS, script.
inline const QString &textOf(int64_t index)
{
    switch (index) {
    case 0: return htmlText();
    case 1: return cssText();
    // Any other index also gives the script, as in nameOf.
    default: return scriptText();
    }
}

inline const char *nameOf(int64_t index)
{
    switch (index) {
    case 0: return "html";
    case 1: return "css";
    default: return "script";
    }
}

} // namespace codetexts
