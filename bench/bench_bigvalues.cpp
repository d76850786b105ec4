#include "benchfixtures.h"
#include "timing.h"

#include "catalogue/controltypes.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/wndmain.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

// A paint of the Widget Settings list and of the Controls list whose value cells hold values of
// 32 KB, 300 KB and 2 MB, beside the same list holding short values, timed in pairs.
namespace {

using benchtiming::msSince;
using benchtiming::settle;

constexpr int kPairs = 15;

// `block` repeated with its number until the text holds at least `size` characters.
QString repeated(qsizetype size, const QString &block)
{
    QString text;
    text.reserve(size + block.size() + 8);
    for (int n = 0; text.size() < size; ++n)
        text += block.arg(n);
    return text;
}

QString bigValue(qint64 type, qsizetype size)
{
    switch (type) {
    case ePropertyType::Css:
        return repeated(size, QStringLiteral(".card-%1 { margin: 4px; color: #333; }\n"));
    case ePropertyType::Script:
        return repeated(size, QStringLiteral("var count%1 = %1;\r\nif (count%1 > 3) { console.log(\"card\"); }\r\n"));
    case ePropertyType::ControlList:
        return QStringLiteral("<options>")
            + repeated(size, QStringLiteral("<option><controlType>1</controlType><optionName>n%1</optionName></option>"))
            + QStringLiteral("</options>");
    case ePropertyType::Text:
        return repeated(size, QStringLiteral("Lorem ipsum dolor sit amet %1, "));
    case ePropertyType::FileList:
        return repeated(size, QStringLiteral("scripts/part-%1.js\n"));
    default:
        return repeated(size, QStringLiteral("<div class=\"card\" id=\"card-%1\">\n  <p>Lorem ipsum %1</p>\n</div>\n"));
    }
}

// A shown main window on its Widget Settings tab, every setting listed; with big values, every code
// and file-list setting and "Plugin Name" hold one of `size` characters.
std::unique_ptr<WNDMain> settingsWindow(qsizetype size)
{
    auto window = std::make_unique<WNDMain>();
    cLSTMainProperties *list = window->LSTPluginProps();
    benchfixtures::fillAllSettings(*list);
    if (size > 0) {
        const auto &definitions = *mWidgetControlHelper::pPluginProperties;
        for (int row = 0; row < list->ListCount(); ++row) {
            const auto definition = mWidgetControlHelper::GetPluginPropertyFromDisplayName(list->Cell(row, 0));
            const qint64 type = definition ? definition->Type : -1;
            if (type == ePropertyType::Html || type == ePropertyType::Script || type == ePropertyType::Css
                || type == ePropertyType::FileList || definition == definitions.valueAt(0))
                list->setCell(row, 1, bigValue(type, size));
        }
    }
    window->TabPanel1()->setCurrentIndex(1);
    window->show();
    settle();
    return window;
}

// A shown control list of a Text Area, an Assets List and a Drop Down Menu, expanded; with big
// values, every text, code and control-list property but the names holds one of `size` characters.
std::unique_ptr<cLSTControlEditor> controlList(qsizetype size)
{
    mWidgetControlHelper::LoadControlTypes();
    QStringList items;
    const qint64 types[] = {eControlType::TextArea, eControlType::AssetsList, eControlType::DropDownMenu};
    for (int i = 0; i < 3; ++i) {
        auto control = mWidgetControlHelper::CreateControl(types[i]);
        for (const auto &property : control->properties)
            property->value = benchfixtures::fullValue(*property, i);
        items << benchfixtures::namedCode(*control, i);
    }
    auto list = std::make_unique<cLSTControlEditor>();
    list->resize(600, 1600);
    list->FromCode(benchfixtures::optionsElement(items));
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        const auto control = list->controlAt(row);
        if (!control)
            continue;
        for (const auto &property : control->properties) {
            const qint64 type = property->Type;
            if (size > 0 && type != ePropertyType::Boolean && type != ePropertyType::Integer
                && property->internalName != QLatin1String("optionName")
                && property->internalName != QLatin1String("displayName"))
                property->value = bigValue(type, size);
        }
        list->setExpanded(row, true);
    }
    list->show();
    settle();
    return list;
}

void valueSizes(benchmark::internal::Benchmark *b)
{
    for (int size : {32 * 1024, 300 * 1024, 2 * 1024 * 1024})
        b->Arg(size);
}

// Repaints of the short list and of the big one, one after the other, kPairs times.
template <typename Paint>
void paintPairs(benchmark::State &state, Paint shortList, Paint bigList)
{
    shortList();
    bigList();
    for (auto _ : state) {
        benchtiming::Pairs times;
        for (int i = 0; i < kPairs; ++i) {
            QElapsedTimer timer;
            timer.start();
            shortList();
            const double floor = msSince(timer);
            timer.restart();
            bigList();
            times.add(floor, msSince(timer));
        }
        state.counters["short_ms"] = times.floor();
        state.counters["big_ms"] = times.ours();
        state.counters["ratio"] = times.ratio();
    }
    state.counters["value_chars"] = double(state.range(0));
}

void BM_SettingsListPaintBigValues(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const auto small = settingsWindow(0);
    const auto big = settingsWindow(state.range(0));
    const auto paint = [](WNDMain &window) {
        return [&window] { window.LSTPluginProps()->viewport()->repaint(); };
    };
    paintPairs(state, std::function<void()>(paint(*small)), std::function<void()>(paint(*big)));
    state.counters["rows"] = big->LSTPluginProps()->ListCount();
}
BENCHMARK(BM_SettingsListPaintBigValues)->Apply(valueSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ControlListPaintBigValues(benchmark::State &state)
{
    const auto small = controlList(0);
    const auto big = controlList(state.range(0));
    const auto paint = [](cLSTControlEditor &list) { return [&list] { list.viewport()->repaint(); }; };
    paintPairs(state, std::function<void()>(paint(*small)), std::function<void()>(paint(*big)));
    state.counters["rows"] = big->ListCount();
}
BENCHMARK(BM_ControlListPaintBigValues)->Apply(valueSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
