#include "ccontrolproperty.h"

#include "model/epropertytype.h"
#include "model/optionxml.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"

namespace {

const QLatin1String kOpenOptions("\n<options>\n\t");
const QLatin1String kCloseOptions("\n</options>");
const QLatin1String kOpenBlock("\n\t");
const QLatin1String kCloseBlock("\n");

// A value that already is a whole options block is not wrapped a second time.
bool isOptionsBlock(const QString &value)
{
    return value.trimmed().startsWith(QLatin1String("<options>"), Qt::CaseInsensitive);
}

QString controlListBody(const QString &value)
{
    if (isOptionsBlock(value))
        return kOpenBlock + value + kCloseBlock;
    return kOpenOptions + value + kCloseOptions;
}

// The value between the two texts, or a null string when the body is not so framed.
QString between(const QString &body, QLatin1String open, QLatin1String close)
{
    if (body.size() < open.size() + close.size() || !body.startsWith(open) || !body.endsWith(close))
        return QString();
    return body.mid(open.size(), body.size() - open.size() - close.size());
}

} // namespace

QString cControlProperty::controlListValueOf(const QString &body)
{
    const QString block = between(body, kOpenBlock, kCloseBlock);
    if (!block.isNull() && isOptionsBlock(block))
        return block;
    // Only a value that a control list reads on its own: options elements, as a list writes them.
    const QString options = between(body, kOpenOptions, kCloseOptions);
    if (!options.isNull() && !isOptionsBlock(options) && Platform::startsWithTag(options, QLatin1String("<option>")))
        return options;
    return QString();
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
