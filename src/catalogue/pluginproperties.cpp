/*
 * Holds the table of widget-wide settings and turns it into a store of definition objects that two
 * lookups read. LoadPluginProperties replaces the store in pPluginProperties and inserts one
 * definition per row under its display name. A lookup by display name can therefore use the key,
 * while a lookup by internal name walks the store and compares entry by entry. Both go through
 * loadedStore, which throws while the global is null, and both return the stored object itself, so
 * a change made through the result shows in later lookups until the next load.
 */
#include "pluginproperties.h"

#include "model/mwidgetcontrolhelper.h"
#include "platform/exceptions.h"

#include <QStringView>

namespace mWidgetControlHelper {

namespace {

struct SettingRow
{
    // The store's key, so it must be distinct in every row. The lookup needs the spelling used
    // here: "Minumum Width" is found, "Minimum Width" is not.
    QStringView displayName;
    // Can differ from the display name in more than blanks: "Unique Head Coder" goes with
    // "UniqueHeadCode". Code that has one of the two names must pick the matching lookup.
    QStringView internalName;
    qint64 type; // an ePropertyType code
    bool required;
    // Text whatever the type: "300" in a row with code 1, "TRUE" in a row with code 2. Empty means
    // the row sets no default.
    QStringView defaultValue;
    QStringView minVersion;
    QStringView description;
};

// Texts stand exactly as Quorvel knows them, misspellings and doubled blanks included: the display
// names are keys and the internal names are the keys written to info.xml.
constexpr SettingRow kSettingRows[] = {
    {u"Plugin Name", u"Plugin Name", 0, true, u"My New Widget", u"",
     u"Your plugin name"},
    {u"Default Height", u"DefaultHeight", 1, true, u"300", u"",
     u"The default height of the widget when dropping on the Design Canvas in Quorvel"},
    {u"Default Width", u"DefaultWidth", 1, true, u"300", u"",
     u"The default width of the widget when dropping on the Design Canvas in Quorvel"},
    {u"Minumum Width", u"MinWidth", 1, true, u"50", u"",
     u"The minimum width of the widget when in the Quorvel Design Canvas"},
    {u"Minumum Height", u"MinHeight", 1, true, u"50", u"",
     u"The minimum height of the widget when in the Quorvel Design Canvas"},
    {u"Can Be Full Width", u"FullWidth", 2, false, u"TRUE", u"",
     u"Whether or not the  widget can be set to full width in  the Inspector"},
    {u"Use jQuery", u"useJquery", 2, false, u"FALSE", u"",
     u"When this option is set, Quorvel will make sure that jQuery is added to the Head section"},
    {u"Head Code", u"HeadCode", 5, false, u"", u"",
     u"Any code here will be added to the head section of your website. You can enter control names to replace values inputed by the user in Quorvel's inspector."},
    {u"HTML Code", u"HTMLCode", 5, false, u"", u"",
     u"The actual HTML code for this widget that is added to the Quorvel website. You can enter control names to replace values inputed by the user in Quorvel's inspector."},
    {u"Preview HTML Code", u"PreviewHTMLCode", 5, false, u"", u"",
     u"If you want to use different code within Quorvel's Design Canvas you can enter HTML code here. This replaces the 'HTML Code' option only while within Quorvel if you want to display something different within Quorvel's Design Canvas"},
    {u"Footer Code", u"FooterCode", 5, false, u"", u"",
     u"Any code you want added before the closing </body> tag."},
    {u"CSS Code", u"cssCode", 6, false, u"", u"",
     u"Code here is added between the <style> and </style> tags of the head section of your website"},
    {u"Unique Head Coder", u"UniqueHeadCode", 2, false, u"FALSE", u"",
     u"This ensure that if you add multiple widgets to a page, if the Head Code already exists, it won't be added again by this widget. Useful if you need to use an external javascript file that should only be added once even if there are multiple widgets used."},
    {u"Unique Footer Code", u"UniqueFooterCode", 2, false, u"FALSE", u"",
     u"Makes sure the footer code added is only added once to the page even if multiple widgets are added"},
    {u"Use Internal Preview Server", u"UseServerPreview", 2, false, u"FALSE", u"",
     u"Forces Quorvel to use the internal HTTPS preview server for this widget. This may be required for some  widgets who need to access remote scripts"},
    {u"Prevent Embed in Responsive Rows", u"PreventEmbed", 2, false, u"FALSE", u"",
     u"If you don't want users to be able to embed this Widget in  a Responsive Row widget, set this option"},
    {u"Auto Adjust to Height & Width", u"AdjustToHeightWidth", 2, false, u"FALSE", u"",
     u"Auto adjust the widget to the height and width of the html content"},
    {u"Auto adjust to Height", u"AdjustToHeight", 2, false, u"FALSE", u"",
     u"Auto adjust the widget to only the height of the html content"},
    {u"Auto adjust to Height on Full Width", u"AdjustToHeightOnFullWidth", 2, false, u"FALSE", u"",
     u"Auto adjust the widget to only the height of the html content when it is set to Full Width."},
    {u"Prevent Full Width As Child Item", u"PreventFullWidthAsChildItem", 2, false, u"FALSE", u"",
     u"Prevent the widget from being set to full width if it is embededd in a Responsive Row"},
    {u"Accept Drag Items", u"acceptDragItems", 2, false, u"FALSE", u"",
     u"Currently not used but will control whether the object can accept a drag item. For example, dropping a widget  or image  on  it for processing"},
    {u"Preview Delay", u"PreviewDelay", 1, false, u"0", u"",
     u"When Quorvel attempts to generate a preview image, Quorvel will wait additional Milliseconds set here. This is useful if a widget uses animatins or fade and the built in preview needs to wait for the animations to comlete  before showing the widget preview within Quorvel."},
    {u"External Javascript Files/Links", u"Javascript", 7, true, u"", u"",
     u"You can specify a file name of a javascript file within the Widget directory or a full url to be added to the <head> section of a website."},
    {u"External StyleSheets Files/Links", u"StyleSheets", 7, true, u"", u"",
     u"You can specify a file name of a StyleSheets file within the Widget directory or a full url to be added to the <head> section of a website."},
    {u"External PHPContent Files/Links", u"PHPContent", 7, true, u"", u"",
     u"You can specify a file name of a PHPContent file within the Widget directory that will be automatically included in the Quorvel website. You can reference the PHP file in your HTML Code like this: {!-PHPRELPATH-!}/filename.php"},
    {u"No Warning When Adding to Responsive Page", u"AllowAddingToResponsivePageNoWarning", 2, false, u"", u"3.0",
     u"For objects that can't be full width there is a warning when adding them to a Responsive Page. This option disables this warning when Allow Full Width is disabled. This is useful for widgets that don't actually display on a page."},
    {u"Don't Export HTML Code If Blank", u"PreventExportBlankHTML", 2, false, u"", u"3.0",
     u"If you don't include any HTML code (for example this widget only has CSS, footer or header code, this option won't export any HTML, including background settings."},
};

// Entry check shared by the lookups: a null global becomes an exception here, so callers can tell
// "not loaded" from "no such setting", which is nullptr.
const PluginPropertyDictionary &loadedStore()
{
    if (!pPluginProperties)
        throw NilObjectException(QStringLiteral("The widget setting definitions are not loaded"));
    // The reference is to the object the global owns. LoadPluginProperties swaps that object, so
    // the reference is for use within one lookup and not for keeping.
    return *pPluginProperties;
}

} // namespace

// Can be run again: each run starts from an empty store, so nothing is doubled. Definitions handed
// out earlier stay alive through their shared pointers but are no longer the ones the lookups
// return.
void LoadPluginProperties()
{
    // The global holds the new store before the first row, so a failure keeps the rows stored so far.
    pPluginProperties = std::make_shared<PluginPropertyDictionary>();
    for (const SettingRow &row : kSettingRows) {
        auto definition = std::make_shared<cPluginProperty>();
        // Set before the insert below, which reads the key back from the definition.
        definition->setDisplayName(row.displayName.toString());
        definition->internalName = row.internalName.toString();
        definition->description = row.description.toString();
        // Skipped for an empty text, so the definition keeps the default it was constructed with.
        // "Plugin Name" gets "My New Widget", while "Head Code" is left as constructed.
        if (!row.defaultValue.isEmpty())
            definition->defaultValue = row.defaultValue.toString();
        definition->Type = row.type;
        definition->Required = row.required;
        // Only the last two rows give a version, "3.0"; for the others the member stays as
        // constructed.
        if (!row.minVersion.isEmpty())
            definition->MinVersion = row.minVersion.toString();
        // Inserted only when complete, so a failure while filling a definition never leaves a
        // half-filled one in the store.
        pPluginProperties->insert(definition->displayName(), definition);
    }
}

std::shared_ptr<cPluginProperty> GetPluginPropertyFromDisplayName(const QString &name)
{
    const PluginPropertyDictionary &store = loadedStore();
    // Asked first, so value() is called only for a key that is present.
    if (!store.hasKey(name))
        return nullptr;
    return store.value(name);
}

std::shared_ptr<cPluginProperty> GetPluginPropertyFromInternalname(const QString &name)
{
    const PluginPropertyDictionary &store = loadedStore();
    // The store is keyed by display name, so there is no key to use here and the entries are
    // visited by position.
    for (int i = 0; i <= store.count() - 1; ++i) {
        const std::shared_ptr<cPluginProperty> &definition = store.valueAt(i);
        // Null entries are passed over. With case ignored, "minwidth" finds "MinWidth"; the whole
        // name has to match, so "Min" finds nothing.
        if (definition && definition->internalName.compare(name, Qt::CaseInsensitive) == 0)
            return definition;
    }
    return nullptr;
}

} // namespace mWidgetControlHelper
