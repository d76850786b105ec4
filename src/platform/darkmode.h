#pragma once

class QWidget;

namespace Platform {

// Whether the widget is drawn in a dark appearance. Qt 6.4 has no colour-scheme query, so the
// window colour of the widget's palette decides.
bool isDarkMode(const QWidget &widget);

} // namespace Platform
