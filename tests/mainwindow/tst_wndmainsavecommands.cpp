/*
 * Drives the main window's save paths through menu dispatch, key presses and closing, and checks
 * each one by its traces: the dialogs asked for, the window's folder, its modified flag and the
 * text of info.xml on disk. The _data slots feed rows to the test of the same name, and init and
 * cleanup run around each row. Dialogs are answered by m_user, so a test queues its answers and
 * clears the recorded requests before it triggers the save.
 */
#include "wndmainfixture.h"

#include "platform/menurouter.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Gives an empty string when info.xml cannot be opened, so a check that a name is absent also
// passes for a bundle that was never written.
QString readInfo(const QString &folder)
{
    QFile file(folder + QStringLiteral("/info.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString kWidgetQuestion = QStringLiteral("Do you want to save changes to this Widget before closing?");

} // namespace

// Save and Save As from the menu and their shortcuts, and "Save" in the question on closing.
class TestWNDMainSaveCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveCommands_data();
    void saveCommands();
    void shortcutsReachTheSaveCommands();
    void saveOnClosing_data();
    void saveOnClosing();

private:
    // Registered by address in init, so it is reset by assignment and stays the same object.
    RecordingInteraction m_user;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWNDMainSaveCommands::initTestCase()
{
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainSaveCommands::init()
{
    m_user = RecordingInteraction();
    setUserInteraction(&m_user);
    // A new folder for each row keeps an A.qvwdgt or B.qvwdgt of an earlier row from satisfying a
    // check.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestWNDMainSaveCommands::cleanup()
{
    // The tests never delete their windows, and a failed QVERIFY returns early, so they are
    // collected here.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<WNDMain *>(w))
            w->deleteLater();
    // Deferred deletes normally wait for the event loop; sending them now destroys the windows
    // before their folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_dir.reset();
}

void TestWNDMainSaveCommands::saveCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer"); // the folder chosen in the dialog, "" cancels
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("writtenTo"); // "" when nothing is written

    QTest::newRow("Save, new widget, cancelled") << "FileSave" << false << true << "" << true << "";
    QTest::newRow("Save, new widget, chosen") << "FileSave" << false << true << "B.qvwdgt" << true << "B.qvwdgt";
    QTest::newRow("Save, saved before") << "FileSave" << true << true << "" << false << "A.qvwdgt";
    // Save writes even when the flag is clear: the new name must still reach A.qvwdgt.
    QTest::newRow("Save, saved before, unchanged") << "FileSave" << true << false << "" << false << "A.qvwdgt";
    QTest::newRow("Save As, saved before, cancelled") << "FileSaveAs" << true << true << "" << true << "";
    QTest::newRow("Save As, saved before, chosen") << "FileSaveAs" << true << true << "B.qvwdgt" << true << "B.qvwdgt";
}

void TestWNDMainSaveCommands::saveCommands()
{
    QFETCH(QString, item);
    QFETCH(bool, savedBefore);
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, asks);
    QFETCH(QString, writtenTo);

    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    // The first save stores this name and the rename below is not saved yet, so info.xml shows
    // which save wrote it.
    window->txtPluginName()->setText(QStringLiteral("Slider Pro"));
    const QString first = m_dir->filePath(QStringLiteral("A.qvwdgt"));
    if (savedBefore) {
        QVERIFY(window->Save(first, QString()));
        QCOMPARE(window->pFolderDir().filePath(), first);
    }
    window->txtPluginName()->setText(QStringLiteral("Renamed Slider"));
    // Set after the text, so the row's value holds whatever the edit did to the flag.
    window->setWindowModified(changed);
    const QString folderBefore = window->pFolderDir().filePath();
    if (!answer.isEmpty())
        m_user.fileAnswers = {m_dir->filePath(answer)};
    // The setup may have left records; from here on only the dispatched command counts.
    m_user.calls.clear();
    m_user.fileRequests.clear();

    QVERIFY(MenuRouter::dispatch(item, window)); // handled, also when cancelled
    QCOMPARE(m_user.fileRequests.size(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(m_user.fileRequests.first().suggestedName, QStringLiteral("Renamed Slider.qvwdgt"));
    if (writtenTo.isEmpty()) {
        QCOMPARE(window->pFolderDir().filePath(), folderBefore);
        QCOMPARE(window->isWindowModified(), changed);
        // A.qvwdgt holds "Slider Pro" if it was saved before, and does not exist otherwise; both
        // pass.
        QVERIFY(!readInfo(first).contains(QStringLiteral("Renamed Slider")));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("B.qvwdgt"))));
    } else {
        const QString folder = m_dir->filePath(writtenTo);
        QCOMPARE(window->pFolderDir().filePath(), folder);
        QVERIFY(readInfo(folder).contains(QStringLiteral("Renamed Slider")));
        QVERIFY(!window->isWindowModified());
    }
}

void TestWNDMainSaveCommands::shortcutsReachTheSaveCommands()
{
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    const QString folder = m_dir->filePath(QStringLiteral("A.qvwdgt"));
    QVERIFY(window->Save(folder, QString()));
    m_user.fileRequests.clear();
    // Set by hand so that the flag going clear shows that Ctrl+S saved.
    window->setWindowModified(true);

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_user.fileRequests.isEmpty());
    QVERIFY(!window->isWindowModified());

    // No answer is queued, so the dialog is requested once and cancelled, and the folder stays
    // A.qvwdgt.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_user.fileRequests.size(), 1);
    QCOMPARE(window->pFolderDir().filePath(), folder);
}

void TestWNDMainSaveCommands::saveOnClosing_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<QString>("answer"); // chosen in the save dialog; "" cancels it
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");

    QTest::newRow("saved before: rewritten without asking") << true << "" << false << true;
    QTest::newRow("never saved: a folder chosen") << false << "B.qvwdgt" << true << true;
    QTest::newRow("never saved: dialog cancelled") << false << "" << true << false;
    // "afile" is a plain file, so no bundle folder can be created beneath it.
    QTest::newRow("never saved: the write fails") << false << "afile/B.qvwdgt" << true << false;
}

void TestWNDMainSaveCommands::saveOnClosing()
{
    QFETCH(bool, savedBefore);
    QFETCH(QString, answer);
    QFETCH(bool, asks);
    QFETCH(bool, closes);

    {
        QFile blocker(m_dir->filePath(QStringLiteral("afile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where a folder would have to be
    }
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    const QString first = m_dir->filePath(QStringLiteral("A.qvwdgt"));
    if (savedBefore)
        QVERIFY(window->Save(first, QString()));
    window->txtPluginName()->setText(QStringLiteral("Changed Name"));
    window->setWindowModified(true);
    if (!answer.isEmpty())
        m_user.fileAnswers = {m_dir->filePath(answer)};
    m_user.fileRequests.clear();
    // Answer 0 picks Save in the question on closing.
    m_user.messageAnswers = {0};

    bool closed = false;
    try {
        closed = window->close();
    } catch (...) {
        closed = false; // a failed write may be raised: the window must still be open
    }
    QCOMPARE(closed, closes);
    QCOMPARE(window->isVisible(), !closes);
    // Messages are not cleared beforehand, so the question must be the first one since init; later
    // ones are not compared.
    QCOMPARE(m_user.messageTexts().first(), kWidgetQuestion);
    QCOMPARE(m_user.fileRequests.size(), asks ? 1 : 0);
    if (closes) {
        QVERIFY(readInfo(window->pFolderDir().filePath()).contains(QStringLiteral("Changed Name")));
    } else {
        QVERIFY(window->isWindowModified()); // the changes are kept
        // Holds because the rows that stay open were never saved; a row with savedBefore set would
        // need A.qvwdgt here.
        QVERIFY(window->pFolderDir().filePath().isEmpty());
    }
}

QTEST_MAIN(TestWNDMainSaveCommands)
#include "tst_wndmainsavecommands.moc"
