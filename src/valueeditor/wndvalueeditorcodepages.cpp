// The code pages: the editors' theme, focus and change tracking, soft wrap, and the insertion of
// variable placeholders and quick-control requests on the HTML and CSS pages.
#include "wndvalueeditor.h"

#include "model/mcallback.h"
#include "platform/darkmode.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "typedvalues/preferences.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

const QString kSoftWrapPreference = QStringLiteral("softwrap_editor");

QString placeholderOf(const QString &name)
{
    return QStringLiteral("{!-") + name + QStringLiteral("-!}");
}

// The length that a placeholder adds to its name, in the editor's characters.
constexpr int kPlaceholderFrame = 6;

} // namespace

// ---- Loading and change tracking ----

void WNDValueEditor::loadCodeText(GraffitiSyntaxEditor *editor, const QString &text)
{
    // The load's own Change finds the flag set; clearing it afterwards makes the designer's first
    // keystroke count even where a load raises no Change (an empty value).
    JustOpened = true;
    editor->setContent(text);
    JustOpened = false;
}

void WNDValueEditor::markChanged()
{
    if (!isWindowModified())
        setWindowModified(true);
}

GraffitiSyntaxEditor *WNDValueEditor::variableEditor() const
{
    const int page = m_PagePanel1->currentIndex();
    if (page == 5)
        return m_gseHTMLCode;
    if (page == 6)
        return m_gseCSSCode;
    return nullptr;
}

// The editor's theme is chosen once, as the window opens; a later change of appearance leaves it.
// Opening a value chooses it before the text arrives, so that the text is styled in its final
// colours only; the editor's Open then finds it chosen.
void WNDValueEditor::chooseTheme(GraffitiSyntaxEditor *editor)
{
    if (!Platform::isDarkMode(*this))
        editor->setTheme(GraffitiSyntaxEditor::kThemeLight);
}

void WNDValueEditor::gseScriptCode_Open(GraffitiSyntaxEditor *sender) { chooseTheme(sender); }
void WNDValueEditor::gseHTMLCode_Open(GraffitiSyntaxEditor *sender) { chooseTheme(sender); }
void WNDValueEditor::gseCSSCode_Open(GraffitiSyntaxEditor *sender) { chooseTheme(sender); }

void WNDValueEditor::gseScriptCode_ControlLoaded(GraffitiSyntaxEditor *sender) { focusLoadedEditor(sender); }
void WNDValueEditor::gseHTMLCode_ControlLoaded(GraffitiSyntaxEditor *sender) { focusLoadedEditor(sender); }
void WNDValueEditor::gseCSSCode_ControlLoaded(GraffitiSyntaxEditor *sender) { focusLoadedEditor(sender); }

void WNDValueEditor::focusLoadedEditor(GraffitiSyntaxEditor *editor)
{
    // Only the editor of the shown page; the others load without taking the focus.
    if (m_PagePanel1->currentWidget() != editor->parentWidget())
        return;
    activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

void WNDValueEditor::gseScriptCode_Change(GraffitiSyntaxEditor *) { codeChanged(); }
void WNDValueEditor::gseHTMLCode_Change(GraffitiSyntaxEditor *) { codeChanged(); }
void WNDValueEditor::gseCSSCode_Change(GraffitiSyntaxEditor *) { codeChanged(); }

void WNDValueEditor::codeChanged()
{
    if (JustOpened) {
        // The echo of the text loaded at opening.
        JustOpened = false;
        return;
    }
    markChanged();
}

// ---- Soft wrap ----

void WNDValueEditor::chkSoftWrap_Open(QCheckBox *sender)
{
    // Ticking the box from the preference also wraps the editors (the box's Action is its toggle).
    sender->setChecked(Preferences::BooleanValue(kSoftWrapPreference, false));
}

void WNDValueEditor::chkSoftWrap_Action(QCheckBox *sender)
{
    // The wrap is a view setting: the window's unsaved-changes state stays as it is.
    const bool on = sender->isChecked();
    m_gseCSSCode->setWordWrap(on);
    m_gseHTMLCode->setWordWrap(on);
    m_gseScriptCode->setWordWrap(on);
    Preferences::setBooleanValue(kSoftWrapPreference, on);
}

// ---- Variables and quick controls ----

void WNDValueEditor::LSTVariables_DoubleClick(QTreeWidget *sender)
{
    const QList<QTreeWidgetItem *> selected = sender->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = sender->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= sender->topLevelItemCount())
        return;
    GraffitiSyntaxEditor *editor = variableEditor();
    if (!editor)
        return;
    const QString name = selected.first()->text(0);
    const int start = editor->SelStart();
    editor->InsertText(placeholderOf(name));
    // QString lengths are the editor's characters (UTF-16 units), not bytes.
    editor->setSelStart(start + int(name.size()) + kPlaceholderFrame);
    editor->setFocus(Qt::OtherFocusReason);
    markChanged();
}

void WNDValueEditor::PBCreateQuickControl_Action(QPushButton *)
{
    WaitingForNewControl = true;
    CallBackDictionary request;
    if (GraffitiSyntaxEditor *editor = variableEditor())
        request.insert(QStringLiteral("defaultValue"), editor->SelText());
    // The quick-control dialog reads only "defaultValue"; the main window hands the new control's
    // placeholder back to this editor alone, and to none that has closed meanwhile.
    request.insert(QStringLiteral("Requester"), QVariant::fromValue(QPointer<WNDValueEditor>(this)));
    if (mcaller)
        mcaller.SendMessage(QStringLiteral("CreateQuickControl"), QVariant::fromValue(request));
}

void WNDValueEditor::AddVariable(const QString &name)
{
    auto *row = new QTreeWidgetItem(QStringList{name});
    m_LSTVariables->addTopLevelItem(row);
}

void WNDValueEditor::setVariables(const QStringList &names)
{
    QTreeWidget *list = m_LSTVariables;
    QStringList listed;
    listed.reserve(list->topLevelItemCount());
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        listed.append(list->topLevelItem(row)->text(0));
    if (listed == names)
        return;
    const QTreeWidgetItem *current = list->currentItem();
    const QString selected = current && current->isSelected() ? current->text(0) : QString();
    list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows.append(new QTreeWidgetItem(QStringList{name}));
    list->addTopLevelItems(rows);
    if (selected.isEmpty())
        return;
    for (QTreeWidgetItem *row : std::as_const(rows)) {
        if (row->text(0) == selected) {
            list->setCurrentItem(row);
            break;
        }
    }
}

void WNDValueEditor::SetSelectionOfEditorWithVariable(const QString &name)
{
    // The editor's own Change marks the window changed.
    if (GraffitiSyntaxEditor *editor = variableEditor())
        editor->setSelText(placeholderOf(name));
    WaitingForNewControl = false;
}
