#pragma once

#include "bundle/widgetinfo.h"
#include "bundle/widgetinfoxml.h"
#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "lists/clstcontroleditor.h"
#include "lists/describedwindowoptions.h"
#include "lists/clstmainproperties.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/xmltext.h"
#include "typedvalues/transportmanager.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A widget as the main window holds it, without the window: the identity texts, the two lists
// and the help fields, and the plain values they give the bundle.
namespace BundleFixtures {

inline QString joinLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

struct WidgetLists
{
    WidgetLists()
    {
        mWidgetControlHelper::LoadControlTypes();
        window.setWindowTitle(QStringLiteral("Widget[*]"));
        auto *layout = new QVBoxLayout(&window);
        settings = new cLSTMainProperties(&window);
        controls = new cLSTControlEditor(&window);
        layout->addWidget(settings);
        layout->addWidget(controls);
    }

    // What the window's AsCode hands the writer.
    WidgetInfo info() const
    {
        WidgetInfo values = identity;
        values.settingsBlock = settings->AsCode(WidgetInfoXML::isOldHost(identity.ApplicationVersion));
        values.controlsBlock = controls->AsCode();
        return values;
    }

    // What the window's reader does with the values read back.
    void fill(const WidgetInfoContent &content)
    {
        identity.PluginName = content.PluginName;
        identity.PluginVersion = content.PluginVersion;
        identity.ApplicationVersion = content.ApplicationVersion;
        for (const WidgetSettingEntry &entry : content.settings)
            settings->AddStoredSetting(entry.name, entry.text,
                                       entry.isCheckBox ? std::optional<bool>(entry.checked) : std::nullopt,
                                       entry.value, entry.kept);
        for (const QString &block : content.optionsBlocks)
            controls->FromCode(block);
        controls->FromCode(content.controls);
        if (content.windowOptions.includeApplyButton)
            identity.includeApplyButton = *content.windowOptions.includeApplyButton;
        if (content.windowOptions.helpKind)
            identity.helpKind = *content.windowOptions.helpKind;
        if (content.windowOptions.helpText)
            identity.helpText = *content.windowOptions.helpText;
    }

    QWidget window;
    cLSTMainProperties *settings = nullptr;
    cLSTControlEditor *controls = nullptr;
    WidgetInfo identity; // the texts and help fields; the blocks come from the lists
};

// Every one of the 27 settings, each with a value that puts its writer to work.
inline void addEverySetting(cLSTMainProperties &list)
{
    const auto &definitions = *mWidgetControlHelper::pPluginProperties;
    for (int i = 0; i < definitions.count(); ++i) {
        const std::shared_ptr<cPluginProperty> definition = definitions.valueAt(i);
        list.AddNewPropery(definition);
        const int row = list.LastIndex();
        switch (definition->Type) {
        case ePropertyType::Boolean:
            list.setCellCheck(row, 1, i % 2 == 0);
            break;
        case ePropertyType::Integer:
            list.setCell(row, 1, QString::number(100 + i));
            break;
        case ePropertyType::FileList:
            list.setCell(row, 1, QStringLiteral("script %1.js\nhttps://example.com/a.js?x=1&y=2").arg(i));
            break;
        case ePropertyType::Text:
            list.setCell(row, 1, QStringLiteral("Gallery \"%1\" & 'more' <b>").arg(i));
            break;
        default:
            list.setCell(row, 1, QStringLiteral("<div class=\"a\">]]>\r\n\tline %1 &amp; </div>\r").arg(i));
            break;
        }
    }
}

// One control of every type (one Assets List), with properties that need escaping and CDATA.
inline void addEveryControl(cLSTControlEditor &list)
{
    for (qint64 type = 1; type <= 19; ++type) {
        std::shared_ptr<cWidgetControl> control = mWidgetControlHelper::CreateControl(type);
        control->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("option%1").arg(type));
        control->SetPropertyValue(QStringLiteral("displayName"), QStringLiteral("Control & %1").arg(type));
        control->SetPropertyValue(QStringLiteral("helpText"), QStringLiteral("Help <b>%1</b>\nline ]]> two").arg(type));
        list.AddControl(control, -1);
    }
}

// A widget with every setting, every control type, a window block and every text to escape.
inline void fillEverything(WidgetLists &widget)
{
    widget.identity.PluginName = QStringLiteral("Gallery & <Co> \"été\"");
    widget.identity.PluginVersion = QStringLiteral(" 2.1 ");
    widget.identity.ApplicationVersion = QStringLiteral("4.0");
    widget.identity.helpKind = kHelpText;
    widget.identity.helpText = QStringLiteral("First line\nsecond ]]> line\twith tab");
    widget.identity.includeApplyButton = true;
    addEverySetting(*widget.settings);
    addEveryControl(*widget.controls);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Every entry of a folder, hidden ones too, in name order.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The entries a save makes for itself and must not leave behind.
inline QStringList temporariesIn(const QString &folder)
{
    QStringList names = entriesOf(folder);
    names.removeIf([](const QString &name) { return !name.startsWith(QLatin1String(".gizmora-")); });
    return names;
}

// A named pipe: whoever opens it for reading waits until a writer comes, which none does.
inline bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A Unix socket's entry, left on disk after its socket is closed.
inline bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// Folders too, which QFile cannot open to set their time.
inline bool setModified(const QString &path, const QDateTime &when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = ms / 1000;
    times[1].tv_nsec = (ms % 1000) * 1000000;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The pixels of a picture file, whatever size Qt's "@2x" naming makes it claim.
inline QImage pixelsOf(const QString &path)
{
    QImage image(path);
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A picture whose four quarters differ, so that pixel comparisons notice a wrong render.
// Everything a reading gives, as text: the identity, each setting's cells and stored value, and
// each control block's controls and window options.
inline QStringList describedContent(const WidgetInfoContent &content)
{
    QStringList lines{content.PluginName, content.PluginVersion, content.ApplicationVersion};
    for (const WidgetSettingEntry &entry : content.settings)
        lines << QStringList{entry.key, entry.name, entry.text, QString::number(entry.isCheckBox),
                             QString::number(entry.checked),
                             entry.kept    ? QStringLiteral("kept ") + entry.kept->content
                             : entry.value ? TransportManager::AsString(*entry.value)
                                           : QStringLiteral("none")}
                     .join(QLatin1Char('|'));
    lines << QStringLiteral("unread %1").arg(content.controls.unreadParts);
    for (const ReadControls::Entry &entry : content.controls.entries)
        lines << (entry.control ? entry.control->AsCode() : described(entry.windowOption));
    return lines;
}

// The picture as the bytes of a PNG file.
inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QImage quarters(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int half = size / 2;
    painter.fillRect(0, 0, half, half, Qt::red);
    painter.fillRect(half, 0, size - half, half, Qt::green);
    painter.fillRect(0, half, half, size - half, Qt::blue);
    painter.fillRect(half, half, size - half, size - half, QColor(255, 255, 0, 128));
    return image;
}

} // namespace BundleFixtures
