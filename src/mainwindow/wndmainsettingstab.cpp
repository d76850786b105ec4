// The Widget Settings tab: the "+" menu that adds a setting, the description of the selected
// setting, the "Edit..." button that opens a value editor on a setting, and the value column.

#include "wndmain.h"

#include "bevelbutton.h"
#include "settingvaluecell.h"

#include "catalogue/pluginproperties.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/valueeditors.h"
#include "model/mwidgetcontrolhelper.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// The setting definition under that display name; none while the catalogue is not loaded.
std::shared_ptr<cPluginProperty> definitionNamed(const QString &name)
{
    if (!mWidgetControlHelper::pPluginProperties)
        return nullptr;
    return mWidgetControlHelper::GetPluginPropertyFromDisplayName(name);
}

} // namespace

void WNDMain::BBAddPluginOption_Open(BevelButton *button)
{
    button->setHasMenu(1);
    button->setMenuValue(-1);
    // The menu also opens from the keyboard, which raises no mouse press: it is built afresh
    // whenever it is about to show.
    connect(button->rowMenu(), &QMenu::aboutToShow, this, [this, button] {
        const QPoint at = button->mapFromGlobal(QCursor::pos());
        BBAddPluginOption_MouseDown(button, at.x(), at.y());
    });
}

bool WNDMain::BBAddPluginOption_MouseDown(BevelButton *button, int, int)
{
    button->DeleteAllRows();
    const auto &catalogue = mWidgetControlHelper::pPluginProperties;
    if (!catalogue)
        return false;
    cLSTMainProperties *list = LSTPluginProps();
    for (int i = 0; i < catalogue->count(); ++i) {
        const QString name = catalogue->keyAt(i);
        if (list->IndexOf(name, 0, 0) >= 0)
            continue;
        button->AddRow(name);
        // The caption has its "&" doubled for the menu; the row is read back from its data.
        button->rowMenu()->actions().constLast()->setData(name);
    }
    return false;
}

void WNDMain::BBAddPluginOption_Action(BevelButton *button)
{
    const int chosen = button->MenuValue();
    const QList<QAction *> rows = button->rowMenu()->actions();
    if (chosen >= 0 && chosen < rows.size()) {
        if (const auto definition = definitionNamed(rows.at(chosen)->data().toString())) {
            LSTPluginProps()->AddNewPropery(definition);
            setWindowModified(true);
        }
    }
    button->setMenuValue(-1);
}

void WNDMain::LSTPluginProps_Open(cLSTMainProperties *list)
{
    list->ButtonColumn = 1;
    auto edit = std::make_shared<cListButton>();
    edit->Caption = QStringLiteral("Edit...");
    edit->Tag = QStringLiteral("Edit Value");
    list->AddButton(edit);
}

void WNDMain::LSTPluginProps_Change(cLSTMainProperties *list)
{
    const int index = list->ListIndex();
    if (index < 0) {
        LBLMainDescription()->setText(QString());
        return;
    }
    const auto definition = definitionNamed(list->Cell(index, 0));
    LBLMainDescription()->setText(definition ? definition->description : QString());
}

void WNDMain::LSTPluginProps_ListButtonAction(cLSTMainProperties *list, const cListButtonRef &, int row)
{
    if (row < 0 || row >= list->ListCount())
        return;
    const QString name = list->Cell(row, 0);
    const auto definition = definitionNamed(name);
    if (!definition) {
        userInteraction().message(QStringLiteral("Property info could not be found for: ") + name, QString(),
                                  QStringList(), this);
        return;
    }

    // The editor works on a property of its own built from the row; the shared definition is
    // never handed out.
    auto property = std::make_shared<cControlProperty>();
    property->Type = definition->Type;
    property->value = list->effectiveCellType(row, 1) == MegaListbox::TypeCheckbox
                          ? UniversalExtension::Bool2String(list->CellCheck(row, 1))
                          : list->Cell(row, 1);
    property->internalName = definition->internalName;
    property->setDisplayName(definition->displayName());

    bool open = false;
    for (ifValueEditor *editor : ValueEditors::openEditors()) {
        if (editor->isEditing(this, nullptr, property)) {
            open = true;
            WindowRegistry::bringToFront(editor->editorWindow());
        }
    }
    if (open)
        return;

    list->setListIndex(row);
    ifValueEditor *editor = ValueEditors::create();
    if (!editor) {
        RuntimeExceptionPlus::DebugLog(QStringLiteral("No value editor to open"));
        userInteraction().beep();
        return;
    }
    editor->ShowMe(this, this, property, nullptr, variableNames());
}

bool WNDMain::LSTPluginProps_CellTextPaint(cLSTMainProperties *list, QPainter &g, int row, int column, int, int)
{
    if (row < 0)
        return false;
    if (column != 1 || row >= list->ListCount())
        return false;
    const auto definition = definitionNamed(list->Cell(row, 0));
    if (!definition)
        return false;
    const QSize cell = list->cellRect(row, column).size();
    // Measured in the font it is drawn with, so that a value cut short always shows its ellipsis.
    const std::optional<QString> text =
        SettingValueCell::ownText(definition->Type, list->Cell(row, 1), cell.width(), QFontMetrics(g.font()));
    if (!text)
        return false;
    SettingValueCell::draw(g, *text, cell, list->textRightEdge(row, column, cell.width()));
    return true;
}
