#pragma once

#include <QString>

// The localizable labels of the About window's version line.
namespace kVedudConstants {

QString Build(const QString &language);
QString Version(const QString &language);

} // namespace kVedudConstants
