#pragma once

#include "wndmainfixture.h"

#include "bundle/bundlefixtures.h"

#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/pathlabel.h"
#include "mainwindow/textarea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QWindow>
#include <memory>
#include <sys/stat.h>

// Windows filled as a designer would fill them, and what a test reads back from them.
namespace DocumentFixture {

using namespace BundleFixtures;

inline std::unique_ptr<WNDMain> newWindow()
{
    return std::make_unique<WNDMain>();
}

// The row files of the extra-files list; "" for a row that holds none.
inline QStringList rowFiles(const WNDMain &window)
{
    QStringList files;
    const MegaListbox *list = window.LSTExtraFiles();
    for (int row = 0; row < list->ListCount(); ++row) {
        const QVariant tag = list->RowTag(row);
        files << (tag.metaType() == QMetaType::fromType<QFileInfo>() ? tag.value<QFileInfo>().absoluteFilePath()
                                                                      : QString());
    }
    return files;
}

inline QStringList rowTexts(const MegaListbox &list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        texts << list.Cell(row, column);
    return texts;
}

inline void addExtraFile(WNDMain &window, const QString &path)
{
    MegaListbox *list = window.LSTExtraFiles();
    list->AddRow(QFileInfo(path).fileName());
    list->setRowTag(list->LastIndex(), QVariant::fromValue(QFileInfo(path)));
}

// Every setting, one control of every type, both identity texts that need escaping, a help text
// with a window block and a picture with a gradient background.
inline void fillEverything(WNDMain &window)
{
    window.txtPluginName()->setText(QStringLiteral("Gallery & <Co> \"été\""));
    window.txtPluginVersion()->setText(QStringLiteral(" 2.1 "));
    window.txtAppMinVersion()->setText(QStringLiteral("4.0"));
    addEverySetting(*window.LSTPluginProps());
    addEveryControl(*window.LSTControls());
    window.popExtraHelp()->setCurrentIndex(kHelpText);
    window.txtExtraHelp()->setPlainText(QStringLiteral("First line\nsecond ]]> line\twith tab"));
    window.chkIncludeApplyButton()->setChecked(true);
    window.CVIconRetina()->setMyIcon(quarters(300));
    // The canvas takes its settings from the window's icon controls when it renders.
    window.chkUseBackground()->setChecked(true);
    window.chkUseGradient()->setChecked(true);
    window.CVIconRetina()->UseBackground = true;
    window.CVIconRetina()->UseGradientBackground = true;
}

// The entries of a folder with the inode and modification time of each, to see what a save rewrote.
struct Entry
{
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Entry &other) const { return inode == other.inode && modifiedNs == other.modifiedNs; }
};

inline QMap<QString, Entry> snapshot(const QString &folder)
{
    QMap<QString, Entry> entries;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat status {};
        if (::lstat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &status) != 0)
            continue;
        entries.insert(name, {status.st_ino, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
    }
    return entries;
}

inline QImage pixels(const QImage &image)
{
    QImage copy = image;
    copy.setDevicePixelRatio(1.0);
    return copy.convertToFormat(QImage::Format_ARGB32);
}

// The title as the platform window shows it (the changed mark resolved).
inline QString shownTitle(const WNDMain &window)
{
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

} // namespace DocumentFixture
