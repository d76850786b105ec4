#include "bundle/bundlecopy.h"
#include "bundle/bundlefolder.h"
#include "bundle/widgetbundle.h"
#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"
#include "platform/recordinginteraction.h"

#include "bundlefixtures.h"
#include "forkedchild.h"

#include <QBuffer>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>

using namespace BundleFixtures;
using BundleCopy::Step;
using WidgetBundle::ExtraFile;

Q_DECLARE_METATYPE(BundleCopy::Step)

namespace {

// Every file under a folder with its bytes, "name/" for folders: what a folder holds, whole.
QMap<QString, QByteArray> treeOf(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (QFileInfo(path).isDir())
            tree.insert(relative + '/', QByteArray());
        else
            tree.insert(relative, readFile(path));
    }
    return tree;
}

QStringList listedNames(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &entry : BundleFolder::list(folder).extraFiles)
        names << entry.fileName();
    return names;
}

QImage solid(int size, Qt::GlobalColor colour = Qt::red)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture PNG cannot shrink much: about three bytes a pixel.
QImage noise(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QRandomGenerator random(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// The name of the entry whose renaming into place kills the process; "" kills nothing.
QByteArray &killingRenameTo()
{
    static QByteArray name;
    return name;
}

// Sets the hooks for a scope and clears them whatever the test's outcome.
struct HookScope
{
    explicit HookScope(const BundleCopy::TestHooks &hooks) { BundleCopy::testHooks() = hooks; }
    ~HookScope() { BundleCopy::testHooks() = {}; }
    HookScope(const HookScope &) = delete;
    HookScope &operator=(const HookScope &) = delete;
};

} // namespace

// In front of the C library's rename, for Qt and the standard library alike: a save can be
// killed just before a file it wrote takes its place.
extern "C" int rename(const char *from, const char *to) noexcept
{
    using Rename = int (*)(const char *, const char *);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const QByteArray &name = killingRenameTo();
    if (!name.isEmpty() && QByteArray(to).endsWith('/' + name))
        ForkedChild::killNow();
    return next(from, to);
}

// Replacing an extra entry of a bundle, and what a save stopped at any point of it leaves for the
// next opening and the next save.
class tst_BundleCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
    const QDateTime m_old = QDateTime::currentDateTime().addSecs(-2000);
    const QDateTime m_new = QDateTime::currentDateTime().addSecs(-1000);

    QString fresh(const QString &name)
    {
        const QString path = m_root.filePath(name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        QDir().mkpath(path);
        return path;
    }

    // A bundle whose extra folder "lib" is older than the source folder that replaces it.
    struct Scene
    {
        QString bundle;
        QString source;
        QMap<QString, QByteArray> oldTree;
        QMap<QString, QByteArray> newTree;
    };
    Scene scene(const QString &name)
    {
        Scene s;
        const QString base = fresh(name);
        s.bundle = base + "/w.qvwdgt";
        s.source = base + "/src/lib";
        QDir().mkpath(s.bundle + "/lib/old");
        writeFile(s.bundle + "/info.xml", "<widget/>");
        writeFile(s.bundle + "/lib/a.js", "old a");
        writeFile(s.bundle + "/lib/old/b.js", "old b");
        setModified(s.bundle + "/lib", m_old);
        QDir().mkpath(s.source + "/new");
        writeFile(s.source + "/a.js", "new a, longer");
        writeFile(s.source + "/new/c.js", "new c");
        setModified(s.source, m_new);
        s.oldTree = treeOf(s.bundle + "/lib");
        s.newTree = treeOf(s.source);
        return s;
    }

    WidgetBundle::SaveRequest request(const Scene &s) const
    {
        WidgetBundle::SaveRequest r;
        r.folder = s.bundle;
        r.documentFolder = s.bundle;
        r.infoXml = QStringLiteral("<widget>new</widget>");
        r.extraFiles = {ExtraFile::of(QFileInfo(s.source))};
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }
    void init() { m_user = RecordingInteraction(); }

    void replacement_data()
    {
        QTest::addColumn<bool>("withoutExchange");
        QTest::addColumn<QString>("oldKind"); // what the bundle holds under the name: "folder" or "file"
        QTest::addColumn<QString>("newKind");
        for (const bool without : {false, true}) {
            const QString way = without ? QStringLiteral("in two steps: ") : QStringLiteral("exchanged: ");
            QTest::newRow(qPrintable(way + "folder over folder")) << without << "folder" << "folder";
            QTest::newRow(qPrintable(way + "folder over file")) << without << "file" << "folder";
            QTest::newRow(qPrintable(way + "file over folder")) << without << "folder" << "file";
        }
    }
    // Either way the bundle ends up with the new entry whole, and nothing temporary stays.
    void replacement()
    {
        QFETCH(bool, withoutExchange);
        QFETCH(QString, oldKind);
        QFETCH(QString, newKind);
        const QString base = fresh("replacement");
        const QString target = base + "/bundle/lib";
        const QString source = base + "/lib";
        QDir().mkpath(base + "/bundle");
        if (oldKind == "folder") {
            QVERIFY(QDir().mkpath(target + "/inner"));
            QVERIFY(writeFile(target + "/inner/x.js", "old"));
        } else {
            QVERIFY(writeFile(target, "old file"));
        }
        if (newKind == "folder") {
            QVERIFY(QDir().mkpath(source + "/deeper"));
            QVERIFY(writeFile(source + "/deeper/y.js", "new"));
        } else {
            QVERIFY(writeFile(source, "new file"));
        }
        QList<Step> steps;
        BundleCopy::TestHooks hooks;
        hooks.withoutExchange = withoutExchange;
        hooks.reached = [&](Step step) { steps << step; };
        const HookScope scope(hooks);

        QCOMPARE(BundleCopy::copyInto(source, target), 0);
        if (newKind == "folder")
            QCOMPARE(treeOf(target), treeOf(source));
        else
            QCOMPARE(readFile(target), QByteArray("new file"));
        QVERIFY(temporariesIn(base + "/bundle").isEmpty());
        const QList<Step> expected = withoutExchange ? QList<Step>{Step::CopyComplete, Step::SetAside, Step::MovedIn}
                                                     : QList<Step>{Step::CopyComplete, Step::Exchanged};
        QCOMPARE(steps, expected);
    }

    // Without exchange, an entry whose set-aside name would be too long for the file system is
    // not replaced at all rather than put where no later save could find it.
    void tooLongToSetAside()
    {
        const QString base = fresh("toolong");
        const QString name = QString(250, u'n');
        QVERIFY(QDir().mkpath(base + "/bundle/" + name));
        QVERIFY(writeFile(base + "/bundle/" + name + "/x", "old"));
        QVERIFY(QDir().mkpath(base + "/src/" + name));
        QVERIFY(writeFile(base + "/src/" + name + "/x", "new"));
        BundleCopy::TestHooks hooks;
        hooks.withoutExchange = true;
        const HookScope scope(hooks);
        QCOMPARE(BundleCopy::copyInto(base + "/src/" + name, base + "/bundle/" + name),
                 FileCommands::errorCodeFromErrno(ENAMETOOLONG));
        QCOMPARE(readFile(base + "/bundle/" + name + "/x"), QByteArray("old"));
        QVERIFY(temporariesIn(base + "/bundle").isEmpty());
    }

    void neverEntersAFolderTwice_data()
    {
        QTest::addColumn<bool>("holdsTarget"); // the source holds the folder it is copied into
        QTest::addColumn<QString>("leftOut");  // an entry of the source the copy leaves out
        QTest::addColumn<QString>("reason");   // as the log gives it
        QTest::newRow("the source holds the copy being made")
            << true << "w.qvwdgt/.gizmora-" << "has been in that folder already";
        QTest::newRow("a link to the folder itself") << false << "self" << "it is a link";
        QTest::newRow("a link to its parent") << false << "sub/up" << "it is a link";
    }
    // A copy that meets the copy it is making, or a loop, goes in no further: it ends with the
    // source's entries as they were, and the log names what it left out.
    void neverEntersAFolderTwice()
    {
        QFETCH(bool, holdsTarget);
        QFETCH(QString, leftOut);
        QFETCH(QString, reason);
        const QString base = fresh(QStringLiteral("twice, ") + QLatin1String(QTest::currentDataTag()));
        const QString source = base + "/work";
        QVERIFY(QDir().mkpath(source + "/w.qvwdgt"));
        QVERIFY(QDir().mkpath(source + "/sub"));
        QVERIFY(writeFile(source + "/w.qvwdgt/info.xml", "<widget/>"));
        QVERIFY(writeFile(source + "/sub/a.js", "a"));
        const QMap<QString, QByteArray> tree = treeOf(source);
        QVERIFY(QFile::link(source, source + "/self"));
        QVERIFY(QFile::link(source, source + "/sub/up"));
        const QString target = holdsTarget ? source + "/w.qvwdgt/work" : base + "/bundle/work";
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));

        QCOMPARE(BundleCopy::copyInto(source, target), 0);
        QCOMPARE(treeOf(target), tree);
        QVERIFY(temporariesIn(QFileInfo(target).path()).isEmpty());
        const QString logged = source + "/" + leftOut;
        const QStringList log = RuntimeExceptionPlus::mDebugLog();
        QVERIFY2(std::any_of(log.begin(), log.end(),
                             [&](const QString &line) { return line.contains(logged) && line.contains(reason); }),
                 qPrintable(log.join('\n')));
    }

    void killedSave_data()
    {
        QTest::addColumn<bool>("withoutExchange");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("newOne"); // the bundle holds the new folder once opened again
        QTest::newRow("exchange: copy complete") << false << Step::CopyComplete << false;
        QTest::newRow("exchange: swapped, old not yet removed") << false << Step::Exchanged << true;
        QTest::newRow("two steps: copy complete") << true << Step::CopyComplete << false;
        QTest::newRow("two steps: old set aside, new not yet in") << true << Step::SetAside << false;
        QTest::newRow("two steps: new in, old not yet removed") << true << Step::MovedIn << true;
    }
    // A save killed at each step of replacing an extra folder: opening the bundle again finds the
    // folder whole, old or new, and lists no temporary; the next save leaves none behind.
    void killedSave()
    {
        QFETCH(bool, withoutExchange);
        QFETCH(Step, step);
        QFETCH(bool, newOne);
        const Scene s = scene("killed");
        const WidgetBundle::SaveRequest r = request(s);

        const ForkedChild::Outcome outcome = ForkedChild::run([&] {
            BundleCopy::testHooks().withoutExchange = withoutExchange;
            BundleCopy::testHooks().reached = [step](Step reached) {
                if (reached == step)
                    ForkedChild::killNow();
            };
            WidgetBundle::save(r);
            return QByteArray("not killed");
        });
        QVERIFY2(outcome.killed, outcome.output.constData());
        QVERIFY(!temporariesIn(s.bundle).isEmpty());

        // Opening: what a stopped save set aside comes back; temporaries are never extra files.
        BundleCopy::restoreSetAside(s.bundle);
        QCOMPARE(listedNames(s.bundle), QStringList{"lib"});
        QCOMPARE(treeOf(s.bundle + "/lib"), newOne ? s.newTree : s.oldTree);

        // Saving: the folder is brought up to date and nothing temporary stays.
        const WidgetBundle::SaveResult result = WidgetBundle::save(r);
        QVERIFY(result.complete());
        QCOMPARE(treeOf(s.bundle + "/lib"), s.newTree);
        QVERIFY2(temporariesIn(s.bundle).isEmpty(), qPrintable(temporariesIn(s.bundle).join(", ")));
        QCOMPARE(listedNames(s.bundle), QStringList{"lib"});
        QVERIFY(m_user.calls.isEmpty());
    }

    void killedWhileWriting_data()
    {
        QTest::addColumn<QString>("cut");     // the file whose writing the kill stops
        QTest::addColumn<bool>("atRename"); // killed as it is renamed into place, not half-way through
        for (const QString &name : QStringList{"info.xml", "image@2x.png", "image.png", "big.js"}) {
            QTest::newRow(qPrintable("half-way through " + name)) << name << false;
            QTest::newRow(qPrintable("as " + name + " is renamed into place")) << name << true;
        }
    }
    // A save killed while it writes one of its files: the earlier file is whole, no opening lists
    // what the save was writing, and neither the next save nor Save As keeps any of it. The
    // designer's own files, named as another program's temporaries would be, stay.
    void killedWhileWriting()
    {
        QFETCH(QString, cut);
        QFETCH(bool, atRename);
        const qint64 limit = 16 * 1024; // bytes; only the cut file is larger
        const QString base = fresh("killedwriting");
        const QString bundle = base + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle));
        const QHash<QString, QByteArray> earlier = {{"info.xml", "<widget/>"},
                                                    {"image@2x.png", png(solid(200))},
                                                    {"image.png", png(solid(100))},
                                                    {".gizmora-notes.tmp", "the designer's draft"},
                                                    {"image.png.abc123", "the designer's notes"},
                                                    {"info.xml.XyZ123", "the designer's copy"}};
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
            QVERIFY(writeFile(bundle + "/" + it.key(), it.value()));
        QVERIFY(writeFile(base + "/big.js", QByteArray(3 * limit, 'j')));
        const QStringList extras = {".gizmora-notes.tmp", "image.png.abc123", "info.xml.XyZ123"};

        WidgetBundle::SaveRequest r;
        r.folder = bundle;
        r.documentFolder = bundle;
        r.infoXml = cut == "info.xml" ? "<widget><!--" + QString(2 * limit, u'x') + "--></widget>"
                                      : QStringLiteral("<widget>new</widget>");
        r.image2x = cut == "image@2x.png" ? noise(200) : solid(200, Qt::blue);
        r.image = cut == "image.png" ? noise(100) : solid(100, Qt::blue);
        for (const QString &name : extras)
            r.extraFiles << ExtraFile::of(QFileInfo(bundle + "/" + name));
        r.extraFiles << ExtraFile::of(QFileInfo(base + "/big.js"));

        const ForkedChild::Outcome outcome = ForkedChild::run(
            [&] {
                if (atRename)
                    killingRenameTo() = cut.toUtf8();
                else
                    ForkedChild::killAtFileSizeLimit();
                WidgetBundle::save(r);
                return QByteArray("not killed");
            },
            atRename ? -1 : limit);
        QVERIFY2(outcome.killed, outcome.output.constData());

        // Opening: only the designer's entries are extra files, and every earlier file is whole:
        // the cut one as it was, those written before it as it was or as the save wrote it.
        BundleCopy::restoreSetAside(bundle);
        QCOMPARE(listedNames(bundle).join(", "), extras.join(", "));
        const QHash<QString, QByteArray> saved = {
            {"info.xml", r.infoXml.toUtf8()}, {"image@2x.png", png(r.image2x)}, {"image.png", png(r.image)}};
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it) {
            const QByteArray now = readFile(bundle + "/" + it.key());
            if (it.key() == cut || !saved.contains(it.key()))
                QCOMPARE(now, it.value());
            else
                QVERIFY2(now == it.value() || now == saved.value(it.key()), qPrintable(it.key()));
        }
        QVERIFY(!QFileInfo::exists(bundle + "/big.js"));

        // Saving: everything is written, the designer's files stay, nothing of the killed save does.
        QVERIFY(WidgetBundle::save(r).complete());
        const QStringList whole = {".gizmora-notes.tmp", "big.js", "image.png", "image.png.abc123", "image@2x.png",
                                   "info.xml", "info.xml.XyZ123"};
        QCOMPARE(entriesOf(bundle), whole);
        QCOMPARE(listedNames(bundle),
                 (QStringList{".gizmora-notes.tmp", "big.js", "image.png.abc123", "info.xml.XyZ123"}));
        QCOMPARE(readFile(bundle + "/info.xml"), r.infoXml.toUtf8());

        // Save As: the copy takes what is listed, and nothing else.
        WidgetBundle::SaveRequest as = r;
        as.folder = base + "/copy.qvwdgt";
        as.extraFiles.clear();
        for (const QFileInfo &entry : BundleFolder::list(bundle).extraFiles)
            as.extraFiles << ExtraFile::of(entry);
        QVERIFY(WidgetBundle::save(as).complete());
        QCOMPARE(entriesOf(as.folder), whole);
        for (const QString &name : extras)
            QCOMPARE(readFile(as.folder + "/" + name), earlier.value(name));
        QVERIFY(m_user.calls.isEmpty());
    }

    // A save (not opening) also puts back a folder set aside, before it looks at the folder.
    void saveAlonePutsBack()
    {
        const Scene s = scene("saveputsback");
        const ForkedChild::Outcome outcome = ForkedChild::run([&] {
            BundleCopy::testHooks().withoutExchange = true;
            BundleCopy::testHooks().reached = [](Step reached) {
                if (reached == Step::SetAside)
                    ForkedChild::killNow();
            };
            WidgetBundle::save(request(s));
            return QByteArray("not killed");
        });
        QVERIFY(outcome.killed);
        QVERIFY(!QFileInfo::exists(s.bundle + "/lib"));

        // The designer took "lib" off the list meanwhile: it stays as it was, put back.
        WidgetBundle::SaveRequest r = request(s);
        r.extraFiles.clear();
        QVERIFY(WidgetBundle::save(r).complete());
        QCOMPARE(treeOf(s.bundle + "/lib"), s.oldTree);
        QVERIFY(temporariesIn(s.bundle).isEmpty());
    }

    // What earlier saves left in every shape: removed by the next save, never listed, and an
    // entry whose only copy sits aside is put back, not removed.
    void leftoversOfEarlierSaves()
    {
        const QString bundle = fresh("leftovers") + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle + "/.gizmora-0000abcd.tmp/part"));
        QVERIFY(QDir().mkpath(bundle + "/.gizmora-0000beef.old-kept"));
        QVERIFY(writeFile(bundle + "/.gizmora-0000beef.old-kept/k.js", "only copy"));
        QVERIFY(QDir().mkpath(bundle + "/.gizmora-0000cafe.old-lib"));
        QVERIFY(QDir().mkpath(bundle + "/lib"));
        QVERIFY(writeFile(bundle + "/lib/l.js", "current"));
        QVERIFY(writeFile(bundle + "/.gizmora-1234abcd.tmp", "cut copy"));
        QVERIFY(writeFile(bundle + "/.htaccess", "Deny from all"));
        QVERIFY(writeFile(bundle + "/info.xml", "<widget/>"));
        QCOMPARE(listedNames(bundle), (QStringList{".htaccess", "lib"}));

        WidgetBundle::SaveRequest r;
        r.folder = bundle;
        r.documentFolder = bundle;
        r.infoXml = "<widget/>";
        QVERIFY(WidgetBundle::save(r).complete());
        QVERIFY(temporariesIn(bundle).isEmpty());
        QCOMPARE(readFile(bundle + "/kept/k.js"), QByteArray("only copy"));
        QCOMPARE(readFile(bundle + "/lib/l.js"), QByteArray("current"));
        QCOMPARE(readFile(bundle + "/.htaccess"), QByteArray("Deny from all"));
    }

    void designersLookAlikes_data()
    {
        // The designer's entries: "name" a file, "name/" a folder, "name/inner" a file inside it.
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("a file .gizmora-notes.tmp") << QStringList{".gizmora-notes.tmp"};
        QTest::newRow("a folder .gizmora-notes holding a file")
            << QStringList{".gizmora-notes/", ".gizmora-notes/n.txt"};
        QTest::newRow(".gizmora-old-notes.txt alone") << QStringList{".gizmora-old-notes.txt"};
        QTest::newRow(".gizmora-old-notes.txt beside notes.txt") << QStringList{".gizmora-old-notes.txt", "notes.txt"};
        // Near misses of a save's temporary: ".gizmora-", eight lower-case hex digits, ".tmp".
        QTest::newRow("temporary with seven digits") << QStringList{".gizmora-1234abc.tmp"};
        QTest::newRow("temporary with nine digits") << QStringList{".gizmora-1234abcde.tmp"};
        QTest::newRow("temporary with capital digits") << QStringList{".gizmora-1234ABCD.tmp"};
        QTest::newRow("temporary with a digit not hex")
            << QStringList{".gizmora-1234abcg.tmp/", ".gizmora-1234abcg.tmp/x"};
        QTest::newRow("temporary with another ending")
            << QStringList{".gizmora-1234abcd", ".gizmora-1234abcd.TMP", ".gizmora-1234abcd.tmpx",
                           ".gizmora-1234abcd.tmp.Xy12Zq"};
        QTest::newRow("temporary with another beginning")
            << QStringList{".Gizmora-1234abcd.tmp", ".gizmora1234abcd.tmp", "x.gizmora-1234abcd.tmp"};
        // Near misses of an entry set aside: ".gizmora-", eight digits, ".old-", its own name.
        QTest::newRow("set aside without a name") << QStringList{".gizmora-1234abcd.old-"};
        QTest::newRow("set aside with seven digits") << QStringList{".gizmora-1234abc.old-notes.txt"};
        QTest::newRow("set aside with another mark, the name beside it")
            << QStringList{".gizmora-1234abcd.OLD-notes.txt", ".gizmora-1234abcd-old-notes.txt", "notes.txt"};
    }
    // What the designer named like the entries a save makes for itself is the designer's: listed
    // on opening and never renamed, kept by Save and carried by Save As, each byte as it was.
    void designersLookAlikes()
    {
        QFETCH(QStringList, entries);
        const QString base = fresh("lookalikes");
        const QString bundle = base + "/w.qvwdgt";
        QVERIFY(QDir().mkpath(bundle));
        QVERIFY(writeFile(bundle + "/info.xml", "<widget/>"));
        QStringList named; // directly in the bundle
        for (const QString &entry : entries) {
            if (entry.endsWith('/'))
                QVERIFY(QDir(bundle).mkdir(entry.chopped(1)));
            else
                QVERIFY(writeFile(bundle + "/" + entry, "the designer's " + entry.toUtf8()));
            if (entry.indexOf('/') < 0 || entry.indexOf('/') == entry.size() - 1)
                named << entry.section('/', 0, 0);
        }
        std::sort(named.begin(), named.end());
        const auto designers = [](const QString &folder) {
            QMap<QString, QByteArray> tree = treeOf(folder);
            tree.remove("info.xml");
            return tree;
        };
        const QMap<QString, QByteArray> tree = designers(bundle);
        const auto sortedListing = [](const QString &folder) {
            QStringList names = listedNames(folder);
            std::sort(names.begin(), names.end());
            return names;
        };

        // Opening.
        BundleCopy::restoreSetAside(bundle);
        QCOMPARE(sortedListing(bundle), named);
        QCOMPARE(designers(bundle), tree);

        // Save.
        WidgetBundle::SaveRequest r;
        r.folder = bundle;
        r.documentFolder = bundle;
        r.infoXml = QStringLiteral("<widget>new</widget>");
        for (const QFileInfo &entry : BundleFolder::list(bundle).extraFiles) {
            r.extraFiles << ExtraFile::of(entry);
            r.listedEntries << entry.fileName();
        }
        QVERIFY(WidgetBundle::save(r).complete());
        QCOMPARE(designers(bundle), tree);
        QCOMPARE(sortedListing(bundle), named);

        // Save As.
        WidgetBundle::SaveRequest as = r;
        as.folder = base + "/copy.qvwdgt";
        as.listedEntries.clear();
        QVERIFY(WidgetBundle::save(as).complete());
        QCOMPARE(designers(as.folder), tree);
        QCOMPARE(sortedListing(as.folder), named);
        QVERIFY(m_user.calls.isEmpty());
    }
};

QTEST_MAIN(tst_BundleCopy)
#include "tst_bundlecopy.moc"
