/*
 * Writes an object that describes its own properties as an XML element, and turns stored texts,
 * dates and whole elements back into values. For writing, serialize asks the object for its
 * property list, drops the names that are not to be stored, and lets fillElement choose the
 * written form from the type name, with the value helpers checking what the property really holds.
 * For reading, DecodeStoredElement goes from Base64 to XML, and its caller then hands single child
 * elements to DecodeStringNode or ParseDateNode. Both directions must agree on the "e" attribute,
 * which marks Base64 text, and on "tmz", the hours from UTC.
 */
#include "serialize.h"

#include "objectdictionary.h"
#include "stylerun.h"
#include "xmlextensions.h"

#include "colour/mcolor.h"
#include "model/filecommands.h"
#include "model/mcallback.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/xmltext.h"
#include "platform/colorvalue.h"
#include "platform/exceptions.h"
#include "platform/numbers.h"
#include "platform/xmlreading.h"
#include "typedvalues/base64text.h"
#include "typedvalues/transportablefolderitem.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>
#include <cmath>

namespace serialize {

namespace {

QString typeMismatch(const PropertyDescription &property, const char *kind)
{
    return QStringLiteral("The property \"%1\" does not hold %2.").arg(property.name, QLatin1String(kind));
}

// A bool is not counted as a number, which lets appendDictionaryEntry give it a type of its own.
bool isNumberType(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// An invalid variant gives an empty text, which fillElement then leaves out. Anything that
// converts to text is accepted, so a property holding the number 5 is written as "5".
QString textValue(const QVariant &v, const PropertyDescription &p)
{
    if (v.isNull() && !v.isValid())
        return QString();
    if (!v.canConvert<QString>())
        throw TypeMismatchException(typeMismatch(p, "text"));
    return v.toString();
}

// An invalid variant counts as false and a number is true when it is not zero. Text is left to
// StringToBool, because QVariant's own conversion has different rules for which words are false.
bool boolValue(const QVariant &v, const PropertyDescription &p)
{
    if (!v.isValid())
        return false;
    if (v.metaType() == QMetaType::fromType<bool>() || isNumberType(v))
        return v.toBool();
    if (v.metaType() == QMetaType::fromType<QString>())
        return UniversalExtension::StringToBool(v.toString());
    throw TypeMismatchException(typeMismatch(p, "a boolean"));
}

// An invalid variant gives 0. Text is accepted when all of it reads as an integer, and otherwise
// raises.
qint64 integerValue(const QVariant &v, const PropertyDescription &p)
{
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<float>()) {
        const double d = v.toDouble();
        // The limit lies just under 2^63, about 9.22e18, beyond which the cast below would be
        // undefined. The cast cuts toward zero, so -2.7 becomes -2.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw TypeMismatchException(typeMismatch(p, "an integer in range"));
        return qint64(d);
    }
    bool ok = false;
    const qint64 value = v.toLongLong(&ok);
    if (!ok)
        throw TypeMismatchException(typeMismatch(p, "an integer"));
    return value;
}

double doubleValue(const QVariant &v, const PropertyDescription &p)
{
    if (!v.isValid())
        return 0.0;
    bool ok = false;
    const double value = v.toDouble(&ok);
    if (!ok)
        throw TypeMismatchException(typeMismatch(p, "a number"));
    return value;
}

ColorValue colorOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<ColorValue>())
        return v.value<ColorValue>();
    if (v.metaType() == QMetaType::fromType<QColor>())
        return ColorValue::fromQColor(v.value<QColor>());
    throw TypeMismatchException(QStringLiteral("The value is not a colour."));
}

// The type is tested here before colorOf would test it, so that the error names the property;
// colorOf knows only the value. An invalid variant gives a default ColorValue.
ColorValue colorValue(const QVariant &v, const PropertyDescription &p)
{
    if (!v.isValid())
        return ColorValue();
    if (v.metaType() != QMetaType::fromType<ColorValue>() && v.metaType() != QMetaType::fromType<QColor>())
        throw TypeMismatchException(typeMismatch(p, "a colour"));
    return colorOf(v);
}

// Seven significant digits hide the noise of widening a float to a double: 0.1f widens to about
// 0.10000000149 and is written as "0.1". Whole numbers below 1e7 go through doubleToText instead;
// 12345678 is above that and becomes "1.234568e+07".
QString singleText(float value)
{
    const double d = double(value);
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e7)
        return Platform::doubleToText(d);
    return QString::number(d, 'g', 7);
}

bool startsWithCaseless(const QString &name, const char *prefix)
{
    return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Properties with these names are never written. The match ignores case and the first four are
// prefixes, so "M_cache" is skipped too, while isEditing must match as a whole name. Naming a new
// property this way silently keeps it out of stored data.
bool skipped(const QString &name)
{
    return startsWithCaseless(name, "DEP_") || startsWithCaseless(name, "Cache_") || startsWithCaseless(name, "Temp_")
           || startsWithCaseless(name, "m_") || name.compare(QLatin1String("isEditing"), Qt::CaseInsensitive) == 0;
}

bool isNumericText(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Base64 that is exactly Base64: line breaks are skipped, anything else wrong is an error.
QByteArray strictBase64(const QString &text, const QString &what)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r')
            continue;
        // This must come before the narrowing to char, which keeps only the low byte: U+0141 would
        // turn into 0x41, the letter A, and pass as valid Base64.
        if (c.unicode() >= 128)
            throw UnsupportedFormatException(QStringLiteral("%1 is not valid Base64.").arg(what));
        compact += char(c.unicode());
    }
    // Without the abort option the decoder skips characters it does not know, and damaged text
    // would give wrong bytes with no error.
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::Base64Encoding
                                                               | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw UnsupportedFormatException(QStringLiteral("%1 is not valid Base64.").arg(what));
    return decoded.decoded;
}

// Packs a run into bytes: three flags at 0 to 2, the size at 3 as a little-endian 16-bit integer,
// the colour at 5 as a little-endian 32-bit one, then font and text, each followed by a zero byte.
// With font "Arial" and text "Hi" the block has 18 bytes: font at 9 to 13, zero at 14, text at 15
// and 16, zero at 17.
QByteArray styleRunRecord(const StyleRun &run)
{
    const QByteArray font = run.Font.toUtf8();
    const QByteArray text = run.Text.toUtf8();
    // Sizes are counted in UTF-8 bytes, not characters. The block starts out filled with zeros,
    // and that fill supplies both terminators, as nothing writes them later.
    QByteArray block(11 + font.size() + text.size(), '\0');
    block[0] = run.Bold ? 1 : 0;
    block[1] = run.Italic ? 1 : 0;
    block[2] = run.Underline ? 1 : 0;
    // NaN is caught first because clamp lets it through. The rest is limited to the 16-bit range
    // and loses its fraction, so 40000 becomes 32767 and 12.9 becomes 12.
    const double size = std::isnan(run.Size) ? 0.0 : std::trunc(std::clamp(double(run.Size), -32768.0, 32767.0));
    qToLittleEndian<qint16>(qint16(size), block.data() + 3);
    qToLittleEndian<quint32>(run.TextColor.value, block.data() + 5);
    std::copy(font.cbegin(), font.cend(), block.begin() + 9);
    std::copy(text.cbegin(), text.cend(), block.begin() + 10 + font.size());
    return block;
}

// Adds one item element holding a key and a value element. The key is written as plain text; the
// form of the value and its type attribute follow from the type the variant holds.
void appendDictionaryEntry(QDomDocument &doc, QDomElement &parent, const QString &key, const QVariant &value)
{
    QDomElement item = doc.createElement(QStringLiteral("item"));
    QDomElement keyElement = doc.createElement(QStringLiteral("key"));
    keyElement.appendChild(doc.createTextNode(key));
    item.appendChild(keyElement);
    QDomElement valueElement = doc.createElement(QStringLiteral("value"));
    QString type;
    QString text;
    bool encoded = false;
    if (isNumberType(value)) {
        type = QStringLiteral("number");
        // Whole numbers are written from their own digits: through a double, large ones lose them.
        if (value.metaType() == QMetaType::fromType<float>())
            text = singleText(value.toFloat());
        else if (value.metaType() == QMetaType::fromType<double>())
            text = Platform::doubleToText(value.toDouble());
        else if (value.metaType() == QMetaType::fromType<qulonglong>() || value.metaType() == QMetaType::fromType<ulong>())
            text = QString::number(value.toULongLong());
        else
            text = Platform::int64ToText(value.toLongLong());
    } else if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString s = value.toString();
        // Short numeric text is written as it stands, so "007" keeps its zeros. It gets the type
        // "Number" with a capital, while real numbers get "number". At 17 bytes or more, numeric
        // text is encoded like any other.
        if (isNumericText(s) && s.toUtf8().size() < 17) {
            type = QStringLiteral("Number");
            text = s;
        } else {
            type = QStringLiteral("string");
            text = base64WithLineBreaks(s.toUtf8());
            encoded = true;
        }
    } else if (value.metaType() == QMetaType::fromType<bool>()) {
        type = QStringLiteral("boolean");
        text = UniversalExtension::Bool2String(value.toBool());
    } else if (value.metaType() == QMetaType::fromType<ColorValue>() || value.metaType() == QMetaType::fromType<QColor>()) {
        type = QStringLiteral("color");
        text = mColor::ToHex(colorOf(value), false);
    } else if (value.metaType().flags() & QMetaType::PointerToQObject) {
        // An object has no text form: the key is kept with an empty, untyped value.
    } else {
        // All remaining types are written as whatever text QVariant makes of them. A type with no
        // text conversion gives an empty string, so its key is kept but its content is not.
        type = QStringLiteral("string");
        text = base64WithLineBreaks(value.toString().toUtf8());
        encoded = true;
    }
    valueElement.setAttribute(QStringLiteral("type"), type);
    if (encoded)
        valueElement.setAttribute(QStringLiteral("e"), QStringLiteral("T"));
    // For an empty text the value element has no child node at all, so a reader must allow for a
    // missing first child.
    if (!text.isEmpty())
        valueElement.appendChild(doc.createTextNode(text));
    item.appendChild(valueElement);
    parent.appendChild(item);
}

// Fills the property's element; false when the form leaves the child out.
bool fillElement(QDomDocument &doc, QDomElement &element, const PropertyDescription &p, int index,
                 bool collectPictures, PictureList &pictures)
{
    // Type names are compared without regard to case, so "Int64" and "int64" choose the same
    // branch.
    const QString type = p.typeName;
    const auto is = [&type](const char *name) { return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const auto appendText = [&](const QString &text) { element.appendChild(doc.createTextNode(text)); };
    // A description may lack a read function. Checking here raises an error that names the
    // property, where calling an empty std::function would throw std::bad_function_call, which
    // does not show which one it was.
    const auto read = [&p]() {
        if (!p.read)
            throw NilObjectException(QStringLiteral("The property \"%1\" cannot be read.").arg(p.name));
        return p.read();
    };

    if (is("string")) {
        const QString text = textValue(read(), p);
        // An empty text is left out, so a reader cannot tell it from a property that was never
        // written.
        if (text.isEmpty())
            return false;
        element.setAttribute(QStringLiteral("e"), QStringLiteral("T"));
        appendText(base64WithLineBreaks(text.toUtf8()));
        return true;
    }
    if (is("Boolean")) {
        // Both states are written, so false is stored as "F" and not by absence.
        appendText(boolValue(read(), p) ? QStringLiteral("T") : QStringLiteral("F"));
        return true;
    }
    if (is("Integer") || is("Int64") || is("Int32")) {
        appendText(Platform::int64ToText(integerValue(read(), p)));
        return true;
    }
    if (is("Color")) {
        appendText(HTML::TranslateColor(colorValue(read(), p)));
        return true;
    }
    if (is("Double")) {
        appendText(Platform::doubleToText(doubleValue(read(), p)));
        return true;
    }
    if (is("single")) {
        // The value is narrowed to float before formatting, so digits beyond single precision are
        // not written.
        appendText(singleText(float(doubleValue(read(), p))));
        return true;
    }
    if (is("Folderitem")) {
        const QVariant v = read();
        QFileInfo file;
        // A file may be given as a QFileInfo or as a path. An invalid variant leaves the empty
        // QFileInfo, and FileIsOK then decides whether an element is written.
        if (v.metaType() == QMetaType::fromType<QFileInfo>())
            file = v.value<QFileInfo>();
        else if (v.metaType() == QMetaType::fromType<QString>())
            file = QFileInfo(v.toString());
        else if (v.isValid())
            throw TypeMismatchException(typeMismatch(p, "a file"));
        const TransportableFolderItem item(file);
        if (!FileCommands::FileIsOK(item.Value))
            return false;
        // The item's element belongs to another document, so a deep copy owned by this one is
        // attached.
        element.appendChild(doc.importNode(item.AsXMLElement(), true));
        return true;
    }
    if (is("Date")) {
        const QVariant v = read();
        if (!v.isValid())
            return false;
        if (v.metaType() != QMetaType::fromType<QDateTime>())
            throw TypeMismatchException(typeMismatch(p, "a date"));
        const QDateTime date = v.toDateTime();
        if (!date.isValid())
            return false;
        // The date is written as its own wall-clock time, without milliseconds, and tmz holds the
        // offset in hours: 19800 seconds is written as 5.5. ParseDateNode needs both to get back
        // the same moment.
        appendText(date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        element.setAttribute(QStringLiteral("tmz"), Platform::doubleToText(date.offsetFromUtc() / 3600.0));
        return true;
    }
    if (is("picture")) {
        const QVariant v = read();
        if (!v.isValid())
            return false;
        if (v.metaType() != QMetaType::fromType<QImage>())
            throw TypeMismatchException(typeMismatch(p, "a picture"));
        const QImage picture = v.value<QImage>();
        if (picture.isNull())
            return false;
        // The number is the position in the full property list, counting skipped and omitted
        // properties, so the fourth property gives "image_3". Adding a property ahead of it
        // changes the name.
        const QString name = QStringLiteral("image_") + QString::number(index);
        // The picture joins the list before it is encoded, so it stays there even when the
        // encoding below raises.
        if (collectPictures)
            pictures.append({name, picture});
        // Only pageThumbnail is stored as JPEG, which is lossy and has no transparency. Other
        // pictures keep their exact pixels as PNG.
        const bool jpeg = p.name.compare(QLatin1String("pageThumbnail"), Qt::CaseInsensitive) == 0;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, jpeg ? "jpg" : "png");
        if (!writer.write(picture))
            throw IOException(QStringLiteral("The picture \"%1\" could not be encoded: %2").arg(p.name, writer.errorString()));
        appendText(base64WithLineBreaks(bytes));
        element.setAttribute(QStringLiteral("type"), QStringLiteral("Picture"));
        element.setAttribute(QStringLiteral("name"), name);
        return true;
    }
    if (is("Dictionary")) {
        const QVariant v = read();
        // Entries whose key is not a text are dropped without an error. An empty dictionary still
        // produces an element, unlike an invalid variant, which produces none.
        if (v.metaType() == QMetaType::fromType<ObjectDictionary>()) {
            for (const auto &[key, value] : v.value<ObjectDictionary>().entries)
                if (key.metaType() == QMetaType::fromType<QString>())
                    appendDictionaryEntry(doc, element, key.toString(), value);
            return true;
        }
        if (v.metaType() == QMetaType::fromType<CallBackDictionary>()) {
            const auto d = v.value<CallBackDictionary>();
            for (int i = 0; i < d.count(); ++i)
                appendDictionaryEntry(doc, element, d.keyAt(i), d.valueAt(i));
            return true;
        }
        if (!v.isValid())
            return false;
        throw TypeMismatchException(typeMismatch(p, "a dictionary"));
    }
    if (is("xmlNode")) {
        const QVariant v = read();
        if (!v.isValid())
            return false;
        // Three variant types are accepted. For a document its root element is taken, since a
        // document node cannot be a child of an element.
        QDomNode node;
        if (v.metaType() == QMetaType::fromType<QDomNode>())
            node = v.value<QDomNode>();
        else if (v.metaType() == QMetaType::fromType<QDomElement>())
            node = v.value<QDomElement>();
        else if (v.metaType() == QMetaType::fromType<QDomDocument>())
            node = v.value<QDomDocument>().documentElement();
        else
            throw TypeMismatchException(typeMismatch(p, "an XML node"));
        if (node.isNull())
            return false;
        // The node of myCustomOptions is stored as Base64 of its XML text, without the "e"
        // attribute that marks other encoded texts. Other nodes are attached as real child
        // elements.
        if (p.name.compare(QLatin1String("myCustomOptions"), Qt::CaseInsensitive) == 0)
            appendText(base64WithLineBreaks(ElementText(node).toUtf8()));
        else
            element.appendChild(doc.importNode(node, true));
        return true;
    }
    if (is("color()")) {
        const QVariant v = read();
        // A list property without a value raises here, where a dictionary or picture without one
        // is just left out. An empty list is valid and writes an empty colors element.
        if (!v.isValid())
            throw NilObjectException(QStringLiteral("The property \"%1\" holds no list.").arg(p.name));
        if (v.metaType() != QMetaType::fromType<QList<ColorValue>>())
            throw TypeMismatchException(typeMismatch(p, "a list of colours"));
        QDomElement colors = doc.createElement(QStringLiteral("colors"));
        for (const ColorValue c : v.value<QList<ColorValue>>())
            colors.appendChild(doc.createTextNode(HTML::TranslateColor(c)));
        element.appendChild(colors);
        return true;
    }
    if (is("string()")) {
        const QVariant v = read();
        if (!v.isValid())
            throw NilObjectException(QStringLiteral("The property \"%1\" holds no list.").arg(p.name));
        if (v.metaType() != QMetaType::fromType<QStringList>())
            throw TypeMismatchException(typeMismatch(p, "a list of texts"));
        QDomElement strings = doc.createElement(QStringLiteral("strings"));
        // Each text gets an element of its own and is not encoded. Empty texts get one too, so the
        // number and order of entries survive.
        for (const QString &s : v.toStringList()) {
            QDomElement string = doc.createElement(QStringLiteral("string"));
            string.appendChild(doc.createTextNode(s));
            strings.appendChild(string);
        }
        element.appendChild(strings);
        return true;
    }
    if (is("StyleRun")) {
        const QVariant v = read();
        if (!v.isValid())
            return false;
        if (v.metaType() != QMetaType::fromType<StyleRun>())
            throw TypeMismatchException(typeMismatch(p, "a styled-text run"));
        element.setAttribute(QStringLiteral("e"), QStringLiteral("T"));
        appendText(base64WithLineBreaks(styleRunRecord(v.value<StyleRun>())));
        return true;
    }
    // A type name with no branch above leaves the property out silently, so a new type needs a
    // branch here before it is stored.
    return false;
}

} // namespace

// For callers that do not want the pictures: the list only satisfies the other overload and stays
// empty.
QDomElement serialize(SerializableObject *object, const QString &rootName, const QString &description)
{
    PictureList pictures;
    return serialize(object, rootName, description, false, pictures);
}

// Builds the root in a document of its own and adds one child for each property that is stored, in
// the order the object lists them. When collectPictures is true, pictures are added to the end of
// the caller's list, which is not cleared first.
QDomElement serialize(SerializableObject *object, const QString &rootName, const QString &description,
                      bool collectPictures, PictureList &pictures)
{
    try {
        if (!object)
            throw NilObjectException(QStringLiteral("serialize was given no object"));
        QDomDocument doc;
        QDomElement root = doc.createElement(rootName);
        // createElement returns a null element when it refuses the name, and children appended to
        // a null element would be lost.
        if (root.isNull())
            throw InvalidArgumentException(QStringLiteral("\"%1\" is not an element name.").arg(rootName));
        // Held by its document so that the element stays whole after the document goes.
        doc.appendChild(root);
        root.setAttribute(QStringLiteral("description"), description);
        const QList<PropertyDescription> properties = object->propertyDescriptions();
        for (int index = 0; index < properties.size(); ++index) {
            const PropertyDescription &p = properties.at(index);
            if (skipped(p.name))
                continue;
            QDomElement element = doc.createElement(p.name);
            // The child is created first but attached only when fillElement returns true;
            // otherwise it is dropped, along with anything already put in it.
            if (fillElement(doc, element, p, index, collectPictures, pictures))
                root.appendChild(element);
        }
        return root;
    } catch (RuntimeException &e) {
        // The routine's name is handed on with the exception, so that an error from deep inside
        // the calls can be followed back to here.
        RuntimeExceptionPlus::Cascade(&e, QStringLiteral("serialize.serialize\n"));
    }
}

// Reads the text that the string branch of fillElement wrote. Only the first child node is looked
// at, and an element without children gives an empty text.
QString DecodeStringNode(const QDomElement &element)
{
    try {
        if (element.isNull())
            throw NilObjectException(QStringLiteral("DecodeStringNode was given no element"));
        const QDomNode first = element.firstChild();
        if (first.isNull())
            return QString();
        const QString text = first.nodeValue();
        // The attribute decides, not the look of the text: plain text that happens to be valid
        // Base64 is returned as it is unless "e" is T.
        if (XMLExtensions::GetFixedAttribute(element, QStringLiteral("e")).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(strictBase64(text, QStringLiteral("The text of \"%1\"").arg(element.tagName())));
        return text;
    } catch (RuntimeException &e) {
        RuntimeExceptionPlus::Cascade(&e, QStringLiteral("serialize.DecodeStringNode"));
    }
}

// Tries the text as a number of seconds, then as an SQL date, then in Qt's other formats. Text
// that fits none of them does not raise; the result is then based on the current time. A missing
// or empty element does raise.
QDateTime ParseDateNode(const QDomElement &element)
{
    if (element.isNull())
        throw NilObjectException(QStringLiteral("ParseDateNode was given no element"));
    const QDomNode first = element.firstChild();
    if (first.isNull())
        throw NilObjectException(QStringLiteral("The date element \"%1\" is empty.").arg(element.tagName()));
    const QString text = first.nodeValue();
    QDateTime date = QDateTime::currentDateTime();
    bool numeric = false;
    const double seconds = text.toDouble(&numeric);
    if (numeric) {
        const double safe = std::isfinite(seconds) ? std::clamp(seconds, -1.0e14, 1.0e14) : 0.0;
        date = QDateTime::fromSecsSinceEpoch(qint64(safe), Qt::OffsetFromUTC, date.offsetFromUtc());
    } else {
        // This is the result if no format below fits: the current local wall-clock time, marked as
        // UTC.
        date = QDateTime(date.date(), date.time(), Qt::OffsetFromUTC, 0);
        try {
            // The full form is tried first; a date alone is taken as midnight.
            QDateTime sql = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!sql.isValid())
                sql = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (!sql.isValid())
                throw UnsupportedFormatException(QStringLiteral("\"%1\" is not an SQL date.").arg(text));
            date = QDateTime(sql.date(), sql.time(), Qt::OffsetFromUTC, 0);
        } catch (const UnsupportedFormatException &) {
            // The first format that parses wins, and its date keeps the offset it was read with.
            for (Qt::DateFormat format : {Qt::ISODate, Qt::RFC2822Date, Qt::TextDate}) {
                const QDateTime parsed = QDateTime::fromString(text, format);
                if (parsed.isValid()) {
                    date = parsed;
                    break;
                }
            }
        }
    }
    const QString tmz = element.attribute(QStringLiteral("tmz"));
    if (!tmz.isEmpty()) {
        // The offset replaces the one set above while the clock reading stays: 12:00:00 with a tmz
        // of 5.5 is 12:00:00 at +05:30, or 06:30 UTC. Rounding matters because hours can be
        // inexact: 0.333333 times 3600 is 1199.9988, which must give 1200 seconds.
        const double hours = std::clamp(Platform::leadingNumber(tmz), -24.0, 24.0);
        date = QDateTime(date.date(), date.time(), Qt::OffsetFromUTC, int(std::lround(hours * 3600.0)));
    }
    return date;
}

// Comparison and storage of styles both rest on this text, so a change in its layout alters every
// stored value written afterwards.
QString ElementText(const QDomNode &node)
{
    return Platform::compactXml(node);
}

// Undoes the outer Base64 and parses the XML inside. A text that is too large, not Base64, not
// well-formed or without a root element raises, so the caller never gets a null element.
QDomElement DecodeStoredElement(const QString &text)
{
    try {
        // Refused before decoding: a stored value this large is no value of the program's.
        const QString tooLarge = Platform::xmlSizeError(text.size());
        if (!tooLarge.isEmpty())
            throw UnsupportedFormatException(QStringLiteral("The stored value is not read: %1.").arg(tooLarge));
        const QByteArray bytes = strictBase64(text, QStringLiteral("The stored value"));
        QDomDocument doc;
        QString error;
        // Readers take an element's first child as its value, so a whitespace node kept ahead of
        // it would be read in its place; hence the whitespace mode.
        if (!Platform::readXmlDocument(bytes, doc, Platform::XmlWhitespace::DropEverywhere, &error))
            throw UnsupportedFormatException(QStringLiteral("The stored value is not well-formed XML: %1.").arg(error));
        const QDomElement root = doc.documentElement();
        if (root.isNull())
            throw UnsupportedFormatException(QStringLiteral("The stored value holds no XML element."));
        return root;
    } catch (RuntimeException &e) {
        RuntimeExceptionPlus::Cascade(&e, QStringLiteral("serialize.DecodeStoredElement"));
    }
}

} // namespace serialize
