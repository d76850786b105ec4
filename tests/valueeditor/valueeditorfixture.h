/*
 * Describes each control of the value editor as a table row and offers the lookups and geometry
 * that tests need to compare a live window with it. A name leads through findExpected to a row,
 * whose accessor fetches the real widget. expectedRect computes where that row's control belongs
 * at a given content size, and contentRect measures where it actually is, both in the same
 * coordinates. controlNameOf goes the other way, from a widget back to a row's name.
 */
#pragma once

#include "colour/selectcolorbevel.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "model/mwidgetcontrolhelper.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "valueeditor/wndvalueeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QStackedWidget>
#include <QTreeWidget>
#include <functional>

// The value editor's controls as the window's layout must build them, in creation order.
struct ExpectedControl
{
    const char *name;
    const char *className; // the class the accessor returns
    int page;              // -1: on the window beside the panel
    // Controls on a page use these coordinates too, not page-local ones: TXTStringValue at y 72
    // sits 20 below the top of PagePanel1, which starts at 52.
    QRect design;          // content coordinates at 600 x 394
    // Edges whose distance to the content area's border stays fixed. Two opposite locks stretch
    // the control, right or bottom alone moves it, and anything else leaves that axis as designed.
    bool left, top, right, bottom;
    bool hidden;
    // An empty string is still an expectation, as for txtIntValue, whereas nullptr means there is
    // no text to compare.
    const char *text; // caption or initial text; nullptr where the control has none
    std::function<QWidget *(const WNDValueEditor &)> accessor;
};

inline const QList<ExpectedControl> &expectedControls()
{
    using W = WNDValueEditor;
    // Built once on the first call and kept until the program ends, so pointers to rows stay
    // valid. Rows follow creation order rather than page order: BBFontColor on page 8 comes after
    // BBColor on page 9, so don't regroup them.
    static const QList<ExpectedControl> entries{
        {"PBOk", "QPushButton", -1, {500, 354, 80, 20}, false, false, true, true, false, "OK", [](const W &w) { return w.PBOk(); }},
        {"LBLLabel", "QLabel", -1, {20, 20, 560, 20}, true, true, false, false, false, "Untitled", [](const W &w) { return w.LBLLabel(); }},
        {"PagePanel1", "QStackedWidget", -1, {0, 52, 600, 290}, true, true, true, true, false, nullptr, [](const W &w) { return w.PagePanel1(); }},
        {"TXTStringValue", "LongLineEdit", 0, {20, 72, 560, 22}, true, true, true, false, false, "", [](const W &w) { return w.TXTStringValue(); }},
        {"txtIntValue", "QLineEdit", 1, {20, 72, 560, 22}, true, true, false, false, false, "", [](const W &w) { return w.txtIntValue(); }},
        {"chkBooleanValue", "QCheckBox", 2, {20, 72, 560, 20}, true, true, false, false, false, "", [](const W &w) { return w.chkBooleanValue(); }},
        {"LSTControls", "cLSTControlEditor", 3, {0, 52, 600, 248}, true, true, true, true, false, nullptr, [](const W &w) { return w.LSTControls(); }},
        {"popControls", "popControlList", 3, {20, 312, 211, 20}, true, false, false, true, false, nullptr, [](const W &w) { return w.popControls(); }},
        {"PBAddControl", "QPushButton", 3, {243, 313, 134, 20}, true, false, false, true, false, "Add Control", [](const W &w) { return w.PBAddControl(); }},
        {"gseScriptCode", "GraffitiSyntaxEditor", 4, {0, 52, 600, 282}, true, true, true, true, false, nullptr, [](const W &w) { return w.gseScriptCode(); }},
        {"gseHTMLCode", "GraffitiSyntaxEditor", 5, {0, 52, 600, 282}, true, true, true, true, false, nullptr, [](const W &w) { return w.gseHTMLCode(); }},
        {"gseCSSCode", "GraffitiSyntaxEditor", 6, {0, 52, 600, 281}, true, true, true, true, false, nullptr, [](const W &w) { return w.gseCSSCode(); }},
        {"LSTArrayValues", "MegaListbox", 7, {0, 52, 600, 238}, true, true, true, true, false, nullptr, [](const W &w) { return w.LSTArrayValues(); }},
        {"PBAddURL", "QPushButton", 7, {466, 302, 121, 20}, false, false, true, true, false, "Add URL", [](const W &w) { return w.PBAddURL(); }},
        {"PBAddFile", "QPushButton", 7, {333, 302, 121, 20}, false, false, true, true, false, "Add File...", [](const W &w) { return w.PBAddFile(); }},
        {"popFontName", "QComboBox", 8, {117, 72, 236, 20}, true, true, false, false, false, nullptr, [](const W &w) { return w.popFontName(); }},
        {"txtFontSize", "QLineEdit", 8, {117, 104, 67, 22}, true, true, false, false, false, "12", [](const W &w) { return w.txtFontSize(); }},
        {"chkFontBold", "QCheckBox", 8, {117, 138, 236, 20}, true, true, false, false, false, "Bold", [](const W &w) { return w.chkFontBold(); }},
        {"chkFontItalic", "QCheckBox", 8, {117, 162, 236, 20}, true, true, false, false, false, "Italic", [](const W &w) { return w.chkFontItalic(); }},
        {"chkFontunderline", "QCheckBox", 8, {117, 186, 236, 20}, true, true, false, false, false, "Underline", [](const W &w) { return w.chkFontunderline(); }},
        {"Label1", "QLabel", 8, {5, 73, 100, 20}, true, true, false, false, false, "Font:", [](const W &w) { return w.Label1(); }},
        {"Label2", "QLabel", 8, {5, 105, 100, 20}, true, true, false, false, false, "Size", [](const W &w) { return w.Label2(); }},
        {"BBColor", "SelectColorBevel", 9, {125, 72, 80, 22}, true, true, false, false, false, nullptr, [](const W &w) { return w.BBColor(); }},
        {"Label3", "QLabel", 9, {13, 72, 100, 20}, true, true, false, false, false, "Color:", [](const W &w) { return w.Label3(); }},
        {"BBFontColor", "SelectColorBevel", 8, {196, 104, 93, 22}, true, true, false, false, false, nullptr, [](const W &w) { return w.BBFontColor(); }},
        {"LSTVariables", "QTreeWidget", -1, {210, -192, 200, 123}, false, true, true, true, true, nullptr, [](const W &w) { return w.LSTVariables(); }},
        {"PBCreateQuickControl", "QPushButton", -1, {13, 354, 213, 20}, true, false, false, true, true, "Create Quick Control", [](const W &w) { return w.PBCreateQuickControl(); }},
        {"chkSoftWrap", "QCheckBox", -1, {238, 354, 191, 20}, true, false, false, true, true, "Soft wrap", [](const W &w) { return w.chkSoftWrap(); }},
    };
    return entries;
}

inline const ExpectedControl *findExpected(const QString &name)
{
    // The match is exact and case-sensitive, which matters because the names mix prefixes such as
    // TXT and txt.
    for (const ExpectedControl &entry : expectedControls())
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

// Where a control with these locks stands when the content area has the given size.
inline QRect expectedRect(const ExpectedControl &entry, const QSize &size)
{
    // Growth against the 600 x 394 design size, negative when the window shrinks. At 700 x 444
    // these are 100 and 50: PBOk moves from (500, 354) to (600, 404), PagePanel1 grows to 700 x
    // 340, and LBLLabel stays put.
    const int dw = size.width() - 600, dh = size.height() - 394;
    QRect r = entry.design;
    // The test for both locks must come first, since the right lock is set in either case.
    // setWidth keeps the left edge, while moveLeft keeps the width.
    if (entry.left && entry.right)
        r.setWidth(qMax(0, r.width() + dw));
    else if (entry.right)
        r.moveLeft(r.left() + dw);
    if (entry.top && entry.bottom)
        r.setHeight(qMax(0, r.height() + dh));
    else if (entry.bottom)
        r.moveTop(r.top() + dh);
    return r;
}

// A control's rectangle in the editor's content coordinates.
inline QRect contentRect(const WNDValueEditor &editor, const QWidget *control)
{
    // mapTo needs the content area to be an ancestor of the control; it adds up the offsets of the
    // parents in between, so controls on a page and those beside the panel become comparable.
    return QRect(control->mapTo(editor.contentArea(), QPoint(0, 0)), control->size());
}

inline QWidget *controlNamed(const WNDValueEditor &editor, const QString &name)
{
    const ExpectedControl *entry = findExpected(name);
    // An unknown name gives nullptr instead of failing, so a misspelt name shows up only when the
    // caller checks the result.
    return entry ? entry->accessor(editor) : nullptr;
}

// The named control that holds the widget (the code editors keep the focus in an inner widget).
inline QString controlNameOf(const WNDValueEditor &editor, QWidget *widget)
{
    // Climbs from the widget itself, so the innermost listed control wins: a field on a page
    // reports its own name, not PagePanel1. The walk ends before the editor window, whose own name
    // is not looked up.
    for (QWidget *w = widget; w && w != &editor; w = w->parentWidget())
        if (findExpected(w->objectName()))
            return w->objectName();
    // Angle brackets keep these fallbacks distinct from real control names: an unlisted widget
    // reports its class, and a null widget reports none, so a failed focus comparison still shows
    // what was found.
    return widget ? QStringLiteral("<%1>").arg(QString::fromLatin1(widget->metaObject()->className())) : QStringLiteral("<none>");
}
