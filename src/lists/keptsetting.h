#pragma once

#include <QMetaType>
#include <QString>

// A widget setting whose item could not be read whole, kept for saving until the setting is given
// a value: the item's content as the file held it (its key, value, text, CDATA, comments and
// instructions, in order), as XML text that reads back to the same content and writes again to
// the same text.
struct KeptSetting
{
    QString content;
};

Q_DECLARE_METATYPE(KeptSetting)
