/*
 * Works out what the value cell of a control row or property row shows, as a kind plus the text,
 * check state or colour that goes with it, and paints nothing itself. A control row gets its
 * type's name. A property row is looked up afresh in its control and then sorted by property type,
 * with special cases for the default value of colour and font controls. Long values are reduced to
 * a count or a swatch.
 */
#include "controlvalueform.h"

#include "catalogue/controltypes.h"
#include "colour/mcolor.h"
#include "listbox/celltext.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/universalextension.h"

namespace {

// The colour a value names, read from no more of its first characters than decide it: once nine
// digits are left with the marks taken out, only the last of them can change with what follows,
// and no colour name is that long.
ColorValue swatchColour(const QString &value)
{
    // Values of up to 64 characters skip the loop and are read whole. Beyond that the prefix grows
    // to 256, 1024 and so on only while marks crowd out the digits: 64 "#" signs leave none, so
    // 256 characters are tried next.
    for (qsizetype length = 64; length < value.size(); length *= 4) {
        QString digits = value.left(length);
        digits.remove(QLatin1Char('#'));
        digits.remove(QLatin1String("&h"), Qt::CaseInsensitive);
        if (digits.size() >= 9)
            return mColor::HexToColor(value.left(length));
    }
    return mColor::HexToColor(value);
}

} // namespace

ControlValueForm ControlValueForm::forControl(const cWidgetControl &control)
{
    ControlValueForm form;
    form.kind = Kind::TypeName;
    form.text = mWidgetControlHelper::GetControlTypeString(control.internalID);
    return form;
}

ControlValueForm ControlValueForm::forProperty(cWidgetControl &control, const cControlProperty &rowProperty)
{
    ControlValueForm form;
    // The row's property supplies only the name; value and type come from the control's own
    // property of that name.
    const std::shared_ptr<cControlProperty> shown = control.GetPropertyByInternalName(rowProperty.internalName);
    if (!shown)
        return form; // Blank
    const cControlProperty &p = *shown;
    const bool hasValue = !p.value.isEmpty();
    const bool isDefault = p.internalName.compare(QLatin1String("defaultValue"), Qt::CaseInsensitive) == 0;

    // Order matters: a Boolean keeps its check box even when empty, and an empty colour or font
    // default falls through to the placeholder of its type.
    if (p.Type == ePropertyType::ControlList) {
        form.kind = Kind::Text;
        form.text = QString::number(CellText::countedOnce(p.value, controlCount)) + QStringLiteral(" Controls");
    } else if (p.Type == ePropertyType::Boolean) {
        form.kind = Kind::CheckBox;
        form.checked = UniversalExtension::StringToBool(p.value);
    } else if (hasValue && isDefault && control.internalID == eControlType::SelectColor) {
        form.kind = Kind::Swatch;
        form.text = p.value;
        form.swatch = swatchColour(p.value).toQColor();
        // Drops any transparency the value carries, so the swatch is opaque.
        form.swatch.setAlpha(255);
    } else if (hasValue && isDefault && control.internalID == eControlType::SelectFont) {
        form.kind = Kind::Text;
        form.text = QStringLiteral("Font Set");
    } else if (p.Type == ePropertyType::Script || p.Type == ePropertyType::Html || p.Type == ePropertyType::Css) {
        if (hasValue) {
            form.kind = Kind::Text;
            form.text = QStringLiteral("Lines: ") + QString::number(CellText::countedOnce(p.value, lineCount));
        } else {
            form.kind = Kind::Placeholder;
            form.text = QStringLiteral("<no value>");
        }
    } else if (p.Type == ePropertyType::Text || p.Type == ePropertyType::Integer) {
        if (hasValue) {
            form.kind = Kind::Text;
            form.text = p.value;
        } else {
            form.kind = Kind::Placeholder;
            form.text = QStringLiteral("<enter value>");
        }
    } else {
        form.kind = Kind::Nothing;
    }
    return form;
}

int ControlValueForm::controlCount(const QString &value)
{
    return int(value.count(QLatin1String("<option>"), Qt::CaseInsensitive));
}

int ControlValueForm::lineCount(const QString &value)
{
    // Counted in place: a copy of a long value at every paint would cost more than the count.
    const QStringView trimmed = QStringView(value).trimmed();
    // A value of white space alone is not empty to forProperty, so it shows "Lines: 0" rather than
    // the placeholder.
    if (trimmed.isEmpty())
        return 0;
    // "a\nb\n" is trimmed to "a\nb": one LF, two lines. Blank lines in between count.
    return int(trimmed.count(QLatin1Char('\n'))) + 1;
}
