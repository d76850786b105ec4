#include "platform/userinteraction.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The real message box shows its texts as they are written: names and descriptions from a widget
// hold markup characters that must not be read as rich text.
class TestMessageBoxText : public QObject
{
    Q_OBJECT
private slots:
    void textsAreShownAsWritten();
};

void TestMessageBoxText::textsAreShownAsWritten()
{
    const QString message = QStringLiteral("Property info could not be found for: <b>Name</b>");
    const QString explanation = QStringLiteral("Code before the closing </body> tag & <style>");
    QString shownMessage;
    QString shownExplanation;
    Qt::TextFormat messageFormat = Qt::AutoText;
    Qt::TextFormat explanationFormat = Qt::AutoText;
    bool found = false;
    // The box is modal: look at it from inside its own event loop, then answer it.
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        look.stop();
        found = true;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == message) {
                shownMessage = label->text();
                messageFormat = label->textFormat();
            } else if (label->text() == explanation) {
                shownExplanation = label->text();
                explanationFormat = label->textFormat();
            }
        }
        box->buttons().first()->click();
    });
    look.start();
    QtUserInteraction real;
    QCOMPARE(real.message(message, explanation), 0);
    QVERIFY(found);
    QCOMPARE(shownMessage, message);
    QCOMPARE(messageFormat, Qt::PlainText);
    QCOMPARE(shownExplanation, explanation);
    QCOMPARE(explanationFormat, Qt::PlainText);
}

QTEST_MAIN(TestMessageBoxText)
#include "tst_messageboxtext.moc"
