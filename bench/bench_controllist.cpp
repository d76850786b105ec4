#include "catalogue/controltypes.h"
#include "lists/clstcontroleditor.h"
#include "model/mwidgetcontrolhelper.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// The options XML of a widget with 1,000 controls of every type, as "info.xml" holds it.
const QString &thousandControls()
{
    static const QString text = [] {
        mWidgetControlHelper::LoadControlTypes();
        QStringList items;
        for (int i = 0; i < 1000; ++i) {
            const qint64 type = (i % 19) + 1 == 8 ? 1 : (i % 19) + 1; // one Assets List is enough anywhere
            auto control = mWidgetControlHelper::CreateControl(type);
            control->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("control%1").arg(i));
            control->SetPropertyValue(QStringLiteral("displayName"), QStringLiteral("Control %1").arg(i));
            control->SetPropertyValue(QStringLiteral("helpText"), QStringLiteral("Help for <b>%1</b>\nsecond line").arg(i));
            items << control->AsCode();
        }
        return QStringLiteral("<options>\n") + items.join(QLatin1Char('\n')) + QStringLiteral("\n</options>");
    }();
    return text;
}

// The floor: one bare pass of the XML reader over the same text.
void BM_XmlStreamReaderPass(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state) {
        QXmlStreamReader reader(text);
        qint64 elements = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_XmlStreamReaderPass)->Unit(benchmark::kMillisecond);

void BM_ControlListFromCode(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state) {
        cLSTControlEditor list;
        list.FromCode(text);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_ControlListFromCode)->Unit(benchmark::kMillisecond);

void BM_ControlListAsCode(benchmark::State &state)
{
    cLSTControlEditor list;
    list.FromCode(thousandControls());
    if (list.ListCount() != 1000)
        state.SkipWithError("the list did not read 1,000 controls");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.AsCode());
}
BENCHMARK(BM_ControlListAsCode)->Unit(benchmark::kMillisecond);

void BM_ControlListRoundTrip(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state) {
        cLSTControlEditor list;
        list.FromCode(text);
        benchmark::DoNotOptimize(list.AsCode());
    }
}
BENCHMARK(BM_ControlListRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
