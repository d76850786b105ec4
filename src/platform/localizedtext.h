#pragma once

#include <QString>

namespace Platform {

// The platform's localized-text lookup: the translation of the key ("Module.kConstant") from the
// application's installed translators, else the English default. An empty language code means
// the user's current language, the only one a translator installed in the application offers.
QString localizedText(const QString &key, const QString &defaultText, const QString &language);

} // namespace Platform
