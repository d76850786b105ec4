#pragma once

#include "platform/colorvalue.h"

#include <QMetaType>
#include <QString>

// One run of styled text: its text with one font, size, colour and style.
struct StyleRun
{
    QString Text;
    QString Font;
    float Size = 0.0f;
    ColorValue TextColor;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

Q_DECLARE_METATYPE(StyleRun)
