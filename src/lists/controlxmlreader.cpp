#include "controlxmlreader.h"

#include "catalogue/controltypes.h"
#include "model/ccontrolproperty.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/caseinsensitivekey.h"
#include "typedvalues/transportableinteger.h"

#include <QHash>
#include <utility>

namespace ControlXmlReader {

namespace {

using Platform::isNamed;

// Literal whitespace between markup is layout, as the writer indents; text, CDATA and
// character references (a CR written as "&#13;") are kept exactly.
bool isLayout(const QXmlStreamReader &stream)
{
    return stream.isWhitespace();
}

// Reads the next token inside the element whose start left the reader at `level`; false at that
// element's end, or at the end of the text.
bool nextInside(Platform::LimitedXmlReader &reader, int level, QXmlStreamReader::TokenType &token)
{
    if (reader.atEnd())
        return false;
    token = reader.readNext();
    return !(token == QXmlStreamReader::EndElement && reader.depth() < level);
}

// The text directly inside the element whose start was just read; the reader ends at its end.
QString readValueText(Platform::LimitedXmlReader &reader)
{
    QString text;
    bool pieces = false;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token != QXmlStreamReader::Characters || reader.depth() != level || isLayout(reader.stream()))
            continue;
        // Most values are one piece of text: taken at its size.
        if (text.isNull())
            text = reader.stream().text().toString();
        else
            text += reader.stream().text();
        pieces = pieces || text.capacity() > text.size();
    }
    if (pieces)
        text.squeeze(); // kept for the life of the document: no spare capacity
    return text;
}

// A nested control list is kept as the value that the writer wrote it from, whitespace included,
// so that it is written again as it was; else whole as it stands (blocks, comments, elements
// beside them and all), but for the layout around it; a block of text alone, as its text.
QString readNestedList(Platform::LimitedXmlReader &reader)
{
    QString text;
    Platform::XmlTokenText xml;
    bool hasMarkup = false;
    qsizetype firstEnd = -1;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        // The value's own blank text is layout: a frame written around the value joins it.
        xml.add(reader.stream(), token,
                reader.depth() > level ? Platform::XmlTokenText::Blanks::Content : Platform::XmlTokenText::Blanks::Layout);
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Comment
            || token == QXmlStreamReader::ProcessingInstruction)
            hasMarkup = true;
        if (token == QXmlStreamReader::EndElement && reader.depth() == level && firstEnd < 0)
            firstEnd = xml.text.size();
        if (token == QXmlStreamReader::Characters && reader.depth() == level && !isLayout(reader.stream()))
            text += reader.stream().text();
    }
    if (!hasMarkup)
        return text;
    return cControlProperty::controlListValueOf(xml.text, firstEnd == xml.text.size());
}

// The values of an option's children in document order, to be set one by one. An option with
// many children has them gathered by name: each name once, at its first place, with its last
// value (what setting them one by one leaves), so that a child repeated many times costs one entry.
class OptionValues
{
public:
    OptionValues() { m_values.reserve(32); } // an option of every property in one step

    void add(QString name, QString value)
    {
        if (m_values.size() >= kGatherFrom && m_places.isEmpty())
            gather();
        if (!m_places.isEmpty()) {
            // One look into the table per name: 0 for a name not met before, else its place + 1.
            qsizetype &place = m_places[CaseInsensitiveKey{name}];
            if (place > 0) {
                m_values[place - 1].second = std::move(value);
                return;
            }
            place = m_values.size() + 1;
        }
        m_values.append({std::move(name), std::move(value)});
    }

    // Whether the names differ from each other: once gathered, each name is there once.
    cWidgetControl::Names names() const
    {
        return m_places.isEmpty() ? cWidgetControl::Names::MayRepeat : cWidgetControl::Names::Distinct;
    }

    QList<std::pair<QString, QString>> take()
    {
        m_places = {};
        return std::move(m_values);
    }

private:
    static constexpr qsizetype kGatherFrom = 64;

    void gather()
    {
        qsizetype kept = 0;
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            qsizetype &place = m_places[CaseInsensitiveKey{m_values.at(i).first}];
            if (place > 0) {
                m_values[place - 1].second = std::move(m_values[i].second);
                continue;
            }
            place = kept + 1;
            if (kept != i)
                m_values[kept] = std::move(m_values[i]);
            ++kept;
        }
        m_values.resize(kept);
    }

    QList<std::pair<QString, QString>> m_values;
    QHash<CaseInsensitiveKey, qsizetype> m_places; // each name's place in m_values + 1
};

// The names of the children read so far, so that a name read again is the text already held, not
// a new copy of it: a file names the same few properties in every control.
class NameCache
{
public:
    QString name(QStringView read)
    {
        const auto found = m_names.constFind(read);
        if (found != m_names.cend())
            return *found;
        QString name = read.toString();
        if (m_names.size() < kMostNames)
            m_names.insert(QStringView(name), name); // the key looks into the text the entry holds
        return name;
    }

private:
    static constexpr qsizetype kMostNames = 1024;
    QHash<QStringView, QString> m_names;
};

// One "option" element, whose start was just read: the control of its last "controlType" child
// with the values of all other children; nullptr when it names no type (logged) or the reader
// failed inside.
std::shared_ptr<cWidgetControl> readOption(Platform::LimitedXmlReader &reader, NameCache &names)
{
    std::shared_ptr<cWidgetControl> control;
    OptionValues values;
    const qint64 line = reader.lineNumber();
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token != QXmlStreamReader::StartElement)
            continue;
        QString name = names.name(reader.stream().qualifiedName());
        if (isNamed(name, QLatin1String("controlType"))) {
            control = mWidgetControlHelper::CreateControl(TransportableInteger::integerFromText(readValueText(reader)));
            continue;
        }
        QString value = isNamed(name, QLatin1String("rowtags")) ? readNestedList(reader) : readValueText(reader);
        values.add(std::move(name), std::move(value));
    }
    if (reader.hasError())
        return nullptr;
    if (!control) {
        RuntimeExceptionPlus::DebugLog(
            QStringLiteral("Control XML: an option without a known control type was skipped (line %1)").arg(line));
        return nullptr;
    }
    const cWidgetControl::Names distinct = values.names();
    control->SetPropertyValues(values.take(), distinct);
    return control;
}

// What an element of a window block holds directly: whether it has content, and its text (all
// of its text and CDATA, blanks between the pieces included). Blanks beside a child element are
// layout and not part of the text.
struct ElementContent
{
    bool has = false;
    QString text;
};

// The element whose start was just read; the reader ends at its end.
ElementContent readElementContent(Platform::LimitedXmlReader &reader)
{
    ElementContent content;
    QString blanksToo; // the text as an element without child elements has it
    bool hasChildElement = false;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token == QXmlStreamReader::StartElement) {
            if (reader.depth() == level + 1)
                content.has = hasChildElement = true;
            continue;
        }
        if (reader.depth() != level)
            continue;
        if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction) {
            content.has = true;
        } else if (token == QXmlStreamReader::Characters) {
            const QXmlStreamReader &stream = reader.stream();
            const bool blank = !stream.isCDATA() && Platform::isXmlBlank(stream.text());
            if (!hasChildElement)
                blanksToo += stream.text();
            if (!blank) {
                content.has = true;
                content.text += stream.text();
            }
        }
    }
    if (!hasChildElement)
        content.text = std::move(blanksToo);
    return content;
}

// A "help" element, whose start was just read: its first child element names the kind and holds
// the text. The reader ends at its end.
void readHelp(Platform::LimitedXmlReader &reader, WindowOptions &options)
{
    bool seenKind = false;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token != QXmlStreamReader::StartElement || seenKind)
            continue;
        seenKind = true;
        const QString kind = reader.stream().qualifiedName().toString();
        const ElementContent content = readElementContent(reader);
        if (!content.has)
            continue;
        if (isNamed(kind, QLatin1String("helpurl")))
            options.helpKind = kHelpURL;
        else if (isNamed(kind, QLatin1String("videoURL")))
            options.helpKind = kHelpVideoURL;
        else if (isNamed(kind, QLatin1String("helpText")))
            options.helpKind = kHelpText;
        options.helpText = content.text.trimmed();
    }
}

ReadControls notRead(const QString &why)
{
    RuntimeExceptionPlus::DebugLog(QStringLiteral("Control XML not read: %1").arg(why));
    ReadControls read;
    read.unreadParts = 1;
    return read;
}

} // namespace

WindowOptions readWindowOption(Platform::LimitedXmlReader &reader)
{
    WindowOptions options;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.stream().qualifiedName();
        if (isNamed(name, QLatin1String("ApplyButton"))) {
            const ElementContent content = readElementContent(reader);
            if (content.has)
                options.includeApplyButton = UniversalExtension::StringToBool(content.text);
        } else if (isNamed(name, QLatin1String("help"))) {
            readHelp(reader, options);
        } else {
            reader.skipCurrentElement();
        }
    }
    return options;
}

namespace {

// What the entries of an element held besides controls and window options.
struct EntriesSeen
{
    bool list = false;  // an option, windowOption or options element
    bool other = false; // another element, or text that is no layout
};

// The entries of the element whose start was just read: each "option" becomes a control, each
// "windowOption" what it sets; in the text of a list (not inside an options element), each
// "options" element's entries too. Anything else is skipped. The reader ends at the end tag.
EntriesSeen readEntries(Platform::LimitedXmlReader &reader, ReadControls &read, NameCache &names, bool listText)
{
    EntriesSeen seen;
    const int level = reader.depth();
    for (QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken; nextInside(reader, level, token);) {
        if (token == QXmlStreamReader::Characters && !isLayout(reader.stream()))
            seen.other = true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.stream().qualifiedName();
        if (isNamed(name, QLatin1String("option"))) {
            seen.list = true;
            std::shared_ptr<cWidgetControl> control = readOption(reader, names);
            if (reader.hasError())
                break;
            if (control)
                read.entries.append({std::move(control), {}});
            else
                ++read.unreadParts; // logged where it was read
        } else if (isNamed(name, QLatin1String("windowOption"))) {
            seen.list = true;
            WindowOptions options = readWindowOption(reader);
            if (reader.hasError())
                break;
            if (!read.entries.isEmpty() && !read.entries.constLast().control)
                read.entries.last().windowOption.apply(std::move(options));
            else
                read.entries.append({nullptr, std::move(options)});
        } else if (listText && isNamed(name, QLatin1String("options"))) {
            seen.list = true;
            readEntries(reader, read, names, false);
            if (reader.hasError())
                break;
        } else {
            seen.other = true;
            reader.skipCurrentElement();
        }
    }
    return seen;
}

// A declaration or a document type stands only at the start of a document: such a text is read
// as one.
bool isDocument(QStringView text)
{
    if (text.startsWith(QLatin1String("<?xml")))
        return true;
    const qsizetype markup = text.indexOf(u'<');
    return markup >= 0 && Platform::isXmlBlank(text.left(markup))
        && text.mid(markup).startsWith(QLatin1String("<!DOCTYPE"));
}

} // namespace

void readOptions(Platform::LimitedXmlReader &reader, ReadControls &read)
{
    NameCache names;
    readEntries(reader, read, names, false);
}

ReadControls read(const QString &text)
{
    // The text of a list whose controls hold no value is layout alone: a list without controls.
    if (text.isEmpty() || Platform::isXmlBlank(text))
        return {};
    if (isDocument(text))
        return read(QStringList{text});
    // Read as the content of an element, so that any number of option and options elements,
    // with comments and other elements beside them, can stand side by side.
    Platform::LimitedXmlReader reader(text, QLatin1String("options"));
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    ReadControls read;
    NameCache names;
    const EntriesSeen seen = readEntries(reader, read, names, true);
    // The whole text is read before anything is kept, so that text that turns out unreadable
    // half-way adds nothing.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return notRead(reader.errorText());
    if (!seen.list && seen.other)
        return notRead(QStringLiteral("no options element"));
    return read;
}

ReadControls read(const QStringList &texts)
{
    Platform::LimitedXmlReader reader(texts);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.hasError())
        return notRead(reader.errorText());
    ReadControls read;
    const QStringView root = reader.stream().qualifiedName();
    if (isNamed(root, QLatin1String("option"))) {
        NameCache names;
        if (std::shared_ptr<cWidgetControl> control = readOption(reader, names))
            read.entries.append({std::move(control), {}});
        else
            ++read.unreadParts;
    } else if (isNamed(root, QLatin1String("options"))) {
        readOptions(reader, read);
    } else {
        return notRead(QStringLiteral("no options element"));
    }
    // The whole text is read before anything is kept, so that text that turns out unreadable
    // half-way adds nothing.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return notRead(reader.errorText());
    return read;
}

} // namespace ControlXmlReader
