#include "controlvalueform.h"

#include "catalogue/controltypes.h"
#include "colour/mcolor.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/universalextension.h"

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
    const std::shared_ptr<cControlProperty> shown = control.GetPropertyByInternalName(rowProperty.internalName);
    if (!shown)
        return form; // Blank
    const cControlProperty &p = *shown;
    const bool hasValue = !p.value.isEmpty();
    const bool isDefault = p.internalName.compare(QLatin1String("defaultValue"), Qt::CaseInsensitive) == 0;

    if (p.Type == ePropertyType::ControlList) {
        form.kind = Kind::Text;
        form.text = QString::number(controlCount(p.value)) + QStringLiteral(" Controls");
    } else if (p.Type == ePropertyType::Boolean) {
        form.kind = Kind::CheckBox;
        form.checked = UniversalExtension::StringToBool(p.value);
    } else if (hasValue && isDefault && control.internalID == eControlType::SelectColor) {
        form.kind = Kind::Swatch;
        form.text = p.value;
        form.swatch = mColor::HexToColor(p.value).toQColor();
        form.swatch.setAlpha(255);
    } else if (hasValue && isDefault && control.internalID == eControlType::SelectFont) {
        form.kind = Kind::Text;
        form.text = QStringLiteral("Font Set");
    } else if (p.Type == ePropertyType::Script || p.Type == ePropertyType::Html || p.Type == ePropertyType::Css) {
        if (hasValue) {
            form.kind = Kind::Text;
            form.text = QStringLiteral("Lines: ") + QString::number(lineCount(p.value));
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
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return int(trimmed.count(QLatin1Char('\n'))) + 1;
}
