#include "ccontrolproperty.h"

#include "model/epropertytype.h"
#include "model/optionxml.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"

namespace {

// The frames a nested control list is written in: a value that is an options block as it is,
// and a list's own option elements inside an options element.
const QLatin1String kOpenOptions("\n<options>\n\t");
const QLatin1String kCloseOptions("\n</options>");
const QLatin1String kOpenBlock("\n\t");
const QLatin1String kCloseBlock("\n");
// A nested list stands four levels deep in a definition file (widget, options, option, rowTags):
// markup nested deeper than a reader reads there is written as text.
constexpr int kDeepestNestedMarkup = Platform::kMaxXmlDepth - 4;

using Platform::isXmlBlank;
using Platform::xmlTrimmed;

// A value that already is a whole options block is not wrapped a second time, whatever
// attributes its start tag carries.
bool isOptionsBlock(QStringView value)
{
    static const QLatin1String open("<options");
    const QStringView start = xmlTrimmed(value);
    if (!Platform::startsWithTag(start, open) || start.size() == open.size())
        return false;
    const QChar next = start[open.size()];
    return next == u'>' || next == u'/' || isXmlBlank(next);
}

QString framed(QLatin1String open, QStringView value, QLatin1String close)
{
    QString body;
    body.reserve(open.size() + value.size() + close.size());
    body.append(open).append(value).append(close);
    return body;
}

// Markup is written as markup only when it is well-formed, and then in the form a reader gives
// back (controlListValueOf), so that the value read back is written again unchanged. Anything
// else is text, written as text is: as markup it could make the file unreadable.
QString controlListBody(const QString &value)
{
    const std::optional<Platform::XmlContent> content = Platform::readXmlContent(value);
    if (!content || !content->hasMarkup)
        return OptionXML::textBody(value);
    const QString &xml = content->text;
    const QStringView trimmed = xmlTrimmed(xml);
    // A list's own option elements go inside an options element of the frame: one level more in
    // the file than in the value.
    const bool wrapped = !isOptionsBlock(xml) && Platform::startsWithTag(trimmed, QLatin1String("<option>"));
    if (content->depth + (wrapped ? 1 : 0) > kDeepestNestedMarkup)
        return OptionXML::textBody(value);
    if (isOptionsBlock(xml))
        return framed(kOpenBlock, xml, kCloseBlock);
    if (wrapped) {
        // Blanks before the first option would not read back.
        const QStringView list = QStringView(xml).mid(trimmed.data() - xml.data());
        return framed(kOpenOptions, list, kCloseOptions);
    }
    return framed(kOpenBlock, trimmed, kCloseBlock);
}

// The value between the two texts, or a null view when the body is not so framed.
QStringView between(QStringView body, QLatin1String open, QLatin1String close)
{
    if (body.size() < open.size() + close.size() || !body.startsWith(open) || !body.endsWith(close))
        return QStringView();
    return body.mid(open.size(), body.size() - open.size() - close.size());
}

} // namespace

QString cControlProperty::controlListValueOf(const QString &body, bool firstElementIsWhole)
{
    const QStringView block = between(body, kOpenBlock, kCloseBlock);
    if (!block.isNull() && isOptionsBlock(block))
        return block.toString();
    // Option elements inside the frame's own options element, as a list writes them; not when the
    // frame's element ends before the body does (several blocks).
    const QStringView options = between(body, kOpenOptions, kCloseOptions);
    if (firstElementIsWhole && !options.isNull() && Platform::startsWithTag(options, QLatin1String("<option>")))
        return options.toString();
    // Anything else is kept whole, as it stands, but for the layout around it.
    const QStringView kept = xmlTrimmed(body);
    return kept.size() == body.size() ? body : kept.toString();
}

cControlProperty::~cControlProperty() = default;

QString cControlProperty::AsCode() const
{
    return elementCode(internalName, Type, value);
}

QString cControlProperty::elementCode(const QString &internalName, qint64 type, const QString &value)
{
    if (value.isEmpty())
        return QString();
    // A name that is no element name would make the whole file unreadable.
    if (!OptionXML::isValidElementName(internalName))
        return QString();

    QString body;
    switch (type) {
    case ePropertyType::Integer:
        body = OptionXML::integerBody(value);
        break;
    case ePropertyType::ControlList:
        body = controlListBody(value);
        break;
    default:
        // Booleans too: markup in a boolean value must not break the file either.
        body = OptionXML::textBody(value);
        break;
    }
    return QStringLiteral("\t<") + internalName + QLatin1Char('>') + body
        + QLatin1String("</") + internalName + QLatin1Char('>');
}

std::shared_ptr<cControlProperty> cControlProperty::Copy() const
{
    auto copy = std::make_shared<cControlProperty>();
    copy->description = description;
    // The copy stores the effective label, so it no longer follows its own internal name.
    copy->setDisplayName(displayName());
    copy->internalName = internalName;
    copy->defaultValue = defaultValue;
    copy->value = value;
    copy->Type = Type;
    copy->Required = Required;
    return copy;
}

std::shared_ptr<cControlProperty> cControlProperty::GetProperty(qint64 index)
{
    if (index < 0 || index >= properties.size())
        throw OutOfBoundsException(QStringLiteral("Property index %1 out of bounds").arg(index));
    return properties.at(index);
}

std::shared_ptr<cControlProperty> cControlProperty::GetPropertyByInternalName(const QString &name) const
{
    for (const auto &property : properties) {
        if (!property)
            throw NilObjectException(QStringLiteral("Missing sub-property"));
        if (property->internalName.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return nullptr;
}

qint64 cControlProperty::GetPropertyCount() const
{
    return qint64(properties.size()) - 1;
}
