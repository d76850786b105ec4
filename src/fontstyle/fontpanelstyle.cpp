/*
 * Holds a text style as typed fields and turns it into XML or stored Base64 text and back. One
 * table of property descriptions drives both directions: the shared serializer walks it to write
 * child elements, and readElement walks it to find and parse them. Stored text is first decoded to
 * an element and then goes through the same reader as an element passed in directly. Comparison
 * works on the written XML, so a field that the serializer leaves out has no say in it.
 */
#include "fontpanelstyle.h"

#include "serialize.h"

#include "colour/mcolor.h"
#include "platform/exceptions.h"
#include "typedvalues/base64text.h"
#include "typedvalues/transportableinteger.h"

#include <cmath>

namespace {

// The helpers below build the two functions around a raw pointer to a field, so a description must
// not be used once the object that owns the field is gone.
PropertyDescription field(const char *name, const char *type, std::function<QVariant()> read,
                          std::function<void(const QVariant &)> write)
{
    return {QLatin1String(name), QLatin1String(type), std::move(read), std::move(write)};
}

PropertyDescription textField(const char *name, QString *value)
{
    return field(name, "String", [value] { return QVariant(*value); }, [value](const QVariant &v) { *value = v.toString(); });
}

PropertyDescription boolField(const char *name, bool *value)
{
    return field(name, "Boolean", [value] { return QVariant(*value); }, [value](const QVariant &v) { *value = v.toBool(); });
}

PropertyDescription intField(const char *name, qint64 *value)
{
    return field(name, "Int64", [value] { return QVariant(*value); }, [value](const QVariant &v) { *value = v.toLongLong(); });
}

PropertyDescription colorField(const char *name, ColorValue *value)
{
    return field(name, "Color", [value] { return QVariant::fromValue(*value); },
                 [value](const QVariant &v) { *value = v.value<ColorValue>(); });
}

// The whole number that an integer field's text holds, read as the typed values read integers.
qint64 integerText(const QString &text)
{
    return TransportableInteger::integerFromText(text);
}

} // namespace

FontPanelStyle::FontPanelStyle() = default;

FontPanelStyle::FontPanelStyle(const QString &fontStyleValue)
{
    // The length is checked before any decoding, so a short text that is not Base64 gives the
    // initial values instead of an exception.
    if (fontStyleValue.toUtf8().size() < 11)
        return;
    readElement(serialize::DecodeStoredElement(fontStyleValue));
}

FontPanelStyle::FontPanelStyle(const StyleRun &run)
{
    FontName = run.Font;
    // Casting an out-of-range float to an integer is undefined, hence the clamp; NaN and infinity
    // become 0. The fraction is cut off, so 12.7 gives 12.
    FontSize = std::isfinite(run.Size) ? qint64(std::trunc(std::clamp(double(run.Size), -1.0e9, 1.0e9))) : 0;
    ForeColor = run.TextColor;
    Underline = run.Underline;
    Bold = run.Bold;
    Italic = run.Italic;
}

FontPanelStyle::FontPanelStyle(const QDomElement &element)
{
    readElement(element);
}

// The order here is the order of the child elements in asXML. The names are the tags that
// readElement looks for, so after a rename, values stored under the old tag are ignored. The
// m_googleFonts entry never reaches the XML, because the serializer skips names that begin with
// "m_".
QList<PropertyDescription> FontPanelStyle::propertyDescriptions()
{
    return {
        colorField("BackColor", &BackColor),
        boolField("Bold", &Bold),
        textField("FontFamily", &FontFamily),
        textField("FontName", &FontName),
        intField("FontSize", &FontSize),
        colorField("ForeColor", &ForeColor),
        boolField("Italic", &Italic),
        field("m_googleFonts", "Dictionary",
              [this] { return m_googleFonts ? QVariant::fromValue(*m_googleFonts) : QVariant(); },
              [](const QVariant &) {}),
        boolField("Strikethru", &Strikethru),
        intField("TextAlign", &TextAlign),
        boolField("TextShadow", &TextShadow),
        intField("TextShadowAngle", &TextShadowAngle),
        colorField("TextShadowColor", &TextShadowColor),
        intField("TextShadowDistance", &TextShadowDistance),
        intField("TextShadowOpacity", &TextShadowOpacity),
        intField("TextShadowSpread", &TextShadowSpread),
        boolField("Underline", &Underline),
    };
}

void FontPanelStyle::readElement(const QDomElement &element)
{
    if (element.isNull())
        throw NilObjectException(QStringLiteral("FontPanelStyle was given no element"));
    for (const PropertyDescription &p : propertyDescriptions()) {
        // A missing or empty child leaves the field as it is. That fits the serializer, which
        // writes no element for an empty text.
        const QDomElement match = element.firstChildElement(p.name);
        if (match.isNull() || !match.hasChildNodes())
            continue;
        // Without its parentheses a list type is matched like its element type, "color()" as
        // "color" for example.
        QString type = p.typeName;
        const qsizetype open = type.indexOf(QLatin1Char('('));
        if (open >= 0)
            type.remove(open, 1);
        const qsizetype close = type.indexOf(QLatin1Char(')'));
        if (close >= 0)
            type.remove(close, 1);
        const auto is = [&type](std::initializer_list<const char *> names) {
            for (const char *n : names)
                if (type.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // For a Boolean, T or TRUE in any case is true and all other text is false. A type with no
        // branch below, such as Dictionary, is passed over.
        const QString firstText = match.firstChild().nodeValue();
        if (is({"String"}))
            p.write(serialize::DecodeStringNode(match));
        else if (is({"Integer", "Int32", "Double", "int64", "int16", "Single"}))
            p.write(QVariant(integerText(firstText)));
        else if (is({"Boolean"}))
            p.write(firstText.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                    || firstText.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        else if (is({"Date"}))
            p.write(serialize::ParseDateNode(match));
        else if (is({"color"}))
            p.write(QVariant::fromValue(mColor::HexToColor(firstText)));
    }
}

QString FontPanelStyle::AsCSS() const
{
    return QString();
}

QDomElement FontPanelStyle::asXML()
{
    return serialize::serialize(this, QStringLiteral("FontPanelStyle"), QStringLiteral("Style Info"));
}

QString FontPanelStyle::FontStyleValue()
{
    // The outer Base64 is made over the UTF-8 bytes of the whole XML text; the QString constructor
    // undoes these steps in reverse.
    return QString::fromLatin1(serialize::ElementText(asXML()).toUtf8().toBase64());
}

std::shared_ptr<FontPanelStyle> FontPanelStyle::Copy() const
{
    // Fields are copied by hand, so a new one must be added here as well as in
    // propertyDescriptions. m_googleFonts stays null in the copy.
    auto copy = std::make_shared<FontPanelStyle>();
    copy->BackColor = BackColor;
    copy->Bold = Bold;
    copy->FontFamily = FontFamily;
    copy->FontName = FontName;
    copy->FontSize = FontSize;
    copy->ForeColor = ForeColor;
    copy->Italic = Italic;
    copy->Strikethru = Strikethru;
    copy->TextAlign = TextAlign;
    copy->TextShadow = TextShadow;
    copy->TextShadowAngle = TextShadowAngle;
    copy->TextShadowColor = TextShadowColor;
    copy->TextShadowDistance = TextShadowDistance;
    copy->TextShadowOpacity = TextShadowOpacity;
    copy->TextShadowSpread = TextShadowSpread;
    copy->Underline = Underline;
    return copy;
}

bool FontPanelStyle::IsSame(FontPanelStyle *other)
{
    if (!other)
        return false;
    // Two styles that differ only in m_googleFonts count as the same, since that field is not
    // written.
    return base64WithLineBreaks(serialize::ElementText(asXML()).toUtf8())
           == base64WithLineBreaks(serialize::ElementText(other->asXML()).toUtf8());
}

// Case is ignored, and any other text leaves TextAlign unchanged. The initial 0 cannot be set
// again through this method.
void FontPanelStyle::SetAlignment(const QString &alignment)
{
    if (alignment.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0)
        TextAlign = 1;
    else if (alignment.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        TextAlign = 2;
    else if (alignment.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        TextAlign = 3;
}
