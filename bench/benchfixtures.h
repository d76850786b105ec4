#pragma once
// Pieces the benchmarks share: the busy widget's settings, controls, picture and extra files, and
// the bare XML reader pass that serves as a floor.
#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

namespace benchfixtures {

// A key pressed and released on the widget, as typing delivers it.
inline void typeKey(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Times `fill` on a new control list each round; making and dropping the list are not timed.
// The rows of the last round's list.
template <typename Fill>
int timeOnNewList(benchmark::State &state, Fill fill)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<cLSTControlEditor>();
        state.ResumeTiming();
        fill(*list);
        state.PauseTiming();
        rows = list->ListCount();
        list.reset();
        state.ResumeTiming();
    }
    return rows;
}

// One bare pass of the XML reader: the start elements it met.
inline qint64 countStartElements(const QString &text)
{
    QXmlStreamReader reader(text);
    qint64 elements = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    return elements;
}

// Every one of the 27 settings, each given a value of its kind.
inline void fillAllSettings(cLSTMainProperties &settings)
{
    const auto &definitions = *mWidgetControlHelper::pPluginProperties;
    for (int i = 0; i < definitions.count(); ++i) {
        const auto definition = definitions.valueAt(i);
        settings.AddNewPropery(definition);
        const int row = settings.LastIndex();
        if (definition->Type == ePropertyType::Boolean)
            settings.setCellCheck(row, 1, i % 2 == 0);
        else if (definition->Type == ePropertyType::Integer)
            settings.setCell(row, 1, QString::number(100 + i));
        else
            settings.setCell(row, 1, QStringLiteral("<div class=\"w\">\n  {!-option%1-!} &amp; more\n</div>").arg(i));
    }
}

// The control of fixture item i, the types in turn: one Assets List per widget at the most, or
// none where a paste would refuse a second one (a Text Field in its place).
inline std::shared_ptr<cWidgetControl> fixtureControl(int i, bool assetsList = true)
{
    const qint64 type = (i % 19) + 1;
    const bool textField = type == 8 && (!assetsList || i > 19);
    return mWidgetControlHelper::CreateControl(textField ? 1 : type);
}

// The control's option element, named after fixture item i.
inline QString namedCode(cWidgetControl &control, int i)
{
    control.SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("control%1").arg(i));
    control.SetPropertyValue(QStringLiteral("displayName"), QStringLiteral("Control %1").arg(i));
    return control.AsCode();
}

// The options element around the option elements, one a line.
inline QString optionsElement(const QStringList &items)
{
    return QStringLiteral("<options>\n") + items.join(QLatin1Char('\n')) + QStringLiteral("\n</options>");
}

// The options element of `count` controls of every type, each with a name, a caption and help.
inline QString namedControls(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i) {
        auto control = fixtureControl(i);
        control->SetPropertyValue(QStringLiteral("helpText"), QStringLiteral("Help for <b>%1</b>\nsecond line").arg(i));
        items << namedCode(*control, i);
    }
    return optionsElement(items);
}

inline QString thousandNamedControls()
{
    return namedControls(1000);
}

// A value for every property, of the property's kind: markup, line ends and nested lists included.
inline QString fullValue(const cControlProperty &property, int i)
{
    switch (property.Type) {
    case ePropertyType::Integer:
        return QString::number(10 + i % 90);
    case ePropertyType::Boolean:
        return i % 2 ? QStringLiteral("true") : QStringLiteral("false");
    case ePropertyType::ControlList:
        return QStringLiteral("<options><option><controlType>1</controlType><optionName>n%1</optionName>"
                              "</option></options>")
            .arg(i);
    case ePropertyType::Script:
    case ePropertyType::Html:
    case ePropertyType::Css:
        return QStringLiteral("<div class=\"c%1\">\n  line & more\n</div>").arg(i);
    default:
        return QStringLiteral("%1 value %2").arg(property.internalName).arg(i);
    }
}

// The options element of `count` controls of every type, every property set.
inline QString fullControls(int count)
{
    mWidgetControlHelper::LoadControlTypes();
    QStringList items;
    for (int i = 0; i < count; ++i) {
        auto control = fixtureControl(i);
        for (const auto &property : control->properties)
            property->value = fullValue(*property, i);
        items << namedCode(*control, i);
    }
    return optionsElement(items);
}

// The option element of a control of any type but the Assets List (a paste refuses a second one),
// every property given a value of its kind; no nested control lists.
inline QString fullControlCode(int i)
{
    const auto control = fixtureControl(i, false);
    for (const auto &property : control->properties) {
        switch (property->Type) {
        case ePropertyType::Integer:
            property->value = QString::number(100 + i % 50);
            break;
        case ePropertyType::Boolean:
            property->value = QStringLiteral("TRUE");
            break;
        case ePropertyType::ControlList:
            property->value.clear();
            break;
        default:
            property->value = QStringLiteral("%1 of control %2 <b>&</b>\nsecond line").arg(property->internalName).arg(i);
            break;
        }
    }
    return namedCode(*control, i);
}

// A 512 x 512 picture for the icon: a blue disc on transparency.
inline QImage iconPicture()
{
    QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 120, 200));
    painter.drawEllipse(40, 40, 430, 430);
    painter.end();
    return picture;
}

// The extra files: "widget.js" and a "lib" folder holding "widget.css".
inline void writeExtraFiles(const QTemporaryDir &files)
{
    QDir().mkpath(files.filePath(QStringLiteral("lib")));
    QFile script(files.filePath(QStringLiteral("widget.js")));
    if (script.open(QIODevice::WriteOnly))
        script.write(QByteArray(20000, 'j'));
    QFile style(files.filePath(QStringLiteral("lib/widget.css")));
    if (style.open(QIODevice::WriteOnly))
        style.write(QByteArray(5000, 'c'));
}

// Both rendered icons encoded as PNG into memory: the bytes written.
inline qint64 encodePngs(const QImage &large, const QImage &small)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    small.save(&buffer, "PNG");
    return bytes.size();
}

} // namespace benchfixtures
