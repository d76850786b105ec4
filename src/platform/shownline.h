#pragma once

#include <QtGlobal>

namespace Platform {

// The most characters of a value that a one-line view (a cell, a field) lays out, however few of
// them fill its width: a run of invisible characters would otherwise be laid out whole, at every
// paint. More than a line as wide as a screen shows of visible text.
constexpr qsizetype kMostShownOnALine = 4096;

} // namespace Platform
