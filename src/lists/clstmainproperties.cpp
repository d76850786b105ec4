#include "clstmainproperties.h"

#include "catalogue/pluginproperties.h"
#include "model/epropertytype.h"
#include "model/universalextension.h"
#include "platform/digitfieldvalidator.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportablestring.h"
#include "typedvalues/transportmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

cLSTMainProperties::cLSTMainProperties(QWidget *parent) : MegaListbox(parent)
{
    setColumnCount(2);
    // An edit in place is a change of the widget.
    connect(this, &MegaListbox::CellAction, this, &cLSTMainProperties::onCellAction);
}

void cLSTMainProperties::onCellAction(int row, int column)
{
    // A cell left as it was is no edit. A value entered or a box clicked, an emptied value too,
    // is a value given.
    if (column != 1 || !cellEditChanged())
        return;
    // A sign without digits is no number: the cell keeps its value.
    if (isNumberCell(row, column) && DigitFieldValidator::isLoneSign(Cell(row, column))) {
        setCell(row, column, cellTextBeforeEdit());
        return;
    }
    dropKept(row);
}

bool cLSTMainProperties::GiveValue(int row, const QString &value)
{
    if (row < 0 || row >= ListCount())
        return false;
    // The cell decides, not the type: a boolean stored as text keeps a text cell.
    if (effectiveCellType(row, 1) == TypeCheckbox) {
        const bool checked = UniversalExtension::StringToBool(value);
        if (CellCheck(row, 1) == checked)
            return false;
        setCellCheck(row, 1, checked);
    } else {
        if (Cell(row, 1) == value)
            return false;
        setCell(row, 1, value);
    }
    dropKept(row);
    return true;
}

void cLSTMainProperties::dropKept(int row)
{
    setCellTag(row, 0, QVariant());
    if (QWidget *w = window())
        w->setWindowModified(true);
}

std::optional<KeptSetting> cLSTMainProperties::keptSetting(int row) const
{
    const QVariant tag = CellTag(row, 0);
    if (tag.metaType() != QMetaType::fromType<KeptSetting>())
        return std::nullopt;
    return tag.value<KeptSetting>();
}

void cLSTMainProperties::AddNewPropery(const std::shared_ptr<cPluginProperty> &definition)
{
    if (!definition)
        return;
    const QString name = definition->displayName();
    const int existing = IndexOf(name, 0, 0);
    if (existing >= 0) {
        setListIndex(existing);
        return;
    }
    AddRow(name);
    const int row = LastIndex();
    switch (definition->Type) {
    case ePropertyType::Text:
    case ePropertyType::Integer:
        setCellType(row, 1, TypeEditable);
        setCell(row, 1, definition->defaultValue);
        break;
    case ePropertyType::Boolean:
        setCellType(row, 1, TypeCheckbox);
        setCellCheck(row, 1, UniversalExtension::StringToBool(definition->defaultValue));
        break;
    default:
        setCell(row, 1, definition->defaultValue);
        break;
    }
}

bool cLSTMainProperties::isNumberCell(int row, int column) const
{
    if (column != 1 || row < 0 || row >= ListCount())
        return false;
    const auto definition = mWidgetControlHelper::GetPluginPropertyFromDisplayName(Cell(row, 0));
    return definition && definition->Type == ePropertyType::Integer;
}

void cLSTMainProperties::AddStoredSetting(const QString &name, const QString &text, std::optional<bool> checked,
                                          const TransportableItemPtr &stored, const std::optional<KeptSetting> &kept)
{
    AddRow(name);
    const int row = LastIndex();
    if (checked) {
        setCellType(row, 1, TypeCheckbox);
        setCellCheck(row, 1, *checked);
    } else {
        setCell(row, 1, text);
    }
    if (stored)
        setCellTag(row, 1, QVariant::fromValue(stored));
    if (kept)
        setCellTag(row, 0, QVariant::fromValue(*kept));
}

QString cLSTMainProperties::fileListEntry(const QString &line)
{
    if (line.left(7).compare(QLatin1String("file://"), Qt::CaseInsensitive) != 0)
        return line;
    const QUrl url(line);
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    const QString name = QFileInfo(QDir::cleanPath(url.toLocalFile())).fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString cLSTMainProperties::AsCode(bool asOldHost) const
{
    // Item by item in list order, not through a dictionary: two rows whose keys differ only in
    // letter case (or do not differ) are two settings, and neither may be lost.
    QString text = QStringLiteral("<dict>");
    const int count = ListCount();
    for (int row = 0; row < count; ++row) {
        if (const std::optional<KeptSetting> kept = keptSetting(row)) {
            text += QLatin1String("<item>");
            text += kept->content;
            text += QLatin1String("</item>");
            continue;
        }
        const std::shared_ptr<cPluginProperty> definition =
            mWidgetControlHelper::GetPluginPropertyFromDisplayName(Cell(row, 0));
        if (!definition) {
            // A setting this program does not know goes back as it was stored; only its box
            // can have been changed here.
            TransportableItemPtr stored = CellTag(row, 1).value<TransportableItemPtr>();
            if (stored && stored->Type() == eTransportableType::Boolean && effectiveCellType(row, 1) == TypeCheckbox)
                stored = std::make_shared<TransportableBoolean>(CellCheck(row, 1));
            // A file value without a file writes nothing, as in a dictionary.
            if (stored && !stored->AsXMLElement().isNull())
                text += TransportManager::ItemAsString(Cell(row, 0), *stored);
            continue;
        }
        const QString value = effectiveCellType(row, 1) == TypeCheckbox
                                  ? UniversalExtension::Bool2String(CellCheck(row, 1))
                                  : Cell(row, 1);
        TransportableItemPtr item;
        switch (definition->Type) {
        case ePropertyType::Integer:
            item = std::make_shared<TransportableInteger>(TransportableInteger::integerFromText(value));
            break;
        case ePropertyType::Boolean:
            if (asOldHost
                && definition->internalName.compare(QLatin1String("UniqueHeadCode"), Qt::CaseInsensitive) == 0)
                item = std::make_shared<TransportableString>(value);
            else
                item = std::make_shared<TransportableBoolean>(UniversalExtension::StringToBool(value));
            break;
        case ePropertyType::FileList: {
            auto files = std::make_shared<TransportableArray>();
            const QStringList lines = value.split(QLatin1Char('\n'));
            for (const QString &line : lines) {
                const QString entry = fileListEntry(line);
                // A file URL that names no file would make a bundle entry of nothing.
                if (entry.isEmpty() && !line.isEmpty())
                    continue;
                files->Append(std::make_shared<TransportableString>(entry));
            }
            item = files;
            break;
        }
        default:
            item = std::make_shared<TransportableString>(value);
            break;
        }
        text += TransportManager::ItemAsString(definition->internalName, *item);
    }
    text += QLatin1String("</dict>");
    return text;
}
