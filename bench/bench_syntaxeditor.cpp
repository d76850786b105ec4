#include "codeeditor/graffitisyntaxeditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype kTextSize = 1024 * 1024;

QString repeatUntilFull(const std::function<QString(int)> &block)
{
    QString text;
    text.reserve(kTextSize + 4096);
    for (int n = 0; text.size() < kTextSize; ++n)
        text += block(n);
    return text;
}

const QString &htmlText()
{
    static const QString text = repeatUntilFull([](int n) {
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

const QString &cssText()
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

const QString &scriptText()
{
    static const QString text = repeatUntilFull([](int n) {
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

int modeOf(int64_t index)
{
    switch (index) {
    case 0: return GraffitiSyntaxEditor::kModeHTML;
    case 1: return GraffitiSyntaxEditor::kModeCSS;
    default: return GraffitiSyntaxEditor::kModeScript;
    }
}

const QString &textOf(int64_t index)
{
    switch (index) {
    case 0: return htmlText();
    case 1: return cssText();
    default: return scriptText();
    }
}

const char *nameOf(int64_t index)
{
    switch (index) {
    case 0: return "html";
    case 1: return "css";
    default: return "script";
    }
}

void styleAll(QsciScintilla *sci) { sci->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L); }

// Styles what is not styled yet, as painting the visible lines does.
void styleNeeded(QsciScintilla *sci)
{
    sci->SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                       static_cast<unsigned long>(sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)), -1L);
}

void typeKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// 1 MB assigned to the editor of its mode, styled whole, and read back.
void BM_EditorAssignStyleRead(benchmark::State &state)
{
    const QString &text = textOf(state.range(0));
    GraffitiSyntaxEditor editor;
    editor.setMode(modeOf(state.range(0)));
    for (auto _ : state) {
        editor.setContent(text);
        styleAll(editor.editor());
        benchmark::DoNotOptimize(editor.Content().size());
    }
    state.SetLabel(nameOf(state.range(0)));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_EditorAssignStyleRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Floor: a bare QsciScintilla without a lexer, setText and text() of the same 1 MB.
void BM_FloorBareScintillaSetTextText(benchmark::State &state)
{
    const QString &text = textOf(state.range(0));
    QsciScintilla sci;
    for (auto _ : state) {
        sci.setText(text);
        benchmark::DoNotOptimize(sci.text().size());
    }
    state.SetLabel(nameOf(state.range(0)));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_FloorBareScintillaSetTextText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One keystroke at the end of the 1 MB script, with the restyling it causes.
void BM_EditorKeystrokeAtEndOfScript(benchmark::State &state)
{
    GraffitiSyntaxEditor editor;
    editor.setMode(GraffitiSyntaxEditor::kModeScript);
    editor.setContent(scriptText());
    QsciScintilla *sci = editor.editor();
    styleAll(sci);
    // Backspace puts the cursor back at the end after each keystroke.
    sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                       static_cast<unsigned long>(sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    for (auto _ : state) {
        typeKey(sci, Qt::Key_X, QStringLiteral("x"));
        styleNeeded(sci);
        state.PauseTiming();
        typeKey(sci, Qt::Key_Backspace, QString());
        styleNeeded(sci);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorKeystrokeAtEndOfScript)->Unit(benchmark::kMicrosecond);

// Floor: the same keystroke in a bare QsciScintilla holding the same text.
void BM_FloorBareScintillaKeystrokeAtEnd(benchmark::State &state)
{
    QsciScintilla sci;
    sci.setText(scriptText());
    sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                      static_cast<unsigned long>(sci.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    for (auto _ : state) {
        typeKey(&sci, Qt::Key_X, QStringLiteral("x"));
        state.PauseTiming();
        typeKey(&sci, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorBareScintillaKeystrokeAtEnd)->Unit(benchmark::kMicrosecond);

} // namespace
