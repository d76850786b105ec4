// The window's side of the messages its dialogs and value editors send it: saving on request,
// custom properties, quick controls and widget-setting values.

#include "wndmain.h"

#include "bundle/bundleentry.h"
#include "dialogs/wndcreatecontrol.h"
#include "dialogs/wndentertext.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/epropertytype.h"
#include "model/universalextension.h"
#include "platform/exceptions.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"
#include "valueeditor/wndvalueeditor.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kOptionName = QStringLiteral("optionName");

// Each handler takes its payload in one form; anything else is a sender's fault, not a request.
CallBackDictionary dictionaryPayload(const QVariant &payload, const QString &message)
{
    if (payload.metaType() != QMetaType::fromType<CallBackDictionary>())
        throw TypeMismatchException(QStringLiteral("\"%1\" expects a dictionary.").arg(message));
    return payload.value<CallBackDictionary>();
}

QString textPayload(const QVariant &payload, const QString &message)
{
    if (payload.metaType() != QMetaType::fromType<QString>())
        throw TypeMismatchException(QStringLiteral("\"%1\" expects a text.").arg(message));
    return payload.toString();
}

std::shared_ptr<cWidgetControl> controlPayload(const QVariant &payload, const QString &message)
{
    if (payload.metaType() != QMetaType::fromType<std::shared_ptr<cWidgetControl>>())
        throw TypeMismatchException(QStringLiteral("\"%1\" expects a control.").arg(message));
    const auto control = payload.value<std::shared_ptr<cWidgetControl>>();
    if (!control)
        throw NilObjectException(QStringLiteral("\"%1\" came without a control.").arg(message));
    return control;
}

// A name shown in a message, cut so that a pasted page cannot make the box wider than the screen.
QString shown(const QString &text)
{
    constexpr int kLongest = 80;
    return text.size() > kLongest ? text.left(kLongest) + QChar(0x2026) : text;
}

// The own property of the control whose internal name is the text, in any letter case.
std::shared_ptr<cControlProperty> propertyNamed(cWidgetControl &control, const QString &name)
{
    for (const std::shared_ptr<cControlProperty> &property : control.properties)
        if (property && property->internalName.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    return nullptr;
}

} // namespace

bool WNDMain::SendMessage(const QString &message, const QVariant &payload)
{
    // Tested in this order; the first equal name takes the message.
    if (message.compare(QLatin1String("doSave"), Qt::CaseInsensitive) == 0)
        return doSaveMessage();
    if (message.compare(QLatin1String("New Property"), Qt::CaseInsensitive) == 0)
        return NewPropertyMessage(payload);
    if (message.compare(QLatin1String("CreateQuickControl"), Qt::CaseInsensitive) == 0)
        return CreateQuickControlMessage(payload);
    if (message.compare(QLatin1String("QuickControlCreated"), Qt::CaseInsensitive) == 0)
        return QuickControlCreatedMessage(payload);
    if (message.compare(QLatin1String("ValueSet"), Qt::CaseInsensitive) == 0)
        return ValueSetMessage(payload);
    return false;
}

// ---- Saving for a value editor (File > Save there) or for the control list's editors.

bool WNDMain::doSaveMessage()
{
    // The request is served whatever the save dialog's answer: the editor saved its value either way.
    // The bundle's folder, "" while the widget has none.
    Save(pFolderDir().filePath(), QString());
    return true;
}

// ---- "New Property": a custom text property for the control of the selected row.

bool WNDMain::NewPropertyMessage(const QVariant &payload)
{
    cLSTControlEditor *list = LSTControls();
    const int selected = list->ListIndex();
    if (selected < 0)
        return false;
    const int target = list->RowIsFolder(selected) ? selected : list->GetParentRow(selected);
    if (target < 0)
        return false;
    const std::shared_ptr<cWidgetControl> control = list->controlAt(target);
    if (!control)
        return false;

    const QString name = textPayload(payload, QStringLiteral("New Property"));
    if (control->HasPropertyByDisplayName(name)) {
        userInteraction().message(QStringLiteral("A property with this name already exists for this control. ")
                                      + QStringLiteral("\n\n") + QStringLiteral("Please choose another one."),
                                  QString(), QStringList(), this);
        return false;
    }
    // The name becomes an element of "info.xml": it must read back, and must not merge into the
    // value of another property of the control.
    if (!WNDEnterText::isAcceptableName(name)) {
        userInteraction().message(
            QStringLiteral("The name '%1' cannot be used for a property.").arg(shown(name)),
            QStringLiteral("A property name begins with a letter or an underscore and holds only letters, digits, "
                           "hyphens, underscores and full stops, without blanks. "
                           "\"controlType\" is taken by the control itself."),
            QStringList(), this);
        return false;
    }
    if (const std::shared_ptr<cControlProperty> namesake = propertyNamed(*control, name)) {
        userInteraction().message(
            QStringLiteral("The name '%1' is already used by the property \"%2\" of this control.")
                .arg(shown(name), shown(namesake->displayName())),
            QStringLiteral("Two properties of one name would share one value in the saved widget. "
                           "Please choose another one."),
            QStringList(), this);
        return false;
    }

    auto property = std::make_shared<cControlProperty>();
    property->description = QStringLiteral("Custom property");
    property->internalName = name;
    property->value = QString();
    control->addProperty(property);

    // Expanding builds the property rows afresh, so the new one is the control's last row.
    list->setExpanded(target, false);
    list->setExpanded(target, true);
    list->setListIndex(list->GetLastChildOfRow(target));
    return true;
}

// ---- Quick controls: the sheet for a value editor's request, and the control it makes.

bool WNDMain::CreateQuickControlMessage(const QVariant &payload)
{
    const CallBackDictionary request = dictionaryPayload(payload, QStringLiteral("CreateQuickControl"));
    QObject *requester = qvariant_cast<QObject *>(request.lookup(QStringLiteral("Requester")));
    // The sheet opens on the editor that asked, not on this window.
    WNDCreateControl *sheet = WNDCreateControl::instance(qobject_cast<QWidget *>(requester));
    // The sheet answers the latest request only: an earlier one of this window is superseded.
    m_quickControlRequester = requester;
    connect(sheet, &QDialog::rejected, this, &WNDMain::quickControlSheetCancelled, Qt::UniqueConnection);
    sheet->ShowMe(this, request, LSTControls()->GetAllControls());
    return true;
}

void WNDMain::quickControlSheetCancelled()
{
    // No control will come for the request: the editor that asked waits no longer.
    if (auto *editor = qobject_cast<WNDValueEditor *>(m_quickControlRequester.data()))
        editor->WaitingForNewControl = false;
    m_quickControlRequester.clear();
}

bool WNDMain::QuickControlCreatedMessage(const QVariant &payload)
{
    const std::shared_ptr<cWidgetControl> control = controlPayload(payload, QStringLiteral("QuickControlCreated"));
    cLSTControlEditor *list = LSTControls();

    // The sheet checked the name against the controls it was given when it opened; one added
    // since then would make two controls answer to one variable.
    const std::shared_ptr<cControlProperty> sent = control->GetPropertyByInternalName(kOptionName);
    const QString sentName = sent ? sent->value : QString();
    if (!sentName.isEmpty() && list->HasOptionName(sentName)) {
        userInteraction().message(QStringLiteral("The variable name '%1' is already in use.").arg(shown(sentName)),
                                  QStringLiteral("Another control of the widget was given this name while the "
                                                 "\"Create Quick Control\" sheet was open. The control was not added."),
                                  QStringList(), this);
        return false;
    }
    if (!list->AddControl(control, -1))
        return false;
    setWindowModified(true);

    // The added copy carries the name the list settled on (it names a control sent without one).
    const std::shared_ptr<cWidgetControl> added = list->controlAt(list->LastIndex());
    const std::shared_ptr<cControlProperty> optionName = added ? added->GetPropertyByInternalName(kOptionName) : sent;
    const QString name = optionName ? optionName->value : sentName;
    QObject *requester = m_quickControlRequester.data();
    m_quickControlRequester.clear();

    // Every editor opened for this window offers the new variable; only the one that asked for
    // the control gets it in its code.
    QList<QPointer<WNDValueEditor>> editors;
    for (WNDValueEditor *editor : WindowRegistry::windowsOf<WNDValueEditor>())
        editors.append(editor);
    for (const QPointer<WNDValueEditor> &editor : editors) {
        if (!editor || !editor->CalledMyWindow(this))
            continue;
        editor->AddVariable(name);
        if (editor.data() == requester && editor->WaitingForNewControl)
            editor->SetSelectionOfEditorWithVariable(name);
    }
    return true;
}

// ---- The variables the value editors offer.

QStringList WNDMain::variableNames() const
{
    QStringList names;
    cLSTControlEditor *controls = LSTControls();
    for (int i = 0; i < controls->ListCount(); ++i) {
        const std::shared_ptr<cWidgetControl> control = controls->controlAt(i);
        if (!control)
            continue;
        const std::shared_ptr<cControlProperty> optionName = control->GetPropertyByInternalName(kOptionName);
        if (optionName && !optionName->value.isEmpty())
            names.append(optionName->value);
    }
    return names;
}

void WNDMain::startEditorVariables()
{
    // Rows come, go and move; a renamed option takes its new name only after its cell has
    // changed (the list checks it first): the lists are brought up to date once, when the
    // event that changed the rows is over.
    QAbstractItemModel *rows = LSTControls()->model();
    const auto changed = [this] {
        if (m_editorVariablesQueued)
            return;
        m_editorVariablesQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_editorVariablesQueued = false;
            updateEditorVariables();
        }, Qt::QueuedConnection);
    };
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows, &QAbstractItemModel::dataChanged, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
}

void WNDMain::updateEditorVariables()
{
    QList<QPointer<WNDValueEditor>> editors;
    for (WNDValueEditor *editor : WindowRegistry::windowsOf<WNDValueEditor>())
        if (editor->CalledMyWindow(this))
            editors.append(editor);
    if (editors.isEmpty())
        return;
    const QStringList names = variableNames();
    for (const QPointer<WNDValueEditor> &editor : std::as_const(editors))
        if (editor)
            editor->setVariables(names);
}

// ---- "ValueSet": a widget setting's value saved in its value editor.

bool WNDMain::ValueSetMessage(const QVariant &payload)
{
    const CallBackDictionary entries = dictionaryPayload(payload, QStringLiteral("ValueSet"));
    const auto property = entries.lookup(QStringLiteral("property")).value<std::shared_ptr<cControlProperty>>();
    if (!property)
        throw NilObjectException(QStringLiteral("\"ValueSet\" came without a property."));

    cLSTMainProperties *settings = LSTPluginProps();
    const int row = settings->IndexOf(property->displayName(), 0, 0);
    if (row < 0) {
        userInteraction().beep();
        return false;
    }
    // A value saved unchanged (OK on an untouched editor) is no edit of the widget.
    bool changed = false;
    if (property->Type == ePropertyType::FileList && settings->effectiveCellType(row, 1) != MegaListbox::TypeCheckbox)
        changed = addExtraFiles(property->value);
    changed = settings->GiveValue(row, property->value) || changed;
    if (changed)
        setWindowModified(true);
    return true;
}

bool WNDMain::addExtraFiles(const QString &fileList)
{
    bool added = false;
    MegaListbox *extraFiles = LSTExtraFiles();
    QStringList clashes;
    for (const QString &line : fileList.split(QLatin1Char('\n'))) {
        // Only absolute local files: "file:foo.js" names a path relative to wherever the program
        // happens to run.
        const QUrl url(line);
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            continue;
        const QFileInfo file(path);
        if (!file.exists())
            continue;

        const int listed = extraFiles->IndexOf(file.fileName(), 0, 0);
        if (listed < 0) {
            extraFiles->AddRow(file.fileName());
            extraFiles->setRowTag(extraFiles->LastIndex(), QVariant::fromValue(file));
            // Saving follows a link only when it was chosen as one, not one put in its place later.
            if (BundleEntry::kindOf(QDir::cleanPath(file.absoluteFilePath())) == BundleEntry::Kind::Link)
                extraFiles->setCellTag(extraFiles->LastIndex(), 0, true);
            added = true;
            continue;
        }
        // A bundle holds one file of a name: say which one it will carry when they differ.
        const QFileInfo kept = extraFiles->RowTag(listed).value<QFileInfo>();
        const QString keptPath = kept.filePath().isEmpty() ? extraFiles->Cell(listed, 0) : kept.absoluteFilePath();
        const bool sameFile = !kept.filePath().isEmpty()
            && (kept.canonicalFilePath().isEmpty() ? kept.absoluteFilePath() == file.absoluteFilePath()
                                                   : kept.canonicalFilePath() == file.canonicalFilePath());
        if (!sameFile)
            clashes.append(QStringLiteral("\"%1\" stays; \"%2\" was not added.")
                               .arg(QDir::toNativeSeparators(keptPath), QDir::toNativeSeparators(file.absoluteFilePath())));
    }
    if (!clashes.isEmpty())
        userInteraction().message(QStringLiteral("The extra files already hold a file of the same name."),
                                  clashes.join(QLatin1Char('\n')), QStringList(), this);
    return added;
}
