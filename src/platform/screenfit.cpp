/*
 * Measures a window's frame and the room its screen leaves for the contents, and moves a window
 * back onto the available area. Until the window is visible its frame is only estimated, so
 * whenFramed installs an event filter that waits for a real frame, then runs the caller's fit and
 * keepOnScreen after it, because a new size changes where the frame ends.
 */
#include "screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The border a window manager draws around a window, at most, as estimated before it has, in
// pixels.
constexpr int kBorderEstimate = 4;

QRect availableArea(const QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen the area is so large that it hardly limits a window.
    return screen ? screen->availableGeometry() : QRect(0, 0, 32000, 32000);
}

// Waits for the first move or show after which the window has a frame of its own, then fits it.
class FrameWatch : public QObject
{
public:
    // The window is the parent, so a watch whose moment never comes is deleted with it.
    FrameWatch(QWidget *window, std::function<void()> fit) : QObject(window), m_window(window), m_fit(std::move(fit))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && m_window->isVisible()
            && (event->type() == QEvent::Move || event->type() == QEvent::Show)
            && m_window->frameGeometry() != m_window->geometry()) {
            // Removed first: the fit and the move below cause events of their own, which would run
            // this again.
            m_window->removeEventFilter(this);
            if (m_fit)
                m_fit();
            ScreenFit::keepOnScreen(m_window);
            // Not a plain delete, as this object's own method is still running.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_fit;
};

} // namespace

QMargins ScreenFit::frameOf(const QWidget *window)
{
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(kBorderEstimate, title + kBorderEstimate, kBorderEstimate, kBorderEstimate);
}

QSize ScreenFit::availableSize(const QWidget *window)
{
    const QMargins frame = frameOf(window);
    const QSize area = availableArea(window).size();
    // At least 1 x 1, even where the frame alone fills the area.
    return QSize(std::max(1, area.width() - frame.left() - frame.right()),
                 std::max(1, area.height() - frame.top() - frame.bottom()));
}

void ScreenFit::keepOnScreen(QWidget *window)
{
    const QRect area = availableArea(window);
    const QMargins margins = frameOf(window);
    // A window's position is its frame's.
    const QRect frame(window->pos(), window->size().grownBy(margins));
    QPoint place = frame.topLeft();
    // On an area 1920 wide from 0, a frame 400 wide at 1700 moves to 1520. One 2000 wide would get
    // -80, which the outer max raises to 0, so a frame too large keeps its left and top edges in
    // view.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        window->move(place);
}

void ScreenFit::whenFramed(QWidget *window, std::function<void()> fit)
{
    new FrameWatch(window, std::move(fit));
}
