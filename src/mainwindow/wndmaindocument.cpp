// The window's widget document: collecting its values for "info.xml", filling it from a bundle or
// from the new-widget defaults, its bundle folder and saving. The format and the folder work live
// in the bundle library; this file only moves values between it and the controls.

#include "wndmain.h"

#include "pathlabel.h"
#include "textarea.h"

#include "bundle/bundlecopy.h"
#include "bundle/bundleentry.h"
#include "bundle/bundlefolder.h"
#include "bundle/newwidgetdefaults.h"
#include "bundle/widgetbundle.h"
#include "bundle/widgetinfoxml.h"
#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "platform/packagefolder.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <optional>

namespace {

// The extra-files list keeps each row's file as a QFileInfo in the row tag; anything else is a
// row without file.
std::optional<QFileInfo> rowFile(const MegaListbox &list, int row)
{
    const QVariant tag = list.RowTag(row);
    if (tag.metaType() != QMetaType::fromType<QFileInfo>())
        return std::nullopt;
    return tag.value<QFileInfo>();
}

// Filling the window from a file or from defaults is no edit, whatever a control's handler does
// while it is filled.
class KeepChangedMark
{
public:
    explicit KeepChangedMark(QWidget *window) : m_window(window), m_was(window->isWindowModified()) {}
    ~KeepChangedMark() { m_window->setWindowModified(m_was); }
    KeepChangedMark(const KeepChangedMark &) = delete;
    KeepChangedMark &operator=(const KeepChangedMark &) = delete;

private:
    QWidget *m_window;
    bool m_was;
};

} // namespace

QString WNDMain::AsCode() const
{
    WidgetInfo info;
    info.PluginName = txtPluginName()->text();
    info.PluginVersion = txtPluginVersion()->text();
    info.ApplicationVersion = txtAppMinVersion()->text();
    info.settingsBlock = LSTPluginProps()->AsCode(WidgetInfoXML::isOldHost(info.ApplicationVersion));
    info.controlsBlock = LSTControls()->AsCode();
    info.helpKind = popExtraHelp()->currentIndex();
    info.helpText = txtExtraHelp()->toPlainText();
    info.includeApplyButton = chkIncludeApplyButton()->isChecked();
    return WidgetInfoXML::write(info);
}

void WNDMain::LoadXMLFile(const QFileInfo &file)
{
    LoadXMLFile(WidgetInfoReading(file));
}

WNDMain *WNDMain::OpenBundle(const QFileInfo &definition)
{
    WidgetInfoReading reading(definition);
    const QPointer<WNDMain> window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        // Painted as it is while the file is read: afterwards only what the file changes is
        // painted again. A window closed meanwhile goes as closed windows go.
        while (!reading.waitFor(std::chrono::milliseconds(1)))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        if (window)
            window->LoadXMLFile(std::move(reading));
    } catch (...) {
        delete window.data();
        throw;
    }
    return window.data();
}

void WNDMain::LoadXMLFile(WidgetInfoReading reading)
{
    const QFileInfo &file = reading.file();
    const QFileInfo folder(file.absolutePath());
    // The folder is looked at while the file is still being read. An extra folder that a stopped
    // save had set aside is listed again.
    BundleCopy::restoreSetAside(folder.absoluteFilePath());
    const BundleFolder::Listing listing = BundleFolder::list(folder.filePath());
    // Read whole first: a file that cannot be read leaves the window as it was. The controls are
    // read in the same pass over the file as everything else.
    const WidgetInfoContent content = reading.take();
    // Taken before reading, so that a change made meanwhile is asked about when saving.
    m_infoXmlStamp = reading.stamp();
    bool readWhole = true;
    QStringList refusedEntries;

    {
        KeepChangedMark keep(this);
        LSTControls()->DeleteAllRows();
        LSTPluginProps()->DeleteAllRows();
        txtPluginName()->setText(content.PluginName);
        txtPluginVersion()->setText(content.PluginVersion);
        txtAppMinVersion()->setText(content.ApplicationVersion);
        loadMainPluginProperties(content.settings);
        readWhole = loadMainPluginControls(content.controls);

        MegaListbox *extraFiles = LSTExtraFiles();
        extraFiles->DeleteAllRows();
        refusedEntries = listing.refusedEntries;
        CVIcon()->setMyIcon(listing.image);
        CVIconRetina()->setMyIcon(listing.image2x);
        m_bundleEntries.clear();
        for (const QFileInfo &entry : listing.extraFiles) {
            extraFiles->AddRow(entry.fileName());
            extraFiles->setRowTag(extraFiles->LastIndex(), QVariant::fromValue(entry));
            m_bundleEntries << entry.fileName();
        }
        setpFolderDir(folder);
    }
    WindowRegistry::bringToFront(this);
    // Saving writes only what the window holds, so the designer hears, in one message, of what
    // it could not read.
    QStringList problems;
    if (!readWhole)
        problems << QStringLiteral("Some controls of this widget could not be read.")
                 << QStringLiteral("They are not shown in the Controls list, and saving the widget will leave them out.");
    problems << WidgetInfoXML::unreadSettingsMessage(content.settings);
    if (!refusedEntries.isEmpty()) {
        const QDir bundle(folder.filePath());
        const auto kind = [&bundle](const QString &name) { return BundleEntry::specialKindName(bundle.filePath(name)); };
        if (refusedEntries.size() == 1) {
            const QString &name = refusedEntries.constFirst();
            problems << QStringLiteral("“%1” in the widget's folder is %2, not a file, and was not read.").arg(name, kind(name));
        } else {
            QStringList entries;
            for (const QString &name : std::as_const(refusedEntries))
                entries << QStringLiteral("“%1” (%2)").arg(name, kind(name));
            problems << QStringLiteral("These entries in the widget's folder are not files and were not read: %1.")
                            .arg(entries.join(QStringLiteral(", ")));
        }
        problems << QStringLiteral("Named pipes, devices and sockets cannot be part of a widget.");
    }
    if (!problems.isEmpty()) {
        // Taken before the rest is joined: the order in which arguments are read is not fixed.
        const QString headline = problems.takeFirst();
        userInteraction().message(headline, problems.join(QStringLiteral("\n\n")), QStringList(), this);
    }
}

bool WNDMain::loadMainPluginControls(const QString &optionsBlock)
{
    return LSTControls()->FromCode(optionsBlock);
}

bool WNDMain::loadMainPluginControls(const ReadControls &optionsBlock)
{
    return LSTControls()->FromCode(optionsBlock);
}

void WNDMain::loadMainPluginProperties(const QList<WidgetSettingEntry> &settings)
{
    cLSTMainProperties *list = LSTPluginProps();
    for (const WidgetSettingEntry &entry : settings)
        list->AddStoredSetting(entry.name, entry.text,
                               entry.isCheckBox ? std::optional<bool>(entry.checked) : std::nullopt, entry.value,
                               entry.kept);
}

// The window block met while the control list reads its text. Options the block leaves out keep
// their controls' values; the kind is chosen before the text is set, so the help area's own
// change handling has run when the text arrives.
void WNDMain::LSTControls_ParseWindowOption(cLSTControlEditor *, const WindowOptions &options)
{
    if (options.includeApplyButton)
        chkIncludeApplyButton()->setChecked(*options.includeApplyButton);
    if (options.helpKind)
        popExtraHelp()->setCurrentIndex(*options.helpKind);
    if (options.helpText)
        txtExtraHelp()->setPlainText(*options.helpText);
}

bool WNDMain::IsFile(const QFileInfo &folder) const
{
    return BundleFolder::isSameFolder(folder, mpFolderDir);
}

void WNDMain::NewWidget()
{
    {
        KeepChangedMark keep(this);
        txtPluginName()->setText(NewWidgetDefaults::PluginName());
        txtPluginVersion()->setText(NewWidgetDefaults::PluginVersion());
        txtAppMinVersion()->setText(NewWidgetDefaults::ApplicationVersion());
        cLSTMainProperties *list = LSTPluginProps();
        for (const auto &definition : NewWidgetDefaults::settings())
            list->AddNewPropery(definition);
    }
    show();
}

void WNDMain::setpFolderDir(const QFileInfo &folder)
{
    mpFolderDir = folder;
    const BundleFolder::Display shown = BundleFolder::display(folder);
    if (!shown.show)
        return;
    lBlSavedPath()->setText(shown.label);
    setWindowTitle(shown.title);
}

bool WNDMain::commitCellEdits()
{
    for (MegaListbox *list : {static_cast<MegaListbox *>(LSTPluginProps()), static_cast<MegaListbox *>(LSTControls()),
                              LSTExtraFiles()})
        if (!list->commitEditing())
            return false;
    return true;
}

bool WNDMain::Save(const QString &folder, const QString &initialDirectory)
{
    // Every route to a save comes here: what an open cell shows is what is written.
    if (!commitCellEdits())
        return false;
    QString target = folder;
    if (target.isEmpty()) {
        FileDialogRequest dialog;
        dialog.suggestedName = txtPluginName()->text() + BundleFolder::kExtension;
        // Beside the widget's bundle, else among the user's documents; never wherever the program
        // happened to be started.
        dialog.startFolder = initialDirectory.isEmpty() ? dialogFolderFor(this) : initialDirectory;
        dialog.packageSuffix = BundleFolder::kExtension;
        dialog.parent = this;
        // A name typed without the extension still names a bundle.
        target = PackageFolder::withSuffix(userInteraction().saveFile(dialog), BundleFolder::kExtension);
        if (target.isEmpty())
            return false;
    }

    // Everything that can fail without touching the disk comes first.
    WidgetBundle::SaveRequest request;
    request.folder = target;
    if (!mpFolderDir.filePath().isEmpty())
        request.documentFolder = mpFolderDir.absoluteFilePath();
    request.infoXmlStamp = m_infoXmlStamp;
    request.listedEntries = m_bundleEntries;
    request.infoXml = AsCode();
    cCVIcon *canvas = CVIconRetina();
    request.image2x = canvas->MakeIcon(200, 200);
    if (!request.image2x.isNull())
        request.image = canvas->MakeIcon(100, 100);
    MegaListbox *extraFiles = LSTExtraFiles();
    const int rows = extraFiles->ListCount();
    for (int row = 0; row < rows; ++row) {
        const std::optional<QFileInfo> file = rowFile(*extraFiles, row);
        request.extraFiles.append(file ? WidgetBundle::ExtraFile::of(*file, extraFiles->CellTag(row, 0).toBool())
                                       : WidgetBundle::ExtraFile());
    }
    request.parent = this;

    const WidgetBundle::SaveResult result = WidgetBundle::save(request);

    // Rows follow their files into the bundle, also when another part of the save failed.
    for (int row = 0; row < rows && row < result.extraFiles.size(); ++row) {
        const std::optional<QFileInfo> file = rowFile(*extraFiles, row);
        const QString now = result.extraFiles.at(row);
        if (file && !now.isEmpty() && now != request.extraFiles.at(row).source) {
            extraFiles->setRowTag(row, QVariant::fromValue(QFileInfo(now)));
            extraFiles->setCellTag(row, 0, QVariant()); // the bundle's copy, no link
        }
    }
    // What the window knows of its bundle follows the folder it belongs to after the save.
    if (result.complete()
        || (result.outcome == WidgetBundle::SaveResult::Outcome::Incomplete
            && BundleFolder::isSameFolder(QFileInfo(target), mpFolderDir))) {
        m_bundleEntries = result.listedEntries;
        if (result.infoXmlStamp)
            m_infoXmlStamp = result.infoXmlStamp;
    }
    WidgetBundle::reportFailures(result, this);
    if (!result.complete())
        return false;
    setWindowModified(false);
    setpFolderDir(QFileInfo(target));
    return true;
}
