#include "widgetinfoxml.h"

#include "bundleentry.h"
#include "xmlcharacters.h"

#include "catalogue/pluginproperties.h"
#include "model/epropertytype.h"
#include "model/optionxml.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/caseinsensitivedictionary.h"
#include "platform/exceptions.h"
#include "platform/numbers.h"
#include "platform/xmlreading.h"
#include "platform/xmltext.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportablestring.h"
#include "typedvalues/transportmanager.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <exception>

namespace WidgetInfoXML {

namespace {

using Platform::isNamed;

bool isNamed(const QDomNode &node, QLatin1String name)
{
    return isNamed(node.nodeName(), name);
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

// An element's content when it is text alone (text and CDATA, nothing else); nothing otherwise.
std::optional<QString> textOnly(const QDomElement &element)
{
    if (element.hasAttributes())
        return std::nullopt;
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText()) // CDATA sections are text nodes too
            return std::nullopt;
        text += child.nodeValue();
    }
    return text;
}

bool isTextElement(const QDomElement &element)
{
    return isNamed(element, QLatin1String("string")) || isNamed(element, QLatin1String("value"));
}

// Whether a setting's cell shows this value element exactly, so that saving it from the cell
// writes the same value: an element of the kind the writer writes for the setting's type, holding
// nothing but its text (a file list: strings alone, between layout blanks, as many as the lines
// the cell will split into). A setting without definition is judged by the kind it holds.
bool cellShowsExactly(const QDomElement &value, const std::shared_ptr<cPluginProperty> &definition)
{
    qint64 type = ePropertyType::Text;
    if (definition)
        type = definition->Type;
    else if (isNamed(value, QLatin1String("integer")))
        type = ePropertyType::Integer;
    else if (isNamed(value, QLatin1String("boolean")))
        type = ePropertyType::Boolean;
    else if (isNamed(value, QLatin1String("array")))
        type = ePropertyType::FileList;
    else if (!isTextElement(value))
        return false;

    switch (type) {
    case ePropertyType::Integer: {
        const std::optional<QString> text = textOnly(value);
        return isNamed(value, QLatin1String("integer")) && text
            && Platform::int64ToText(TransportableInteger::integerFromText(*text)) == *text;
    }
    case ePropertyType::Boolean: {
        const std::optional<QString> text = textOnly(value);
        if (!text)
            return false;
        const auto is = [&text](const char *word) { return text->compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
        if (isNamed(value, QLatin1String("boolean")))
            return is("1") || is("0") || is("true") || is("false") || is("t") || is("f");
        // The old-host form of the one setting the writer stores as text.
        return definition && isTextElement(value)
            && definition->internalName.compare(QLatin1String("UniqueHeadCode"), Qt::CaseInsensitive) == 0
            && (is("true") || is("false"));
    }
    case ePropertyType::FileList: {
        if (!isNamed(value, QLatin1String("array")) || value.hasAttributes())
            return false;
        // The cell joins the entries by LF and the writer splits them again, and writes a file URL
        // as a file name: an entry holding either, or no entry at all, would not come back.
        int entries = 0;
        for (QDomNode child = value.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText() && !child.isCDATASection() && Platform::isXmlBlank(child.nodeValue()))
                continue;
            if (!child.isElement() || !isTextElement(child.toElement()))
                return false;
            const std::optional<QString> text = textOnly(child.toElement());
            if (!text || text->contains(QLatin1Char('\n')) || Platform::startsWithTag(*text, QLatin1String("file://")))
                return false;
            ++entries;
        }
        return entries > 0;
    }
    default:
        return isTextElement(value) && textOnly(value);
    }
}

// One item of a settings block as a row: read whole, or kept as the file held it. This is the one
// place that decides which. heldContent is the item's content as written back, unresolved tells
// of an entity reference the reader could not resolve, and seenKeys the keys met so far in the
// file (case folded).
std::optional<WidgetSettingEntry> readItem(const QDomElement &item, const QString &heldContent, bool unresolved,
                                           QSet<QString> &seenKeys)
{
    QDomElement keyElement;
    int keys = 0;
    QList<QDomElement> elements;
    bool textBeside = false;
    for (QDomNode part = item.firstChild(); !part.isNull(); part = part.nextSibling()) {
        if (part.isElement() && isNamed(part, QLatin1String("key"))) {
            keyElement = part.toElement();
            ++keys;
        } else if (part.isElement()) {
            elements.append(part.toElement());
        } else if (!TransportManager::isLayout(part)) {
            textBeside = true;
        }
    }
    // No key, no setting.
    if (keyElement.isNull() || !keyElement.hasChildNodes())
        return std::nullopt;

    WidgetSettingEntry entry;
    entry.key = TransportManager::contentText(keyElement);
    entry.definition = mWidgetControlHelper::GetPluginPropertyFromInternalname(entry.key);
    entry.name = entry.definition ? entry.definition->displayName() : entry.key;
    // What the row shows: the last element that reads as a value.
    for (qsizetype i = elements.size() - 1; i >= 0 && !entry.value; --i) {
        try {
            entry.value = TransportManager::DecodeTransportableItem(elements.at(i));
        } catch (const RuntimeException &error) {
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("The value of the setting \"%1\" was not read: %2").arg(entry.key, error.Message));
        }
    }
    fillValueCell(entry);

    // A key met again, in any letter case, is a second setting of that name: both go back.
    bool repeated = false;
    const QString folded = entry.key.toCaseFolded();
    if (seenKeys.contains(folded))
        repeated = true;
    else
        seenKeys.insert(folded);
    entry.readWhole = !unresolved && !repeated && keys == 1 && !textBeside && elements.size() == 1
                   && textOnly(keyElement) && cellShowsExactly(elements.first(), entry.definition);
    // A setting without definition has no cell to be saved from.
    if (!entry.readWhole || !entry.definition)
        entry.kept = KeptSetting{heldContent};
    return entry;
}

// The settings of the "dict" element whose start the reader has just read, appended in file order.
void readSettingsBlock(Platform::LimitedXmlReader &reader, QList<WidgetSettingEntry> &settings, QSet<QString> &seenKeys)
{
    const int level = reader.depth();
    QDomDocument document;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError() || (token == QXmlStreamReader::EndElement && reader.depth() < level))
            return;
        // Text, comments and instructions between the items hold no setting.
        if (token != QXmlStreamReader::StartElement)
            continue;
        const int itemLevel = reader.depth();
        Platform::XmlTokenText held;
        bool unresolved = false;
        const QDomElement item = Platform::readXmlElement(
            reader, document, Platform::XmlWhitespace::KeepInLeaves, [&](QXmlStreamReader::TokenType part) {
                if (part == QXmlStreamReader::EndElement && reader.depth() < itemLevel)
                    return; // the item's own end tag
                if (part == QXmlStreamReader::EntityReference) {
                    // Written as the reference, it would make the saved file unreadable: the file
                    // that declared it is not written. Its name is kept, as text.
                    unresolved = true;
                    held.text += QLatin1String("&amp;");
                    held.text += reader.stream().name();
                    held.text += QLatin1Char(';');
                    return;
                }
                held.add(reader.stream(), part);
            });
        if (item.isNull())
            return;
        if (std::optional<WidgetSettingEntry> entry = readItem(item, held.text, unresolved, seenKeys))
            settings.append(std::move(*entry));
    }
}

// The encoding of the file's bytes: a byte-order mark, else the XML declaration, else UTF-8.
QStringConverter::Encoding fileEncoding(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<'))
        return *marked;
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(256)));
    if (!match.hasMatch())
        return QStringConverter::Utf8;
    const std::optional<QStringConverter::Encoding> named =
        QStringConverter::encodingForName(match.captured(1).toLatin1().constData());
    if (!named)
        throw UnsupportedFormatException(
            QStringLiteral("It is written in the encoding \"%1\", which cannot be read.").arg(match.captured(1)));
    return *named;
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
    Platform::appendEscapedXml(escaped, text);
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

QStringList unreadSettingsMessage(const QList<WidgetSettingEntry> &settings)
{
    // A message box must stay readable however many items a file holds.
    constexpr qsizetype kNamed = 10;
    QStringList names;
    qsizetype unnamed = 0;
    for (const WidgetSettingEntry &entry : settings) {
        if (entry.readWhole)
            continue;
        if (names.size() < kNamed)
            names << QStringLiteral("“%1”").arg(entry.name);
        else
            ++unnamed;
    }
    if (names.isEmpty())
        return {};
    QString listed = names.join(QStringLiteral(", "));
    if (unnamed > 0)
        listed += QStringLiteral(" and %1 more").arg(unnamed);
    return {names.size() == 1 ? QStringLiteral("The setting %1 could not be read whole.").arg(names.constFirst())
                              : QStringLiteral("These settings could not be read whole: %1.").arg(listed),
            QStringLiteral("The Widget Settings list shows what could be read of them, and saving the widget writes "
                           "each of them as the file holds it until you give the setting a value.")};
}

namespace {

// The fields of an "info" element.
void readIdentity(const QDomElement &info, WidgetInfoContent &content)
{
    for (QDomElement field = info.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
        if (isNamed(field, QLatin1String("PluginName")))
            content.PluginName = TransportManager::contentText(field);
        else if (isNamed(field, QLatin1String("PluginVersion")))
            content.PluginVersion = TransportManager::contentText(field);
        else if (isNamed(field, QLatin1String("ApplicationVersion")))
            content.ApplicationVersion = TransportManager::contentText(field);
    }
}

// The element whose start the reader has just read, as a document node; the small blocks are
// read this way. Null when the reader fails inside.
QDomElement readBlock(Platform::LimitedXmlReader &reader, QDomDocument &document)
{
    return Platform::readXmlElement(reader, document, Platform::XmlWhitespace::KeepInLeaves);
}

// An "options" element as text, whitespace and all, so that the control list reads what a reading
// into controls reads; and what its "windowOption" elements set.
bool readOptionsAsText(Platform::LimitedXmlReader &reader, WidgetInfoContent &content)
{
    Platform::XmlTokenText xml;
    xml.add(reader.stream(), QXmlStreamReader::StartElement);
    const int level = reader.depth();
    for (bool inside = true; inside;) {
        if (reader.atEnd())
            return false;
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError())
            return false;
        xml.add(reader.stream(), token);
        inside = !(token == QXmlStreamReader::EndElement && reader.depth() < level);
    }
    const QString &text = xml.text;
    content.optionsBlocks.append(text);
    // What the window blocks set, read as the control list reads them.
    Platform::LimitedXmlReader blockReader(text);
    while (!blockReader.atEnd()) {
        if (blockReader.readNext() != QXmlStreamReader::StartElement || blockReader.depth() != 2)
            continue;
        if (Platform::isNamed(blockReader.stream().qualifiedName(), QLatin1String("windowOption")))
            content.windowOptions.apply(ControlXmlReader::readWindowOption(blockReader));
        else
            blockReader.skipCurrentElement();
    }
    return true;
}

WidgetInfoContent parseDefinition(Platform::LimitedXmlReader &reader, OptionsReading options)
{
    const auto notWellFormed = [&reader] {
        return UnsupportedFormatException(QStringLiteral("The widget definition is not well-formed XML: ")
                                          + reader.errorText());
    };
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.hasError())
        throw notWellFormed();
    if (reader.depth() == 0)
        throw UnsupportedFormatException(QStringLiteral("The widget definition holds no element"));

    WidgetInfoContent content;
    QSet<QString> settingKeys; // of every settings block, case folded
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.depth() == 0)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.stream().qualifiedName();
        if (isNamed(name, QLatin1String("info"))) {
            QDomDocument document;
            readIdentity(readBlock(reader, document), content);
        } else if (isNamed(name, QLatin1String("dict"))) {
            readSettingsBlock(reader, content.settings, settingKeys);
        } else if (isNamed(name, QLatin1String("options"))) {
            if (options == OptionsReading::AsControls)
                ControlXmlReader::readOptions(reader, content.controls);
            else
                readOptionsAsText(reader, content);
        } else {
            reader.skipCurrentElement();
        }
        if (reader.hasError())
            break;
    }
    // What follows the root must be well-formed too, as when the whole text was one document.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw notWellFormed();
    for (const ReadControls::Entry &entry : std::as_const(content.controls.entries))
        if (!entry.control)
            content.windowOptions.apply(entry.windowOption);
    return content;
}

} // namespace

WidgetInfoContent parse(const QString &text, OptionsReading options)
{
    Platform::LimitedXmlReader reader(text);
    return parseDefinition(reader, options);
}

WidgetInfoContent read(const QString &infoXmlPath, OptionsReading options)
{
    // Only a regular file of readable size is opened; a pipe would block and a huge file fill memory.
    const QByteArray bytes = BundleEntry::readRegularFile(infoXmlPath, Platform::kMaxXmlTextSize);
    try {
        const QStringConverter::Encoding encoding = fileEncoding(bytes);
        if (encoding == QStringConverter::Utf8 && QByteArrayView(bytes).isValidUtf8()) {
            // The writer's encoding, whole characters throughout: the parser decodes the bytes
            // itself as it reads on.
            Platform::LimitedXmlReader reader(Platform::LimitedXmlReader::Utf8Text{bytes});
            return parseDefinition(reader, options);
        }
        // Decoded a piece at a time as the parser reads on: no decoded copy of the whole file is made.
        QStringDecoder decoder(encoding);
        qsizetype decoded = 0;
        const auto decodeNext = [&](qsizetype size) {
            const QByteArrayView piece = QByteArrayView(bytes).sliced(decoded, qMin(size, bytes.size() - decoded));
            decoded += piece.size();
            return QString(decoder.decode(piece));
        };
        Platform::LimitedXmlReader reader([&](qsizetype characters) {
            while (decoded < bytes.size()) {
                QString text = decodeNext(characters);
                if (!text.isEmpty())
                    return text;
            }
            return QString();
        });
        std::optional<WidgetInfoContent> content;
        std::exception_ptr malformed;
        try {
            content = parseDefinition(reader, options);
        } catch (const UnsupportedFormatException &) {
            malformed = std::current_exception();
        }
        // Bytes that are no text are told before anything the parser found, as when the whole file
        // was decoded first.
        while (decoded < bytes.size())
            decodeNext(Platform::LimitedXmlReader::kPieceSize);
        if (decoder.hasError())
            throw UnsupportedFormatException(QStringLiteral("It holds bytes that are not text of its encoding."));
        if (malformed)
            std::rethrow_exception(malformed);
        return std::move(*content);
    } catch (const UnsupportedFormatException &error) {
        // The opener shows the message: it names the file.
        throw UnsupportedFormatException(QStringLiteral("\"%1\" cannot be opened. %2").arg(infoXmlPath, error.Message));
    }
}

} // namespace WidgetInfoXML
