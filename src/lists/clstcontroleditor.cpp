#include "clstcontroleditor.h"

#include "catalogue/controltypes.h"
#include "listbox/celltext.h"
#include "lists/controlvalueform.h"
#include "lists/controlxmlreader.h"
#include "lists/valueeditors.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/runtimeexceptionplus.h"
#include "model/stringutils.h"
#include "model/universalextension.h"
#include "platform/darkmode.h"
#include "platform/designscale.h"
#include "platform/digitfieldvalidator.h"
#include "platform/menurouter.h"
#include "platform/userinteraction.h"
#include "platform/xmlreading.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <functional>

const QString cLSTControlEditor::kOptionNameCharacters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");

namespace {

const QString kOptionName = QStringLiteral("optionName");

using Platform::startsWithTag;

// A name of the option-name characters made from a text.
QString optionNameBase(const QString &name)
{
    return StringUtils::RemoveNot(name.toLower().remove(QLatin1Char(' ')), cLSTControlEditor::kOptionNameCharacters);
}

// The first free name of base, base1 .. base99, trying numbers from `from` on (the ones below are
// known to be taken); "" when all are taken. `from` is left at the number found.
QString firstFreeOptionName(const QString &base, const std::function<bool(const QString &)> &taken, int &from)
{
    for (; from <= 99; ++from) {
        const QString candidate = from == 0 ? base : base + QString::number(from);
        if (candidate.isEmpty())
            continue; // a name of no allowed character: start at base1
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

cLSTControlEditor::cLSTControlEditor(QWidget *parent) : MegaListbox(parent)
{
    setHierarchical(true);
    connect(this, &MegaListbox::Open, this, &cLSTControlEditor::onOpen);
    connect(this, &MegaListbox::ExpandRow, this, &cLSTControlEditor::onExpandRow);
    connect(this, &MegaListbox::CellAction, this, &cLSTControlEditor::onCellAction);
    connect(this, &MegaListbox::ListButtonAction, this, &cLSTControlEditor::onListButtonAction);

    MenuRouter::addHandler(this, QStringLiteral("Editcopy"), [this] { return _Editcopy_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("EditDuplicate"), [this] { return _EditDuplicate_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("EditSelectAll"), [this] { return handleEditSelectAll(); });

    // The list is used (loaded, added to) before it is first shown.
    openList();
}

cLSTControlEditor::~cLSTControlEditor() = default;

void cLSTControlEditor::applyListSettings()
{
    setColumnCount(2);
    setHasHeading(true);
    setHeading(0, QStringLiteral("Control Name"));
    setHeading(1, QStringLiteral("Value"));
    setDefaultRowHeight(24);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setEnableDragReorder(true);
    EnableTabColumns = true;
    ButtonColumn = 1;
}

void cLSTControlEditor::onOpen()
{
    applyListSettings();
    auto button = std::make_shared<cListButton>();
    button->Caption = QStringLiteral("Edit...");
    button->Tag = QStringLiteral("Edit Value");
    AddButton(button);
}

void cLSTControlEditor::showEvent(QShowEvent *event)
{
    MegaListbox::showEvent(event);
    // The holding window's layout may have set its own columns, headings and dragging after the
    // list was made; the list's own settings win, as if it had opened with its window.
    if (!m_shownOnce) {
        m_shownOnce = true;
        applyListSettings();
    }
}

void cLSTControlEditor::onExpandRow(int row)
{
    const std::shared_ptr<cWidgetControl> control = controlAt(row);
    if (!control)
        return;
    const qint64 last = control->GetPropertyCount();
    for (qint64 i = 0; i <= last; ++i) {
        const std::shared_ptr<cControlProperty> property = control->GetProperty(i);
        AddRow(property->displayName());
        const int added = LastIndex();
        setRowTag(added, QVariant::fromValue(property));
        switch (property->Type) {
        case ePropertyType::Boolean:
            setCellType(added, 1, TypeCheckbox);
            break;
        case ePropertyType::ControlList:
            setCell(added, 1, property->value);
            break;
        default:
            setCellType(added, 1, TypeEditable);
            setCell(added, 1, property->value);
            break;
        }
    }
}

QString cLSTControlEditor::GetButtonCaption(int)
{
    return QStringLiteral("edit");
}

// ---- Row queries ----

std::shared_ptr<cWidgetControl> cLSTControlEditor::controlAt(int row) const
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    const QVariant tag = RowTag(row);
    if (tag.metaType() != QMetaType::fromType<std::shared_ptr<cWidgetControl>>())
        return nullptr;
    return tag.value<std::shared_ptr<cWidgetControl>>();
}

std::shared_ptr<cControlProperty> cLSTControlEditor::propertyAt(int row) const
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    const QVariant tag = RowTag(row);
    if (tag.metaType() != QMetaType::fromType<std::shared_ptr<cControlProperty>>())
        return nullptr;
    return tag.value<std::shared_ptr<cControlProperty>>();
}

bool cLSTControlEditor::isControl(int row) const
{
    return controlAt(row) != nullptr;
}

bool cLSTControlEditor::isControlProperty(int row) const
{
    return propertyAt(row) != nullptr;
}

QList<std::shared_ptr<cWidgetControl>> cLSTControlEditor::GetAllControls() const
{
    QList<std::shared_ptr<cWidgetControl>> controls;
    const int count = ListCount();
    for (int row = 0; row < count; ++row)
        if (std::shared_ptr<cWidgetControl> control = controlAt(row))
            controls.append(control);
    return controls;
}

int cLSTControlEditor::GetControlNumberOfType(const std::shared_ptr<cWidgetControl> &control) const
{
    if (!control)
        throw NilObjectException(QStringLiteral("GetControlNumberOfType: no control"));
    int number = 0;
    const int count = ListCount();
    for (int row = 0; row < count; ++row) {
        const std::shared_ptr<cWidgetControl> listed = controlAt(row);
        if (listed && listed->internalID == control->internalID)
            ++number;
    }
    return number;
}

int cLSTControlEditor::GetRowByControl(const std::shared_ptr<cWidgetControl> &control) const
{
    if (!control)
        throw NilObjectException(QStringLiteral("GetRowByControl: no control"));
    const std::shared_ptr<cControlProperty> optionName = control->GetPropertyByInternalName(kOptionName);
    const int count = ListCount();
    for (int row = 0; row < count; ++row) {
        const std::shared_ptr<cWidgetControl> listed = controlAt(row);
        if (!listed || listed->internalID != control->internalID)
            continue;
        if (listed->displayName.compare(control->displayName, Qt::CaseInsensitive) != 0)
            continue;
        if (listed->isPropertyByInternalName(kOptionName, optionName))
            return row;
    }
    return -1;
}

int cLSTControlEditor::GetRowByInternalName(const QString &) const
{
    return -1;
}

QString cLSTControlEditor::GetRowDescription(int row) const
{
    if (row < 0 || row >= ListCount())
        return QString();
    if (const std::shared_ptr<cWidgetControl> control = controlAt(row))
        return control->description;
    if (const std::shared_ptr<cControlProperty> property = propertyAt(row))
        return property->description;
    return QString();
}

bool cLSTControlEditor::HasOptionName(const QString &name) const
{
    const int count = ListCount();
    for (int row = 0; row < count; ++row) {
        const std::shared_ptr<cWidgetControl> control = controlAt(row);
        if (!control)
            continue;
        const std::optional<QString> optionName = control->propertyValue(kOptionName);
        if (optionName && optionName->compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- Control XML ----

QString cLSTControlEditor::AsCode() const
{
    QStringList items;
    const int count = ListCount();
    for (int row = 0; row < count; ++row)
        if (const std::shared_ptr<cWidgetControl> control = controlAt(row))
            items.append(control->AsCode());
    return items.join(QLatin1Char('\n'));
}

bool cLSTControlEditor::FromCode(const QString &text)
{
    return FromCode(ControlXmlReader::read(text));
}

bool cLSTControlEditor::FromCode(const ReadControls &read)
{
    addReadControls(read, ReadMode::Load);
    return m_unreadParts == 0;
}

int cLSTControlEditor::addReadControls(const ReadControls &read, ReadMode mode)
{
    m_unreadParts = read.unreadParts;
    m_pasteOutcome = PasteOutcome();

    // Names in use are collected once per paste and kept up to date, not searched per control.
    QSet<QString> takenNames;
    QHash<QString, int> nextNumber; // by base name: the numbers below are taken
    bool hasAssetsList = false;
    if (mode == ReadMode::Paste) {
        const int count = ListCount();
        for (int row = 0; row < count; ++row) {
            const std::shared_ptr<cWidgetControl> control = controlAt(row);
            if (!control)
                continue;
            hasAssetsList = hasAssetsList || control->internalID == eControlType::AssetsList;
            if (const std::optional<QString> optionName = control->propertyValue(kOptionName))
                takenNames.insert(optionName->toCaseFolded());
        }
    }

    int changes = 0;
    // The rows go into the list together, in order; a window block waits for the rows before it.
    QList<std::pair<QString, QVariant>> rows;
    const auto addRows = [this, &rows] {
        AddFolders(rows);
        rows.clear();
    };
    for (const ReadControls::Entry &entry : read.entries) {
        if (!entry.control) {
            addRows();
            emit ParseWindowOption(entry.windowOption);
            ++changes;
            continue;
        }
        const std::shared_ptr<cWidgetControl> &control = entry.control;
        if (mode == ReadMode::Paste) {
            // Pasted controls obey the rules of added ones: one Assets List, unique option names.
            if (control->internalID == eControlType::AssetsList && hasAssetsList) {
                ++m_pasteOutcome.secondAssetsLists;
                continue;
            }
            QString name = control->propertyValue(kOptionName).value_or(QString());
            const bool named = !name.isEmpty(); // a control without a name is given one, not renamed
            if (!named || takenNames.contains(name.toCaseFolded())) {
                // Names are only taken while pasting: a number once found taken stays so, and each
                // base goes on from where it stopped instead of trying its numbers again.
                const QString base = optionNameBase(name.isEmpty() ? control->displayName : name);
                name = firstFreeOptionName(base, [&takenNames](const QString &n) {
                    return takenNames.contains(n.toCaseFolded());
                }, nextNumber[base]);
                if (name.isEmpty()) {
                    ++m_pasteOutcome.unnamed;
                    continue;
                }
                control->SetPropertyValue(kOptionName, name);
                if (named)
                    ++m_pasteOutcome.renamed;
            }
            takenNames.insert(name.toCaseFolded());
            hasAssetsList = hasAssetsList || control->internalID == eControlType::AssetsList;
        }
        // The control was made here from the catalogue and is shared with no one: it is the row's own.
        rows.append({control->displayName, QVariant::fromValue(control)});
        ++changes;
        ++m_pasteOutcome.pasted;
    }
    addRows();
    return changes;
}

// ---- Adding and duplicating ----

QString cLSTControlEditor::uniqueOptionName(const QString &name) const
{
    int from = 0;
    return firstFreeOptionName(optionNameBase(name), [this](const QString &candidate) { return HasOptionName(candidate); },
                               from);
}

bool cLSTControlEditor::AddControl(const std::shared_ptr<cWidgetControl> &control, int index)
{
    if (!control)
        throw NilObjectException(QStringLiteral("AddControl: no control"));
    if (index < -1 || index > ListCount())
        throw OutOfBoundsException(QStringLiteral("AddControl: row %1 out of bounds").arg(index));
    const std::shared_ptr<cWidgetControl> copy = control->Copy();

    const int sameType = GetControlNumberOfType(copy);
    QString rowName = copy->displayName;
    if (sameType > 0) {
        if (copy->internalID == eControlType::AssetsList) {
            userInteraction().message(QStringLiteral("You can only have one Asset List per Widget"), QString(),
                                      QStringList(), this);
            return false;
        }
        rowName += QLatin1Char(' ') + QString::number(sameType + 1);
    }
    // The control holds the name its row shows: painting, the open name editor and the saved
    // widget all read it from there.
    copy->SetPropertyValue(QStringLiteral("displayName"), rowName);

    const std::shared_ptr<cControlProperty> optionName = copy->GetPropertyByInternalName(kOptionName);
    const bool generate = !optionName || optionName->value.isEmpty();
    if (generate) {
        const QString unique = uniqueOptionName(rowName);
        if (unique.isEmpty()) {
            userInteraction().message(QStringLiteral("Can't make unique option name so the control can't be added."),
                                      QString(), QStringList(), this);
            return false;
        }
        copy->SetPropertyValue(kOptionName, unique);
    }

    if (index == -1)
        AddFolder(QString());
    else
        InsertFolder(index, QString(), 0);
    const int row = LastIndex();
    setRowTag(row, QVariant::fromValue(copy));
    setCell(row, 0, rowName);
    setCellType(row, 0, TypeEditable);
    markChanged();
    if (generate)
        EditCell(row, 0);
    return true;
}

bool cLSTControlEditor::DuplicateControl()
{
    if (!commitEditing())
        return false;
    const int selected = ListIndex();
    const std::shared_ptr<cWidgetControl> control = controlAt(selected);
    if (!control)
        return false;
    const std::shared_ptr<cWidgetControl> copy = control->Copy();
    copy->SetPropertyValue(kOptionName, QString());
    setExpanded(selected, false);
    AddControl(copy, selected + 1);
    return true;
}

bool cLSTControlEditor::_EditDuplicate_Action()
{
    return DuplicateControl();
}

// ---- Clipboard ----

bool cLSTControlEditor::_Editcopy_Action()
{
    // What the open cell shows is what is copied.
    if (!commitEditing())
        return true;
    const int selected = ListIndex();
    if (selected < 0)
        return false;
    QString text;
    if (const std::shared_ptr<cControlProperty> property = propertyAt(selected))
        text = property->value;
    else if (const std::shared_ptr<cWidgetControl> control = controlAt(selected))
        text = control->AsCode();
    else
        return false;
    // An empty value is nothing to copy: the clipboard keeps what the designer put there.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool cLSTControlEditor::_EditPaste_Action()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    const QString text = data->text();
    // Only the start is looked at, after leading white space: a trimmed copy would be as large as
    // the paste.
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    const QStringView start = QStringView(text).mid(first);
    const bool options = startsWithTag(start, QLatin1String("<options>"));
    if (!options && !startsWithTag(start, QLatin1String("<option>")))
        return false;
    // Several option elements are read inside an options element, without joining the texts.
    const ReadControls read = options ? ControlXmlReader::read(QStringList{text})
                                      : ControlXmlReader::read({QStringLiteral("<options>"), text, QStringLiteral("</options>")});
    if (addReadControls(read, ReadMode::Paste) > 0)
        markChanged();
    tellPasteOutcome();
    return true;
}

// One message for the whole paste, however many controls it concerns.
void cLSTControlEditor::tellPasteOutcome()
{
    const PasteOutcome &outcome = m_pasteOutcome;
    if (m_unreadParts > 0 && outcome.pasted == 0) {
        userInteraction().message(
            QStringLiteral("The clipboard holds no controls Gizmora can read."),
            QStringLiteral("Copy controls in Gizmora, or the option elements of a widget's info.xml file, and paste again."),
            QStringList(), this);
        return;
    }
    QStringList lines;
    if (m_unreadParts > 0)
        lines << (m_unreadParts == 1 ? QStringLiteral("One control on the clipboard could not be read and was not pasted.")
                                     : QStringLiteral("%1 controls on the clipboard could not be read and were not pasted.")
                                           .arg(m_unreadParts));
    if (outcome.secondAssetsLists > 0)
        lines << QStringLiteral("You can only have one Asset List per Widget");
    if (outcome.unnamed == 1)
        lines << QStringLiteral("Can't make unique option name so the control can't be added.");
    else if (outcome.unnamed > 1)
        lines << QStringLiteral("Can't make unique option names for %1 controls, so they can't be added.").arg(outcome.unnamed);
    // One control pasted beside itself is numbered without a word, as Duplicate does; a paste that
    // renames several says so, since their names in the code that uses them no longer match.
    if (outcome.renamed > 1)
        lines << QStringLiteral("%1 pasted controls got new option names, as their names were already in use.")
                     .arg(outcome.renamed);
    if (lines.isEmpty())
        return;
    const QString first = lines.takeFirst();
    userInteraction().message(first, lines.join(QStringLiteral("\n\n")), QStringList(), this);
}

// ---- Helpers ----

void cLSTControlEditor::markChanged()
{
    if (QWidget *w = window())
        w->setWindowModified(true);
}

bool cLSTControlEditor::isDarkMode() const
{
    if (forcedDarkMode)
        return *forcedDarkMode;
    return Platform::isDarkMode(*this);
}

void cLSTControlEditor::tellValueRequired(QWidget *parent)
{
    userInteraction().message(QStringLiteral("This property requires a value."),
                              QStringLiteral("Please enter a new value."), QStringList(), parent);
}

bool cLSTControlEditor::commitEditing()
{
    // A refused entry opens its cell again only once the editor has closed; until then (the focus
    // left the cell for a button, say) the command that follows stops as well.
    if (m_reopensPending > 0)
        return false;
    const int refused = m_refusedEntries;
    return MegaListbox::commitEditing() && m_refusedEntries == refused;
}

void cLSTControlEditor::reopenCell(int row, int column)
{
    ++m_refusedEntries;
    ++m_reopensPending;
    // The refused entry's editor may still be closing: open the cell again once it has.
    QPointer<cLSTControlEditor> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, row, column] {
            if (!self)
                return;
            --self->m_reopensPending;
            if (row < self->ListCount())
                self->EditCell(row, column);
        },
        Qt::QueuedConnection);
}

// ---- Cell editing, deleting and reordering ----

void cLSTControlEditor::onCellAction(int row, int column)
{
    if (row < 0 || row >= ListCount())
        return;
    if (column == 0) {
        const QString name = Cell(row, 0);
        const std::shared_ptr<cWidgetControl> control = controlAt(row);
        // A name committed as it stood is no rename.
        if (name.isEmpty() || !control || name == control->displayName)
            return;
        control->SetPropertyValue(QStringLiteral("displayName"), name);
        markChanged();
        return;
    }
    if (column != 1)
        return;
    const std::shared_ptr<cControlProperty> property = propertyAt(row);
    if (!property)
        return;
    QString value = property->Type == ePropertyType::Boolean ? UniversalExtension::Bool2String(CellCheck(row, 1))
                                                             : Cell(row, 1);
    if (property->internalName.compare(kOptionName, Qt::CaseInsensitive) == 0) {
        value = StringUtils::RemoveNot(value, kOptionNameCharacters);
        if (!value.isEmpty() && value.compare(property->value, Qt::CaseInsensitive) != 0 && HasOptionName(value)) {
            userInteraction().message(QStringLiteral("The Option Name must be unique among all controls."),
                                      QStringLiteral("Please enter a new option name."), QStringList(), this);
            setCell(row, 1, property->value);
            reopenCell(row, 1);
            return;
        }
    }
    // A cell left as it was is no edit, also where the file held an empty required value.
    if (value == property->value)
        return;
    // A sign without digits is no number: the property keeps its value.
    const bool noNumber = property->Type == ePropertyType::Integer && DigitFieldValidator::isLoneSign(value);
    if (property->Required && (value.isEmpty() || noNumber)) {
        tellValueRequired(this);
        setCell(row, 1, property->value);
        reopenCell(row, 1);
        return;
    }
    if (noNumber) {
        setCell(row, 1, property->value);
        return;
    }
    property->value = value;
    if (const std::shared_ptr<cWidgetControl> control = controlAt(GetParentRow(row)))
        control->SetPropertyValue(property);
    markChanged();
}

bool cLSTControlEditor::isNumberCell(int row, int column) const
{
    const std::shared_ptr<cControlProperty> property = column == 1 ? propertyAt(row) : nullptr;
    return property && property->Type == ePropertyType::Integer;
}

bool cLSTControlEditor::DeleteKey()
{
    const int selected = ListIndex();
    if (!isControl(selected))
        return false;
    const int answer = userInteraction().message(QStringLiteral("Are you sure you want to delete this control?"),
                                                 QStringLiteral("This action cannot be undone"),
                                                 {QStringLiteral("Yes"), QStringLiteral("No")}, this);
    if (answer != 0)
        return false;
    setExpanded(selected, false);
    RemoveSelectedRows();
    markChanged();
    return false;
}

bool cLSTControlEditor::DragReorderRows(int newPosition, int parentRow)
{
    // Every answer is true: false would let the list move the rows itself and break the
    // control/property row structure. A declined drop simply moves nothing.
    const int count = ListCount();
    int target = newPosition;
    if (parentRow >= 0) {
        if (parentRow >= count || Expanded(parentRow) || !isControl(parentRow))
            return true;
        target = parentRow + 1;
    }
    const int dragged = ListIndex();
    const std::shared_ptr<cWidgetControl> control = controlAt(dragged);
    if (!control || target == dragged || target < 0)
        return true;

    // The place is the control row the dragged one goes before (none: the end), found again
    // after the dragged row has been taken out.
    QTreeWidgetItem *anchor = nullptr;
    for (int row = qMin(target, count); row < count; ++row) {
        if (RowDepth(row) == 0) {
            anchor = itemAtRow(row);
            break;
        }
    }
    int afterDragged = dragged + 1;
    while (afterDragged < count && RowDepth(afterDragged) > 0)
        ++afterDragged;
    if (anchor && anchor == itemAtRow(dragged))
        return true;
    if (anchor && afterDragged < count && anchor == itemAtRow(afterDragged))
        return true; // dropped right below itself
    if (!anchor && afterDragged >= count)
        return true; // already the last control

    const bool wasExpanded = Expanded(dragged);
    if (wasExpanded)
        setExpanded(dragged, false);
    const QString name = Cell(dragged, 0);
    RemoveRow(dragged);
    const int place = anchor ? rowOfItem(anchor) : ListCount();
    InsertFolder(place, name, 0);
    setRowTag(place, QVariant::fromValue(control));
    if (wasExpanded)
        setExpanded(place, true);
    markChanged();
    return true;
}

// ---- Value column painting ----

namespace {

// right: where the text must end (the cell buttons begin there).
void drawCellText(QPainter &g, const QString &text, int x, const QSize &cell, int right)
{
    const QFontMetrics metrics(g.font());
    const int baseline = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    const int limit = std::min(cell.width() - 5, right - 3) - x;
    g.drawText(x, baseline, CellText::elided(text, metrics, qMax(0, limit)));
}

} // namespace

bool cLSTControlEditor::CellBackgroundPaint(QPainter &g, int row, int column)
{
    const bool inList = row >= 0 && row < ListCount();
    const bool light = !(inList && Selected(row)) && !isDarkMode();
    // The table's colours, kept readable against what really lies behind them.
    const QColor background = cellBackgroundColour(row);
    const QColor textColour =
        Platform::readableOn(light ? QColor(0x00, 0x00, 0x00) : QColor(0xFF, 0xFF, 0xFF), background, 4.5);
    const QColor placeholderColour =
        Platform::readableOn(light ? QColor(0x9A, 0x9A, 0x9A) : QColor(0xBE, 0xBE, 0xBE), background, 4.5);
    g.setPen(textColour);
    if (!inList)
        return false;

    if (column == 0) {
        // The name cell always shows the control's own name.
        if (const std::shared_ptr<cWidgetControl> control = controlAt(row))
            if (Cell(row, 0) != control->displayName)
                setCell(row, 0, control->displayName);
        return false;
    }
    if (column != 1)
        return false;

    ControlValueForm form;
    if (const std::shared_ptr<cWidgetControl> control = controlAt(row)) {
        form = ControlValueForm::forControl(*control);
    } else if (const std::shared_ptr<cControlProperty> property = propertyAt(row)) {
        const std::shared_ptr<cWidgetControl> owner = controlAt(GetParentRow(row));
        if (owner)
            form = ControlValueForm::forProperty(*owner, *property);
    } else {
        return false;
    }

    const QSize cell = cellRect(row, column).size();
    const int right = textRightEdge(row, column, cell.width());
    QFont font = g.font();
    switch (form.kind) {
    case ControlValueForm::Kind::Blank:
    case ControlValueForm::Kind::Nothing:
        break;
    case ControlValueForm::Kind::CheckBox:
        if (CellCheck(row, 1) != form.checked)
            setCellCheck(row, 1, form.checked);
        break;
    case ControlValueForm::Kind::Text:
        drawCellText(g, form.text, 2, cell, right);
        break;
    case ControlValueForm::Kind::TypeName:
        font.setPointSizeF(this->font().pointSizeF());
        g.setFont(font);
        drawCellText(g, form.text, 2, cell, right);
        break;
    case ControlValueForm::Kind::Placeholder:
        g.setPen(placeholderColour);
        // 10 pt at the design font, growing with the list's font as the windows' rectangles do.
        font.setPointSizeF(10 * DesignScale::factor(this->font()));
        g.setFont(font);
        drawCellText(g, form.text, 2, cell, right);
        break;
    case ControlValueForm::Kind::Swatch: {
        // A swatch wider than the cell is cut by it: the text is measured only that far.
        const QFontMetrics metrics(g.font());
        const int width = metrics.horizontalAdvance(
                              form.text.left(CellText::shownLength(form.text, metrics, cell.width()))) + 15;
        g.save();
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(form.swatch);
        g.drawRoundedRect(QRectF(0, (cell.height() - 18) / 2, width, 18), 2.5, 2.5);
        g.restore();
        // The text stands on the swatch.
        g.setPen(Platform::readableOn(textColour, form.swatch, 4.5));
        drawCellText(g, form.text, 7, cell, right);
        break;
    }
    }
    return form.painted();
}

bool cLSTControlEditor::CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (row < 0 || row >= ListCount())
        return false;
    if (column == 1)
        return isControlProperty(row);
    if (column == 0) {
        if (const std::shared_ptr<cControlProperty> property = propertyAt(row)) {
            QFont font = g.font();
            font.setBold(property->Required);
            g.setFont(font);
        }
    }
    return false;
}

// ---- Value editor hand-off ----

void cLSTControlEditor::onListButtonAction(const cListButtonRef &, int row)
{
    const std::shared_ptr<cControlProperty> property = propertyAt(row);
    if (!property)
        return;
    const std::shared_ptr<cWidgetControl> control = controlAt(GetParentRow(row));
    if (!control) {
        userInteraction().beep();
        return;
    }
    setListIndex(row);
    QWidget *holder = window();
    bool found = false;
    for (ifValueEditor *editor : ValueEditors::openEditors()) {
        if (editor->isEditing(holder, control, property)) {
            found = true;
            if (QWidget *w = editor->editorWindow()) {
                w->raise();
                w->activateWindow();
            }
        }
    }
    if (found)
        return;
    ifValueEditor *editor = ValueEditors::create();
    if (!editor) {
        RuntimeExceptionPlus::DebugLog(QStringLiteral("No value editor to open"));
        userInteraction().beep();
        return;
    }
    editor->ShowMe(this, holder, property, control, QStringList());
}

bool cLSTControlEditor::SendMessage(const QString &message, const QVariant &payload)
{
    if (message.compare(QLatin1String("ValueSet"), Qt::CaseInsensitive) == 0) {
        const CallBackDictionary entries = payload.value<CallBackDictionary>();
        const auto property = entries.lookup(QStringLiteral("Property")).value<std::shared_ptr<cControlProperty>>();
        const auto control = entries.lookup(QStringLiteral("Control")).value<std::shared_ptr<cWidgetControl>>();
        const int controlRow = (property && control) ? GetRowByControl(control) : -1;
        if (controlRow < 0) {
            userInteraction().beep();
            return false;
        }
        setExpanded(controlRow, true);
        // Only this control's own property rows: the next control row ends the search.
        int target = -1;
        for (int row = controlRow + 1; row < ListCount() && RowDepth(row) > RowDepth(controlRow); ++row) {
            const std::shared_ptr<cControlProperty> listed = propertyAt(row);
            if (listed && listed->internalName.compare(property->internalName, Qt::CaseInsensitive) == 0) {
                target = row;
                break;
            }
        }
        if (target < 0) {
            userInteraction().beep();
            return false;
        }
        const std::shared_ptr<cControlProperty> listed = propertyAt(target);
        // The editor wrote into the row's own property: only it knows what the row held before.
        std::optional<QString> before;
        for (ifValueEditor *editor : ValueEditors::openEditors())
            if (editor->isEditing(window(), control, property) && (before = editor->valueBeforeSave()))
                break;
        listed->value = property->value;
        if (effectiveCellType(target, 1) == TypeCheckbox)
            setCellCheck(target, 1, UniversalExtension::StringToBool(property->value));
        else
            setCell(target, 1, property->value);
        if (listed->internalName.compare(QLatin1String("displayName"), Qt::CaseInsensitive) == 0) {
            setCell(controlRow, 0, property->value);
            controlAt(controlRow)->displayName = property->value;
        }
        // A value saved unchanged (OK on an untouched editor) is no edit of the widget.
        if (!before || *before != property->value)
            markChanged();
        return true;
    }
    if (message.compare(QLatin1String("doSave"), Qt::CaseInsensitive) == 0)
        emit SaveContent();
    return false;
}
