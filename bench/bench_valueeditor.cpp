#include "model/ccontrolproperty.h"
#include "model/epropertytype.h"
#include "model/mcallback.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype kValueSize = 1024 * 1024;

const QString &htmlValue()
{
    static const QString text = [] {
        QString t;
        t.reserve(kValueSize + 4096);
        for (int n = 0; t.size() < kValueSize; ++n)
            t += QStringLiteral("<div class=\"card\" id=\"card-%1\">\n"
                                "  <h2 title=\"Item %1\">Heading %1 &amp; {!-speed-!}</h2>\n"
                                "  <p style=\"color: #333\">Lorem ipsum <a href=\"https://example.com/%1\">link</a>.</p>\n"
                                "  <script>var count = %1; if (count > 3) { console.log(\"card\"); }</script>\n"
                                "</div>\n")
                     .arg(n);
        return t;
    }();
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

} // namespace
