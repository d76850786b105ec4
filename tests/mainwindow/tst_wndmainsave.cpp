#include "documentfixture.h"

#include "bundle/widgetbundle.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

using namespace DocumentFixture;

namespace {

// Puts write faults in force for one block. The destructor clears them on each way out, including
// the early return that a failing QVERIFY or QCOMPARE makes. The settings are global and not
// nested: the end of a scope restores the defaults, not the values found at its start. Copying is
// disabled because a copy's destructor would clear the faults while the original scope is still
// running.
struct FaultScope
{
    explicit FaultScope(const WidgetBundle::Faults &faults) { WidgetBundle::faultInjection() = faults; }
    ~FaultScope() { WidgetBundle::faultInjection() = {}; }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

// The middle row's situation in extraFiles: how the source relates to an entry of the same name in
// the bundle, or, for the last two, a row that carries no usable file.
enum ExtraCase { NoCopyYet, AlreadyInBundle, BundleOlder, NewerSameLength, NewerOtherLength, NoFile, NotAFile };

} // namespace

// Needed for QTest::addColumn and QFETCH to carry the enum in a QVariant. The macro specializes a
// Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(ExtraCase)

// Saving the window's widget into a bundle folder: the dialog, a complete save, the extra files
// and their rows, a round trip, and saves that fail.
class TestWNDMainSave : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, and cleanup after each test function, or
    // after each data row where there are any.
    void initTestCase();
    void cleanup();

    // A slot ending in _data is not run as a test; it supplies the rows for the slot of the same
    // name without the suffix.
    void dialogRequest_data();
    void dialogRequest();
    void cancelledSaveAsKeepsTheFolder();
    void savesIntoTheChosenFolder();
    void completeSave();
    void icons_data();
    void icons();
    void extraFiles_data();
    void extraFiles();
    void roundTrip();
    void failedSave_data();
    void failedSave();
    void tooLargeNotSaved();

private:
    // Kept out of the slots section, so Qt Test does not take it for a test.
    QString fresh(const QString &name);

    RecordingInteraction m_user;
    QTemporaryDir m_root;
    QString m_documents;
    // Far enough back that 60 seconds either way stays in the past: the source is 1000 seconds
    // old, an older bundle copy 1060 and a newer one 940.
    const QDateTime m_sourceTime = QDateTime::currentDateTime().addSecs(-1000);
};

void TestWNDMainSave::initTestCase()
{
    // The address is handed over once, so this member has to stay in place for the whole run.
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    QVERIFY(m_root.isValid());
    // The returned path is what dialogRequest expects as the start folder when it passes none.
    m_documents = useOwnHome(m_root.filePath(QStringLiteral("home")));
}

void TestWNDMainSave::cleanup()
{
    // Assigning a blank recorder empties calls, messages and queued answers while keeping the
    // address registered in initTestCase.
    m_user = RecordingInteraction();
    WidgetBundle::faultInjection() = {};
}

// Gives a path under the temporary directory with nothing at it, whether a folder or a file was
// left there by an earlier data row. It creates nothing, so a test that needs the folder to exist
// calls mkpath itself. Results of the removals are ignored, since having nothing to remove is the
// usual case.
QString TestWNDMainSave::fresh(const QString &name)
{
    const QString path = m_root.filePath(name);
    QDir(path).removeRecursively();
    QFile::remove(path);
    return path;
}

void TestWNDMainSave::dialogRequest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("new widget") << "My New Widget" << "/some/start" << "My New Widget.qvwdgt";
    // Without a folder given, the documents folder: never where the program was started.
    QTest::newRow("no start folder") << "My New Widget" << "" << "My New Widget.qvwdgt";
    // An empty name is not replaced by a default: the suggestion is just the suffix.
    QTest::newRow("empty name") << "" << "/x" << ".qvwdgt";
    // Leading and trailing blanks reach the suggestion untrimmed, so the last one sits right
    // before the suffix.
    QTest::newRow("blanks kept") << "  Spaced Out " << "/x" << "  Spaced Out .qvwdgt";
}

// Without a folder the save asks, window-modal; a cancelled dialog changes nothing.
void TestWNDMainSave::dialogRequest()
{
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, suggested);

    auto window = newWindow();
    window->NewWidget();
    window->txtPluginName()->setText(name);
    window->setWindowModified(true);
    // Top-level names under the temporary directory, compared after the cancelled save to show
    // that no bundle was created there.
    const QStringList before = QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // No answer is queued in m_user, so the dialog counts as cancelled and Save has to return
    // false.
    QVERIFY(!window->Save(QString(), start));

    QCOMPARE(m_user.calls, QStringList({"saveFile"}));
    const FileDialogRequest &request = m_user.fileRequests.constFirst();
    QCOMPARE(request.suggestedName, suggested);
    QCOMPARE(request.startFolder, start.isEmpty() ? m_documents : start);
    QCOMPARE(request.parent.data(), window.get());
    QCOMPARE(request.packageSuffix, QStringLiteral(".qvwdgt"));
    QCOMPARE(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(window->isWindowModified());
    QVERIFY(window->pFolderDir().filePath().isEmpty());
    // Without a folder the title falls back to the plain word; the star marks unsaved changes.
    QCOMPARE(shownTitle(*window), QStringLiteral("Editor*"));
    QCOMPARE(window->lBlSavedPath()->text(), QStringLiteral("Not Saved"));
}

void TestWNDMainSave::cancelledSaveAsKeepsTheFolder()
{
    const QString folder = fresh(QStringLiteral("Kept.qvwdgt"));
    auto window = newWindow();
    window->NewWidget();
    // A folder passed in is used without asking, which gives the window a current folder for the
    // cancelled save below to preserve.
    QVERIFY(window->Save(folder, QString()));
    const QByteArray written = readFile(folder + "/info.xml");
    window->txtPluginName()->setText(QStringLiteral("Changed"));
    window->setWindowModified(true);

    // An empty folder argument asks again even though the window already has a folder; the current
    // one is not taken silently.
    QVERIFY(!window->Save(QString(), QString()));
    QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
    QCOMPARE(window->lBlSavedPath()->text(), folder);
    QCOMPARE(shownTitle(*window), QStringLiteral("Kept.qvwdgt*"));
    QVERIFY(window->isWindowModified());
    QCOMPARE(readFile(folder + "/info.xml"), written);
}

void TestWNDMainSave::savesIntoTheChosenFolder()
{
    const QString chosen = fresh(QStringLiteral("Chosen.qvwdgt"));
    // Queued before Save, which takes it as the dialog's answer.
    m_user.fileAnswers << chosen;
    auto window = newWindow();
    window->NewWidget();
    window->setWindowModified(true);

    QVERIFY(window->Save(QString(), QString()));
    QCOMPARE(m_user.calls, QStringList({"saveFile"}));
    QCOMPARE(readFile(chosen + "/info.xml"), window->AsCode().toUtf8());
    QCOMPARE(window->pFolderDir().absoluteFilePath(), chosen);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(shownTitle(*window), QStringLiteral("Chosen.qvwdgt"));
    QCOMPARE(window->lBlSavedPath()->text(), chosen);
}

// Into an existing bundle: the exact text, both renders at their own sizes, other entries alone.
void TestWNDMainSave::completeSave()
{
    const QString folder = fresh(QStringLiteral("Complete.qvwdgt"));
    QVERIFY(QDir().mkpath(folder));
    // A long old file shows whether the save replaces the content: text written over it without
    // truncating would leave a tail of x bytes whenever it is shorter than 200000 bytes.
    QVERIFY(writeFile(folder + "/info.xml", QByteArray(200000, 'x')));
    QVERIFY(writeFile(folder + "/notes.txt", "keep me"));
    const auto before = snapshot(folder);

    auto window = newWindow();
    fillEverything(*window);
    window->setWindowModified(true);
    // The start folder matters only to the dialog. With a folder given no dialog may open, which
    // the empty call list confirms.
    QVERIFY(window->Save(folder, QStringLiteral("/not/asked")));

    QVERIFY(m_user.calls.isEmpty());
    QCOMPARE(readFile(folder + "/info.xml"), window->AsCode().toUtf8());
    const QImage large = pixelsOf(folder + "/image@2x.png");
    const QImage small = pixelsOf(folder + "/image.png");
    QCOMPARE(large.size(), QSize(200, 200));
    QCOMPARE(small.size(), QSize(100, 100));
    QCOMPARE(large, pixels(window->CVIconRetina()->MakeIcon(200, 200)));
    QCOMPARE(small, pixels(window->CVIconRetina()->MakeIcon(100, 100)));
    // The small image has to be drawn at 100 by 100 in its own right; scaling the large one down
    // would give different pixels and must not pass.
    QVERIFY(small != pixels(large.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    QCOMPARE(snapshot(folder).value("notes.txt"), before.value("notes.txt"));
    QCOMPARE(readFile(folder + "/notes.txt"), QByteArray("keep me"));

    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
    QCOMPARE(shownTitle(*window), QStringLiteral("Complete.qvwdgt"));
    QCOMPARE(window->lBlSavedPath()->text(), folder);
}

void TestWNDMainSave::icons_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("background");
    QTest::newRow("picture") << true << false;
    QTest::newRow("background alone") << false << true;
    QTest::newRow("neither") << false << false;
}

// Without picture and background no image is written and the earlier ones stay.
void TestWNDMainSave::icons()
{
    QFETCH(bool, picture);
    QFETCH(bool, background);
    const QString folder = fresh(QStringLiteral("Icons.qvwdgt"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/info.xml", "<widget/>"));
    // Real PNG files from an earlier save, so that the comparison below can tell kept files from
    // rewritten ones.
    QVERIFY(quarters(200).save(folder + "/image@2x.png", "PNG"));
    QVERIFY(quarters(100).save(folder + "/image.png", "PNG"));
    const QByteArray earlierLarge = readFile(folder + "/image@2x.png");
    const QByteArray earlierSmall = readFile(folder + "/image.png");

    auto window = newWindow();
    window->NewWidget();
    // The picture is flipped so that its render differs from the earlier images, which use the
    // same pattern the right way up. Otherwise a rewritten file could hold the same bytes as the
    // old one.
    if (picture)
        window->CVIconRetina()->setMyIcon(quarters(64).mirrored());
    window->chkUseBackground()->setChecked(background);
    // The icon's own flag is set along with the checkbox, so the case does not depend on one
    // passing its state to the other.
    window->CVIconRetina()->UseBackground = background;
    window->setWindowModified(true);
    QVERIFY(window->Save(folder, QString()));

    // Either one is enough: the background alone still produces both images, and just the last
    // data row leaves the old files in place.
    const bool written = picture || background;
    QCOMPARE(readFile(folder + "/image@2x.png") != earlierLarge, written);
    QCOMPARE(readFile(folder + "/image.png") != earlierSmall, written);
    if (written) {
        QCOMPARE(pixelsOf(folder + "/image@2x.png"), pixels(window->CVIconRetina()->MakeIcon(200, 200)));
        QCOMPARE(pixelsOf(folder + "/image.png"), pixels(window->CVIconRetina()->MakeIcon(100, 100)));
    }
    QVERIFY(!window->isWindowModified());
    QVERIFY(m_user.calls.isEmpty());
}

void TestWNDMainSave::extraFiles_data()
{
    QTest::addColumn<ExtraCase>("kind");
    QTest::addColumn<bool>("copied");      // the bundle's entry holds the source's bytes afterwards
    QTest::addColumn<bool>("intoBundle");  // the row refers to the bundle's entry afterwards
    QTest::newRow("no copy yet") << NoCopyYet << true << true;
    // The row's source is the bundle's entry itself, so there is nothing to copy and its bytes
    // must survive.
    QTest::newRow("already in the bundle") << AlreadyInBundle << false << true;
    QTest::newRow("bundle's copy older") << BundleOlder << true << true;
    // A bundle copy that is newer and equally long counts as up to date, although its bytes differ
    // here.
    QTest::newRow("bundle's copy newer, same length") << NewerSameLength << false << true;
    // A different length is enough to copy again, even over a newer entry.
    QTest::newRow("bundle's copy newer, other length") << NewerOtherLength << true << true;
    QTest::newRow("row without file") << NoFile << false << false;
    QTest::newRow("row holding no file item") << NotAFile << false << false;
}

// Each row between two ordinary rows: what lands in the bundle and what the row refers to then.
void TestWNDMainSave::extraFiles()
{
    QFETCH(ExtraCase, kind);
    QFETCH(bool, copied);
    QFETCH(bool, intoBundle);

    const QString folder = fresh(QStringLiteral("Extras.qvwdgt"));
    const QString sources = fresh(QStringLiteral("sources"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(sources));
    const QString source = sources + "/data.json";
    const QString entry = folder + "/data.json";
    QVERIFY(writeFile(source, "{\"new\": 1}"));
    QVERIFY(setModified(source, m_sourceTime));
    QVERIFY(writeFile(sources + "/before.js", "b"));
    QVERIFY(writeFile(sources + "/after.css", "a"));
    // The new source text is 10 bytes long. The first variant is also 10 bytes and the second 14,
    // so the two newer cases differ from each other in length alone.
    const QByteArray earlier = kind == NewerSameLength ? QByteArray("{\"old\": 1}") : QByteArray("{\"old\": 12345}");
    if (kind == BundleOlder || kind == NewerSameLength || kind == NewerOtherLength || kind == AlreadyInBundle) {
        QVERIFY(writeFile(entry, earlier));
        QVERIFY(setModified(entry, kind == BundleOlder ? m_sourceTime.addSecs(-60) : m_sourceTime.addSecs(60)));
    }

    auto window = newWindow();
    window->NewWidget();
    addExtraFile(*window, sources + "/before.js");
    MegaListbox *list = window->LSTExtraFiles();
    // These two rows show the same text as a real one but carry no file: the first has no tag, the
    // second a plain string holding the path of an existing source. Neither may lead to a copy, so
    // the text or the string must not be taken for a file.
    if (kind == NoFile) {
        list->AddRow(QStringLiteral("data.json"));
    } else if (kind == NotAFile) {
        list->AddRow(QStringLiteral("data.json"));
        list->setRowTag(list->LastIndex(), QVariant(source));
    } else {
        addExtraFile(*window, kind == AlreadyInBundle ? entry : source);
    }
    addExtraFile(*window, sources + "/after.css");
    // Index 1 is the row under test, between the two ordinary ones. Its tag is kept to check that
    // a row without a file is left as it was.
    const QVariant tagBefore = list->RowTag(1);

    QVERIFY(window->Save(folder, QString()));
    QVERIFY(!window->isWindowModified());

    const QStringList files = rowFiles(*window);
    QCOMPARE(files.at(0), folder + "/before.js");
    QCOMPARE(files.at(2), folder + "/after.css");
    QCOMPARE(readFile(folder + "/before.js"), QByteArray("b"));
    if (intoBundle)
        QCOMPARE(files.at(1), entry);
    else
        QCOMPARE(list->RowTag(1), tagBefore);
    // Neither of these cases put an entry in the bundle beforehand, so one found here could only
    // come from the save.
    if (kind == NoFile || kind == NotAFile)
        QVERIFY(!QFileInfo::exists(entry));
    else
        QCOMPARE(readFile(entry), copied ? QByteArray("{\"new\": 1}") : earlier);
    // Saving may change what a row refers to, but not its text or its position.
    QCOMPARE(rowTexts(*list), QStringList({"before.js", "data.json", "after.css"}));
}

// Save, read into a new window, save that again: the same text, pictures and files, and the second
// save rewrites only "info.xml" and the images.
void TestWNDMainSave::roundTrip()
{
    const QString sources = fresh(QStringLiteral("trip sources"));
    QVERIFY(QDir().mkpath(sources + "/assets/img"));
    QVERIFY(writeFile(sources + "/gallery.js", "console.log('gallery');"));
    QVERIFY(writeFile(sources + "/assets/img/dot.svg", "<svg/>"));
    const QString folder = fresh(QStringLiteral("Trip.qvwdgt"));
    m_user.fileAnswers << folder;

    auto first = newWindow();
    fillEverything(*first);
    addExtraFile(*first, sources + "/gallery.js");
    addExtraFile(*first, sources + "/assets");
    first->setWindowModified(true);
    QVERIFY(first->Save(QString(), QString()));
    // Taken after the save, when the rows already refer to the bundle; the loaded window and the
    // file after the second save are both held against it.
    const QString text = first->AsCode();

    auto second = newWindow();
    second->LoadXMLFile(QFileInfo(folder + "/info.xml"));
    QCOMPARE(second->AsCode(), text);
    QCOMPARE(pixels(second->CVIconRetina()->myIcon()), pixels(first->CVIconRetina()->MakeIcon(200, 200)));
    QCOMPARE(pixels(second->CVIcon()->myIcon()), pixels(first->CVIconRetina()->MakeIcon(100, 100)));
    // The loaded window lists the folder before the file, while the first window keeps the order
    // in which they were added.
    QCOMPARE(rowTexts(*second->LSTExtraFiles()), QStringList({"assets", "gallery.js"}));
    QCOMPARE(rowFiles(*first), QStringList({folder + "/gallery.js", folder + "/assets"}));
    QCOMPARE(rowFiles(*second), QStringList({folder + "/assets", folder + "/gallery.js"}));
    QCOMPARE(readFile(folder + "/gallery.js"), readFile(sources + "/gallery.js"));
    QCOMPARE(readFile(folder + "/assets/img/dot.svg"), QByteArray("<svg/>"));

    // The second save writes the same text again, yet info.xml is expected to differ between
    // snapshots, so a snapshot has to tell a rewritten file from an untouched one even when the
    // bytes are equal.
    const auto before = snapshot(folder);
    const auto innerBefore = snapshot(folder + "/assets/img");
    second->setWindowModified(true);
    // Both rows now refer to entries inside the target folder, so this save must leave them
    // untouched. The one recorded dialog call below is still the first window's.
    QVERIFY(second->Save(second->pFolderDir().filePath(), QString()));
    QCOMPARE(m_user.calls, QStringList({"saveFile"}));
    const auto after = snapshot(folder);
    QCOMPARE(after.keys(), before.keys());
    for (const QString &name : before.keys()) {
        const bool rewritten = name == "info.xml" || name == "image.png" || name == "image@2x.png";
        // The check passes when exactly one side holds: info.xml must have changed (false !=
        // true), and gallery.js must be equal (true != false).
        QVERIFY2((after.value(name) == before.value(name)) != rewritten, qPrintable(name));
    }
    QCOMPARE(snapshot(folder + "/assets/img"), innerBefore);
    QCOMPARE(readFile(folder + "/info.xml"), text.toUtf8());
    QVERIFY(!second->isWindowModified());
}

void TestWNDMainSave::failedSave_data()
{
    QTest::addColumn<QString>("fault");
    // An empty message here means the text is not compared; exactly one box is still required.
    QTest::addColumn<QString>("message"); // what the one message box shows first
    QTest::addColumn<bool>("written");    // anything reached the disk
    QTest::newRow("info.xml") << "info.xml" << "An error occured while writing to the info.xml file." << true;
    QTest::newRow("image and copy") << "image and copy" << "The widget was not saved completely." << true;
    // The missing source does not stop the rest, so the target folder exists afterwards. The two
    // rows below are refused before it is created.
    QTest::newRow("vanished source") << "vanished" << "" << true;
    QTest::newRow("reserved name") << "reserved" << "" << false;
    QTest::newRow("folder holding the bundle") << "holding" << "" << false;
}

// A save that does not write everything leaves the window changed, in its earlier folder, and says
// so in one message.
void TestWNDMainSave::failedSave()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, written);

    const QString earlier = fresh(QStringLiteral("Earlier.qvwdgt"));
    const QString folder = fresh(QStringLiteral("Target.qvwdgt"));
    const QString sources = fresh(QStringLiteral("fault sources"));
    QVERIFY(QDir().mkpath(sources));
    QVERIFY(writeFile(sources + "/script.js", "js"));

    auto window = newWindow();
    fillEverything(*window);
    // Has to succeed before the bad row and the faults come in: it gives the window the folder it
    // must still have after the failure.
    QVERIFY(window->Save(earlier, QString()));
    addExtraFile(*window, sources + "/script.js");
    if (fault == "vanished") {
        // This file is never written, so the row refers to a path that does not exist.
        addExtraFile(*window, sources + "/gone.js");
    } else if (fault == "reserved") {
        // Differs from the bundle's own image.png in letter case alone and must still be refused.
        QVERIFY(writeFile(sources + "/Image.PNG", "not an icon"));
        addExtraFile(*window, sources + "/Image.PNG");
    } else if (fault == "holding") {
        // The temporary directory contains the target bundle, so copying it in would place the
        // bundle inside itself.
        addExtraFile(*window, m_root.path());
    }
    window->setWindowModified(true);
    // Drops what the setup recorded, so the single message counted below belongs to the failing
    // save.
    m_user = RecordingInteraction();

    WidgetBundle::Faults faults;
    if (fault == "info.xml")
        faults.infoXmlErrno = EBUSY;
    // Two separate failures in one save, to check that both are gathered into one box whose
    // explanation names each file.
    if (fault == "image and copy") {
        faults.imageErrno = EIO;
        faults.failingCopy = QStringLiteral("script.js");
        faults.copyErrno = ENOSPC;
    }
    // Stays alive to the end of the test, so the faults cover the save below but not the one in
    // the setup.
    FaultScope scope(faults);
    QVERIFY(!window->Save(folder, QString()));

    QCOMPARE(m_user.messages.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(m_user.messages.constFirst().message, message);
    if (fault == "image and copy") {
        QVERIFY(m_user.messages.constFirst().explanation.contains("image.png"));
        QVERIFY(m_user.messages.constFirst().explanation.contains("script.js"));
    }
    QCOMPARE(QFileInfo::exists(folder), written);
    QVERIFY(window->isWindowModified());
    // The failed target is not adopted, even when part of it was written: folder, label and title
    // still name the earlier bundle.
    QCOMPARE(window->pFolderDir().absoluteFilePath(), earlier);
    QCOMPARE(window->lBlSavedPath()->text(), earlier);
    QCOMPARE(shownTitle(*window), QStringLiteral("Earlier.qvwdgt*"));
}

// A widget whose file would be too large to open again is not saved: the earlier bundle stays as
// it was, the window keeps its changes and its folder, and the designer is told why.
void TestWNDMainSave::tooLargeNotSaved()
{
    const QString folder = fresh(QStringLiteral("Large.qvwdgt"));
    auto window = newWindow();
    fillEverything(*window);
    QVERIFY(window->Save(folder, QString()));
    // Taken from a good save, so any file touched by the refused one shows up. It also means the
    // size has to be checked before the first write.
    const auto before = snapshot(folder);
    const QByteArray earlierText = readFile(folder + "/info.xml");

    // Three bytes a character in UTF-8: the file passes 16 MB with a third as many characters.
    window->LSTControls()->controlAt(0)->SetPropertyValue(QStringLiteral("helpText"),
                                                          QString(16 * 1024 * 1024 / 3, QChar(0x20AC)));
    // The integer division gives 5592405 characters, which take 16777215 bytes, one short of 16 *
    // 1024 * 1024. The rest of the XML carries the file over that size.
    window->setWindowModified(true);
    m_user = RecordingInteraction();

    QVERIFY(!window->Save(folder, QString()));
    QCOMPARE(m_user.messages.size(), 1);
    QCOMPARE(m_user.messages.constFirst().message,
             QStringLiteral("The widget was not saved: its info.xml file would be larger than Gizmora can open."));
    QCOMPARE(m_user.messages.constFirst().parent.data(), window.get());
    QCOMPARE(snapshot(folder), before);
    QCOMPARE(readFile(folder + "/info.xml"), earlierText);
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
}

// Supplies main with an application object and runs the class above. The moc file has to be
// included at the end because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestWNDMainSave)
#include "tst_wndmainsave.moc"
