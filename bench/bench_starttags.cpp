// Start tags from outside: a tag of 200,000 attributes (or a document type that declares default
// attributes) is refused by the program's reader in time linear in its text, where Qt alone checks
// it in time quadratic in the attributes. Floors, measured in the same run: a bare QXmlStreamReader
// over a tag of 1,000 attributes, and over one element of text as long as the refused tag.
#include "benchfixtures.h"
#include "lists/clstcontroleditor.h"
#include "platform/recordinginteraction.h"
#include "platform/xmlreading.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// One start tag of `count` attributes, each with its own name.
const QString &tagOfAttributes(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count)) {
        QString text = QStringLiteral("<a");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral(" x%1=\"v\"").arg(i);
        texts.insert(count, text + QStringLiteral("/>"));
    }
    return texts[count];
}

// One element whose text is as long as the tag of `count` attributes.
const QString &elementOfTheSameSize(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count)) {
        const qsizetype size = tagOfAttributes(count).size();
        texts.insert(count, QStringLiteral("<a>") + QString(size - 7, u'v') + QStringLiteral("</a>"));
    }
    return texts[count];
}

// `count` attribute-list declarations with defaults for the element "a", then `count` elements "a".
const QString &defaultAttributes(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count)) {
        QString text = QStringLiteral("<!DOCTYPE r [");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("<!ATTLIST a x%1 CDATA 'd'>").arg(i);
        text += QStringLiteral("]><r>") + QStringLiteral("<a/>").repeated(count) + QStringLiteral("</r>");
        texts.insert(count, text);
    }
    return texts[count];
}

// A pass of the program's reader; false when it refused the text.
bool limitedPass(const QString &text)
{
    Platform::LimitedXmlReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void perCharacter(benchmark::State &state, const QString &text)
{
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["characters"] = double(text.size());
}

// A bare QXmlStreamReader pass over the text.
void timeBarePass(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    perCharacter(state, text);
}

// ---- Floors

void BM_Floor_BareReader_TagOfAttributes(benchmark::State &state)
{
    timeBarePass(state, tagOfAttributes(int(state.range(0))));
}
BENCHMARK(BM_Floor_BareReader_TagOfAttributes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_Floor_BareReader_ElementOfTheSameSize(benchmark::State &state)
{
    timeBarePass(state, elementOfTheSameSize(int(state.range(0))));
}
BENCHMARK(BM_Floor_BareReader_ElementOfTheSameSize)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Qt alone on default attributes: every element gets every declared one.
void BM_Floor_BareReader_DefaultAttributes(benchmark::State &state)
{
    timeBarePass(state, defaultAttributes(int(state.range(0))));
}
BENCHMARK(BM_Floor_BareReader_DefaultAttributes)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// ---- The program's reader

void BM_LimitedReader_TagOfAttributes(benchmark::State &state)
{
    const QString &text = tagOfAttributes(int(state.range(0)));
    const bool mustRead = state.range(0) <= Platform::kMaxXmlAttributes;
    for (auto _ : state)
        if (limitedPass(text) != mustRead)
            state.SkipWithError(mustRead ? "the tag was refused" : "the tag was read");
    perCharacter(state, text);
}
BENCHMARK(BM_LimitedReader_TagOfAttributes)->Arg(1000)->Arg(4000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LimitedReader_DefaultAttributes(benchmark::State &state)
{
    const QString &text = defaultAttributes(int(state.range(0)));
    for (auto _ : state)
        if (limitedPass(text))
            state.SkipWithError("the declarations were read");
    perCharacter(state, text);
}
BENCHMARK(BM_LimitedReader_DefaultAttributes)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The document builder every reader of files, stored values and list data uses.
void BM_ReadXmlDocument_TagOfAttributes(benchmark::State &state)
{
    const QString &text = tagOfAttributes(int(state.range(0)));
    for (auto _ : state) {
        QDomDocument document;
        if (Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves))
            state.SkipWithError("the tag was read");
    }
    perCharacter(state, text);
}
BENCHMARK(BM_ReadXmlDocument_TagOfAttributes)->Arg(200000)->Unit(benchmark::kMillisecond);

// Pasted into the control list: refused, and told once.
void BM_Paste_TagOfAttributes(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    mWidgetControlHelper::LoadControlTypes();
    QString attributes = tagOfAttributes(int(state.range(0)));
    attributes = attributes.mid(2, attributes.size() - 4); // the attributes alone
    const QString text = QStringLiteral("<options><option") + attributes
                         + QStringLiteral("><controlType>2</controlType></option></options>");
    QGuiApplication::clipboard()->setText(text);
    cLSTControlEditor list;
    for (auto _ : state) {
        user.messages.clear();
        list._EditPaste_Action();
        if (list.ListCount() != 0 || user.messages.size() != 1)
            state.SkipWithError("the paste was not refused with one message");
    }
    perCharacter(state, text);
}
BENCHMARK(BM_Paste_TagOfAttributes)->Arg(200000)->Unit(benchmark::kMillisecond);

// What the look at the markup costs on an ordinary text: 1,000 controls of every type.
void BM_Floor_BareReader_ThousandControls(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    timeBarePass(state, benchfixtures::thousandNamedControls());
}
BENCHMARK(BM_Floor_BareReader_ThousandControls)->Unit(benchmark::kMillisecond);

void BM_LimitedReader_ThousandControls(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const QString text = benchfixtures::thousandNamedControls();
    for (auto _ : state)
        if (!limitedPass(text))
            state.SkipWithError("the controls were refused");
    perCharacter(state, text);
}
BENCHMARK(BM_LimitedReader_ThousandControls)->Unit(benchmark::kMillisecond);

} // namespace
