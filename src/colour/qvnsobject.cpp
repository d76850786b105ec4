/*
 * Keeps one Cocoa reference for as long as the holder lives and converts the held object into Qt
 * values. variantValue goes by the class name; dictionaries and arrays wrap their elements in
 * temporary holders and convert them the same way, down through nested containers.
 */
#include "qvnsobject.h"

#include "model/mcallback.h"

#include <memory>

qvNSObject::qvNSObject(ObjC::id object, bool retain) : Handle(object)
{
    if (retain)
        ObjC::msgSend(Handle, "retain");
}

// Runs for either retain flag, since the holder owns one reference in both cases: taken in the
// constructor or handed over by the caller.
qvNSObject::~qvNSObject()
{
    ObjC::msgSend(Handle, "release");
}

QString qvNSObject::className() const
{
    ObjC::AutoreleasePool pool;
    return CocoaRuntime::textMessage(Handle, "className");
}

QString qvNSObject::description() const
{
    ObjC::AutoreleasePool pool;
    return CocoaRuntime::textMessage(Handle, "description");
}

QVariant qvNSObject::variantValue()
{
    ObjC::AutoreleasePool pool;
    QString name = className();
    // Cocoa's private classes can carry two leading underscores: "__NSCFString" becomes
    // "NSCFString" and matches the lists below.
    if (name.startsWith(QLatin1String("__")))
        name = name.mid(2);
    const auto is = [&name](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    // Booleans and integers come out as doubles too, so a true boolean gives 1.0.
    if (is({"NSNumber", "NSCFNumber", "NSCFBoolean"}))
        return ObjC::sendDouble(Handle, "doubleValue");
    if (is({"NSString", "NSCFString", "NSCFConstantString"})) {
        ObjC::id copy = ObjC::sendObject(CocoaRuntime::classNamed(QStringLiteral("NSString")), "stringWithString:", {Handle});
        return CocoaRuntime::textOf(copy);
    }
    if (is({"NSDictionary", "NSCFDictionary", "NSDictionaryM"})) {
        CallBackDictionary dictionary;
        ObjC::id keys = ObjC::sendObject(Handle, "allKeys");
        const qint64 count = ObjC::sendInteger(keys, "count");
        for (qint64 i = 0; i < count; ++i) {
            const QString key = CocoaRuntime::textOf(ObjC::sendObject(keys, "objectAtIndex:", {i}));
            ObjC::id value = CocoaRuntime::sendWithText(Handle, "valueForKey:", key);
            // The value is borrowed from the dictionary, so the holder retains it to balance the
            // release in its destructor.
            qvNSObject holder(value, true);
            dictionary.insert(key, holder.variantValue());
        }
        return QVariant::fromValue(dictionary);
    }
    if (is({"NSURL", "NSCFURL"}))
        return CocoaRuntime::textOf(ObjC::sendObject(Handle, "absoluteString"));
    if (is({"NSData", "NSCFData"})) {
        const qint64 length = ObjC::sendInteger(Handle, "length");
        // The block gets its full size first, as Cocoa writes straight into its memory.
        QByteArray block(qsizetype(qMax<qint64>(length, 0)), '\0');
        ObjC::msgSend(Handle, "getBytes:length:", {static_cast<void *>(block.data()), qint64(block.size())});
        return block;
    }
    if (is({"NSArrayM", "NSArray", "NSCFArray"})) {
        QVariantList list;
        const qint64 count = ObjC::sendInteger(Handle, "count");
        for (qint64 i = 0; i < count; ++i) {
            qvNSObject holder(ObjC::sendObject(Handle, "objectAtIndex:", {i}), true);
            list.append(holder.variantValue());
        }
        return list;
    }
    return QVariant();
}
