/*
 * Sends paths to the application the way a command line or the open command does, then checks
 * which main windows exist, in what front-to-back order, and what the user was told. makeBundle
 * writes the bundles into one temporary folder that lasts for the whole run, so tests keep apart
 * by folder name. A recorder takes the user's place: it hands out prepared answers and keeps the
 * calls and messages for checking. It is replaced before each test, and the windows are closed
 * after each, so no request can match a window from an earlier test.
 */
#include "appfixture.h"

#include "app/aboutwindow.h"
#include "bundle/bundlefixtures.h"
#include "bundle/widgetinfo.h"
#include "bundle/widgetinfoxml.h"
#include "listbox/megalistbox.h"
#include "platform/recordinginteraction.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace AppFixture;

namespace {

// A bundle folder holding an "info.xml" for a widget of that name (the file named as given).
QString makeBundle(const QString &parent, const QString &folderName, const QString &widgetName,
                   const QString &fileName = QStringLiteral("info.xml"))
{
    // The folder name may hold slashes, as in "which/F/info.xml"; mkpath makes the folders in
    // between.
    const QString folder = QDir(parent).filePath(folderName);
    QDir().mkpath(folder);
    WidgetInfo info;
    info.PluginName = widgetName;
    info.PluginVersion = QStringLiteral("2.5");
    info.ApplicationVersion = QStringLiteral("3.0");
    info.settingsBlock = QStringLiteral("<dict></dict>");
    QFile file(QDir(folder).filePath(fileName));
    // WriteOnly empties a file that is already there, so a second call for the same folder
    // replaces the definition; the test with the changed file depends on that. A folder that could
    // not be made shows up here too, as a file that does not open, and gives the empty string.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Leaving the function destroys the QFile, which flushes and closes it, so the caller's
    // request finds the whole text on disk.
    file.write(WidgetInfoXML::write(info).toUtf8());
    return folder;
}

// Reads the name fields, not the files, so an unsaved edit shows up in the result. The order is
// that of App::mainWindows, the front window first.
QStringList namesOfMainWindows()
{
    QStringList names;
    for (WNDMain *window : App::mainWindows())
        names.append(window->txtPluginName()->text());
    return names;
}

} // namespace

class TestAppOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startWithBundlePathsOpensOneWindowEach();
    void whichItemsOpen_data();
    void whichItemsOpen();
    void secondRequestFrontsEveryWindowAndReadsNothing_data();
    void secondRequestFrontsEveryWindowAndReadsNothing();
    void otherItemsOpenNothingAndSayWhy();
    void entriesThatAreNoFilesAreNeverOpened_data();
    void entriesThatAreNoFilesAreNeverOpened();
    void aNewWidgetNeverMatches();
    void unreadableBundleLeavesNoWindow();
    void openCommandHandsTheChosenFileOn();

private:
    class App *app() const { return App::instance(); }
    RecordingInteraction m_user;
    // Declared after the recorder it points to, so it is destroyed before it.
    std::unique_ptr<ScopedInteraction> m_scope;
    QTemporaryDir m_dir;
};

void TestAppOpen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every test ends by closing its windows. With the rule on, closing the last one would lead to
    // a quit in the middle of the run.
    App::setQuitWithLastMainWindow(false);
    app()->Event_Open();
}

void TestAppOpen::init()
{
    // A fresh recorder drops the calls, the messages and any unused answers of the test before.
    m_user = RecordingInteraction();
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    App::setQuitWithLastMainWindow(false);
}

void TestAppOpen::cleanup()
{
    // The windows go first, while the recorder is still installed, so that a question asked by a
    // closing window would reach it.
    closeAllWindows();
    m_scope.reset();
}

void TestAppOpen::startWithBundlePathsOpensOneWindowEach()
{
    const QString one = makeBundle(m_dir.path(), QStringLiteral("One.qvwdgt"), QStringLiteral("Widget One"));
    const QString two = makeBundle(m_dir.path(), QStringLiteral("Two"), QStringLiteral("Widget Two"));
    // Mixes both forms of request: the first bundle by its folder, the second by its definition
    // file.
    app()->launch({one, QDir(two).filePath(QStringLiteral("info.xml"))});
    // The later request is in front; no new widget.
    QCOMPARE(namesOfMainWindows(), (QStringList{"Widget Two", "Widget One"}));
    // The title comes from the folder, "Two", and not from the widget's name, "Widget Two".
    // windowTitle returns Qt's "[*]" placeholder for the modified mark as it was set, so it is
    // taken out before comparing.
    QCOMPARE(App::mainWindows().at(0)->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Two"));
    QVERIFY(m_user.calls.isEmpty());
}

void TestAppOpen::whichItemsOpen_data()
{
    QTest::addColumn<QString>("folder");    // made below the test's folder
    QTest::addColumn<QString>("fileName");  // of the definition file in it
    QTest::addColumn<QString>("request");   // relative to the folder; "" the folder itself
    QTest::addColumn<bool>("opens");
    QTest::newRow("bundle folder") << "A.qvwdgt" << "info.xml" << "" << true;
    QTest::newRow("folder of any name") << "plain folder" << "info.xml" << "" << true;
    QTest::newRow("its info.xml") << "B.qvwdgt" << "info.xml" << "info.xml" << true;
    // These rows ask for the spelling that is on disk, so they also hold on a case-sensitive file
    // system.
    QTest::newRow("INFO.XML") << "C.qvwdgt" << "INFO.XML" << "INFO.XML" << true;
    QTest::newRow("Info.Xml") << "D" << "Info.Xml" << "Info.Xml" << true;
    QTest::newRow("folder with Info.XML") << "E" << "Info.XML" << "" << true;
    // A folder has to be recognised as one before its name counts. Taken for a definition file,
    // "F/info.xml" would make "F" the bundle; the title expected here is "info.xml".
    QTest::newRow("folder named info.xml") << "F/info.xml" << "info.xml" << "" << true;
    QTest::newRow("folder without definition") << "G" << "other.xml" << "" << false;
    QTest::newRow("other xml file") << "H" << "other.xml" << "other.xml" << false;
}

void TestAppOpen::whichItemsOpen()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QString, request);
    QFETCH(bool, opens);
    const QString path = makeBundle(m_dir.path(), QStringLiteral("which/") + folder, QStringLiteral("Opened"), fileName);
    QVERIFY(!path.isEmpty());
    app()->OpenDocument(QFileInfo(QDir(path).filePath(request)));
    QCOMPARE(namesOfMainWindows(), opens ? QStringList{"Opened"} : QStringList());
    if (opens) {
        // The bundle folder is the definition file's folder, whatever it is called.
        QCOMPARE(App::mainWindows().constFirst()->windowTitle().remove(QStringLiteral("[*]")),
                 QFileInfo(path).fileName());
        QVERIFY(m_user.calls.isEmpty());
    } else {
        // One message, naming what was asked for.
        QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
        // cleanPath removes a trailing or doubled slash, so an empty request compares as the plain
        // folder path.
        QVERIFY2(m_user.messages.constFirst().explanation.contains(QDir::cleanPath(QDir(path).filePath(request))),
                 qPrintable(m_user.messages.constFirst().explanation));
    }
}

void TestAppOpen::secondRequestFrontsEveryWindowAndReadsNothing_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("folder, then info.xml") << "" << "info.xml";
    QTest::newRow("info.xml, then folder") << "info.xml" << "";
    QTest::newRow("folder twice") << "" << "";
}

void TestAppOpen::secondRequestFrontsEveryWindowAndReadsNothing()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // All rows share this folder. Writing it again also undoes the "Changed on disk" name that the
    // row before left in it.
    const QString bundle = makeBundle(m_dir.path(), QStringLiteral("Twice.qvwdgt"), QStringLiteral("Twice"));
    const QString other = makeBundle(m_dir.path(), QStringLiteral("Other.qvwdgt"), QStringLiteral("Other"));
    app()->OpenDocument(QFileInfo(QDir(bundle).filePath(first)));
    WNDMain *window = App::mainWindows().constFirst();
    // The edit tells the outcomes apart: a window read again would show "Changed on disk", an
    // untouched one keeps this text.
    window->txtPluginName()->setText(QStringLiteral("Edited, not saved"));
    // Puts another main window in front, and the About window later goes above both, so the last
    // request really has to raise the first window.
    app()->OpenDocument(QFileInfo(other));
    // The file changes on disk; the open window is not read again.
    makeBundle(m_dir.path(), QStringLiteral("Twice.qvwdgt"), QStringLiteral("Changed on disk"));
    AboutWindow::showAbout();

    app()->OpenDocument(QFileInfo(QDir(bundle).filePath(second)));

    // Two names, not three: the bundle did not get a second window, whichever form the two
    // requests had.
    QCOMPARE(namesOfMainWindows(), (QStringList{"Edited, not saved", "Other"}));
    QCOMPARE(WindowRegistry::frontmost(), window);
}

void TestAppOpen::otherItemsOpenNothingAndSayWhy()
{
    const QString bundle = makeBundle(m_dir.path(), QStringLiteral("Pictures.qvwdgt"), QStringLiteral("Pictures"));
    QFile picture(QDir(bundle).filePath(QStringLiteral("image.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    app()->OpenDocument(QFileInfo(bundle));
    // With the new widget in front, a request that wrongly raised the bundle's window would change
    // the frontmost one.
    app()->NewDocument();
    WNDMain *front = App::mainWindows().constFirst();

    const QString missing = QDir(bundle).filePath(QStringLiteral("missing.xml"));
    // The picture lies inside a bundle that is open, yet it does not count as a request for that
    // bundle.
    app()->OpenDocument(QFileInfo(picture.fileName()));
    app()->OpenDocument(QFileInfo(missing));

    QCOMPARE(App::mainWindows().size(), 2);
    QCOMPARE(WindowRegistry::frontmost(), front); // the bundle's window stays behind
    QCOMPARE(m_user.messages.size(), 2);
    QCOMPARE(m_user.messages.at(0).explanation,
             "“" + picture.fileName() + "” is not a widget. Open a widget's folder or the info.xml file inside it.");
    QCOMPARE(m_user.messages.at(1).explanation, "“" + missing + "” does not exist.");
    QCOMPARE(m_user.beeps, 0);
}

void TestAppOpen::entriesThatAreNoFilesAreNeverOpened_data()
{
    QTest::addColumn<QString>("entry");   // a named pipe in the bundle
    QTest::addColumn<QString>("request"); // relative to the bundle; "" the bundle itself
    QTest::addColumn<bool>("opens");
    // Where the pipe takes the definition's place nothing can open. In the later rows it is only
    // one entry among others, so the widget opens without it.
    QTest::newRow("info.xml") << "info.xml" << "" << false;
    QTest::newRow("info.xml chosen itself") << "info.xml" << "info.xml" << false;
    QTest::newRow("image.png") << "image.png" << "" << true;
    QTest::newRow("image@2x.png") << "image@2x.png" << "" << true;
    QTest::newRow("an extra file") << "script.js" << "" << true;
}

// Opening a pipe would wait for ever: that the request returns at all shows it was not opened.
void TestAppOpen::entriesThatAreNoFilesAreNeverOpened()
{
    QFETCH(QString, entry);
    QFETCH(QString, request);
    QFETCH(bool, opens);
    // The row's name keeps the folders apart. In a shared one, makeBundle would open the pipe left
    // as info.xml for writing, and that waits for a reader.
    const QString bundle = makeBundle(m_dir.path(), QStringLiteral("Piped ") + QTest::currentDataTag(),
                                      QStringLiteral("Piped"));
    const QString piped = QDir(bundle).filePath(entry);
    // In the first two rows makeBundle has already put a regular file here, and a pipe needs a
    // free name. In the others there is nothing to remove, so the result is not checked.
    QFile::remove(piped);
    QVERIFY(BundleFixtures::makePipe(piped));
    QVERIFY(BundleFixtures::writeFile(QDir(bundle).filePath(QStringLiteral("kept.js")), "k"));

    m_user.fileAnswers = {QDir(bundle).filePath(request)};
    // The command reports true even when nothing opens; the message and the window list tell the
    // difference.
    QVERIFY(app()->_FileOpen_Action());

    QCOMPARE(m_user.messages.size(), 1);
    const MessageBoxRequest &told = m_user.messages.constFirst();
    // The two messages name the entry differently: a widget that opens gives the bare name in
    // curly quotes, such as “script.js”, a refused one the full path in straight quotes.
    QVERIFY2((told.message + told.explanation).contains(opens ? "“" + entry + "”" : "\"" + piped + "\""),
             qPrintable(told.message + " / " + told.explanation));
    QVERIFY2((told.message + told.explanation).contains(QStringLiteral("named pipe")), qPrintable(told.explanation));
    QCOMPARE(namesOfMainWindows(), opens ? QStringList{"Piped"} : QStringList());
    if (opens) {
        MegaListbox *extraFiles = App::mainWindows().constFirst()->LSTExtraFiles();
        // One row only: the pipe is left out, and info.xml is not an extra file. That kept.js is
        // there shows that the pipe did not stop the rest from being read.
        QCOMPARE(extraFiles->ListCount(), 1);
        QCOMPARE(extraFiles->Cell(0, 0), QStringLiteral("kept.js"));
    }
}

void TestAppOpen::aNewWidgetNeverMatches()
{
    // A new widget has no bundle folder yet, so the request must open a window of its own in front
    // of it.
    app()->NewDocument();
    const QString bundle = makeBundle(m_dir.path(), QStringLiteral("Fresh.qvwdgt"), QStringLiteral("Fresh"));
    app()->OpenDocument(QFileInfo(bundle));
    QCOMPARE(namesOfMainWindows(), (QStringList{"Fresh", "My New Widget"}));
}

void TestAppOpen::unreadableBundleLeavesNoWindow()
{
    const QString good = makeBundle(m_dir.path(), QStringLiteral("Good.qvwdgt"), QStringLiteral("Good"));
    app()->OpenDocument(QFileInfo(good));
    WNDMain *open = App::mainWindows().constFirst();
    const QString bad = QDir(m_dir.path()).filePath(QStringLiteral("Bad.qvwdgt"));
    QVERIFY(QDir().mkpath(bad));
    QFile file(QDir(bad).filePath(QStringLiteral("info.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Cut off on purpose: neither element is closed, so the XML cannot be parsed to its end.
    file.write("<widget><info>");
    file.close();

    app()->OpenDocument(QFileInfo(bad));
    // deleteLater takes effect only when the event loop delivers it, and none runs here. Without
    // this call a discarded window could still be among the top-level widgets below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
    QVERIFY(!m_user.messages.constFirst().explanation.isEmpty());
    QCOMPARE(App::mainWindows(), QList<WNDMain *>{open});
    QCOMPARE(open->txtPluginName()->text(), QStringLiteral("Good"));
    // Looks past the application's own list, so that a hidden window left over from the failed
    // read is found as well.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<WNDMain *>(window) || window == open);

    // A second try of the same bundle is a new request, not a match of a window left behind.
    app()->OpenDocument(QFileInfo(bad));
    QCOMPARE(m_user.messages.size(), 2);
}

void TestAppOpen::openCommandHandsTheChosenFileOn()
{
    const QString bundle = makeBundle(m_dir.path(), QStringLiteral("Chosen.qvwdgt"), QStringLiteral("Chosen"));
    // One answer for each of the two commands. The second choice finds the window already open, so
    // the list stays at one name.
    m_user.fileAnswers = {QDir(bundle).filePath(QStringLiteral("info.xml")),
                          QDir(bundle).filePath(QStringLiteral("info.xml"))};
    QVERIFY(app()->_FileOpen_Action());
    QCOMPARE(namesOfMainWindows(), QStringList{"Chosen"});
    QVERIFY(app()->_FileOpen_Action());
    QCOMPARE(namesOfMainWindows(), QStringList{"Chosen"});
}

GIZMORA_APP_TEST_MAIN(TestAppOpen)
#include "tst_appopen.moc"
