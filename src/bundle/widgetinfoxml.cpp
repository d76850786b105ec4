#include "widgetinfoxml.h"

#include "bundleentry.h"
#include "xmlcharacters.h"

#include "catalogue/pluginproperties.h"
#include "model/optionxml.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/exceptions.h"
#include "platform/numbers.h"
#include "platform/xmlreading.h"
#include "platform/xmltext.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportabledictionary.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportablestring.h"
#include "typedvalues/transportmanager.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace WidgetInfoXML {

namespace {

bool isNamed(const QDomNode &node, QLatin1String name)
{
    return node.nodeName().compare(name, Qt::CaseInsensitive) == 0;
}

QString helpKindElement(int kind)
{
    switch (kind) {
    case kHelpVideoURL:
        return QStringLiteral("videoURL");
    case kHelpText:
        return QStringLiteral("helpText");
    default:
        // A pop-up without a selection still has to give a well-formed element.
        return QStringLiteral("helpurl");
    }
}

// The value text of a stored setting as the settings list shows it.
void fillValueCell(WidgetSettingEntry &entry)
{
    if (!entry.value)
        return;
    switch (entry.value->Type()) {
    case eTransportableType::String:
        entry.text = static_cast<const TransportableString &>(*entry.value).Value;
        break;
    case eTransportableType::Integer:
        entry.text = QString::number(static_cast<const TransportableInteger &>(*entry.value).Value);
        break;
    case eTransportableType::Boolean:
        entry.isCheckBox = true;
        entry.checked = static_cast<const TransportableBoolean &>(*entry.value).Value;
        break;
    case eTransportableType::Array: {
        const auto &array = static_cast<const TransportableArray &>(*entry.value);
        QStringList lines;
        for (qint64 i = 0; i < array.Count(); ++i) {
            const TransportableItemPtr item = array.Item(i);
            if (item && item->Type() == eTransportableType::String)
                lines.append(static_cast<const TransportableString &>(*item).Value);
        }
        entry.text = lines.join(QLatin1Char('\n'));
        break;
    }
    default:
        break; // doubles, colours, files, binary data and dictionaries show nothing
    }
}

// The encoding of the file's bytes: a byte-order mark, else the XML declaration, else UTF-8.
QString decodeFileText(const QByteArray &bytes)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding) {
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml[^>]*?\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(256)));
        if (match.hasMatch()) {
            encoding = QStringConverter::encodingForName(match.captured(1).toLatin1().constData());
            if (!encoding)
                throw UnsupportedFormatException(
                    QStringLiteral("It is written in the encoding \"%1\", which cannot be read.").arg(match.captured(1)));
        } else {
            encoding = QStringConverter::Utf8;
        }
    }
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw UnsupportedFormatException(QStringLiteral("It holds bytes that are not text of its encoding."));
    return text;
}

} // namespace

bool isOldHost(const QString &minimumVersion)
{
    // "10" and "12.1" are new hosts although their first character is a 1.
    return !(Platform::leadingNumber(minimumVersion) >= 3.0);
}

QString escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'\r':
            // A raw CR would read back as a line feed.
            escaped += QLatin1String("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString write(const WidgetInfo &info)
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QStringLiteral("<widget>")
          << QStringLiteral("<info>");
    const auto infoLine = [&lines](QLatin1String name, const QString &value) {
        lines << QLatin1Char('<') + name + QLatin1Char('>') + escapeText(XmlCharacters::allowedOnly(value))
                     + QLatin1String("</") + name + QLatin1Char('>');
    };
    infoLine(QLatin1String("PluginName"), info.PluginName);
    infoLine(QLatin1String("PluginVersion"), info.PluginVersion);
    infoLine(QLatin1String("ApplicationVersion"), info.ApplicationVersion);
    lines << QStringLiteral("</info>");
    lines << XmlCharacters::allowedOnlyInMarkup(info.settingsBlock);
    lines << QStringLiteral("<options>");
    // An empty block still takes its line.
    lines << XmlCharacters::allowedOnlyInMarkup(info.controlsBlock);

    // Left-out characters first, so that what is trimmed is what a reader will trim.
    const QString help = XmlCharacters::allowedOnly(info.helpText).trimmed();
    if (!help.isEmpty() || info.includeApplyButton) {
        lines << QStringLiteral("<windowOption>");
        if (info.includeApplyButton)
            lines << QStringLiteral("<ApplyButton>TRUE</ApplyButton>");
        if (!help.isEmpty()) {
            const QString kind = helpKindElement(info.helpKind);
            lines << QStringLiteral("<help>") << QLatin1Char('<') + kind + QLatin1Char('>')
                  << (info.helpKind == kHelpVideoURL ? escapeText(help) : OptionXML::cdata(help))
                  << QLatin1String("</") + kind + QLatin1Char('>') << QStringLiteral("</help>");
        }
        lines << QStringLiteral("</windowOption>");
    }
    lines << QStringLiteral("</options>") << QStringLiteral("</widget>");
    return lines.join(QLatin1Char('\n'));
}

QList<WidgetSettingEntry> readSettings(const QDomElement &dict)
{
    // Built item by item rather than by the dictionary's own constructor, so that one value that
    // cannot be read costs only its own cell.
    TransportableDictionary settings;
    for (QDomNode item = dict.firstChild(); !item.isNull(); item = item.nextSibling()) {
        QDomNode keyNode;
        QDomNode valueNode;
        for (QDomNode part = item.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (isNamed(part, QLatin1String("key")))
                keyNode = part;
            else
                valueNode = part;
        }
        if (keyNode.isNull() || !keyNode.hasChildNodes())
            continue;
        const QString key = TransportManager::contentText(keyNode);
        TransportableItemPtr value;
        try {
            value = TransportManager::DecodeTransportableItem(valueNode);
        } catch (const RuntimeException &error) {
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("The value of the setting \"%1\" was not read: %2").arg(key, error.Message));
        }
        settings.Value(key, value);
    }

    QList<WidgetSettingEntry> entries;
    for (qint64 i = 0; i < settings.Count(); ++i) {
        WidgetSettingEntry entry;
        entry.key = settings.Key(i);
        entry.value = settings.Value(entry.key);
        entry.definition = mWidgetControlHelper::GetPluginPropertyFromInternalname(entry.key);
        entry.name = entry.definition ? entry.definition->displayName() : entry.key;
        fillValueCell(entry);
        if (!entry.definition && entry.value) {
            // An unknown setting goes back as stored, so it must be one the writer can write (an array
            // with an element of no known kind cannot be).
            try {
                TransportManager::AsString(*entry.value);
            } catch (const RuntimeException &error) {
                RuntimeExceptionPlus::DebugLog(
                    QStringLiteral("The setting \"%1\" cannot be written back and is left out: %2").arg(entry.key, error.Message));
                entry.value = nullptr;
            }
        }
        entries.append(entry);
    }
    return entries;
}

WindowOptions readWindowOption(const QDomElement &windowOption, WindowOptions options)
{
    for (QDomNode child = windowOption.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.hasChildNodes())
            continue;
        if (isNamed(child, QLatin1String("ApplyButton"))) {
            options.includeApplyButton = UniversalExtension::StringToBool(TransportManager::contentText(child));
        } else if (isNamed(child, QLatin1String("help"))) {
            const QDomElement kind = child.firstChildElement();
            if (kind.isNull() || !kind.hasChildNodes())
                continue;
            if (isNamed(kind, QLatin1String("helpurl")))
                options.helpKind = kHelpURL;
            else if (isNamed(kind, QLatin1String("videoURL")))
                options.helpKind = kHelpVideoURL;
            else if (isNamed(kind, QLatin1String("helpText")))
                options.helpKind = kHelpText;
            options.helpText = TransportManager::contentText(kind).trimmed();
        }
    }
    return options;
}

WidgetInfoContent parse(const QString &text)
{
    QDomDocument document;
    QString error;
    if (!TransportManager::parseDocument(text, document, &error))
        throw UnsupportedFormatException(QStringLiteral("The widget definition is not well-formed XML: ") + error);
    const QDomElement root = document.documentElement();
    if (root.isNull())
        throw UnsupportedFormatException(QStringLiteral("The widget definition holds no element"));

    WidgetInfoContent content;
    for (QDomElement block = root.firstChildElement(); !block.isNull(); block = block.nextSiblingElement()) {
        if (isNamed(block, QLatin1String("info"))) {
            for (QDomElement field = block.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
                if (isNamed(field, QLatin1String("PluginName")))
                    content.PluginName = TransportManager::contentText(field);
                else if (isNamed(field, QLatin1String("PluginVersion")))
                    content.PluginVersion = TransportManager::contentText(field);
                else if (isNamed(field, QLatin1String("ApplicationVersion")))
                    content.ApplicationVersion = TransportManager::contentText(field);
            }
        } else if (isNamed(block, QLatin1String("dict"))) {
            content.settings += readSettings(block);
        } else if (isNamed(block, QLatin1String("options"))) {
            content.optionsBlocks.append(Platform::compactXml(block));
            for (QDomElement option = block.firstChildElement(); !option.isNull();
                 option = option.nextSiblingElement())
                if (isNamed(option, QLatin1String("windowOption")))
                    content.windowOptions = readWindowOption(option, content.windowOptions);
        }
    }
    return content;
}

WidgetInfoContent read(const QString &infoXmlPath)
{
    // Only a regular file of readable size is opened; a pipe would block and a huge file fill memory.
    const QByteArray bytes = BundleEntry::readRegularFile(infoXmlPath, Platform::kMaxXmlTextSize);
    try {
        return parse(decodeFileText(bytes));
    } catch (const UnsupportedFormatException &error) {
        // The opener shows the message: it names the file.
        throw UnsupportedFormatException(QStringLiteral("\"%1\" cannot be opened. %2").arg(infoXmlPath, error.Message));
    }
}

} // namespace WidgetInfoXML
