// A one-line field holding a value of the given length, caret at its end, alone in a window; it
// prints "ready" once it has the keyboard and the input method has had time to learn so, then times the
// keys typed into it from the first key's arrival to the last character's insertion, and prints
// the milliseconds per key and how much the input method was told.
//
// Usage: ibus_key_probe characters keys
#include "platform/longlineedit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <xcb/xcb.h>

namespace {

// Counts what the input method asks and is told of the text.
class CountingField : public LongLineEdit
{
public:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        const QVariant answer = LongLineEdit::inputMethodQuery(query);
        if (query == Qt::ImSurroundingText) {
            ++asked;
            told += answer.toString().size();
        }
        return answer;
    }
    mutable qint64 asked = 0;
    mutable qint64 told = 0;
};

// The time the first key press reached the program.
class FirstKey : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "xcb_generic_event_t" && !timer.isValid()
            && (static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
            timer.start();
        return false;
    }
    QElapsedTimer timer;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: ibus_key_probe characters keys\n");
        return 2;
    }
    const qsizetype size = QByteArray(argv[1]).toLongLong();
    const int keys = QByteArray(argv[2]).toInt();
    QString value;
    value.reserve(size + keys);
    for (int n = 0; value.size() < size; ++n)
        value += QStringLiteral("word%1 ").arg(n);
    value.truncate(size);

    FirstKey first;
    app.installNativeEventFilter(&first);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ibus key probe"));
    auto *field = new CountingField;
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(500, 60);
    field->setText(value);
    field->setCursorPosition(int(value.size()));
    bool ready = false;
    qint64 askedBefore = 0, toldBefore = 0;
    const auto checkReady = [&] {
        if (ready || !field->hasFocus() || !window.isActiveWindow())
            return;
        ready = true;
        askedBefore = field->asked;
        toldBefore = field->told;
        std::printf("ready\n");
        std::fflush(stdout);
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, checkReady);
    poll.start(300);
    QObject::connect(field, &LongLineEdit::textChanged, [&](const QString &text) {
        if (text.size() < size + keys)
            return;
        const double ms = double(first.timer.nsecsElapsed()) / 1e6;
        std::printf("ms_per_key %.3f\nsurrounding_queries %lld\nsurrounding_chars_per_query %lld\n", ms / keys,
                    qlonglong(field->asked - askedBefore),
                    qlonglong((field->asked - askedBefore) ? (field->told - toldBefore) / (field->asked - askedBefore) : 0));
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    QTimer::singleShot(60000, &app, [&] {
        std::fprintf(stderr, "timed out: %s\n", ready ? "the keys did not all arrive" : "the field never had the keyboard");
        QApplication::exit(1);
    });
    window.show();
    window.activateWindow();
    field->setFocus();
    return app.exec();
}
