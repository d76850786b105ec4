/*
 * Turns typed values, and XML text holding them, into short one-line descriptions that tests can
 * compare as plain strings. describe() picks the cast from the value's reported kind and calls
 * itself for array and dictionary entries, so a whole tree ends up in one string. decodeText()
 * parses, decodes and then describes, and reports text that fails to parse as a word of its own,
 * which keeps it apart from a value that decodes to nil.
 */
#pragma once

#include "typedvalues/transportablearray.h"
#include "typedvalues/transportablebinary.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportablecolor.h"
#include "typedvalues/transportabledictionary.h"
#include "typedvalues/transportabledouble.h"
#include "typedvalues/transportablefolderitem.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportablestring.h"
#include "typedvalues/transportmanager.h"

#include <QStringList>

// A short text of a typed value's kind and content, so that whole trees compare in one line:
// "string:a", "integer:12", "array[string:a,nil]", "dict{k=boolean:1}".
inline QString describe(const TransportableItemPtr &item)
{
    // Has to come before Type() is called, and it is also how empty array slots and nil dictionary
    // entries show up in the output.
    if (!item)
        return QStringLiteral("nil");
    // The casts below are unchecked static_casts, so they rely on Type() matching the actual class
    // of the object.
    switch (item->Type()) {
    case eTransportableType::String:
        return QStringLiteral("string:") + static_cast<TransportableString &>(*item).Value;
    case eTransportableType::Integer:
        return QStringLiteral("integer:") + QString::number(static_cast<TransportableInteger &>(*item).Value);
    case eTransportableType::Double:
        // Seventeen significant digits tell any two different finite doubles apart, so a rounding
        // error in a round trip shows up in the text.
        return QStringLiteral("double:") + QString::number(static_cast<TransportableDouble &>(*item).Value, 'g', 17);
    case eTransportableType::Boolean:
        return QStringLiteral("boolean:") + (static_cast<TransportableBoolean &>(*item).Value ? u'1' : u'0');
    case eTransportableType::Color: {
        const ColorValue c = static_cast<TransportableColor &>(*item).Value;
        // The fourth number is the transparency, so an opaque colour ends in 0.
        return QStringLiteral("color:%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.transparency());
    }
    case eTransportableType::FolderItem:
        return QStringLiteral("file:") + static_cast<TransportableFolderItem &>(*item).Value.filePath();
    case eTransportableType::Binary:
        return QStringLiteral("binary:") + QString::fromLatin1(static_cast<TransportableBinary &>(*item).Value.toHex());
    case eTransportableType::Array: {
        auto &array = static_cast<TransportableArray &>(*item);
        QStringList parts;
        for (qint64 i = 0; i < array.Count(); ++i)
            parts << describe(array.Item(i));
        return QStringLiteral("array[") + parts.join(u',') + u']';
    }
    case eTransportableType::Dictionary: {
        auto &dict = static_cast<TransportableDictionary &>(*item);
        QStringList parts;
        // Entries appear in the dictionary's own key order, so the order takes part in a
        // comparison too.
        for (qint64 i = 0; i < dict.Count(); ++i)
            parts << dict.Key(i) + u'=' + describe(dict.Value(dict.Key(i)));
        return QStringLiteral("dict{") + parts.join(u',') + u'}';
    }
    }
    // Reached only when the reported kind matches none of the cases.
    return QStringLiteral("?");
}

// Parses the text and decodes its document; "malformed" when the text is not XML.
inline QString decodeText(const QString &xml)
{
    // Exceptions from decoding are not caught here and reach the calling test.
    QDomDocument document;
    if (!TransportManager::parseDocument(xml, document))
        return QStringLiteral("malformed");
    return describe(TransportManager::DecodeTransportableItem(document));
}
