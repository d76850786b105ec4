#include "codetexts.h"
#include "timing.h"

#include "codeeditor/scriptlexer.h"
#include "model/ccontrolproperty.h"
#include "model/epropertytype.h"
#include "model/mcallback.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchtiming::msSince;

// 1 MB of HTML with placeholders of the variable "speed".
const QString &htmlValue()
{
    static const QString text = codetexts::repeatUntilFull([](int n) {
        return QStringLiteral("<div class=\"card\" id=\"card-%1\">\n"
                              "  <h2 title=\"Item %1\">Heading %1 &amp; {!-speed-!}</h2>\n"
                              "  <p style=\"color: #333\">Lorem ipsum <a href=\"https://example.com/%1\">link</a>.</p>\n"
                              "  <script>var count = %1; if (count > 3) { console.log(\"card\"); }</script>\n"
                              "</div>\n")
            .arg(n);
    });
    return text;
}

// The opener: takes the value over, as the lists do.
class Opener : public mCallBack
{
public:
    bool SendMessage(const QString &message, const QVariant &) override
    {
        if (message == QLatin1String("ValueSet"))
            ++valueSets;
        return true;
    }
    int valueSets = 0;
};

// Open an editor on 1 MB of HTML until it is shown, then OK until "ValueSet" has been sent.
void BM_ValueEditorOpenAndOkHtml(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    QWidget parent;
    Opener opener;
    for (auto _ : state) {
        auto property = std::make_shared<cControlProperty>();
        property->internalName = QStringLiteral("htmlCode");
        property->Type = ePropertyType::Html;
        property->value = htmlValue();
        auto *editor = new WNDValueEditor;
        editor->ShowMe(&opener, &parent, property, nullptr, {QStringLiteral("speed")});
        editor->PBOk()->click();
        if (opener.valueSets == 0 || property->value.size() != htmlValue().size())
            state.SkipWithError("the value was not saved");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        opener.valueSets = 0;
    }
}
BENCHMARK(BM_ValueEditorOpenAndOkHtml)->Unit(benchmark::kMillisecond);

// Floor: a bare QsciScintilla taking and giving back the same text.
void BM_ValueEditorFloorBareScintilla(benchmark::State &state)
{
    for (auto _ : state) {
        QsciScintilla editor;
        editor.setText(htmlValue());
        QString back = editor.text();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ValueEditorFloorBareScintilla)->Unit(benchmark::kMillisecond);

// Creating an editor with all its pages, never shown.
void BM_ValueEditorCreateEmpty(benchmark::State &state)
{
    for (auto _ : state) {
        auto *editor = new WNDValueEditor;
        benchmark::DoNotOptimize(editor);
        delete editor;
    }
}
BENCHMARK(BM_ValueEditorCreateEmpty)->Unit(benchmark::kMillisecond);

// Floor: a bare dialog holding what dominates the editor: three bare QsciScintilla and a list.
void BM_ValueEditorFloorDialogWithThreeScintilla(benchmark::State &state)
{
    for (auto _ : state) {
        auto *dialog = new QDialog;
        for (int k = 0; k < 3; ++k)
            new QsciScintilla(dialog);
        new QTreeWidget(dialog);
        new QPushButton(QStringLiteral("OK"), dialog);
        benchmark::DoNotOptimize(dialog);
        delete dialog;
    }
}
BENCHMARK(BM_ValueEditorFloorDialogWithThreeScintilla)->Unit(benchmark::kMillisecond);

// Floor: a bare dialog with one push button.
void BM_ValueEditorFloorBareDialog(benchmark::State &state)
{
    for (auto _ : state) {
        auto *dialog = new QDialog;
        new QPushButton(QStringLiteral("OK"), dialog);
        benchmark::DoNotOptimize(dialog);
        delete dialog;
    }
}
BENCHMARK(BM_ValueEditorFloorBareDialog)->Unit(benchmark::kMillisecond);

// The editor's code pages by the benchmarks' argument: 0 HTML, 1 CSS, 2 script.
qint64 typeOf(int64_t index)
{
    switch (index) {
    case 0: return ePropertyType::Html;
    case 1: return ePropertyType::Css;
    default: return ePropertyType::Script;
    }
}

// A value editor opened on 1 MB of code (kind: 0 HTML, 1 CSS, 2 script) until it is painted:
// made, given the value, shown and its whole window rendered once (the code editor styles what it
// shows as it paints).
QWidget *openEditor(int64_t kind, mCallBack *opener, QWidget *parent)
{
    auto property = std::make_shared<cControlProperty>();
    property->internalName = QStringLiteral("code");
    property->Type = typeOf(kind);
    property->value = codetexts::textOf(kind);
    auto *editor = new WNDValueEditor;
    editor->ShowMe(opener, parent, property, nullptr, {QStringLiteral("speed")});
    benchmark::DoNotOptimize(editor->grab());
    return editor;
}

// Floor: a dialog of the editor's size with a QScintilla and the matching lexer (QScintilla's own
// for HTML and CSS, the program's script lexer for script), given the same text, shown and painted.
QWidget *openFloorDialog(int64_t kind)
{
    auto *dialog = new QDialog;
    dialog->resize(WNDValueEditor::kDesignSize);
    auto *sci = new QsciScintilla(dialog);
    sci->setGeometry(0, 52, 600, 282);
    sci->setUtf8(true);
    QsciLexer *lexer = nullptr;
    switch (kind) {
    case 0: lexer = new QsciLexerHTML(sci); break;
    case 1: lexer = new QsciLexerCSS(sci); break;
    default: lexer = new ScriptLexer(sci); break;
    }
    sci->setLexer(lexer);
    sci->setText(codetexts::textOf(kind));
    dialog->show();
    benchmark::DoNotOptimize(dialog->grab());
    return dialog;
}

// Deletes a window the way closing does; not timed.
void dispose(QWidget *window)
{
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_ValueEditorOpenUntilPainted(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    QWidget parent;
    Opener opener;
    for (auto _ : state) {
        QWidget *editor = openEditor(state.range(0), &opener, &parent);
        state.PauseTiming();
        dispose(editor);
        state.ResumeTiming();
    }
    state.SetLabel(codetexts::nameOf(state.range(0)));
}
BENCHMARK(BM_ValueEditorOpenUntilPainted)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ValueEditorFloorDialogWithLexer(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget *dialog = openFloorDialog(state.range(0));
        state.PauseTiming();
        dispose(dialog);
        state.ResumeTiming();
    }
    state.SetLabel(codetexts::nameOf(state.range(0)));
}
BENCHMARK(BM_ValueEditorFloorDialogWithLexer)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The editor and its floor one after the other, several times, so that both meet the same load of
// the machine: the medians, and the median of the ratios of each pair.
void BM_ValueEditorBesideFloor(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    QWidget parent;
    Opener opener;
    const int64_t kind = state.range(0);
    dispose(openEditor(kind, &opener, &parent)); // fonts, styles and lexers warm for both sides
    dispose(openFloorDialog(kind));
    for (auto _ : state) {
        benchtiming::Pairs times;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer timer;
            timer.start();
            QWidget *dialog = openFloorDialog(kind);
            const double floor = msSince(timer);
            dispose(dialog);
            timer.start();
            QWidget *editor = openEditor(kind, &opener, &parent);
            const double ours = msSince(timer);
            dispose(editor);
            times.add(floor, ours);
        }
        state.counters["floor_ms"] = times.floor();
        state.counters["editor_ms"] = times.ours();
        state.counters["ratio"] = times.ratio();
    }
    state.SetLabel(codetexts::nameOf(kind));
}
BENCHMARK(BM_ValueEditorBesideFloor)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
