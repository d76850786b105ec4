/*
 * Holds a fixed table of the control types a widget can offer and turns it into one shared
 * prototype control per type. LoadControlTypes fills the preset and setting stores, then builds
 * the prototypes: the common properties first, then the row's own keys, looked up in the preset
 * dictionary. After that, CreateControl and GetControlTypeString find a prototype by id in
 * pControlTypes; the first hands out a copy, the second only the name. With an empty list both
 * find nothing.
 */
#include "controltypes.h"

#include "catalogue/presetproperties.h"
#include "catalogue/pluginproperties.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/exceptions.h"

#include <QStringView>
#include <array>
#include <iterator>

namespace mWidgetControlHelper {

namespace {

// One row becomes one prototype. The views point at string literals, which live as long as the
// program, so the table owns no text.
struct ControlTypeRow
{
    qint64 id;
    QStringView displayName;
    QStringView description;
    // Keys of the preset definitions this type adds after the common ones, in list order;
    // unused places stay empty.
    std::array<QStringView, 10> ownProperties;
};

// In id order; the texts are shown to the designer exactly as they stand, doubled blanks included.
constexpr ControlTypeRow kControlTypeRows[] = {
    {eControlType::TextField, u"Text Field",
     u"One line text control field for entering text",
     {u"textFieldMaxLength", u"minValue", u"maxValue", u"controlMask", u"doTrim", u"doLowercase", u"ValueIfEmpty"}},
    {eControlType::Slider, u"Slider",
     u"Slider control for number selection between ranges",
     {u"minValue", u"maxValue"}},
    {eControlType::DropDownMenu, u"Drop Down Menu",
     u"Single selection drop down menu",
     {u"Event_Change", u"Event_UserSelected", u"doTrim", u"doLowercase"}},
    {eControlType::Checkbox, u"Checkbox",
     u"On/off check selection",
     {u"Event_Action"}},
    {eControlType::SelectColor, u"Select Color",
     u"Select a color button",
     {u"asRGB"}},
    {eControlType::TextArea, u"Text Area",
     u"Multiline text area with no styling",
     {u"height"}},
    {eControlType::ControlLabel, u"Control Label",
     u"A UI Label to help separate and organize options",
     {}},
    {eControlType::AssetsList, u"Assets List",
     u"List of assets users can add to with their own options specified for each asset",
     {u"listType", u"height", u"duplicateButton", u"maxValue", u"resourceFilter", u"rowTags", u"processingRowCode", u"Event_Change", u"Event_Add", u"Event_DoubleClick"}},
    {eControlType::SingleAssetSelection, u"Single Asset Selection",
     u"Select a single asset",
     {u"resourceFilter", u"Event_Action"}},
    {eControlType::ListBox, u"ListBox",
     u"List of items that you can  add/remove entries to",
     {u"Event_Change", u"Event_KeyDown", u"Event_LastSelectedRow", u"Event_CellAction", u"Event_DragReorderRows", u"Event_DoubleClick"}},
    {eControlType::PushButton, u"Push Button",
     u"Regular pushbutton control",
     {u"Event_Action"}},
    {eControlType::Separator, u"Separator",
     u"UI Element to draw a Separator line to better layout controls and options",
     {}},
    {eControlType::PageSelectionDropDownMenu, u"Page Selection Drop Down Menu",
     u"Drop down menu allowing selection of internal pages in your Quorvel site",
     {}},
    {eControlType::BlogSelectionDropDownMenu, u"Blog Selection Drop Down Menu",
     u"Drop down menu for selecting an Quorvel blog",
     {}},
    {eControlType::SelectFont, u"Select Font",
     u"Open the Font window and select font settings",
     {}},
    {eControlType::StyledTextEditor, u"Styled Text Editor",
     u"Styled Text Editor control  for entering multi line, styled text",
     {u"height", u"styleControls"}},
    {eControlType::LinkWindow, u"Link Window",
     u"Button to open the link window to link  to external URLS, internal pages or files.",
     {u"preventAnchorEdit"}},
    {eControlType::SelectDate, u"Select Date",
     u"A control to select a date.",
     {u"dateStorage"}},
    {eControlType::SelectTime, u"Select Time",
     u"A control to select a time.",
     {u"dateStorage"}},
};

constexpr int kControlTypeCount = int(std::size(kControlTypeRows));
// Moving Last without adding a row, or the reverse, stops the build: 19 rows need Last - First to
// be 18. Only the count is compared, so the order of the rows and their distinct ids are kept
// right by hand.
static_assert(kControlTypeCount == eControlType::Last - eControlType::First + 1);

// Turns a missing dictionary or a null result into an exception, so a bad key in the table ends
// the load instead of putting a null property into a prototype.
std::shared_ptr<cControlProperty> presetDefinition(QStringView key)
{
    if (!pPresetProperties)
        throw NilObjectException(QStringLiteral("The preset properties are not loaded"));
    std::shared_ptr<cControlProperty> definition = pPresetProperties->value(key.toString());
    if (!definition)
        throw NilObjectException(QStringLiteral("No preset definition stored under: %1").arg(key));
    return definition;
}

// Scans from the front, passing over null entries, and returns the shared prototype itself. The
// callers below copy it or only read it.
std::shared_ptr<cWidgetControl> prototypeWithID(qint64 id)
{
    for (const auto &prototype : pControlTypes)
        if (prototype && prototype->internalID == id)
            return prototype;
    return nullptr;
}

} // namespace

void LoadControlTypes()
{
    // Every document's controls are copies of these prototypes; loading twice would duplicate them.
    if (pControlTypes.size() == kControlTypeCount)
        return;
    // Has to come before the prototypes are built, since presetDefinition reads the dictionary
    // this call fills.
    LoadDefaultProperties();
    LoadPluginProperties();
    // Prototypes left by a failed earlier load hold definitions of a dictionary just replaced.
    pControlTypes.clear();
    buildControlTypePrototypes();
}

// Does not clear pControlTypes, so two runs in a row would leave 38 entries; LoadControlTypes
// empties the list first.
void buildControlTypePrototypes()
{
    for (const ControlTypeRow &row : kControlTypeRows) {
        auto prototype = std::make_shared<cWidgetControl>();
        prototype->internalID = row.id;
        prototype->displayName = row.displayName.toString();
        prototype->description = row.description.toString();
        prototype->AddDefaultProperties();
        // The definition objects themselves: every prototype shares them with the dictionary.
        for (QStringView key : row.ownProperties) {
            // The first empty place ends the list: Text Field names 7 keys and stops at the eighth
            // place, while Assets List fills all 10 and runs to the end of the array. A key after
            // a gap would never be read.
            if (key.isEmpty())
                break;
            prototype->addProperty(presetDefinition(key));
        }
        // Read-only from here on: the controls copied from it refer to its properties until they
        // need objects of their own.
        prototype->properties.freeze();
        // Appended last, so a throw from presetDefinition leaves the list short of 19 and the next
        // LoadControlTypes starts again.
        pControlTypes.append(prototype);
    }
}

std::shared_ptr<cWidgetControl> CreateControl(qint64 id)
{
    const std::shared_ptr<cWidgetControl> prototype = prototypeWithID(id);
    // Copying keeps later edits of the control away from the prototype.
    return prototype ? prototype->Copy() : nullptr;
}

QString GetControlTypeString(qint64 id)
{
    const std::shared_ptr<cWidgetControl> prototype = prototypeWithID(id);
    return prototype ? prototype->displayName : QString();
}

} // namespace mWidgetControlHelper
