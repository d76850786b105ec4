#include "darkmode.h"

#include <QWidget>

namespace Platform {

bool isDarkMode(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

} // namespace Platform
