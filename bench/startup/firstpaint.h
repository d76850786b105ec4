#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>

// Watches a window until it has been exposed and painted once, then prints the wall-clock time of
// that moment (ns since the epoch, for the timing script to subtract its own start time) and the
// process's peak resident memory, and calls the quit given. A quit posted from show() would end
// before anything is painted; this one waits for the paint to have been flushed.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, std::function<void()> quit) : m_window(window), m_quit(std::move(quit))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && m_window) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == m_window && m_window->windowHandle()
                && m_window->windowHandle()->isExposed()) {
                m_done = true;
                // After the paint in progress has been flushed to the screen.
                QTimer::singleShot(0, this, [this] { report(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long peakResidentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }

    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("painted_ns %lld\nvmhwm_kb %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    peakResidentKb());
        std::fflush(stdout);
        m_quit();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_quit;
    bool m_done = false;
};
