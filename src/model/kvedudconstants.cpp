/*
 * Looks up two labels through Platform::localizedText, handing over a key, the English text and
 * the language asked for.
 */
#include "kvedudconstants.h"

#include "platform/localizedtext.h"

namespace kVedudConstants {

QString Build(const QString &language)
{
    return Platform::localizedText(QStringLiteral("kVedudConstants.Build"), QStringLiteral("Build:"), language);
}

QString Version(const QString &language)
{
    return Platform::localizedText(QStringLiteral("kVedudConstants.Version"), QStringLiteral("Version"), language);
}

} // namespace kVedudConstants
