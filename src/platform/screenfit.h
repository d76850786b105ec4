#pragma once

#include <QMargins>
#include <QSize>
#include <functional>

class QWidget;

// Keeps windows within the available area of their screen: no window opens larger than that area,
// and none opens with a part of its frame off it.
namespace ScreenFit {

// The frame around the window's contents: the real one once the window is shown, before that an
// estimate of a title bar and borders, on the large side.
QMargins frameOf(const QWidget *window);
// The largest size the window's contents can have on its screen.
QSize availableSize(const QWidget *window);
// Moves the window so that its frame lies on the available area, as far as it fits.
void keepOnScreen(QWidget *window);
// Runs fit once, when the window manager has framed the shown window and its real frame is known
// (an estimate made before may have been short), then keeps the window on its screen.
void whenFramed(QWidget *window, std::function<void()> fit);

} // namespace ScreenFit
