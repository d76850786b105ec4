#pragma once

#include "lists/windowoptions.h"

#include <QString>

// What window options set, as "apply|kind|text", each "-" where nothing set it.
inline QString described(const WindowOptions &o)
{
    return (o.includeApplyButton ? QString::number(*o.includeApplyButton) : QStringLiteral("-")) + QLatin1Char('|')
        + (o.helpKind ? QString::number(*o.helpKind) : QStringLiteral("-")) + QLatin1Char('|')
        + o.helpText.value_or(QStringLiteral("-"));
}
