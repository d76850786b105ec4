/*
 * Checks BundleFolder against real folders: what it lists of a bundle, how it compares and
 * searches folders, and which title and label it gives a window. The table-driven tests turn short
 * spellings in their rows into entries on disk, call BundleFolder and compare the answer. Tests
 * that build entries in the shared temporary folder start from an emptied subfolder made by fresh,
 * so no row sees what another left behind.
 */
#include "bundle/bundlefolder.h"
#include "model/runtimeexceptionplus.h"

#include "bundlefixtures.h"

#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace BundleFixtures;

namespace {

// The format is given outright, so it doesn't hang on how the file name ends. PNG is lossless,
// which lets the listing test compare the loaded picture with quarters(size) pixel for pixel.
bool makeImage(const QString &path, int size)
{
    return quarters(size).save(path, "PNG");
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// slot once for each row. m_dir lives as long as the test object and removes its whole content at
// the end.
class tst_BundleFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A table-driven test asks for the same name on each row, so the old content has to go first;
    // otherwise "a.js" from one row would turn up in the next. Links inside are removed as links,
    // and what they lead to stays.
    QString fresh(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- Listing ----

    void listing_data()
    {
        // "name" a file, "name/" a folder, "name@N" an N x N picture, "name|" a named pipe, "name=" a socket
        QTest::addColumn<QStringList>("files");
        // Names in the exact order the listing must give them, without the marks used in "files".
        QTest::addColumn<QStringList>("extraFiles");
        QTest::addColumn<int>("image");   // size of the hidden canvas's picture, 0 for none
        QTest::addColumn<int>("image2x"); // size of the preview's picture
        // Names the listing must report as refused; in these rows they are the pipes and sockets.
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("a saved bundle") << QStringList{"info.xml", "image.png@100", "image@2x.png@200", "a.js", "css/"}
                                        << QStringList{"a.js", "css"} << 100 << 200 << QStringList{};
        QTest::newRow("names in any letter case") << QStringList{"INFO.XML", "Image.PNG@100", "IMAGE@2X.png@200", "b.txt"}
                                                  << QStringList{"b.txt"} << 100 << 200 << QStringList{};
        // A name beginning with "." is the designer's too; only the system's clutter and a save's
        // own temporaries are no part of the widget.
        QTest::newRow("dot names listed") << QStringList{".htaccess", ".well-known/", "x"}
                                          << QStringList{".htaccess", ".well-known", "x"} << 0 << 0 << QStringList{};
        QTest::newRow("system clutter skipped") << QStringList{".DS_Store", ".ds_store", "._x", "._", "x"}
                                                << QStringList{"x"} << 0 << 0 << QStringList{};
        QTest::newRow("temporaries of a save skipped")
            << QStringList{".gizmora-0a1b2c3d.tmp", ".gizmora-0a1b2c3e.tmp/", ".gizmora-0a1b2c3f.old-lib/", "lib/"}
            << QStringList{"lib"} << 0 << 0 << QStringList{};
        // Near misses, one for each rule: ".gizmora" has nothing after the word, "gizmora-x.tmp"
        // lacks the leading dot, and ".DS_Store2" has one character too many. A looser match would
        // drop a designer's file without a word.
        QTest::newRow("names that only look alike listed") << QStringList{".gizmora", "gizmora-x.tmp", ".DS_Store2"}
                                                           << QStringList{".DS_Store2", ".gizmora", "gizmora-x.tmp"}
                                                           << 0 << 0 << QStringList{};
        QTest::newRow("without image@2x: both get image.png") << QStringList{"image.png@100"} << QStringList{} << 100 << 100 << QStringList{};
        QTest::newRow("damaged image@2x: image.png as well") << QStringList{"image.png@100", "image@2x.png"}
                                                              << QStringList{} << 100 << 100 << QStringList{};
        // The fallback works one way only: the preview may borrow image.png, but the canvas never
        // borrows image@2x.
        QTest::newRow("only image@2x") << QStringList{"image@2x.png@200"} << QStringList{} << 0 << 200 << QStringList{};
        // A folder with the picture's name gives no picture, and it is neither listed nor refused.
        QTest::newRow("a folder named image.png") << QStringList{"image.png/"} << QStringList{} << 0 << 0 << QStringList{};
        // Opening either would wait for ever; neither is a picture or an extra file.
        QTest::newRow("pipes and sockets")
            << QStringList{"info.xml", "image.png|", "image@2x.png=", "a.js", "feed|", "sock=", ".hidden|"}
            << QStringList{"a.js"} << 0 << 0 << QStringList{".hidden", "feed", "image.png", "image@2x.png", "sock"};
        // A refused image@2x leads to the same fallback as an absent one. The name is reported in
        // the letter case found on disk.
        QTest::newRow("a pipe as image@2x") << QStringList{"image.png@100", "IMAGE@2x.png|"} << QStringList{} << 100
                                            << 100 << QStringList{"IMAGE@2x.png"};
        QTest::newRow("any folder name is read") << QStringList{"info.xml", "notes"} << QStringList{"notes"} << 0 << 0 << QStringList{};
    }
    void listing()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, extraFiles);
        QFETCH(int, image);
        QFETCH(int, image2x);
        QFETCH(QStringList, refused);
        const QString folder = fresh("listing");
        for (const QString &file : files) {
            if (file.endsWith('/'))
                QVERIFY(QDir(folder).mkdir(file.chopped(1)));
            else if (file.endsWith('|'))
                QVERIFY(makePipe(folder + "/" + file.chopped(1)));
            else if (file.endsWith('='))
                QVERIFY(makeSocket(folder + "/" + file.chopped(1)));
            else if (file.contains(".png@", Qt::CaseInsensitive))
                QVERIFY(makeImage(folder + "/" + file.section('@', 0, -2), file.section('@', -1).toInt()));
            else
                QVERIFY(writeFile(folder + "/" + file, "x"));
        }
        const BundleFolder::Listing listing = BundleFolder::list(folder);
        QStringList names;
        for (const QFileInfo &entry : listing.extraFiles) {
            names << entry.fileName();
            // Each entry must be a direct child of the folder, with nothing taken from deeper
            // levels.
            QCOMPARE(entry.absolutePath(), QFileInfo(folder).absoluteFilePath());
        }
        QCOMPARE(names, extraFiles);
        QCOMPARE(listing.refusedEntries, refused);
        // A null QImage has width 0, so a 0 in the row demands that there is no picture.
        QCOMPARE(listing.image.width(), image);
        QCOMPARE(listing.image2x.width(), image2x);
        // Qt may load a PNG in another pixel format than quarters uses; converting first leaves
        // only the pixels to compare.
        if (image)
            QCOMPARE(listing.image.convertToFormat(QImage::Format_ARGB32), quarters(image));
        if (image2x) // pixels for the canvas, whatever Qt makes of an "@2x" name
            QCOMPARE(listing.image2x.convertToFormat(QImage::Format_ARGB32), quarters(image2x));
    }

    // Links are not listed, so a later save copies nothing from outside the bundle.
    void linksAreNotListed()
    {
        // All three targets exist and can be read, so an entry left out below is left out for
        // being a link and not for being broken.
        const QString outside = fresh("outside");
        QVERIFY(writeFile(outside + "/secret.txt", "s"));
        QVERIFY(makeImage(outside + "/pic.png", 100));
        const QString folder = fresh("withlinks");
        QVERIFY(writeFile(folder + "/own.js", "o"));
        QVERIFY(QFile::link(outside + "/secret.txt", folder + "/secret.txt"));
        QVERIFY(QFile::link(outside, folder + "/dir"));
        QVERIFY(QFile::link(outside + "/pic.png", folder + "/image.png"));
        const BundleFolder::Listing listing = BundleFolder::list(folder);
        QCOMPARE(listing.extraFiles.size(), 1);
        QCOMPARE(listing.extraFiles.first().fileName(), "own.js");
        // The link leads to a good 100 pixel picture, so a null image shows that it was not
        // followed.
        QVERIFY(listing.image.isNull());
        // Only the first three log entries are searched, so the messages about the links must
        // stand at the front, ahead of anything earlier tests logged.
        const QString log = RuntimeExceptionPlus::mDebugLog().mid(0, 3).join('\n');
        QVERIFY2(log.contains(folder + "/secret.txt") && log.contains(folder + "/dir")
                     && log.contains(folder + "/image.png"),
                 qPrintable(log));
    }

    void unlistableFolderGivesNothing()
    {
        // No test makes this name. The call must still return, with empty results in place of a
        // failure.
        const BundleFolder::Listing listing = BundleFolder::list(m_dir.filePath("does-not-exist"));
        QVERIFY(listing.extraFiles.isEmpty());
        QVERIFY(listing.image.isNull() && listing.image2x.isNull());
    }

    // ---- Folder identity ----

    void sameFolder_data()
    {
        QTest::addColumn<QString>("a"); // "" nil; relative names are inside the test folder
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("nil first") << "" << "Bundle.qvwdgt" << false;
        QTest::newRow("nil second") << "Bundle.qvwdgt" << "" << false;
        QTest::newRow("same spelling") << "Bundle.qvwdgt" << "Bundle.qvwdgt" << true;
        QTest::newRow("trailing slash") << "Bundle.qvwdgt/" << "Bundle.qvwdgt" << true;
        QTest::newRow("dot dot") << "Bundle.qvwdgt/../Bundle.qvwdgt" << "Bundle.qvwdgt" << true;
        QTest::newRow("link to it") << "Link.qvwdgt" << "Bundle.qvwdgt" << true;
        QTest::newRow("other letter case is another folder") << "bundle.qvwdgt" << "Bundle.qvwdgt" << false;
        // Neither path exists, so there is nothing on disk to compare and the spelling decides,
        // apart from the trailing slash.
        QTest::newRow("missing, same spelling") << "Gone.qvwdgt/" << "Gone.qvwdgt" << true;
        QTest::newRow("missing and existing") << "Gone.qvwdgt" << "Bundle.qvwdgt" << false;
    }
    void sameFolder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString base = fresh("identity");
        QVERIFY(QDir(base).mkdir("Bundle.qvwdgt"));
        // Both spellings must exist side by side, so the temporary folder has to be on a file
        // system that tells letter case apart. On another one this mkdir returns false and the
        // test stops here.
        QVERIFY(QDir(base).mkdir("bundle.qvwdgt"));
        QVERIFY(QFile::link(base + "/Bundle.qvwdgt", base + "/Link.qvwdgt"));
        // An empty name has to become a QFileInfo without a path; base + "/" would name the test
        // folder itself, which exists.
        const auto item = [&base](const QString &name) { return name.isEmpty() ? QFileInfo() : QFileInfo(base + "/" + name); };
        QCOMPARE(BundleFolder::isSameFolder(item(a), item(b)), same);
        // The answer may not depend on the order of the two, also when one is nil or missing.
        QCOMPARE(BundleFolder::isSameFolder(item(b), item(a)), same);
    }

    void inside_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("itself") << "top/b.qvwdgt" << "top/b.qvwdgt" << true;
        QTest::newRow("child") << "top/b.qvwdgt" << "top" << true;
        // Neither "new" nor "deeper.qvwdgt" exists, so the answer has to come from "top", the part
        // that does.
        QTest::newRow("not yet made, below") << "top/new/deeper.qvwdgt" << "top" << true;
        // "top2/x" begins with the letters "top", so comparing the paths as plain text without the
        // separator would wrongly say inside.
        QTest::newRow("sibling with common prefix") << "top2/x" << "top" << false;
        QTest::newRow("parent is not inside the child") << "top" << "top/b.qvwdgt" << false;
        QTest::newRow("through a link") << "toplink/b.qvwdgt" << "top" << true;
        // ".." after a link leaves where the link leads, as the system takes it.
        QTest::newRow("back out of a link into it") << "blink/../new.qvwdgt" << "top" << true;
        QTest::newRow("back out of a link, and out of it") << "blink/../../new.qvwdgt" << "top" << false;
    }
    void inside()
    {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        const QString base = fresh("inside");
        QVERIFY(QDir(base).mkpath("top/b.qvwdgt"));
        QVERIFY(QDir(base).mkpath("top2/x"));
        QVERIFY(QFile::link(base + "/top", base + "/toplink"));
        // blink leads to top/b.qvwdgt, so blink/.. is top. That makes blink/../new.qvwdgt the same
        // as top/new.qvwdgt, which is inside, and blink/../../new.qvwdgt the same as new.qvwdgt in
        // the base folder, which is outside. Shortening the first path as text would drop blink
        // and give the wrong answer.
        QVERIFY(QFile::link(base + "/top/b.qvwdgt", base + "/blink"));
        QCOMPARE(BundleFolder::isInside(base + "/" + item, base + "/" + folder), inside);
    }

    void heldBundle_data()
    {
        QTest::addColumn<QString>("made"); // folders made in "held", or a file "+name", or a link "@name"
        QTest::addColumn<QString>("found"); // "" when none
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("none") << "assets/img" << "" << false;
        QTest::newRow("right inside") << "Inner.qvwdgt" << "Inner.qvwdgt" << false;
        QTest::newRow("deeper, other letter case") << "assets/img/Deep.QVWDGT" << "assets/img/Deep.QVWDGT" << false;
        QTest::newRow("a file of that name") << "+notes.qvwdgt" << "" << false;
        QTest::newRow("only through a link") << "@linked" << "" << false;
        // Becomes "l0/l1/" and so on to "l69/", seventy nested folders.
        QString deep;
        for (int level = 0; level < 70; ++level)
            deep += QStringLiteral("l%1/").arg(level);
        QTest::newRow("70 levels down") << deep + "Deep.qvwdgt" << "" << true;
        // Sections 0 to 59 keep l0 to l59, so this bundle lies below sixty folders and must be
        // found. With the row before, this places the depth limit between the two without fixing
        // its exact value.
        QTest::newRow("60 levels down") << deep.section('/', 0, 59) + "/Deep.qvwdgt"
                                        << deep.section('/', 0, 59) + "/Deep.qvwdgt" << false;
    }
    // A bundle held at any depth is found; a file is no bundle, and links are not followed. A
    // search stopped at its limits says so, never that there is none.
    void heldBundle()
    {
        QFETCH(QString, made);
        QFETCH(QString, found);
        QFETCH(bool, cutShort);
        const QString base = fresh("held");
        QVERIFY(QDir(base).mkpath("held"));
        // This bundle lies beside "held", so only a search that follows the "@linked" link could
        // reach it.
        QVERIFY(QDir(base).mkpath("elsewhere/Far.qvwdgt"));
        if (made.startsWith('+'))
            QVERIFY(writeFile(base + "/held/" + made.mid(1), "text"));
        else if (made.startsWith('@'))
            QVERIFY(QFile::link(base + "/elsewhere", base + "/held/" + made.mid(1)));
        else
            QVERIFY(QDir(base + "/held").mkpath(made));
        const BundleFolder::Search search = BundleFolder::heldBundle(base + "/held");
        // The found path starts with the folder as it was passed in, and is empty when there is
        // none.
        QCOMPARE(search.found, found.isEmpty() ? QString() : base + "/held/" + found);
        QCOMPARE(search.cutShort, cutShort);
    }

    // ---- What the window shows ----

    void windowTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");         // the title as the window shows it, unchanged
        QTest::addColumn<QString>("shownModified"); // and with the changed mark
        QTest::newRow("plain") << "My Widget.qvwdgt" << "My Widget.qvwdgt" << "My Widget.qvwdgt*";
        QTest::newRow("placeholder in the name") << "a[*]b" << "a[*]b" << "a[*]b*";
        // The hardest case, as the name's own placeholder meets the one for the changed mark. Qt
        // reads "[*][*]" as a literal "[*]" and a single one left over as the place of the mark.
        QTest::newRow("placeholder at the end") << "x[*]" << "x[*]" << "x[*]*";
    }
    void windowTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, shownModified);
        QWidget window;
        window.setWindowTitle(BundleFolder::windowTitle(name));
        window.show();
        // The QWindow exists only once the widget has been shown. Its title is read because
        // QWidget::windowTitle would return the text with the placeholders still in it.
        QVERIFY(window.windowHandle());
        QCOMPARE(window.windowHandle()->title(), shown);
        window.setWindowModified(true);
        QCOMPARE(window.windowHandle()->title(), shownModified);
    }

    void display()
    {
        // A nil item and a path that doesn't exist both give nothing to show.
        QVERIFY(!BundleFolder::display(QFileInfo()).show);
        QVERIFY(!BundleFolder::display(QFileInfo(m_dir.filePath("missing.qvwdgt"))).show);

        const QString folder = fresh("Shown [*].qvwdgt");
        const BundleFolder::Display shown = BundleFolder::display(QFileInfo(folder + "/"));
        QVERIFY(shown.show);
        QVERIFY(shown.label.startsWith(QFileInfo(folder).absoluteFilePath()));
        // The "[*]" in the name is doubled so that Qt shows it as it is; the one at the end is
        // where the changed mark goes.
        QCOMPARE(shown.title, "Shown [*][*].qvwdgt[*]");

        // Inside the home folder the path is still written whole.
        QTemporaryDir home(QDir::homePath() + "/gizmora-display-XXXXXX");
        // The folder really lies in the home folder, the one place where a path could be shortened
        // to "~", so home must be writable for this test. QTemporaryDir deletes it when the test
        // returns.
        QVERIFY(home.isValid());
        const BundleFolder::Display inHome = BundleFolder::display(QFileInfo(home.path()));
        QCOMPARE(inHome.label, QFileInfo(home.path()).absoluteFilePath());
        QVERIFY(!inHome.label.startsWith('~'));
    }
};

// Creates the application object before the tests run; the QWidget in windowTitle can't be made
// without one.
QTEST_MAIN(tst_BundleFolder)
#include "tst_bundlefolder.moc"
