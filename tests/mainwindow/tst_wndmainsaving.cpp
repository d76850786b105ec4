/*
 * Puts main windows through saving and loading, then compares what landed on disk, what the user
 * was asked and whether the window still counts as modified. A recording object stands in for the
 * real dialogs: a test queues its answers, acts, then reads the logged calls and requests. Home
 * and data folders are redirected once, before the first window is built. The work folder is
 * shared by the whole run and is not emptied between tests, so bundle names must differ from one
 * test or data row to the next.
 */
#include "wndmainfixture.h"

#include "lists/clstcontroleditor.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/textarea.h"
#include "model/droptypes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// What the data folder holds under the host's name: nothing, an empty folder, a folder with
// Widgets inside, or a plain file. The data rows carry it as an int, which needs no metatype
// registration.
enum HostFolder { NoHost, HostFolderOnly, HostWithWidgets, HostIsAFile };

// Chooses a row of the save button's menu as the designer does.
void choose(WNDMain &window, int row)
{
    // The row is the action's position in the menu, so reordering the menu breaks the tests. The
    // callers check the outcome straight after this call and do not spin the event loop in
    // between.
    window.BBSaveOptions()->rowMenu()->actions().at(row)->trigger();
}

bool hasInfo(const QString &folder)
{
    // A missing folder gives false as well. The tests take this file as proof of a save, so an
    // earlier save's copy has to be removed before the save under test.
    return QFileInfo(QDir(folder).filePath(QStringLiteral("info.xml"))).isFile();
}

} // namespace

// Saving from the save button's menu and on the control list's request, the code buttons, and
// the window options going through a save and a load.
class TestWNDMainSaving : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveRows_data();
    void saveRows();
    void sameRowTwiceSavesTwice();
    void controlListSaveRequest_data();
    void controlListSaveRequest();
    void codeButtons();
    void windowOptionsRoundTrip_data();
    void windowOptionsRoundTrip();
    void noOptionsWriteNoBlock();
    void windowOptionsMetAgainResetNothing();

private:
    WNDMain *newWindow();
    QString dataFolder() const { return m_data.path(); }

    // Registered by address in initTestCase, so it has to stay a member that lives as long as the
    // tests run.
    RecordingInteraction m_user;
    QTemporaryDir m_data; // the user's application-data folder
    QTemporaryDir m_work;
    QTemporaryDir m_home;
    // Start folder expected from the save dialog while a widget has no bundle folder yet.
    QString m_documents;
};

void TestWNDMainSaving::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY(m_work.isValid());
    QVERIFY(m_home.isValid());
    m_documents = useOwnHome(m_home.path());
    // On Unix, QStandardPaths reads this variable when asked for the generic data folder. The
    // comparison below fails on a platform that ignores it, and a failed initTestCase makes Qt
    // Test skip the test functions, so none of them runs against the user's real data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), m_data.path());
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    DropTypes::_Initialize();
}

void TestWNDMainSaving::init()
{
    // Assigning a fresh value clears the log and the queued answers but keeps the object's
    // address, so the registration from initTestCase stays valid.
    m_user = RecordingInteraction();
    // A host folder or host file made by one data row would change what the next row finds, so the
    // data folder is emptied and created again.
    QDir(dataFolder()).removeRecursively();
    QDir().mkpath(dataFolder());
}

void TestWNDMainSaving::cleanup()
{
    // A failed QCOMPARE or QVERIFY returns from the test function at once. Deleting the windows
    // here rather than at the end of each test covers that case too.
    deleteMainWindows();
}

// The caller does not delete the window; cleanup does. The name set here is where the suggested
// file name "Gallery.qvwdgt" in saveRows comes from.
WNDMain *TestWNDMainSaving::newWindow()
{
    auto *window = new WNDMain;
    window->txtPluginName()->setText(QStringLiteral("Gallery"));
    return window;
}

void TestWNDMainSaving::saveRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("saved");       // the widget was saved into its folder before
    QTest::addColumn<bool>("folderGone");  // ... and that folder was deleted since
    QTest::addColumn<int>("host");
    QTest::addColumn<bool>("answer");      // the dialog is answered with a new folder
    QTest::addColumn<bool>("dialog");
    // Relative to the data folder; "documents" the user's documents folder, "beside" the folder
    // that holds the widget's bundle.
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("writtenTo");   // "old", "new" or "" for nothing

    QTest::newRow("Save, new widget, cancelled") << 0 << false << false << int(NoHost) << false << true << "documents" << "";
    QTest::newRow("Save, new widget, answered") << 0 << false << false << int(NoHost) << true << true << "documents" << "new";
    // A row without a dialog gives "-" as start folder, because saveRows compares that column only
    // when a dialog is expected.
    QTest::newRow("Save, saved widget") << 0 << true << false << int(NoHost) << false << false << "-" << "old";
    // The widget still knows its bundle path, so Save has to create the deleted folder again and
    // write there without asking.
    QTest::newRow("Save, bundle folder deleted") << 0 << true << true << int(NoHost) << false << false << "-" << "old";
    QTest::newRow("Save As, saved widget, cancelled") << 1 << true << false << int(NoHost) << false << true << "beside" << "";
    QTest::newRow("Save As, saved widget, answered") << 1 << true << false << int(NoHost) << true << true << "beside" << "new";
    // An answer is queued although no dialog is expected. If one were opened by mistake, the call
    // count would differ and the new folder would receive a file.
    QTest::newRow("To Quorvel, no host") << 2 << false << false << int(NoHost) << true << false << "-" << "";
    QTest::newRow("To Quorvel, saved widget, no host") << 2 << true << false << int(NoHost) << true << false << "-" << "";
    // Widgets does not exist yet under the host folder, and the dialog is still expected to start
    // there.
    QTest::newRow("To Quorvel, host without Widgets") << 2 << false << false << int(HostFolderOnly) << true << true
                                                      << "Quorvel/Widgets" << "new";
    QTest::newRow("To Quorvel, host with Widgets") << 2 << true << false << int(HostWithWidgets) << false << true
                                                   << "Quorvel/Widgets" << "";
    // No Widgets folder can exist below a plain file. The dialog is expected all the same, and the
    // save succeeds because the answer lies in the work folder.
    QTest::newRow("To Quorvel, host is a file") << 2 << false << false << int(HostIsAFile) << true << true
                                                << "Quorvel/Widgets" << "new";
}

void TestWNDMainSaving::saveRows()
{
    QFETCH(int, row);
    QFETCH(bool, saved);
    QFETCH(bool, folderGone);
    QFETCH(int, host);
    QFETCH(bool, answer);
    QFETCH(bool, dialog);
    QFETCH(QString, startFolder);
    QFETCH(QString, writtenTo);

    const QString hostPath = QDir(dataFolder()).filePath(QStringLiteral("Quorvel"));
    // HostWithWidgets passes through this step and the next one, HostFolderOnly through this one
    // alone.
    if (host == HostFolderOnly || host == HostWithWidgets)
        QVERIFY(QDir().mkpath(hostPath));
    if (host == HostWithWidgets)
        QVERIFY(QDir().mkpath(QDir(hostPath).filePath(QStringLiteral("Widgets"))));
    if (host == HostIsAFile) {
        // Opening for writing creates the file; it stays behind, empty, when the object goes out
        // of scope.
        QFile file(hostPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Makes the row name usable as a file name: "Save, new widget, answered" becomes
    // "Save_new_widget_answered".
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
    const QString oldFolder = QDir(m_work.path()).filePath(tag + QStringLiteral("_old.qvwdgt"));
    const QString newFolder = QDir(m_work.path()).filePath(tag + QStringLiteral("_new.qvwdgt"));

    WNDMain *window = newWindow();
    // A first save gives the widget its bundle folder. Its info.xml, or the whole folder, is then
    // removed, so a file found later can only come from the menu row.
    if (saved) {
        QVERIFY(window->Save(oldFolder, QString()));
        QVERIFY(hasInfo(oldFolder));
        if (folderGone)
            QVERIFY(QDir(oldFolder).removeRecursively());
        else
            QVERIFY(QFile::remove(QDir(oldFolder).filePath(QStringLiteral("info.xml"))));
    }
    // Set by hand so that a finished save visibly clears the flag, while a cancelled or refused
    // one leaves it set.
    window->setWindowModified(true);
    // Drops whatever the preparing save logged, so the counts below concern the menu row alone.
    m_user = RecordingInteraction();
    if (answer)
        m_user.fileAnswers << newFolder;

    choose(*window, row);

    // The button must not hold on to the chosen row; -1 means that none is current.
    QCOMPARE(window->BBSaveOptions()->MenuValue(), -1);
    QCOMPARE(m_user.calls.count(QStringLiteral("saveFile")), dialog ? 1 : 0);
    if (dialog) {
        const FileDialogRequest &request = m_user.fileRequests.first();
        // "beside" is the parent of the old bundle, which is the work folder. Other values are
        // taken relative to the data folder.
        const QString expected = startFolder == QLatin1String("documents") ? m_documents
                                 : startFolder == QLatin1String("beside") ? m_work.path()
                                                                          : QDir(dataFolder()).filePath(startFolder);
        QCOMPARE(request.startFolder, expected);
        QCOMPARE(request.suggestedName, QStringLiteral("Gallery.qvwdgt"));
        QCOMPARE(request.parent.data(), window);
    }
    if (!dialog && row == 2)
        QVERIFY(m_user.calls.isEmpty()); // no message, no beep either
    QCOMPARE(hasInfo(oldFolder), writtenTo == QLatin1String("old"));
    QCOMPARE(hasInfo(newFolder), writtenTo == QLatin1String("new"));
    QCOMPARE(window->isWindowModified(), writtenTo.isEmpty());
    // A save to a new place moves the widget there. Otherwise it keeps what it had: a cancelled
    // Save As on a saved widget stays with the old folder, and a new widget that was cancelled
    // still has an empty path.
    const QString folderAfter = writtenTo == QLatin1String("new") ? newFolder : saved ? oldFolder : QString();
    QCOMPARE(window->pFolderDir().filePath(), folderAfter);
}

void TestWNDMainSaving::sameRowTwiceSavesTwice()
{
    WNDMain *window = newWindow();
    // The answers are used in order, the first choice writing first.qvwdgt and the second
    // second.qvwdgt. A second choice that was ignored would leave the latter missing.
    m_user.fileAnswers << QDir(m_work.path()).filePath(QStringLiteral("first.qvwdgt"))
                       << QDir(m_work.path()).filePath(QStringLiteral("second.qvwdgt"));
    choose(*window, 1);
    choose(*window, 1);
    QCOMPARE(m_user.calls, (QStringList{"saveFile", "saveFile"}));
    QVERIFY(hasInfo(QDir(m_work.path()).filePath(QStringLiteral("first.qvwdgt"))));
    QVERIFY(hasInfo(QDir(m_work.path()).filePath(QStringLiteral("second.qvwdgt"))));
    QCOMPARE(window->BBSaveOptions()->MenuValue(), -1);
}

void TestWNDMainSaving::controlListSaveRequest_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("answer");
    QTest::newRow("never saved, cancelled") << false << false;
    QTest::newRow("never saved, answered") << false << true;
    QTest::newRow("saved") << true << false;
}

void TestWNDMainSaving::controlListSaveRequest()
{
    QFETCH(bool, saved);
    QFETCH(bool, answer);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
    const QString folder = QDir(m_work.path()).filePath(tag + QStringLiteral(".qvwdgt"));
    WNDMain *window = newWindow();
    if (saved) {
        QVERIFY(window->Save(folder, QString()));
        QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("info.xml"))));
    }
    window->setWindowModified(true);
    m_user = RecordingInteraction();
    if (answer)
        m_user.fileAnswers << folder;

    // The message is expected to return false whether or not the window saved, so the outcome is
    // read from the disk, the flag and the folder instead.
    QVERIFY(!window->LSTControls()->SendMessage(QStringLiteral("doSave"), QVariant()));

    QCOMPARE(m_user.calls.count(QStringLiteral("saveFile")), saved ? 0 : 1);
    if (!saved)
        QCOMPARE(m_user.fileRequests.first().startFolder, m_documents);
    // A widget with a folder is written without asking, one without a folder only if the dialog is
    // answered.
    const bool written = saved || answer;
    QCOMPARE(hasInfo(folder), written);
    QCOMPARE(window->isWindowModified(), !written);
    QCOMPARE(window->pFolderDir().filePath(), written ? folder : QString());
}

void TestWNDMainSaving::codeButtons()
{
    WNDMain *window = newWindow();
    TextArea *area = window->TextArea1();
    const QRect place = area->geometry();
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    window->txtPluginName()->setText(QStringLiteral("Second press"));
    // The second press must replace the text, not append to it: one "<widget" remains and it
    // carries the new name.
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    QCOMPARE(area->toPlainText(), window->AsCode());
    QCOMPARE(area->toPlainText().count(QStringLiteral("<widget")), 1);
    QVERIFY(area->toPlainText().contains(QStringLiteral("Second press")));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(area->geometry(), place);
    QVERIFY(window->pFolderDir().filePath().isEmpty());

    const QString before = area->toPlainText();
    // This button leaves the generated code as it is, and neither press asks or tells the user
    // anything.
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(area->toPlainText(), before);
    QVERIFY(!window->isWindowModified());
    QVERIFY(m_user.calls.isEmpty());
}

// The texts carry what XML handles badly: "&", "<", a ready-made "&amp;" and "]]>", which would
// end a CDATA section early. The blanks around them check the trimming.
void TestWNDMainSaving::windowOptionsRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("apply");

    QTest::newRow("URL") << 0 << "  https://example.com/help?a=1&b=2  \n" << false;
    QTest::newRow("URL with Apply") << 0 << "https://example.com/a]]>b" << true;
    QTest::newRow("YouTube Video") << 1 << "\n https://youtube.com/watch?v=x&t=10 " << false;
    QTest::newRow("YouTube Video with Apply") << 1 << "https://youtu.be/<x>]]>&amp;" << true;
    QTest::newRow("Help Text") << 2 << "\n  Line one & two\n  line ]]> three\t\n\n" << false;
    QTest::newRow("Help Text with Apply") << 2 << "Short help" << true;
    // Blank text counts as no help, which leaves the Apply button as the one option to be stored.
    QTest::newRow("Apply alone") << 0 << "   " << true;
}

void TestWNDMainSaving::windowOptionsRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, apply);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    const QString folder = QDir(m_work.path()).filePath(tag + QStringLiteral("_options.qvwdgt"));
    WNDMain *saved = newWindow();
    saved->popExtraHelp()->setCurrentIndex(kind);
    saved->txtExtraHelp()->setPlainText(text);
    saved->chkIncludeApplyButton()->setChecked(apply);
    QVERIFY(saved->Save(folder, QString()));

    auto *loaded = new WNDMain;
    loaded->LoadXMLFile(QFileInfo(QDir(folder).filePath(QStringLiteral("info.xml"))));
    // Only the ends are trimmed. The first Help Text row comes back as "Line one & two", a line
    // break and "  line ]]> three", with the inner indentation kept.
    const bool hasHelp = !text.trimmed().isEmpty();
    QCOMPARE(loaded->popExtraHelp()->currentIndex(), hasHelp ? kind : 0);
    QCOMPARE(loaded->txtExtraHelp()->toPlainText(), text.trimmed());
    QCOMPARE(loaded->txtExtraHelp()->Multiline(), hasHelp && kind == 2);
    QCOMPARE(loaded->chkIncludeApplyButton()->isChecked(), apply);
    QVERIFY(!loaded->isWindowModified());
    // The first window's area was filled with the untrimmed text, so equal code means that AsCode
    // trims as well, not just the loading.
    QCOMPARE(loaded->AsCode(), saved->AsCode());
}

// Help Text is selected but its text is blank, so the choice is not stored and the loaded window
// shows kind 0 instead of 2.
void TestWNDMainSaving::noOptionsWriteNoBlock()
{
    const QString folder = QDir(m_work.path()).filePath(QStringLiteral("plain.qvwdgt"));
    WNDMain *saved = newWindow();
    saved->popExtraHelp()->setCurrentIndex(2);
    saved->txtExtraHelp()->setPlainText(QStringLiteral(" \n\t "));
    QVERIFY(!saved->AsCode().contains(QStringLiteral("windowOption"), Qt::CaseInsensitive));
    QVERIFY(saved->Save(folder, QString()));

    auto *loaded = new WNDMain;
    loaded->LoadXMLFile(QFileInfo(QDir(folder).filePath(QStringLiteral("info.xml"))));
    QCOMPARE(loaded->popExtraHelp()->currentIndex(), 0);
    QVERIFY(loaded->txtExtraHelp()->toPlainText().isEmpty());
    QVERIFY(!loaded->txtExtraHelp()->Multiline());
    QVERIFY(!loaded->chkIncludeApplyButton()->isChecked());
    QVERIFY(!loaded->isWindowModified());
}

void TestWNDMainSaving::windowOptionsMetAgainResetNothing()
{
    const QString folder = QDir(m_work.path()).filePath(QStringLiteral("again.qvwdgt"));
    WNDMain *saved = newWindow();
    saved->popExtraHelp()->setCurrentIndex(2);
    saved->txtExtraHelp()->setPlainText(QStringLiteral("Help\nin two lines"));
    saved->chkIncludeApplyButton()->setChecked(true);
    QVERIFY(saved->Save(folder, QString()));
    auto *loaded = new WNDMain;
    loaded->LoadXMLFile(QFileInfo(QDir(folder).filePath(QStringLiteral("info.xml"))));

    // Blocks that leave options out, met again (pasted control text), change none of them.
    const QStringList blocks = {
        QStringLiteral("<options><windowOption></windowOption></options>"),
        QStringLiteral("<options><windowOption><ApplyButton></ApplyButton><help></help></windowOption></options>"),
        QStringLiteral("<options><windowOption><help><helpText></helpText></help></windowOption></options>"),
        QStringLiteral("<options><windowOption><other>x</other></windowOption></options>"),
    };
    // The blocks run one after another on the same window without a reload. An empty ApplyButton
    // or helpText element counts as left out, not as an order to uncheck or to clear.
    for (const QString &block : blocks) {
        loaded->LSTControls()->FromCode(block);
        QCOMPARE(loaded->popExtraHelp()->currentIndex(), 2);
        QCOMPARE(loaded->txtExtraHelp()->toPlainText(), QStringLiteral("Help\nin two lines"));
        QVERIFY(loaded->txtExtraHelp()->Multiline());
        QVERIFY(loaded->chkIncludeApplyButton()->isChecked());
        QVERIFY(!loaded->isWindowModified());
    }
    // A block that names a kind takes it, by code: the area follows, the window stays unchanged.
    loaded->LSTControls()->FromCode(
        QStringLiteral("<options><windowOption><help><videoURL>\nhttps://v.example/x\n</videoURL></help>"
                       "</windowOption></options>"));
    // videoURL selects kind 1 and the line breaks around the address are dropped. The block has no
    // ApplyButton, so the box checked before stays checked.
    QCOMPARE(loaded->popExtraHelp()->currentIndex(), 1);
    QCOMPARE(loaded->txtExtraHelp()->toPlainText(), QStringLiteral("https://v.example/x"));
    QVERIFY(!loaded->txtExtraHelp()->Multiline());
    QVERIFY(loaded->chkIncludeApplyButton()->isChecked());
    QVERIFY(!loaded->isWindowModified());
}

// Supplies a main function with a QApplication, which widgets need. The moc include below is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWNDMainSaving)
#include "tst_wndmainsaving.moc"
