/*
 * Holds the table of preset control properties, the building blocks of the control types, and
 * loads it into pPresetProperties. LoadDefaultProperties makes a new dictionary, turns each row
 * into one cControlProperty and inserts it under its internal name. It has to run before the
 * control type prototypes are built, because they fetch definitions by those names and take the
 * objects themselves, not copies. One row can therefore serve several control types, and a change
 * to a row reaches each type that lists its key.
 */
#include "presetproperties.h"

#include "model/ccontrolproperty.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"

#include <iterator>
#include <memory>

namespace mWidgetControlHelper {

namespace {

// Source text for one cControlProperty. The table fills the members by position, so a new member
// or a changed order here means going through all its rows: internalName, displayName, value and
// minVersion share one type, and the compiler would not notice two of them swapped.
struct PresetDefinition
{
    // The dictionary key, and the name by which the control type rows ask for a definition. A key
    // renamed here must be renamed there too: "minValue" is listed by both Text Field and Slider,
    // and a key that is not found stops the catalogue from loading.
    const char *internalName;
    const char *displayName;
    // The loader copies the code without checking the value against it, so each row has to keep
    // the two in step, as "TRUE" does for the Boolean "UpdateUI".
    ePropertyType::Code type;
    bool required;
    // The starting value, written as text for every type. Three rows have one: "UpdateUI" starts
    // as "TRUE", "doTrim" and "doLowercase" as "FALSE"; in the others it is empty.
    const char *value;
    // "dateStorage" carries "3.0", six other rows "3.1", and the rest are empty.
    const char *minVersion;
    // Written as raw strings in the table, so the backslashes of patterns such as \d+ stand as
    // typed. A description must not contain a closing parenthesis directly followed by a double
    // quote, which would end the literal early.
    const char *description; // UTF-8
};

// In the order the definitions are made. Every key is distinct, also without regard to case.
const PresetDefinition kPresetDefinitions[] = {
    {"optionName", "Variable Option Name", ePropertyType::Text, true, "", "",
     R"(An internal control name that is used to reference the user inputed data and replace variables within the HTML, CSS, etc.. code of our widget.)"},
    {"displayName", "Control Label", ePropertyType::Text, true, "", "",
     R"(The actual control label displayed in Quorvel’s Inspector)"},
    {"defaultValue", "Default Value", ePropertyType::Text, false, "", "",
     R"(The default value of any control.)"},
    {"optionDescription", "Control Description", ePropertyType::Text, false, "", "",
     R"(Specify a description for the control. For drop down menu controls this is used to specify the menu options separated by a | character. So to add 3 menu options you would enter: One|Two|Three)"},
    {"controlWidth", "Control Width", ePropertyType::Integer, false, "", "",
     R"(If you want to modify the width of a control you can specify a custom width here.)"},
    {"labelWidth", "Label Width", ePropertyType::Integer, false, "", "",
     R"(Specify a custom width for the label for the control.)"},
    {"OnNewLine", "On New Line", ePropertyType::Boolean, false, "", "",
     R"(Places the control underneath the label on a new line allowing for more room for the control width.)"},
    {"controlMask", "Text Input Mask", ePropertyType::Text, false, "", "",
     R"(Specifies a Text Input Restriction for a single line text field to only allow input of certain characters. For example ### will allow only integers up to 3 numbers long.)"},
    {"regexMatch", "RegEx Search String", ePropertyType::Text, false, "", "",
     R"(A regular expression search pattern to be used on the data entered into a single line text field. For example, to only get the numbers inputted you would use \d+ Encode value as base64 to use this property)"},
    {"regexMatchSubExpression", "RegEx Search Pattern", ePropertyType::Integer, false, "", "",
     R"(Default is 0 but from here you can use this with the regexMatch property to do more advanced searching and filtering of data. For example get all digits after the first / you could enter this for regexMatch; .*\/(\d+) And for regexMatchSubExpression you could enter 1. This would return all digits after the first / in a single line text field.)"},
    {"isBold", "Bold Label", ePropertyType::Boolean, false, "", "",
     R"(Whether to make the label for the control bold or not. Default is FALSE)"},
    {"processingCode", "Processing Code", ePropertyType::Script, false, "", "",
     R"(The real power of Quorvel’s widgets comes from this property. Here you can specify code that is executed on the user inputed value of the control and manipulate it using Quorvel’s runtime interpreting engine. More details can be found in the manual.)"},
    {"processingRowCode", "Row Processing Code", ePropertyType::Script, false, "", "",
     R"(Scripting code that is called for each value in a row of an Asset List control.)"},
    {"videoURL", "Help Video", ePropertyType::Text, false, "", "",
     R"(Puts a ? Button next to the control that when pressed will open the specified youtube video.)"},
    {"helpURL", "Help URL", ePropertyType::Text, false, "", "",
     R"(Puts a ? Button next to the control that when pressed will open a link to the specified page in the user’s web browser.)"},
    {"helpText", "Help Text", ePropertyType::Text, false, "", "",
     R"(Puts a ? Button next to the control that when pressed will open a dialog with help text for the control.)"},
    {"textsize", "Label Text Size", ePropertyType::Text, false, "", "",
     R"(Text Size of the label for the control)"},
    {"rowTags", "Controls", ePropertyType::ControlList, false, "", "",
     R"(Add controls to the Assets list)"},
    {"resourceFilter", "Asset Filter", ePropertyType::Integer, false, "", "",
     R"(Set this to 0 for all files and 1 for only images)"},
    {"textFieldMaxLength", "Maximum Text Length", ePropertyType::Integer, false, "", "",
     R"(Set the maximum ammout of characters allowed to be entered this field.)"},
    {"maxValue", "Maximum Value", ePropertyType::Integer, false, "", "",
     R"(Set the maximum numerical value that can be entered in this field.)"},
    {"minValue", "Minimum Value", ePropertyType::Integer, false, "", "",
     R"(Set the minumum numerical value that can be entered in this field.)"},
    {"height", "Height", ePropertyType::Integer, true, "", "",
     R"(Set the desired height for the Assets List and it's controls.)"},
    {"preventAnchorEdit", "Don't Allow Anchor Field", ePropertyType::Boolean, false, "", "",
     R"(For a Link Control this option will disable the Anchor Text field in the Popup Window)"},
    {"duplicateButton", "Show Duplicate Button", ePropertyType::Boolean, false, "", "",
     R"(Show a duplicate button for the Assets List.)"},
    {"listType", "Asset List Type", ePropertyType::Text, false, "", "",
     R"(The type of list you want. Enter Assets to only allow adding assets from Quorvel's asset list or other images. Anything else will make a list that can have rows added to it.)"},
    {"asRGB", "Export As RGB", ePropertyType::Boolean, false, "", "",
     R"(Export the color as RGB instead of HEX)"},
    {"styleControls", "Styled Text Field Controls", ePropertyType::Text, false, "", "",
     R"(Specify the text styling controls for the Styled Text Editor seperated by a comma. Possible values include; TextFont,TextStyle,TextColors,Align,FullScreen,RemoveFormatting,Lists,Links,Indent)"},
    {"dateStorage", "Date/Time Format", ePropertyType::Text, true, "", "3.0",
     R"(The format for the date or time controls. Example: '%Y-%m-%d' would be '2019-29-07'. There are many options check the manual for further details.)"},
    {"replacementStrings", "Replacement Strings", ePropertyType::Text, false, "", "3.1",
     R"(Specify a search and replacement string list to quickly replace a control's value when the widget HTML code is generated. Example shows a list of search strings that are replaced with 'replace' strings: search1=replace1;search2=replace2;search3=replace3)"},
    {"UpdateUI", "Update Widget UI", ePropertyType::Boolean, false, "TRUE", "3.1",
     R"(Set to on if modifying this property would cause a visual appearance changed within Quorvel's Design Canvas. Settings for mouse over, slide shows etc... that won't preview within Quorvel should set this to false.)"},
    {"doTrim", "Trim Whitespace Around Value", ePropertyType::Boolean, false, "FALSE", "3.1",
     R"(Automatically remove any spaces or return characters around the inputted value into this control)"},
    {"doLowercase", "Make Value Lowercase", ePropertyType::Boolean, false, "FALSE", "3.1",
     R"(Automatically make the control value lowercase)"},
    {"ValueIfEmpty", "Value If Empty", ePropertyType::Text, false, "", "3.1",
     R"(Specify a value to use for this control if nothing is entered)"},
    {"Event_Change", "Event Change", ePropertyType::Script, false, "", "",
     R"(Called when there is a change in a drop down menu)"},
    {"Event_UserSelected", "Event User Selected", ePropertyType::Script, false, "", "",
     R"(Called when the user selects something from the list of options.)"},
    {"Event_Action", "Event Action", ePropertyType::Script, false, "", "",
     R"(Called when a checkbox is checked/unchecked, a pushbutton is pressed or the user selects something from an Asset list or Regular List)"},
    {"Event_Open", "Event Open", ePropertyType::Script, false, "", "",
     R"(Called when the Shape is selected and the control loads in the Inspector. Perfect for setting initial advanced settings.)"},
    {"Event_DoubleClick", "Event Doubleclick", ePropertyType::Script, false, "", "",
     R"(Called when the user double clicks.)"},
    {"Event_DragReorderRows", "Event Reorder Rows", ePropertyType::Script, false, "", "",
     R"(Called when an item is dragged from the list to be re-ordered.)"},
    {"Event_CellAction", "Event Cell Action", ePropertyType::Script, false, "", "",
     R"(Called when a row in the list is edited by the user.)"},
    {"Event_KeyDown", "Event KeyDown", ePropertyType::Script, false, "", "",
     R"(Called when a key is pressed by the user.)"},
    {"Event_LastSelectedRow", "Event Last Selected Row", ePropertyType::Script, false, "", "",
     R"(Called when changing rows in a list.)"},
    {"Event_Add", "Event Asset Added", ePropertyType::Script, false, "", "3.1",
     R"(Called when an asset is added to the Asset List.)"},
};

} // namespace

// Can be called again, and each call starts over with new objects. Prototypes built earlier then
// no longer share objects with the dictionary, which is why LoadControlTypes, after calling this,
// drops its old list and builds a new one.
void LoadDefaultProperties()
{
    // Stored in the global before the first row, so an exception part-way leaves a shorter
    // dictionary in place of the earlier one.
    pPresetProperties = std::make_shared<PresetPropertyDictionary>();
    for (const PresetDefinition &row : kPresetDefinitions) {
        // Each row needs an object of its own: the dictionary holds the pointer and prototypes go
        // on to hold the same object, so reusing one would give every key the last row's values.
        auto property = std::make_shared<cControlProperty>();
        property->setDisplayName(QString::fromUtf8(row.displayName));
        property->internalName = QString::fromUtf8(row.internalName);
        // Some descriptions hold a typographic apostrophe, three bytes in UTF-8; fromUtf8 makes
        // one character of them, where fromLatin1 would make three.
        property->description = QString::fromUtf8(row.description);
        property->Required = row.required;
        // Assigned even when the text is empty, so the value comes from the row in every case. The
        // widget settings differ: they leave an empty default unassigned.
        property->value = QString::fromUtf8(row.value);
        property->Type = row.type;
        property->MinVersion = QString::fromUtf8(row.minVersion);
        // The key is read back from the property, so internalName has to be set by now. From here
        // the dictionary shares ownership and the object outlives this pass of the loop.
        pPresetProperties->insert(property->internalName, property);
    }
}

} // namespace mWidgetControlHelper
