#include "benchfixtures.h"
#include "codetexts.h"

#include "codeeditor/graffitisyntaxeditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using codetexts::nameOf;
using codetexts::scriptText;
using codetexts::textOf;

int modeOf(int64_t index)
{
    switch (index) {
    case 0: return GraffitiSyntaxEditor::kModeHTML;
    case 1: return GraffitiSyntaxEditor::kModeCSS;
    default: return GraffitiSyntaxEditor::kModeScript;
    }
}

void styleAll(QsciScintilla *sci) { sci->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L); }

// Styles what is not styled yet, as painting the visible lines does.
void styleNeeded(QsciScintilla *sci)
{
    sci->SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                       static_cast<unsigned long>(sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)), -1L);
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
        benchfixtures::typeKey(sci, Qt::Key_X, QStringLiteral("x"));
        styleNeeded(sci);
        state.PauseTiming();
        benchfixtures::typeKey(sci, Qt::Key_Backspace, QString());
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
        benchfixtures::typeKey(&sci, Qt::Key_X, QStringLiteral("x"));
        state.PauseTiming();
        benchfixtures::typeKey(&sci, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorBareScintillaKeystrokeAtEnd)->Unit(benchmark::kMicrosecond);

} // namespace
