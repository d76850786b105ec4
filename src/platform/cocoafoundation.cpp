// The Foundation value classes of the object runtime: strings, numbers, arrays, dictionaries,
// URLs and data.
#include "exceptions.h"
#include "objcinternal.h"

#include <cstring>

namespace ObjC {

namespace {

// A string whose kind is decided by its C++ type, not by the class name it carries: strings
// created under different class names are equal when their texts match, and a null or non-string
// object fails the cast and compares unequal. Selectors it doesn't answer go on to Object, as in
// the other classes here.
class StringObject : public Object
{
public:
    StringObject(const QString &text, const QByteArray &className) : Object(className), m_text(text) {}
    const QString &text() const { return m_text; }
    QString describe() const override { return m_text; }
    bool isEqualTo(const Object *other) const override
    {
        const auto *s = dynamic_cast<const StringObject *>(other);
        return s && s->m_text == m_text;
    }
    Value receive(const QByteArray &selector, const Args &args) override
    {
        // The length counts UTF-16 units, so a character outside the basic plane counts as two.
        if (selector == "length")
            return qint64(m_text.size());
        if (selector == "UTF8String")
            return m_text;
        return Object::receive(selector, args);
    }

private:
    QString m_text;
};

class NumberObject : public Object
{
public:
    NumberObject(double value, const QByteArray &className) : Object(className), m_value(value) {}
    // Seventeen significant digits let the text be read back as the same double: 0.1 gives
    // 0.10000000000000001, while 3 stays 3.
    QString describe() const override { return QString::number(m_value, 'g', 17); }
    Value receive(const QByteArray &selector, const Args &args) override
    {
        if (selector == "doubleValue")
            return m_value;
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (selector == "integerValue")
            return qint64(m_value);
        return Object::receive(selector, args);
    }

private:
    double m_value;
};

// Holds one reference on each item from construction to destruction, so creators may release their
// own references once the array exists.
class ArrayObject : public Object
{
public:
    ArrayObject(const QList<id> &items, const QByteArray &className) : Object(className), m_items(items)
    {
        for (id item : m_items)
            retain(item);
    }
    ~ArrayObject() override
    {
        for (id item : m_items)
            release(item);
    }
    Value receive(const QByteArray &selector, const Args &args) override
    {
        if (selector == "count")
            return qint64(m_items.size());
        if (selector == "objectAtIndex:") {
            const qint64 i = argInteger(args, 0);
            // The index is checked as a 64-bit value before it is narrowed to int, so a huge index
            // throws instead of wrapping round to a valid one.
            if (i < 0 || i >= m_items.size())
                throw OutOfBoundsException(QStringLiteral("index %1 beyond bounds").arg(i));
            return m_items.at(int(i));
        }
        return Object::receive(selector, args);
    }

private:
    QList<id> m_items;
};

// Keeps its entries as a list in the order given, so lookup is a linear scan. Keys are plain text
// and need no reference counting; only the values are retained and released.
class DictionaryObject : public Object
{
public:
    DictionaryObject(const QList<std::pair<QString, id>> &entries, const QByteArray &className)
        : Object(className), m_entries(entries)
    {
        for (const auto &e : m_entries)
            retain(e.second);
    }
    ~DictionaryObject() override
    {
        for (const auto &e : m_entries)
            release(e.second);
    }
    Value receive(const QByteArray &selector, const Args &args) override
    {
        if (selector == "count")
            return qint64(m_entries.size());
        if (selector == "allKeys") {
            QList<id> keys;
            for (const auto &e : m_entries)
                keys.append(createStringObject(e.first));
            // The array retains the fresh key strings, so releasing them here leaves it as their
            // only owner; without that they would outlive it.
            id array = createArray(keys);
            for (id key : keys)
                release(key);
            return autorelease(array);
        }
        if (selector == "valueForKey:" || selector == "objectForKey:") {
            const QString key = textOf(argObject(args, 0));
            // With duplicate keys the first entry wins, though count includes them all. The value
            // is returned without an extra reference.
            for (const auto &e : m_entries)
                if (e.first == key)
                    return e.second;
            // The explicit id makes the result a null object rather than an empty Value.
            return id(nullptr);
        }
        return Object::receive(selector, args);
    }

private:
    QList<std::pair<QString, id>> m_entries;
};

class URLObject : public Object
{
public:
    explicit URLObject(const QString &url) : Object("NSURL"), m_url(url) {}
    QString describe() const override { return m_url; }
    Value receive(const QByteArray &selector, const Args &args) override
    {
        // Each call makes a new string, autoreleased so that the caller doesn't have to release
        // it.
        if (selector == "absoluteString")
            return autorelease(createStringObject(m_url));
        return Object::receive(selector, args);
    }

private:
    QString m_url;
};

class DataObject : public Object
{
public:
    explicit DataObject(const QByteArray &bytes) : Object("NSCFData"), m_bytes(bytes) {}
    Value receive(const QByteArray &selector, const Args &args) override
    {
        if (selector == "length")
            return qint64(m_bytes.size());
        if (selector == "getBytes:length:") {
            void *buffer = argPointer(args, 0);
            // The copy is cut to the bytes held: asking for 10 of 4 copies 4 and leaves the rest
            // of the buffer untouched. A null buffer or a length of zero or less copies nothing.
            const qint64 length = qMin<qint64>(argInteger(args, 1), m_bytes.size());
            if (buffer && length > 0)
                std::memcpy(buffer, m_bytes.constData(), size_t(length));
            return {};
        }
        return Object::receive(selector, args);
    }

private:
    QByteArray m_bytes;
};

} // namespace

// Like the other create functions, returns a new object whose reference belongs to the caller, who
// must release or autorelease it.
id createString(const QString &text)
{
    return new StringObject(text, "__NSCFString");
}

id createStringObject(const QString &text, const QByteArray &className)
{
    return new StringObject(text, className);
}

// Gives an empty text for null and for objects of another type, so callers can pass an argument on
// unchecked; a URL object yields nothing here even though it describes itself as text.
QString textOf(id string)
{
    const auto *s = dynamic_cast<const StringObject *>(string);
    return s ? s->text() : QString();
}

id createNumber(double value, const QByteArray &className)
{
    return new NumberObject(value, className);
}

id createURL(const QString &url)
{
    return new URLObject(url);
}

id createData(const QByteArray &bytes)
{
    return new DataObject(bytes);
}

id createArray(const QList<id> &items, const QByteArray &className)
{
    return new ArrayObject(items, className);
}

id createDictionary(const QList<std::pair<QString, id>> &entries, const QByteArray &className)
{
    return new DictionaryObject(entries, className);
}

id createPlainObject(const QByteArray &className)
{
    return new Object(className);
}

namespace Internal {

// Fills the table with one class object per name. Only NSString gets a handler for class messages;
// the others are registered with an empty one.
void registerFoundationClasses(QHash<QString, id> &classes)
{
    classes.insert(QStringLiteral("NSObject"), new ClassObject("NSObject", {}));
    classes.insert(QStringLiteral("NSString"),
                   new ClassObject("NSString", [](const QByteArray &selector, const Args &args, bool *handled) -> Value {
                       if (selector == "stringWithString:") {
                           *handled = true;
                           // An argument that isn't an object leaves source null, and the result
                           // is then an empty string object. Setting handled tells this apart from
                           // the empty Value returned for other selectors.
                           const Value &v = args.value(0);
                           const id *source = std::get_if<id>(&v);
                           return autorelease(createString(textOf(source ? *source : nullptr)));
                       }
                       return {};
                   }));
    for (const char *name : {"NSNumber", "NSArray", "NSDictionary", "NSURL", "NSData"})
        classes.insert(QString::fromLatin1(name), new ClassObject(name, {}));
}

} // namespace Internal

} // namespace ObjC
