/*
 * Runs WidgetBundle::save() on real folders in a temporary directory and checks three things
 * against each other: the result it returns, the files it leaves on disk and the messages it
 * shows. A typical test clears its place with fresh(), builds an earlier state, takes a
 * SaveRequest from request(), adds extra files and saves. Contents, inodes, modes and times then
 * tell a file that was rewritten from one that was left alone. Message boxes go to m_user, which
 * init() resets before each test; the errors of a failing disk come from the shared fault settings
 * that FaultScope sets and clears.
 */
#include "bundle/bundlefolder.h"
#include "bundle/widgetbundle.h"
#include "bundle/widgetinfoxml.h"
#include "model/filecommands.h"
#include "platform/recordinginteraction.h"

#include "bundlefixtures.h"
#include "forkedchild.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BundleFixtures;
using WidgetBundle::ExtraFile;
using WidgetBundle::SaveRequest;
using WidgetBundle::SaveResult;

namespace {

// The identity of a file on disk: a rewrite through a temporary file gives a new one.
ino_t inodeOf(const QString &path)
{
    // The word struct is needed, as a function has the same name as the type. lstat() looks at a
    // link itself and not at its target, so a link and the file that replaces it have different
    // identities. 0 stands for a path that cannot be looked at.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The permission bits of a file in octal ("0644"); "" when it cannot be looked at.
QString modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    // The mask drops the file type that st_mode also holds and keeps the permissions with the
    // set-id and sticky bits. The number is padded to four octal digits: 0600 gives "0600", not
    // "600".
    return QStringLiteral("%1").arg(uint(status.st_mode & 07777), 4, 8, QLatin1Char('0'));
}

// The user "nobody": modes bind it, as they bind a designer, where they do not bind root.
constexpr uid_t kUnprivileged = 65534;

// Clears the injected faults whatever the test's outcome.
struct FaultScope
{
    // faultInjection() is one state for the whole process, read by the saves that follow. The
    // assignment replaces it as a whole, so nothing of an earlier setting is left.
    explicit FaultScope(const WidgetBundle::Faults &faults) { WidgetBundle::faultInjection() = faults; }
    // A failed QVERIFY or QCOMPARE leaves the test function early, and this still runs. A fault
    // that stayed set would make the saves of later tests fail.
    ~FaultScope() { WidgetBundle::faultInjection() = {}; }
};

// What the bundle's "a.js" and the row's file are like before the save in extraFiles(). The test
// table carries the values as int, a type it knows without registration.
enum Earlier { NoCopy, Older, OlderOtherLength, NewerSameLength, NewerOtherLength, SameTimeSameLength, RowFileInBundle,
               RowFileInBundleOtherSpelling, FromFolderInOtherCase };

} // namespace

class tst_WidgetBundle : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Empty until sharedTree() is first called, so a run of other tests alone does not pay for the
    // trees.
    std::unique_ptr<QTemporaryDir> m_trees; // the large trees, made once
    RecordingInteraction m_user;
    // Holds the address of m_user and is declared after it, so it is destroyed first. init()
    // assigns to m_user in place, which keeps that address valid.
    std::unique_ptr<ScopedInteraction> m_scope;
    // Taken once, so that the tests can compare with it exactly. It lies 1000 seconds back: copies
    // set 100 seconds older or newer are still in the past and differ from a file that the test
    // has just written.
    const QDateTime m_sourceTime = QDateTime::currentDateTime().addSecs(-1000);

    // Gives a path with nothing at it and does not create anything there. One of the two removals
    // fits a folder, the other a file or a link. The rows of a table use the same name again, so
    // each row starts from here.
    QString fresh(const QString &name)
    {
        const QString path = m_root.filePath(name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        return path;
    }

    // An earlier save of a bundle: its definition, images and a note of the designer's.
    QString earlierBundle(const QString &name)
    {
        // The name may hold a folder, as in "refuse/bundle.qvwdgt"; mkpath() makes it, but fresh()
        // clears the last part alone. A test that clears the outer folder has to do so before this
        // call, or it would delete the bundle again. The images hold plain words instead of
        // picture data, so a comparison of bytes tells whether a save left them alone.
        const QString folder = fresh(name);
        QDir().mkpath(folder);
        writeFile(folder + "/info.xml", "<widget>earlier, and longer than the new text will be</widget>");
        writeFile(folder + "/image.png", "earlier small image");
        writeFile(folder + "/image@2x.png", "earlier large image");
        writeFile(folder + "/notes.txt", "not the program's");
        return folder;
    }

    // "l0/l1/…/l69/": 70 levels.
    static QString deepPath()
    {
        // Ends in a slash, so a caller appends the bundle's name directly.
        QString path;
        for (int level = 0; level < 70; ++level)
            path += QStringLiteral("l%1/").arg(level);
        return path;
    }

    // A tree with a bundle beyond the reach of a search, made once for every test that needs it:
    // "deep" holds it 70 levels down, "wide" in the first of 25,001 folders, which a search that
    // goes breadth first reaches only after the other 25,000 (and a copy at once, so that a copy
    // refused there costs little to undo).
    QString sharedTree(const QString &kind)
    {
        // In memory where the system offers it: a disk takes many seconds to remove 25,000 folders.
        if (!m_trees)
            m_trees = std::make_unique<QTemporaryDir>(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                                          ? QStringLiteral("/dev/shm/tst_widgetbundle-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/tst_widgetbundle-XXXXXX"));
        // The kind is also the folder's name, which the expected messages quote. A tree that
        // exists is returned as it is, so the tests that share it must not change it.
        const QString root = m_trees->filePath(kind);
        if (QFileInfo::exists(root))
            return root;
        if (kind == "deep") {
            // The bundle is an empty folder; the test below expects it to be taken for one by the
            // ending of its name, without an "info.xml".
            QDir().mkpath(root + "/" + deepPath() + "Deep.qvwdgt");
        } else {
            QDir().mkpath(root + "/a/Deep.qvwdgt");
            // The names run from "f00000" to "f24999", which with "a" makes 25,001 folders. They
            // are made side by side in the root, so a search level by level has them all in its
            // queue before it looks into "a".
            for (int n = 0; n < 25000; ++n)
                ::mkdir(QFile::encodeName(root + QStringLiteral("/f%1").arg(n, 5, 10, QLatin1Char('0'))).constData(), 0755);
        }
        return root;
    }

    // Without images both pictures stay null, which a save takes as no picture to write. The large
    // one has twice the edge of the small one, 200 to 100. The text holds characters outside
    // ASCII, so a comparison with its UTF-8 bytes also checks the encoding.
    SaveRequest request(const QString &folder, bool images = true) const
    {
        SaveRequest r;
        r.folder = folder;
        r.infoXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widget>Ünïcode ✓</widget>");
        if (images) {
            r.image2x = quarters(200);
            r.image = quarters(100);
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }
    // Qt Test calls this before each test function and before each row of a table. Recorded calls,
    // messages and prepared answers thus belong to one row, and checks such as "calls is empty" do
    // not see what an earlier one did.
    void init() { m_user = RecordingInteraction(); }

    // ---- A complete save ----

    void completeSave()
    {
        const QString folder = earlierBundle("complete.qvwdgt");
        const SaveResult result = WidgetBundle::save(request(folder));
        QVERIFY(result.complete());
        QVERIFY(result.failures.isEmpty());
        // request() is called again instead of keeping the first one: it builds the same text for
        // the same folder.
        QCOMPARE(readFile(folder + "/info.xml"), request(folder).infoXml.toUtf8());
        QCOMPARE(pixelsOf(folder + "/image@2x.png"), quarters(200));
        QCOMPARE(pixelsOf(folder + "/image.png"), quarters(100));
        // A save replaces its own three files one by one and not the folder as a whole, so a file
        // it does not know has to survive.
        QCOMPARE(readFile(folder + "/notes.txt"), QByteArray("not the program's"));
        QVERIFY(temporariesIn(folder).isEmpty());
        QVERIFY(m_user.calls.isEmpty());
    }

    void newFolderMadeWithItsParents()
    {
        // Neither "parents" nor "deeper" exists at this point, since fresh() only clears. The save
        // has to make three folders, and a folder that is new gives no reason for a question.
        const QString folder = fresh("parents") + "/deeper/New Widget.qvwdgt";
        const SaveResult result = WidgetBundle::save(request(folder));
        QVERIFY(result.complete());
        QVERIFY(QFileInfo(folder + "/info.xml").isFile());
        QVERIFY(m_user.calls.isEmpty());
    }

    void withoutImagesEarlierOnesStay()
    {
        const QString folder = earlierBundle("noimages.qvwdgt");
        const SaveResult result = WidgetBundle::save(request(folder, false));
        QVERIFY(result.complete());
        QCOMPARE(readFile(folder + "/image.png"), QByteArray("earlier small image"));
        QCOMPARE(readFile(folder + "/image@2x.png"), QByteArray("earlier large image"));
        QCOMPARE(readFile(folder + "/info.xml"), request(folder).infoXml.toUtf8());
    }

    // A definition text larger than the bundle reader reads never takes the place of the earlier
    // file: nothing is written, and the one message says why. One at the limit is saved.
    void tooLargeTextNotWritten()
    {
        const qsizetype limit = 16 * 1024 * 1024; // bytes
        const QString folder = earlierBundle("large.qvwdgt");
        const ino_t before = inodeOf(folder + "/info.xml");
        SaveRequest r = request(folder);
        // Characters of two, three and four bytes in UTF-8, one byte more than the limit.
        const QString three = QString::fromUtf8("é€😀");
        // The bytes add up to limit + 1. The two tags, the "x" and the last "é" take 8 + 9 + 1 + 2
        // = 20. The middle repeats 9 bytes (2 + 3 + 4) 1,864,133 times, which is 16,777,197.
        // Together that is 16,777,217, one more than 16,777,216. In QString's own units the text
        // is less than half as long, so a check of its size() instead of its UTF-8 bytes would let
        // it pass.
        r.infoXml = "<widget>x" + three.repeated((limit - 17) / 9) + QString::fromUtf8("é") + "</widget>";
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
        // The same inode shows that the file was not even rewritten with its old content, which
        // the comparison of bytes alone would not tell.
        QCOMPARE(inodeOf(folder + "/info.xml"), before);
        QCOMPARE(readFile(folder + "/info.xml"), QByteArray("<widget>earlier, and longer than the new text will be</widget>"));
        QCOMPARE(readFile(folder + "/image.png"), QByteArray("earlier small image"));
        QVERIFY(temporariesIn(folder).isEmpty());
        // The stamp describes an "info.xml" that this save wrote. With none written there is
        // nothing to describe, and the caller keeps the stamp it has.
        QVERIFY(!result.infoXmlStamp);
        WidgetBundle::reportFailures(result, nullptr);
        QCOMPARE(m_user.messages.size(), 1);
        QCOMPARE(m_user.messages.first().message,
                 "The widget was not saved: its info.xml file would be larger than Gizmora can open.");
        QVERIFY2(m_user.messages.first().explanation.startsWith("The file would hold 16.1 MB; Gizmora opens files of up "
                                                                "to 16 MB.\n\nThe widget bundle was not changed"),
                 qPrintable(m_user.messages.first().explanation));

        // Position 8 is the "x" that follows the eight characters of "<widget>". Taking this one
        // byte away brings the text from limit + 1 to the limit exactly, which is still allowed.
        r.infoXml.remove(8, 1); // at the limit
        QCOMPARE(r.infoXml.toUtf8().size(), limit);
        QVERIFY(WidgetBundle::save(r).complete());
        QCOMPARE(QFileInfo(folder + "/info.xml").size(), limit);
    }

    // The size told is never the limit itself, however little the file is over it.
    void tooLargeSizeTold_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("told");
        // The size is rounded up to the next tenth and shown without a fraction when it is whole.
        // One byte over 16 MB therefore reads 16.1 MB; rounded to the nearest tenth it would read
        // 16 MB, and the message would contradict itself.
        const qint64 mb = 1024 * 1024;
        QTest::newRow("16 MB and one byte") << 16 * mb + 1 << "16.1 MB";
        QTest::newRow("16.05 MB") << 16 * mb + mb / 20 << "16.1 MB";
        // A tenth of a megabyte is 104,857.6 bytes, and (mb + 9) / 10 gives 104,858, the next
        // whole number. One byte more is past 16.1 MB, so the size told is 16.2 MB.
        QTest::newRow("16.1 MB and one byte") << 16 * mb + (mb + 9) / 10 + 1 << "16.2 MB";
        QTest::newRow("17 MB") << 17 * mb << "17 MB";
        QTest::newRow("17 MB and one byte") << 17 * mb + 1 << "17.1 MB";
        QTest::newRow("100 MB") << 100 * mb << "100 MB";
    }
    void tooLargeSizeTold()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, told);
        // Builds the failure from the number alone, so sizes such as 100 MB are tested without a
        // text of that length.
        const WidgetBundle::Failure failure = WidgetBundle::infoXmlTooLarge(bytes);
        QVERIFY2(failure.detail.startsWith("The file would hold " + told + "; Gizmora opens files of up to 16 MB."),
                 qPrintable(failure.detail));
    }

    // ---- Extra files ----

    void extraFiles_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QByteArray>("bundleHolds"); // what the bundle's a.js holds afterwards
        QTest::addColumn<bool>("rowPointsAtBundle");
        // The rows together give the rule for a file: the bundle's copy stays when it has the
        // source's length and is not older; otherwise the source is copied. The contents
        // "source!", "old1234", "newer12", "same123" and "inside!" are seven bytes long, so in
        // those rows the time alone decides. "old" and "newer" differ in length and are replaced
        // whatever their time.
        QTest::newRow("no copy yet") << int(NoCopy) << QByteArray("source!") << true;
        QTest::newRow("bundle's copy older") << int(Older) << QByteArray("source!") << true;
        QTest::newRow("bundle's copy older, other length") << int(OlderOtherLength) << QByteArray("source!") << true;
        QTest::newRow("bundle's copy newer, same length") << int(NewerSameLength) << QByteArray("newer12") << true;
        QTest::newRow("bundle's copy newer, other length") << int(NewerOtherLength) << QByteArray("source!") << true;
        QTest::newRow("same time, same length") << int(SameTimeSameLength) << QByteArray("same123") << true;
        QTest::newRow("row's file already in the bundle") << int(RowFileInBundle) << QByteArray("inside!") << false;
        QTest::newRow("in the bundle, spelt another way") << int(RowFileInBundleOtherSpelling) << QByteArray("inside!") << false;
        QTest::newRow("from a folder spelt in other letter case") << int(FromFolderInOtherCase) << QByteArray("source!") << true;
    }
    void extraFiles()
    {
        QFETCH(int, earlier);
        QFETCH(QByteArray, bundleHolds);
        QFETCH(bool, rowPointsAtBundle);
        const QString base = fresh("extra");
        const QString folder = base + "/bundle.qvwdgt";
        QVERIFY(QDir().mkpath(folder));
        QString source = base + "/source/a.js";
        // A second folder whose name differs from the bundle's in one capital. Where the file
        // system tells letter case apart, it is another folder, and a comparison that ignores case
        // would take this source for the bundle's own file and not copy it.
        if (earlier == FromFolderInOtherCase)
            source = base + "/Bundle.qvwdgt/a.js";
        QVERIFY(QDir().mkpath(QFileInfo(source).path()));
        QVERIFY(writeFile(source, "source!"));
        QVERIFY(setModified(source, m_sourceTime));

        const QString copy = folder + "/a.js";
        // seconds counts from the source's time: -100 makes the copy older, 100 newer, 0 equally
        // old. A failed check in here leaves the lambda alone, but the test still counts as
        // failed.
        const auto earlierCopy = [&](const QByteArray &bytes, qint64 seconds) {
            QVERIFY(writeFile(copy, bytes));
            QVERIFY(setModified(copy, m_sourceTime.addSecs(seconds)));
        };
        switch (earlier) {
        case Older: earlierCopy("old1234", -100); break;
        case OlderOtherLength: earlierCopy("old", -100); break;
        case NewerSameLength: earlierCopy("newer12", 100); break;
        case NewerOtherLength: earlierCopy("newer", 100); break;
        case SameTimeSameLength: earlierCopy("same123", 0); break;
        case FromFolderInOtherCase: earlierCopy("old1234", -100); break;
        case RowFileInBundle:
        case RowFileInBundleOtherSpelling:
            earlierCopy("inside!", 0);
            // The other spelling goes up and down again and through "." to the same file. Compared
            // as plain text the two paths differ, and the file would be copied onto itself.
            source = earlier == RowFileInBundle ? copy : folder + "/../bundle.qvwdgt/./a.js";
            break;
        default: break;
        }
        // Taken after the earlier copy is in place; without one it is 0. It is used below in the
        // rows that expect the copy to be left alone.
        const ino_t before = inodeOf(copy);

        SaveRequest r = request(folder);
        // The first row is empty. It is skipped without a failure, but it keeps its place in the
        // result, so that result.extraFiles can be matched with the rows by index.
        r.extraFiles = {ExtraFile{}, ExtraFile{source, "a.js"}};
        const SaveResult result = WidgetBundle::save(r);
        QVERIFY(result.complete());
        QCOMPARE(readFile(copy), bundleHolds);
        // After a copy the row points at the file in the bundle. A row whose file was in the
        // bundle from the start keeps its path as it was spelt, not a tidied form of it.
        QCOMPARE(result.extraFiles, QStringList({QString(), rowPointsAtBundle ? copy : source}));
        if (bundleHolds == "source!") {
            QCOMPARE(QFileInfo(copy).lastModified(), m_sourceTime); // a copy is as old as its source
            QCOMPARE(readFile(source), QByteArray("source!"));
        } else {
            QCOMPARE(inodeOf(copy), before); // not touched
        }
        QVERIFY(temporariesIn(folder).isEmpty());
    }

    void foldersCopiedWithoutTheirLinks()
    {
        const QString base = fresh("folders");
        const QString folder = base + "/bundle.qvwdgt";
        QVERIFY(QDir().mkpath(folder + "/lib"));
        QVERIFY(writeFile(folder + "/lib/stale.js", "gone after the swap"));
        // Older than the source folder, so the bundle's "lib" is due to be replaced. "stale.js"
        // exists in the bundle alone and shows that the folder is swapped as a whole and not
        // merged with the source.
        QVERIFY(setModified(folder + "/lib", m_sourceTime.addSecs(-100)));
        const QString source = base + "/lib";
        QVERIFY(QDir().mkpath(source + "/sub"));
        QVERIFY(writeFile(source + "/x.js", "x"));
        QVERIFY(writeFile(source + "/sub/y.css", "y"));
        QVERIFY(writeFile(source + "/.keep", ""));
        QVERIFY(writeFile(base + "/outside.txt", "outside"));
        QVERIFY(QFile::link(base + "/outside.txt", source + "/sub/link.txt"));
        // This link leads to the folder that holds both the source and the bundle. A copy that
        // followed it would come upon the bundle it is writing into.
        QVERIFY(QFile::link(base, source + "/up"));
        QVERIFY(setModified(source + "/sub/y.css", m_sourceTime));

        SaveRequest r = request(folder);
        // For a path that ends in a slash QFileInfo::fileName() is empty. ExtraFile::of() has to
        // find the name "lib" all the same, as an empty name would be refused.
        r.extraFiles = {ExtraFile::of(QFileInfo(source + "/"))};
        QCOMPARE(r.extraFiles.first().name, "lib");
        const SaveResult result = WidgetBundle::save(r);
        QVERIFY(result.complete());
        QCOMPARE(result.extraFiles, QStringList{folder + "/lib"});
        QCOMPARE(readFile(folder + "/lib/x.js"), QByteArray("x"));
        QCOMPARE(readFile(folder + "/lib/sub/y.css"), QByteArray("y"));
        QCOMPARE(QFileInfo(folder + "/lib/sub/y.css").lastModified(), m_sourceTime);
        QVERIFY(QFileInfo::exists(folder + "/lib/.keep"));
        // Two checks are needed: exists() follows a link and is false for one that leads nowhere,
        // so alone it would miss a link that was copied but dangles.
        QVERIFY(!QFileInfo(folder + "/lib/sub/link.txt").isSymLink() && !QFileInfo::exists(folder + "/lib/sub/link.txt"));
        QVERIFY(!QFileInfo(folder + "/lib/up").isSymLink() && !QFileInfo::exists(folder + "/lib/up"));
        QVERIFY(!QFileInfo::exists(folder + "/lib/stale.js"));
        QCOMPARE(readFile(base + "/outside.txt"), QByteArray("outside"));
        QVERIFY(temporariesIn(folder).isEmpty());
    }

    void aLinkInTheBundleIsReplacedNotFollowed()
    {
        const QString base = fresh("linked");
        const QString folder = base + "/bundle.qvwdgt";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(base + "/target.js", "someone else's"));
        // The link has the name that the extra file will get. Opening that name for writing would
        // go through the link and change "target.js"; putting a new file in its place changes the
        // folder entry alone.
        QVERIFY(QFile::link(base + "/target.js", folder + "/a.js"));
        QVERIFY(writeFile(base + "/a.js", "mine"));
        SaveRequest r = request(folder);
        r.extraFiles = {ExtraFile::of(QFileInfo(base + "/a.js"))};
        QVERIFY(WidgetBundle::save(r).complete());
        QVERIFY(!QFileInfo(folder + "/a.js").isSymLink());
        QCOMPARE(readFile(folder + "/a.js"), QByteArray("mine"));
        QCOMPARE(readFile(base + "/target.js"), QByteArray("someone else's"));
    }

    // A received bundle whose own files are links: the save writes its files in their place and
    // leaves what they pointed at alone.
    void linkedBundleFilesAreNotFollowed()
    {
        const QString base = fresh("linkedfiles");
        const QString folder = base + "/bundle.qvwdgt";
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : QStringList{"info.xml", "image.png", "image@2x.png"}) {
            QVERIFY(writeFile(base + "/outside-" + name, "outside"));
            QVERIFY(QFile::link(base + "/outside-" + name, folder + "/" + name));
        }
        // The folder holds an "info.xml", if only as a link, and the save goes through without a
        // question or a failure.
        const SaveResult result = WidgetBundle::save(request(folder));
        QVERIFY(result.complete());
        for (const QString &name : QStringList{"info.xml", "image.png", "image@2x.png"}) {
            QCOMPARE(readFile(base + "/outside-" + name), QByteArray("outside"));
            QVERIFY(!QFileInfo(folder + "/" + name).isSymLink());
        }
        QCOMPARE(readFile(folder + "/info.xml"), request(folder).infoXml.toUtf8());
        QCOMPARE(pixelsOf(folder + "/image.png"), quarters(100));
    }

    // A vanished source keeps the bundle's copy; without one it is reported.
    void vanishedSources()
    {
        const QString folder = earlierBundle("vanished.qvwdgt");
        QVERIFY(writeFile(folder + "/kept.js", "earlier copy"));
        SaveRequest r = request(folder);
        // Names the folder as the one of the open widget.
        r.documentFolder = folder;
        r.extraFiles = {ExtraFile{m_root.filePath("gone/kept.js"), "kept.js"},
                        ExtraFile{m_root.filePath("gone/lost.js"), "lost.js"}};
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(result.outcome, SaveResult::Outcome::Incomplete);
        // The row of "kept.js" moves on to the bundle's copy, which is the one that is left. The
        // row of "lost.js" keeps the path that was chosen, as there is nothing in the bundle to
        // point at.
        QCOMPARE(result.extraFiles, QStringList({folder + "/kept.js", m_root.filePath("gone/lost.js")}));
        QCOMPARE(readFile(folder + "/kept.js"), QByteArray("earlier copy"));
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(result.failures.first().message.contains("lost.js"));
        QCOMPARE(result.failures.first().detail, FileCommands::GetFileSystemError(FileCommands::kCodeFileNotFound));
        // The missing extra file makes the outcome Incomplete, but does not keep the definition
        // from being written.
        QCOMPARE(readFile(folder + "/info.xml"), r.infoXml.toUtf8());

        // Without the row that is lost the same request is complete, so a vanished source that has
        // a copy in the bundle does not count as a failure.
        r.extraFiles.removeLast();
        QVERIFY(WidgetBundle::save(r).complete());
    }

    // ---- Refusals: nothing is written ----

    void refusals_data()
    {
        QTest::addColumn<QString>("source"); // relative to the test's base folder, "" the base itself
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refusedForNewFolder"); // also when saving into a new sibling folder
        QTest::newRow("empty name") << "a.js" << "" << true;
        QTest::newRow("dot") << "a.js" << "." << true;
        QTest::newRow("dot dot") << "a.js" << ".." << true;
        QTest::newRow("slash") << "a.js" << "sub/a.js" << true;
        QTest::newRow("info.xml") << "a.js" << "info.xml" << true;
        // The names of the bundle's own files are compared without regard to letter case: on a
        // file system that ignores case, "IMAGE.PNG" would overwrite "image.png".
        QTest::newRow("image.png in capitals") << "a.js" << "IMAGE.PNG" << true;
        QTest::newRow("image@2x.png in other case") << "a.js" << "Image@2X.png" << true;
        QTest::newRow("a folder holding the bundle") << "" << "refuse" << true;
        // Refused when saving into that same bundle. The last column leaves out the run into a new
        // sibling folder, where the chosen folder is not the target.
        QTest::newRow("the bundle folder itself") << "bundle.qvwdgt" << "bundle.qvwdgt" << false;
    }
    void refusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(bool, refusedForNewFolder);
        const QString base = fresh("refuse");
        // Has to come after fresh("refuse"), which would remove it again with the rest of the base
        // folder.
        const QString existing = earlierBundle("refuse/bundle.qvwdgt");
        QVERIFY(writeFile(base + "/a.js", "a"));
        const QString sourcePath = source.isEmpty() ? base : base + "/" + source;

        QStringList folders = {existing};
        if (refusedForNewFolder)
            folders << base + "/new.qvwdgt";
        for (const QString &folder : std::as_const(folders)) {
            SaveRequest r = request(folder);
            // The row in front is a valid one. That no "fine.js" is found afterwards shows that
            // the rows are checked before the first is copied.
            r.extraFiles = {ExtraFile::of(QFileInfo(base + "/a.js")), ExtraFile{sourcePath, name}};
            r.extraFiles.first().name = "fine.js";
            const SaveResult result = WidgetBundle::save(r);
            QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
            QCOMPARE(result.failures.size(), 1);
            QVERIFY(result.failures.first().message.contains('"' + name + '"'));
            // After a refusal the rows are returned as they were given; none of them points into a
            // bundle that was not written.
            QCOMPARE(result.extraFiles, QStringList({base + "/a.js", sourcePath}));
        }
        // The check comes before the folder is made, so a refused save into a new folder leaves no
        // empty one behind.
        QVERIFY(!QFileInfo::exists(base + "/new.qvwdgt"));
        QCOMPARE(readFile(existing + "/info.xml"), QByteArray("<widget>earlier, and longer than the new text will be</widget>"));
        QVERIFY(!QFileInfo::exists(existing + "/fine.js"));
        QVERIFY(m_user.calls.isEmpty());
    }

    void foldersRelatedToTheBundle_data()
    {
        const QString holds = QStringLiteral("The folder holds the widget bundle itself.");
        const QString inside = QStringLiteral("The folder lies inside the widget bundle itself.");
        QTest::addColumn<QString>("linkTo"); // where the chosen link leads, in the test's folder
        QTest::addColumn<bool>("saveAs");    // into "other/C.qvwdgt" rather than the opened "work/B.qvwdgt"
        QTest::addColumn<QString>("why");    // the refusal's reason; "" copies the folder whole
        QTest::newRow("a folder beside the bundle, holding links to itself and its parent") << "assets" << false << "";
        QTest::newRow("the folder that holds the bundle") << "work" << false << holds;
        QTest::newRow("the bundle itself") << "work/B.qvwdgt" << false << holds;
        // The same "fonts" folder also stands in the request as the bundle's own entry and is
        // accepted there. What is refused is the second way to it, through the link named
        // "linked".
        QTest::newRow("a folder inside the bundle") << "work/B.qvwdgt/fonts" << false << inside;
        QTest::newRow("Save As: the folder that holds the opened bundle") << "work" << true << holds;
        QTest::newRow("Save As: a folder inside the opened bundle") << "work/B.qvwdgt/fonts" << true << inside;
        QTest::newRow("Save As: the folder that holds the new bundle") << "other" << true << holds;
    }
    // A folder chosen through a link is judged by where the link leads: one that holds the bundle
    // would be copied into itself until the names grow too long, one inside it is the bundle's
    // own under another name. Either is refused before anything is written; the bundle's own
    // entries and an unrelated folder are copied, the latter without its links.
    void foldersRelatedToTheBundle()
    {
        QFETCH(QString, linkTo);
        QFETCH(bool, saveAs);
        QFETCH(QString, why);
        const QString base = fresh("related");
        const QString opened = base + "/work/B.qvwdgt";
        QVERIFY(QDir().mkpath(opened + "/fonts"));
        QVERIFY(writeFile(opened + "/info.xml", "<widget>earlier</widget>"));
        QVERIFY(writeFile(opened + "/fonts/a.woff", "font"));
        QVERIFY(QDir().mkpath(base + "/assets/sub"));
        QVERIFY(writeFile(base + "/assets/x.js", "x"));
        QVERIFY(writeFile(base + "/assets/sub/y.css", "y"));
        // Followed, these two links would lead back into "assets" without end. They stand at the
        // top and one folder down, so both levels of the copy have to leave them out.
        QVERIFY(QFile::link(base + "/assets", base + "/assets/self"));
        QVERIFY(QFile::link(base + "/assets", base + "/assets/sub/up"));
        QVERIFY(QDir().mkpath(base + "/other"));
        QVERIFY(QFile::link(base + "/" + linkTo, base + "/linked"));
        const QString folder = saveAs ? base + "/other/C.qvwdgt" : opened;
        const QStringList before = entriesOf(folder);

        SaveRequest r = request(folder);
        r.documentFolder = opened;
        // The true says that the row was a link when it was chosen, so it may be followed. Without
        // it the link would be reported as an entry that changed.
        r.extraFiles = {ExtraFile::of(QFileInfo(opened + "/fonts")), ExtraFile::of(QFileInfo(base + "/linked"), true)};
        const SaveResult result = WidgetBundle::save(r);
        if (why.isEmpty()) {
            QVERIFY(result.complete());
            QCOMPARE(readFile(folder + "/linked/x.js"), QByteArray("x"));
            QCOMPARE(readFile(folder + "/linked/sub/y.css"), QByteArray("y"));
            QCOMPARE(entriesOf(folder + "/linked"), (QStringList{"sub", "x.js"}));
            QCOMPARE(entriesOf(folder + "/linked/sub"), QStringList{"y.css"});
            QCOMPARE(readFile(folder + "/fonts/a.woff"), QByteArray("font"));
        } else {
            QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
            QCOMPARE(result.failures.size(), 1);
            // The message uses the name that the designer sees in the list, the link's, and not
            // the name of the folder it leads to.
            QCOMPARE(result.failures.first().message, "\"linked\" cannot be an extra file of the widget.");
            QCOMPARE(result.failures.first().detail, why);
            // The own entry "fonts" comes first in the request. That the target folder is
            // unchanged shows that the refusal of the second row comes before anything is copied.
            QCOMPARE(entriesOf(folder), before);
            QCOMPARE(readFile(opened + "/info.xml"), QByteArray("<widget>earlier</widget>"));
        }
        QCOMPARE(entriesOf(opened + "/fonts"), QStringList{"a.woff"});
        QVERIFY(temporariesIn(folder).isEmpty());
        QVERIFY(m_user.calls.isEmpty());
    }

    void bundleBeyondAnySearch_data()
    {
        QTest::addColumn<QString>("route"); // "Save" or "Save As" with the tree as an extra folder, or
                                            // "Save As over it"
        QTest::addColumn<QString>("tree");  // "deep": 70 levels down; "wide": beside 25,000 folders
        // Three routes with two trees make six rows.
        for (const char *route : {"Save", "Save As", "Save As over it"})
            for (const char *tree : {"deep", "wide"})
                QTest::addRow("%s, %s", route, tree) << route << tree;
    }
    // However large the tree, a bundle in it never ends up inside the bundle: the copy meets every
    // folder it copies, and a search that stops at its limits refuses. Nothing is written.
    void bundleBeyondAnySearch()
    {
        QFETCH(QString, route);
        QFETCH(QString, tree);
        const QString source = sharedTree(tree);
        // The path of the bundle below the tree, as the message is to give it. deepPath() ends in
        // a slash, the other path is complete.
        const QString held = tree == "deep" ? deepPath() + "Deep.qvwdgt" : QStringLiteral("a/Deep.qvwdgt");
        const QString why = QStringLiteral("A widget bundle cannot hold another widget: everything in a bundle is "
                                           "part of its widget and would ship with it.");
        const QString base = fresh("beyond");
        const QString opened = earlierBundle("beyond/B.qvwdgt");
        const QStringList before = entriesOf(opened);
        const QStringList treeBefore = entriesOf(source);
        SaveRequest r = request(opened);
        r.documentFolder = opened;
        QString message;
        QString detail;
        // Here the tree is itself the folder to save into. Nothing is copied, so the search has to
        // decide alone, and both trees are past its limits: 70 levels against 64, 25,001 folders
        // against 20,000. It refuses because it could not finish, and the message does not claim
        // that a bundle was found.
        if (route == "Save As over it") {
            r.folder = source;
            message = QStringLiteral("\"%1\" is too large to be checked for a widget bundle inside it.").arg(tree);
            detail = why + " Gizmora looks through no more than 64 levels and 20,000 folders of a folder it saves "
                           "into. Choose another folder, or a new name.";
        } else {
            // With "Save" the folder stays the opened bundle that request() was given.
            if (route == "Save As")
                r.folder = base + "/C.qvwdgt";
            r.extraFiles = {ExtraFile::of(QFileInfo(base + "/a.js")), ExtraFile::of(QFileInfo(source))};
            QVERIFY(writeFile(base + "/a.js", "a"));
            message = QStringLiteral("\"%1\", listed in Extra Files, would be copied into the widget bundle \"%2\".")
                          .arg(tree, QFileInfo(r.folder).fileName());
            // On these routes the message names the bundle and its path inside the tree, though it
            // lies beyond the limits of a search: it is met while copying.
            detail = QStringLiteral("\"%1\" holds the widget bundle \"%2\". ").arg(tree, held) + why
                + QStringLiteral(" Move \"Deep.qvwdgt\" out of \"%1\", or take \"%1\" off the Extra Files.").arg(tree);
        }
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().message, message);
        QCOMPARE(result.failures.first().detail, detail);
        // The copy may be under way when the bundle is met. What was made until then has to be
        // gone: no new entry in the opened bundle, no folder "C.qvwdgt", and the shared tree as it
        // was.
        QCOMPARE(entriesOf(opened), before);
        QCOMPARE(readFile(opened + "/info.xml"), QByteArray("<widget>earlier, and longer than the new text will be</widget>"));
        QVERIFY(!QFileInfo::exists(base + "/C.qvwdgt"));
        QCOMPARE(entriesOf(source), treeBefore);
        QVERIFY(m_user.calls.isEmpty());
    }

    // ---- The target folder ----

    void aPlainFileIsNoFolder()
    {
        const QString path = fresh("plain.qvwdgt");
        QVERIFY(writeFile(path, "a file"));
        const SaveResult result = WidgetBundle::save(request(path));
        QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(readFile(path), QByteArray("a file"));
    }

    void aFolderThatCannotBeMade()
    {
        // A plain file stands where a parent folder would have to be. Making a folder below it
        // fails with ENOTDIR, and the failure has to tell the words for that error and not a
        // general one.
        const QString blocker = fresh("blocker");
        QVERIFY(writeFile(blocker, "a file where a folder should be"));
        const SaveResult result = WidgetBundle::save(request(blocker + "/w.qvwdgt"));
        QCOMPARE(result.outcome, SaveResult::Outcome::NotSaved);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().detail, FileCommands::GetFileSystemError(FileCommands::errorCodeFromErrno(ENOTDIR)));
    }

    void existingFolders_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("isDocumentFolder");
        QTest::addColumn<int>("answer"); // 0 Save, 1 Cancel
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // Together the rows say when a question is due: the folder holds a visible entry, has no
        // "info.xml" in whatever letter case, and is not the document's own. Rows that expect no
        // question carry the answer Cancel, so a question asked by mistake would also stop the
        // save and show in the last column.
        QTest::newRow("other files: declined") << QStringList{"photo.jpg"} << false << 1 << true << false;
        QTest::newRow("other files: agreed") << QStringList{"photo.jpg"} << false << 0 << true << true;
        QTest::newRow("empty folder") << QStringList{} << false << 1 << false << true;
        QTest::newRow("hidden entries only") << QStringList{".DS_Store"} << false << 1 << false << true;
        QTest::newRow("a bundle") << QStringList{"INFO.XML", "x.js"} << false << 1 << false << true;
        QTest::newRow("the document's own folder") << QStringList{"x.js"} << true << 1 << false << true;
    }
    void existingFolders()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, isDocumentFolder);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        const QString folder = fresh("Existing.qvwdgt");
        QVERIFY(QDir().mkpath(folder));
        for (const QString &entry : entries)
            QVERIFY(writeFile(folder + "/" + entry, "e"));
        // The answer is the index of a button: 0 is "Save", 1 is "Cancel", in the order that is
        // checked below.
        m_user.messageAnswers = {answer};
        SaveRequest r = request(folder);
        if (isDocumentFolder)
            r.documentFolder = folder + "/";
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(m_user.calls.contains("message"), asked);
        if (asked) {
            QCOMPARE(m_user.messages.first().buttons, QStringList({"Save", "Cancel"}));
            QVERIFY(m_user.messages.first().message.contains("Existing.qvwdgt"));
        }
        QCOMPARE(result.complete(), saved);
        // A declined question is the user's decision and not an error: the save is not complete,
        // yet there is no failure to report.
        QVERIFY(result.failures.isEmpty());
        QCOMPARE(QFileInfo::exists(folder + "/info.xml"), saved || entries.contains("INFO.XML"));
        QCOMPARE(QFileInfo::exists(folder + "/image.png"), saved);
    }

    // ---- Fault injection: every earlier file unchanged or wholly replaced ----

    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("unchanged"); // earlier entries that must stay as they were
        // faults() cannot see these names and switches over the plain numbers 0 to 6. Whoever adds
        // a name or changes the order has to change the cases there too.
        enum { InjectedInfo, UnknownInfo, DirectoryInfo, ReadOnlyFolder, LargeImage, SmallImage, Copy };
        QTest::newRow("info.xml write fails") << int(InjectedInfo) << "An error occured while writing to the info.xml file."
                                              << "The file is currently in use by another process" << QStringList{"info.xml"};
        // An error without words of ours is told in the system's.
        QTest::newRow("info.xml fails with an unknown error") << int(UnknownInfo) << "An error occured while writing to the info.xml file."
                                                              << QString::fromLocal8Bit(std::strerror(200))
                                                              << QStringList{"info.xml"};
        QTest::newRow("a folder in place of info.xml") << int(DirectoryInfo) << "An error occured while writing to the info.xml file."
                                                       << "" << QStringList{};
        // Root may write into a folder without write permission, so for root the row would not
        // fail as expected and is left out.
        if (::geteuid() != 0)
            QTest::newRow("read-only folder") << int(ReadOnlyFolder) << "An error occured while writing to the info.xml file."
                                              << "" << QStringList{"info.xml", "image.png", "image@2x.png", "a.js"};
        QTest::newRow("image@2x.png write fails") << int(LargeImage) << "An error occurred while writing the image@2x.png file."
                                                  << "" << QStringList{"image@2x.png"};
        QTest::newRow("image.png write fails") << int(SmallImage) << "An error occurred while writing the image.png file."
                                               << "" << QStringList{"image.png"};
        QTest::newRow("copy fails") << int(Copy) << "\"a.js\" could not be copied into the widget bundle."
                                    << "" << QStringList{"a.js"};
    }
    void faults()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(QStringList, unchanged);
        const QString base = fresh("faults");
        const QString folder = earlierBundle("faults/bundle.qvwdgt");
        QVERIFY(writeFile(folder + "/a.js", "earlier copy"));
        // The earlier copy is older than the source, so the save is due to replace it. Only then
        // does a failed copy show as an unchanged "a.js".
        QVERIFY(setModified(folder + "/a.js", m_sourceTime.addSecs(-100)));
        QVERIFY(writeFile(base + "/a.js", "newer source"));
        QVERIFY(setModified(base + "/a.js", m_sourceTime));
        const QStringList entries = {"info.xml", "image.png", "image@2x.png", "a.js", "notes.txt"};
        QHash<QString, QByteArray> before;
        for (const QString &entry : entries)
            before.insert(entry, readFile(folder + "/" + entry));

        WidgetBundle::Faults faults;
        switch (fault) {
        case 0: faults.infoXmlErrno = EBUSY; break;
        case 1: faults.infoXmlErrno = 200; break;
        // Puts a folder in the way: a file cannot be renamed over a folder, so writing the
        // definition fails without an injected fault.
        case 2: QVERIFY(QFile::remove(folder + "/info.xml")); QVERIFY(QDir(folder).mkdir("info.xml")); break;
        case 3: QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner)); break;
        case 4: faults.image2xErrno = ENOSPC; break;
        case 5: faults.imageErrno = ENOSPC; break;
        case 6: faults.failingCopy = "a.js"; break;
        }
        const FaultScope scope(faults);
        SaveRequest r = request(folder);
        r.documentFolder = folder;
        r.extraFiles = {ExtraFile::of(QFileInfo(base + "/a.js"))};
        const SaveResult result = WidgetBundle::save(r);
        // Comes before the first check, since a failed check leaves the function. A folder that
        // stayed read-only could not be emptied by fresh() or by the removal of the temporary
        // directory.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QCOMPARE(result.outcome, SaveResult::Outcome::Incomplete);
        QVERIFY(!result.complete());
        QVERIFY(result.failures.size() >= 1);
        // In the read-only folder several files fail. The definition's failure is expected to
        // stand first.
        QCOMPARE(result.failures.first().message, message);
        if (!detail.isEmpty())
            QCOMPARE(result.failures.first().detail, detail);
        // The table leaves the detail empty where its words depend on the system. There has to be
        // some reason even then.
        QVERIFY(!result.failures.first().detail.isEmpty());

        const QHash<QString, QByteArray> whole = {{"info.xml", r.infoXml.toUtf8()}, {"a.js", "newer source"},
                                                  {"notes.txt", before.value("notes.txt")}};
        // An entry is either as it was or holds its complete new content; a file cut short would
        // fit neither. The entries not named in unchanged must hold the new content, which shows
        // that one failed file does not keep the others from being written.
        for (const QString &entry : entries) {
            const QString path = folder + "/" + entry;
            if (fault == 2 && entry == "info.xml") {
                QVERIFY(QFileInfo(path).isDir());
            } else if (unchanged.contains(entry) || entry == "notes.txt") {
                QCOMPARE(readFile(path), before.value(entry));
            } else if (entry.endsWith(".png")) {
                QCOMPARE(pixelsOf(path), quarters(entry == "image.png" ? 100 : 200));
            } else {
                QCOMPARE(readFile(path), whole.value(entry));
            }
        }
        // A row moves to the bundle's copy only when the copy succeeded. After a failure it still
        // points at the source, so the next save can try again.
        QCOMPARE(result.extraFiles.first(), unchanged.contains("a.js") ? base + "/a.js" : folder + "/a.js");
        QVERIFY(temporariesIn(folder).isEmpty());
    }

    void earlierModesKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        for (const char *file : {"info.xml", "image@2x.png", "image.png"})
            for (const int mode : {0600, 0664})
                QTest::addRow("%s %04o", file, mode) << file << mode;
    }
    // A file the save writes anew keeps the mode the designer gave the earlier one: one only its
    // owner may read stays so, one the group may write stays so.
    void earlierModesKept()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        const QString folder = earlierBundle("modes.qvwdgt");
        const QString path = folder + "/" + file;
        // Set with chmod(), which the umask does not alter. Under the common umask 022 a new file
        // would get 0644, which is neither 0600 nor 0664, so a mode that was not carried over
        // shows.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const ino_t earlier = inodeOf(path);
        QVERIFY(WidgetBundle::save(request(folder)).complete());
        QVERIFY(inodeOf(path) != earlier); // written anew, not in place
        QCOMPARE(modeOf(path), QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')));
    }

    // A read-only info.xml is not written over, although the folder would let a new file be
    // renamed into its place; the message says so, and the images and extra files are written all
    // the same. Root ignores modes: as root the save runs in a child that has become "nobody".
    void readOnlyInfoXmlRefused()
    {
        QTemporaryDir reachable;
        QVERIFY(reachable.isValid());
        // A QTemporaryDir is open to its owner alone. The right to pass through it lets the
        // unprivileged child reach the bundle; the right to list it is not given.
        QVERIFY(QFile::setPermissions(reachable.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                            | QFileDevice::ExeOther));
        const QString folder = reachable.filePath("w.qvwdgt");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray earlier = "<widget>the designer's, read-only</widget>";
        QVERIFY(writeFile(folder + "/info.xml", earlier));
        QVERIFY(writeFile(reachable.filePath("a.js"), "extra"));
        QCOMPARE(::chmod(QFile::encodeName(folder + "/info.xml").constData(), 0444), 0);
        QCOMPARE(::chmod(QFile::encodeName(reachable.filePath("a.js")).constData(), 0644), 0);
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            // The designer's own bundle, as the designer would have it.
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), kUnprivileged, kUnprivileged), 0);
            // Both the folder and the file go to the unprivileged user. The folder has to be
            // writable for it, so that the mode of "info.xml" is the one thing in the way.
            QCOMPARE(::chown(QFile::encodeName(folder + "/info.xml").constData(), kUnprivileged, kUnprivileged), 0);
        }
        SaveRequest r = request(folder);
        r.documentFolder = folder;
        r.extraFiles = {ExtraFile::of(QFileInfo(reachable.filePath("a.js")))};

        // A process that has given up root cannot take it back, so the save runs in a child and
        // the test itself keeps its rights. The child returns its findings as text, and the parent
        // does the checking.
        const ForkedChild::Outcome outcome = ForkedChild::run([&] {
            // The order matters: once setuid() has given up root, the process may no longer change
            // its groups. So the extra groups go first, then the group, then the user.
            if (asRoot
                && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 || ::setuid(kUnprivileged) != 0))
                return QByteArray("cannot become an unprivileged user");
            if (::geteuid() == 0)
                return QByteArray("still privileged");
            // Without this check a folder that the child cannot reach would also give a failed
            // save, and the test would pass or fail for the wrong reason.
            if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
                return QByteArray("the bundle folder cannot be reached without privileges");
            const SaveResult result = WidgetBundle::save(r);
            QByteArray told = result.complete() ? "complete" : "incomplete";
            for (const WidgetBundle::Failure &failure : result.failures)
                told += "\n" + failure.message.toUtf8() + "\n" + failure.detail.toUtf8();
            return told;
        });
        QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.output.constData());
        // A read-only file binds only an unprivileged user: the save ran as one, or the test fails.
        QVERIFY2(outcome.output.startsWith("complete") || outcome.output.startsWith("incomplete"),
                 outcome.output.constData());

        // The expected words come from the same function that the save uses. The comparison of the
        // whole output then also proves that this is the one failure: the images and "a.js" add no
        // line.
        const WidgetBundle::Failure refusal = WidgetBundle::infoXmlFailure(FileCommands::kCodeAccessDenied);
        QCOMPARE(QString::fromUtf8(outcome.output),
                 QStringList({"incomplete", refusal.message, refusal.detail}).join('\n'));
        QCOMPARE(readFile(folder + "/info.xml"), earlier);
        QCOMPARE(modeOf(folder + "/info.xml"), QStringLiteral("0444"));
        QCOMPARE(pixelsOf(folder + "/image@2x.png"), quarters(200));
        QCOMPARE(pixelsOf(folder + "/image.png"), quarters(100));
        QCOMPARE(readFile(folder + "/a.js"), QByteArray("extra"));
        // The refused definition must not leave a temporary file beside the old one.
        QVERIFY(temporariesIn(folder).isEmpty());
    }

    void reportNamesEveryFailure()
    {
        SaveResult one;
        one.outcome = SaveResult::Outcome::Incomplete;
        // A single failure is shown as it is: its message becomes the box's message and its detail
        // the explanation.
        one.failures = {WidgetBundle::infoXmlFailure(FileCommands::kCodeFileInUse)};
        WidgetBundle::reportFailures(one, nullptr);
        QCOMPARE(m_user.messages.size(), 1);
        QCOMPARE(m_user.messages.first().message, "An error occured while writing to the info.xml file.");
        QCOMPARE(m_user.messages.first().explanation, "The file is currently in use by another process");

        // From two failures on the box has a general message, and the explanation lists message
        // and detail of each in turn, separated by empty lines.
        SaveResult two = one;
        two.failures << WidgetBundle::Failure{"\"a.js\" could not be copied into the widget bundle.", "Why"};
        WidgetBundle::reportFailures(two, nullptr);
        QCOMPARE(m_user.messages.size(), 2);
        QCOMPARE(m_user.messages.last().message, "The widget was not saved completely.");
        QCOMPARE(m_user.messages.last().explanation,
                 "An error occured while writing to the info.xml file.\n\nThe file is currently in use by another process"
                 "\n\n\"a.js\" could not be copied into the widget bundle.\n\nWhy");

        SaveResult complete;
        complete.outcome = SaveResult::Outcome::Complete;
        WidgetBundle::reportFailures(complete, nullptr);
        // Still two: a complete save without notices shows nothing.
        QCOMPARE(m_user.messages.size(), 2);
    }

    // ---- Round trip through the folder ----

    void roundTrip()
    {
        const QString base = fresh("roundtrip");
        QVERIFY(QDir().mkpath(base + "/files/fonts"));
        QVERIFY(writeFile(base + "/files/app.js", "console.log(1);"));
        QVERIFY(writeFile(base + "/files/fonts/a.woff", QByteArray(3000, 'w')));
        const QString folder = base + "/Gallery.qvwdgt";

        WidgetLists widget;
        fillEverything(widget);
        // The text is compared twice below: as what the reader makes of the saved file, and
        // written once more from it. A property that is lost on the way would make the second text
        // differ.
        const QString text = WidgetInfoXML::write(widget.info());
        SaveRequest r = request(folder);
        r.infoXml = text;
        r.extraFiles = {ExtraFile::of(QFileInfo(base + "/files/app.js")), ExtraFile::of(QFileInfo(base + "/files/fonts"))};
        const SaveResult first = WidgetBundle::save(r);
        QVERIFY(first.complete());

        WidgetLists read;
        read.fill(WidgetInfoXML::read(folder + "/info.xml"));
        QCOMPARE(WidgetInfoXML::write(read.info()), text);
        const BundleFolder::Listing listing = BundleFolder::list(folder);
        // A picture read from a file may have another pixel format than the one that was drawn, so
        // it is brought to one format before the comparison.
        QCOMPARE(listing.image2x.convertToFormat(QImage::Format_ARGB32), quarters(200));
        QCOMPARE(listing.image.convertToFormat(QImage::Format_ARGB32), quarters(100));
        QStringList names;
        for (const QFileInfo &entry : listing.extraFiles)
            names << entry.fileName();
        // The definition and the two images are in the folder as well, but the listing does not
        // count them as extra files.
        QCOMPARE(names, QStringList({"app.js", "fonts"}));
        QCOMPARE(readFile(folder + "/app.js"), readFile(base + "/files/app.js"));
        QCOMPARE(readFile(folder + "/fonts/a.woff"), readFile(base + "/files/fonts/a.woff"));

        // Saving again into the same folder rewrites only the definition and the images.
        QHash<QString, ino_t> inodes;
        for (const QString &entry : QStringList{"info.xml", "image.png", "image@2x.png", "app.js", "fonts", "fonts/a.woff"})
            inodes.insert(entry, inodeOf(folder + "/" + entry));
        // What the window would send after opening the bundle: the folder is the document's own,
        // and the rows point at the entries listed from it.
        SaveRequest again = r;
        again.documentFolder = folder;
        again.extraFiles.clear();
        for (const QFileInfo &entry : listing.extraFiles)
            again.extraFiles << ExtraFile::of(entry);
        const SaveResult second = WidgetBundle::save(again);
        QVERIFY(second.complete());
        QCOMPARE(second.extraFiles, QStringList({folder + "/app.js", folder + "/fonts"}));
        for (const QString &entry : QStringList{"app.js", "fonts", "fonts/a.woff"})
            QCOMPARE(inodeOf(folder + "/" + entry), inodes.value(entry));
        // These three are written anew in each save, through a new file, so their inodes have to
        // change even though the content is the same.
        for (const QString &entry : QStringList{"info.xml", "image.png", "image@2x.png"})
            QVERIFY(inodeOf(folder + "/" + entry) != inodes.value(entry));

        // And with the rows still pointing at the original files, nothing is copied either.
        const SaveResult third = WidgetBundle::save(r);
        QVERIFY(third.complete());
        for (const QString &entry : QStringList{"app.js", "fonts", "fonts/a.woff"})
            QCOMPARE(inodeOf(folder + "/" + entry), inodes.value(entry));
    }

    // ---- Extra files looked at again when saving ----

    void changedSinceListed_data()
    {
        QTest::addColumn<QString>("becomes"); // what the listed "data" entry of the bundle is now
        QTest::addColumn<QString>("why");     // a word of the message's reason
        QTest::newRow("link to a private file") << "link to file" << "link";
        QTest::newRow("link to a folder") << "link to folder" << "link";
        QTest::newRow("dangling link") << "dangling link" << "link";
        QTest::newRow("named pipe") << "pipe" << "pipe";
        QTest::newRow("socket") << "socket" << "socket";
    }
    // An entry that is no longer a file or a folder is neither followed nor opened, by Save and by
    // Save As: it is named in the one failure list and the other files are saved all the same.
    void changedSinceListed()
    {
        QFETCH(QString, becomes);
        QFETCH(QString, why);
        const QString base = fresh("changed");
        const QString bundle = base + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle));
        QVERIFY(QDir().mkpath(base + "/private"));
        QVERIFY(writeFile(base + "/private/id_rsa", "PRIVATE KEY"));
        QVERIFY(writeFile(bundle + "/before.js", "b"));
        QVERIFY(writeFile(bundle + "/after.css", "a"));
        const QString data = bundle + "/data";
        if (becomes == "link to file")
            QVERIFY(QFile::link(base + "/private/id_rsa", data));
        else if (becomes == "link to folder")
            QVERIFY(QFile::link(base + "/private", data));
        else if (becomes == "dangling link")
            QVERIFY(QFile::link(base + "/private/gone", data));
        else if (becomes == "pipe")
            QVERIFY(makePipe(data));
        else
            QVERIFY(makeSocket(data));
        const QStringList before = entriesOf(bundle);

        // First Save into the opened bundle, then Save As into a new folder. The document folder
        // is the opened bundle in both runs, so the rows are entries of the document each time.
        for (const QString &folder : QStringList{bundle, base + "/copy.qvwdgt"}) {
            SaveRequest r = request(folder);
            r.documentFolder = bundle;
            // "data" stands between two files that can be copied. The one after it shows that the
            // save goes on past the entry it leaves out.
            for (const QString &name : QStringList{"before.js", "data", "after.css"})
                r.extraFiles << ExtraFile::of(QFileInfo(bundle + "/" + name));
            const SaveResult result = WidgetBundle::save(r);
            QCOMPARE(result.outcome, SaveResult::Outcome::Incomplete);
            QCOMPARE(result.failures.size(), 1);
            QCOMPARE(result.failures.first().message, "\"data\" was not copied into the widget bundle.");
            QVERIFY2(result.failures.first().detail.contains(why), qPrintable(result.failures.first().detail));
            // The row keeps its path also when saving elsewhere, as the new folder has no entry of
            // that name.
            QCOMPARE(result.extraFiles.at(1), bundle + "/data");
            QCOMPARE(readFile(folder + "/before.js"), QByteArray("b"));
            QCOMPARE(readFile(folder + "/after.css"), QByteArray("a"));
            QVERIFY(temporariesIn(folder).isEmpty());
        }
        // The bundle's own entry is left as it is; the copy has none, and no private byte.
        QCOMPARE(entriesOf(bundle), (before + QStringList{"image.png", "image@2x.png", "info.xml"}));
        QCOMPARE(entriesOf(base + "/copy.qvwdgt"),
                 (QStringList{"after.css", "before.js", "image.png", "image@2x.png", "info.xml"}));
        QCOMPARE(readFile(base + "/private/id_rsa"), QByteArray("PRIVATE KEY"));
    }

    // A file the designer chose through a link outside the bundle is what the link points at; a
    // link there to a pipe is still never opened.
    void chosenThroughALinkElsewhere()
    {
        const QString base = fresh("chosenlink");
        QVERIFY(QDir().mkpath(base + "/assets"));
        QVERIFY(writeFile(base + "/assets/real.js", "var real;"));
        QVERIFY(QFile::link(base + "/assets/real.js", base + "/lib.js"));
        // The pipe is reached through a link that the designer chose, and such a link is followed.
        // What it leads to has to be looked at before it is opened: reading a pipe without a
        // writer would block the save.
        QVERIFY(makePipe(base + "/assets/fifo"));
        QVERIFY(QFile::link(base + "/assets/fifo", base + "/feed.txt"));
        const QString folder = base + "/w.qvwdgt";
        SaveRequest r = request(folder);
        r.extraFiles << ExtraFile::of(QFileInfo(base + "/lib.js"), true)
                     << ExtraFile::of(QFileInfo(base + "/feed.txt"), true);
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(result.outcome, SaveResult::Outcome::Incomplete);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().message, "\"feed.txt\" was not copied into the widget bundle.");
        // The bundle gets the content as a plain file. A copied link would point to a place that
        // does not travel with the bundle.
        QVERIFY(!QFileInfo(folder + "/lib.js").isSymLink());
        QCOMPARE(readFile(folder + "/lib.js"), QByteArray("var real;"));
        QVERIFY(!QFileInfo::exists(folder + "/feed.txt"));
    }

    void becameALink_data()
    {
        QTest::addColumn<bool>("folder");       // the link leads to a folder rather than a file
        QTest::addColumn<bool>("chosenAsLink"); // it was a link when the designer chose it
        QTest::newRow("a file, a link to a private file now") << false << false;
        QTest::newRow("a folder, a link to a private folder now") << true << false;
        QTest::newRow("chosen as a link to a file") << false << true;
        QTest::newRow("chosen as a link to a folder") << true << true;
    }
    // An extra file chosen elsewhere as a file or a folder and replaced by a link since is left
    // out and named in the one failure list, as a link in the bundle is; one the designer chose
    // as a link is what it points at.
    void becameALink()
    {
        QFETCH(bool, folder);
        QFETCH(bool, chosenAsLink);
        const QString base = fresh("becamelink");
        QVERIFY(QDir().mkpath(base + "/private"));
        QVERIFY(QDir().mkpath(base + "/sources"));
        QVERIFY(writeFile(base + "/private/id_rsa", "PRIVATE KEY"));
        QVERIFY(writeFile(base + "/sources/before.js", "b"));
        QVERIFY(writeFile(base + "/sources/after.css", "a"));
        const QString data = base + "/sources/data";
        // On disk the entry is a link in all four rows, and the test does not make the earlier
        // file or folder. What sets the cases apart is the flag handed to ExtraFile::of(), so the
        // save has to rely on what was noted when the row was made.
        QVERIFY(QFile::link(folder ? base + "/private" : base + "/private/id_rsa", data));
        const QString bundle = base + "/w.qvwdgt";

        SaveRequest r = request(bundle);
        r.extraFiles << ExtraFile::of(QFileInfo(base + "/sources/before.js"))
                     << ExtraFile::of(QFileInfo(data), chosenAsLink)
                     << ExtraFile::of(QFileInfo(base + "/sources/after.css"));
        const SaveResult result = WidgetBundle::save(r);
        QCOMPARE(readFile(bundle + "/before.js"), QByteArray("b"));
        QCOMPARE(readFile(bundle + "/after.css"), QByteArray("a"));
        QVERIFY(temporariesIn(bundle).isEmpty());
        if (chosenAsLink) {
            QVERIFY(result.complete());
            QVERIFY(!QFileInfo(bundle + "/data").isSymLink());
            // Chosen as a link, a folder arrives with what it holds and a file with its content,
            // under the name of the link.
            QCOMPARE(readFile(folder ? bundle + "/data/id_rsa" : bundle + "/data"), QByteArray("PRIVATE KEY"));
            QCOMPARE(result.extraFiles.at(1), bundle + "/data");
        } else {
            QCOMPARE(result.outcome, SaveResult::Outcome::Incomplete);
            QCOMPARE(result.failures.size(), 1);
            QCOMPARE(result.failures.first().message, "\"data\" was not copied into the widget bundle.");
            QVERIFY2(result.failures.first().detail.contains("symbolic link"), qPrintable(result.failures.first().detail));
            // isSymLink() is asked as well because exists() looks through a link and would not see
            // one that leads nowhere.
            QVERIFY(!QFileInfo(bundle + "/data").isSymLink() && !QFileInfo::exists(bundle + "/data"));
            QCOMPARE(result.extraFiles.at(1), data);
        }
    }

    // A folder that became a file, or a file a folder, is still the designer's and is copied.
    void fileBecameFolder()
    {
        const QString base = fresh("became");
        const QString bundle = base + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle + "/assets"));
        QVERIFY(writeFile(bundle + "/assets/x.svg", "<svg/>"));
        // Saves into a new folder while the document is the bundle that holds "assets", so the
        // entry is copied out of the opened bundle as a whole folder.
        SaveRequest r = request(base + "/copy.qvwdgt");
        r.documentFolder = bundle;
        r.extraFiles = {ExtraFile::of(QFileInfo(bundle + "/assets"))};
        QVERIFY(WidgetBundle::save(r).complete());
        QCOMPARE(readFile(base + "/copy.qvwdgt/assets/x.svg"), QByteArray("<svg/>"));
    }

    // ---- Entries taken off the list ----

    void removedEntries_data()
    {
        QTest::addColumn<QString>("trash");     // "home": a trash in the data folder; "none": no trash can be made
        QTest::addColumn<bool>("saveFails");    // another part of the save fails
        QTest::addColumn<bool>("intoOtherFolder");
        QTest::addColumn<bool>("trashed");
        QTest::newRow("moved to the trash") << "home" << false << false << true;
        QTest::newRow("no trash: stays, and the save says so") << "none" << false << false << false;
        QTest::newRow("a save that fails moves nothing") << "home" << true << false << false;
        QTest::newRow("Save As leaves the earlier bundle alone") << "home" << false << true << false;
    }
    // An entry that the window listed from its bundle and that the designer took off the list goes
    // to the trash with the next complete save into that bundle; nothing else in the folder is
    // touched: not an entry the window never listed, not one still listed under the same name.
    void removedEntries()
    {
        QFETCH(QString, trash);
        QFETCH(bool, saveFails);
        QFETCH(bool, intoOtherFolder);
        QFETCH(bool, trashed);
        const QString base = fresh("removed");
        const QString data = base + "/data";
        QVERIFY(QDir().mkpath(data));
        // Trashing needs a folder named "Trash" in the data folder. A file of that name keeps it
        // from being made, so moving an entry there fails.
        if (trash == "none")
            QVERIFY(writeFile(data + "/Trash", "a file where the trash would be"));
        // The trash of a home on the bundle's own disk; Qt would look for one at the top of another.
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("HOME", QFile::encodeName(base));
        // The environment belongs to the whole process. The guard puts both variables back also
        // when a check fails and leaves the function early, so that later tests do not use a trash
        // in a folder that is gone.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", oldData);
            qputenv("HOME", oldHome);
        });

        const QString bundle = base + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle + "/old-lib"));
        QVERIFY(writeFile(bundle + "/old-lib/x.js", "x"));
        QVERIFY(writeFile(bundle + "/old.js", "old"));
        QVERIFY(writeFile(bundle + "/kept.js", "kept"));
        QVERIFY(writeFile(bundle + "/renamed.css", "in the bundle"));
        QVERIFY(writeFile(bundle + "/notes.txt", "never listed"));
        QVERIFY(writeFile(base + "/renamed.css", "from elsewhere, newer and longer"));

        SaveRequest r = request(intoOtherFolder ? base + "/copy.qvwdgt" : bundle);
        r.documentFolder = bundle;
        // The names the window once showed. "old.js" and "old-lib" have no row any more and are to
        // go; "kept.js" has one. "renamed.css" has a row with another source, so the name is still
        // in use. "gone.js" is not in the folder and must cause neither a failure nor a notice.
        r.listedEntries = {"old.js", "old-lib", "kept.js", "renamed.css", "gone.js"};
        r.extraFiles = {ExtraFile::of(QFileInfo(bundle + "/kept.js")), ExtraFile::of(QFileInfo(base + "/renamed.css"))};
        WidgetBundle::Faults faults;
        // An error in the small image makes the save incomplete. Entries are moved only after
        // everything is written, so both removed ones have to stay.
        if (saveFails)
            faults.imageErrno = EIO;
        const FaultScope scope(faults);
        const SaveResult result = WidgetBundle::save(r);

        QCOMPARE(result.complete(), !saveFails);
        QCOMPARE(QFileInfo::exists(bundle + "/old.js"), !trashed);
        QCOMPARE(QFileInfo::exists(bundle + "/old-lib"), !trashed);
        if (trashed) {
            // A trash keeps its entries under "Trash/files" in the data folder, as the desktop
            // standard for trash folders lays down. A folder arrives there with its content.
            QCOMPARE(readFile(data + "/Trash/files/old.js"), QByteArray("old"));
            QCOMPARE(readFile(data + "/Trash/files/old-lib/x.js"), QByteArray("x"));
            QVERIFY(result.notices.isEmpty());
        }
        QCOMPARE(readFile(bundle + "/kept.js"), QByteArray("kept"));
        QCOMPARE(readFile(bundle + "/notes.txt"), QByteArray("never listed"));
        // The file in the bundle is replaced by the one from elsewhere, as their lengths differ.
        // In the other case the opened bundle is not written to, and the new file goes into the
        // copy.
        if (!intoOtherFolder)
            QCOMPARE(readFile(bundle + "/renamed.css"), QByteArray("from elsewhere, newer and longer"));

        if (trash == "none") {
            // An entry that could not be moved does not make the save incomplete: the widget
            // itself is written. It is told as a notice, one each for "old.js" and "old-lib".
            QVERIFY(result.complete());
            QCOMPARE(result.notices.size(), 2);
            QCOMPARE(result.notices.first().message, "\"old.js\" is still in the widget bundle.");
            WidgetBundle::reportFailures(result, nullptr);
            // reportFailures() also shows notices, both in one box, although the list of failures
            // is empty.
            QCOMPARE(m_user.messages.size(), 1);
            QVERIFY(m_user.messages.first().explanation.contains("\"old-lib\" is still in the widget bundle."));
            // Told once: the window no longer lists them.
            QCOMPARE(result.listedEntries, (QStringList{"kept.js", "renamed.css"}));
        } else if (saveFails && !intoOtherFolder) {
            // Still waiting for a save that writes everything.
            QCOMPARE(result.listedEntries, (QStringList{"kept.js", "renamed.css", "old.js", "old-lib"}));
        }
    }

    // ---- Another program's save ----

    void changedOnDisk_data()
    {
        QTest::addColumn<QString>("change"); // what another program did to "info.xml" since
        QTest::addColumn<int>("answer");     // 0 Save, 1 Cancel
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        // As in the table of existing folders, rows without a question have the answer Cancel, so
        // an unexpected question would stop the save and be noticed.
        QTest::newRow("unchanged") << "" << 1 << false << true;
        QTest::newRow("rewritten, same length, answered Save") << "same length" << 0 << true << true;
        QTest::newRow("rewritten, same length, cancelled") << "same length" << 1 << true << false;
        QTest::newRow("other length, cancelled") << "other length" << 1 << true << false;
        QTest::newRow("deleted") << "deleted" << 1 << false << true;
        QTest::newRow("saved elsewhere: not asked") << "elsewhere" << 1 << false << true;
    }
    void changedOnDisk()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        const QString base = fresh("ondisk");
        const QString bundle = earlierBundle("ondisk/Gallery.qvwdgt");
        QVERIFY(writeFile(base + "/a.js", "new script"));
        // Taken before the change, as a window would when it opens the bundle. The save compares
        // it with the file it finds.
        const BundleEntry::Stamp read = BundleEntry::stampOf(bundle + "/info.xml");
        if (change == "same length" || change == "other length") {
            QByteArray theirs = readFile(bundle + "/info.xml");
            // Replaces the second letter of "earlier" by "E": eight characters of "<widget>" and
            // one letter come before it. The content differs while the length stays, so the length
            // cannot give the change away.
            theirs[9] = 'E';
            QVERIFY(writeFile(bundle + "/info.xml", change == "same length" ? theirs : "<widget>another program's</widget>"));
            // A second later, as a file system that counts whole seconds would see it.
            QVERIFY(setModified(bundle + "/info.xml", QDateTime::fromMSecsSinceEpoch(read.modifiedNs / 1000000).addSecs(1)));
        } else if (change == "deleted") {
            QVERIFY(QFile::remove(bundle + "/info.xml"));
        }
        const QHash<QString, QByteArray> before = {{"info.xml", readFile(bundle + "/info.xml")},
                                                   {"image.png", readFile(bundle + "/image.png")},
                                                   {"notes.txt", readFile(bundle + "/notes.txt")}};
        const QStringList entries = entriesOf(bundle);

        m_user.messageAnswers = {answer};
        // In the row "elsewhere" the stamp and the document folder still belong to the opened
        // bundle. They say nothing about the file in another folder, so there is no question.
        SaveRequest r = request(change == "elsewhere" ? base + "/copy.qvwdgt" : bundle);
        r.documentFolder = bundle;
        r.infoXmlStamp = read;
        r.extraFiles = {ExtraFile::of(QFileInfo(base + "/a.js"))};
        const SaveResult result = WidgetBundle::save(r);

        QCOMPARE(m_user.calls.contains("message"), asked);
        if (asked) {
            const MessageBoxRequest &question = m_user.messages.first();
            QCOMPARE(question.message, QStringLiteral("The widget \u201cGallery.qvwdgt\u201d was changed on disk by "
                                                      "another program since it was opened."));
            QCOMPARE(question.explanation, "Save over it?");
            QCOMPARE(question.buttons, (QStringList{"Save", "Cancel"}));
        }
        QCOMPARE(result.complete(), written);
        QVERIFY(result.failures.isEmpty());
        if (written) {
            QCOMPARE(readFile(r.folder + "/info.xml"), r.infoXml.toUtf8());
            QVERIFY(result.infoXmlStamp);
            // The stamp of the file just written, for the caller to hand in with the next save.
            // With the old one that save would take its own writing for another program's.
            QCOMPARE(*result.infoXmlStamp, BundleEntry::stampOf(r.folder + "/info.xml"));
        } else {
            // Cancel leaves every file of the folder as it was.
            QCOMPARE(entriesOf(bundle), entries);
            // The question comes before the first file is written: not only the definition but
            // also the image and the notes are as before, and "a.js" has not been added to the
            // folder.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(readFile(bundle + "/" + it.key()), it.value());
            QVERIFY(!result.infoXmlStamp);
        }
    }
};

QTEST_MAIN(tst_WidgetBundle)
#include "tst_widgetbundle.moc"
