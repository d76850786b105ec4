#include "documentfixture.h"
#include "forkedchild.h"

#include "bundle/bundlecopy.h"
#include "model/ccontrolproperty.h"
#include "model/filecommands.h"
#include "model/mcallback.h"

#include <QBuffer>
#include <QDataStream>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace DocumentFixture;

namespace {

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a save on a full disk, in a process of its own, tells the test.
struct FullDiskReport
{
    qint64 limit = 0;                 // bytes a file may hold
    QHash<QString, QByteArray> earlier; // each file of the bundle before the save
    QHash<QString, QByteArray> next;    // what the save writes into each
    QStringList entries;               // the bundle's entries before the save
    bool saved = false;
    bool changed = false;
    QStringList messages; // each message box as its text and explanation

    QByteArray encode() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << limit << earlier << next << entries << saved << changed << messages;
        return bytes;
    }
    static FullDiskReport decode(const QByteArray &bytes)
    {
        FullDiskReport report;
        QDataStream in(bytes);
        in >> report.limit >> report.earlier >> report.next >> report.entries >> report.saved >> report.changed
            >> report.messages;
        return report;
    }
};

QStringList shownMessages(const RecordingInteraction &user)
{
    QStringList texts;
    for (const MessageBoxRequest &message : user.messages)
        texts << message.message + QLatin1Char('\n') + message.explanation;
    return texts;
}

void removeRow(MegaListbox *list, const QString &name)
{
    list->setListIndex(list->IndexOf(name, 0, 0));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
}

} // namespace

// Saving when the disk, another program or the designer's files let it down: a full disk, a kill
// half-way, entries that turned into links or pipes, dot files, entries taken off the list,
// another program's save, and where the save dialog starts.
class TestWNDMainSaveFaults : public QObject
{
    Q_OBJECT

    RecordingInteraction m_user;
    QTemporaryDir m_root;
    QString m_home;

    QString fresh(const QString &name)
    {
        const QString path = m_root.filePath(QStringLiteral("work/") + name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A home of the test's own: its documents folder, and a trash on the bundles' own disk.
        m_home = m_root.filePath(QStringLiteral("home"));
        useOwnHome(m_home);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home + QStringLiteral("/.local/share")));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), m_home + "/Documents");
        setUserInteraction(&m_user);
        mWidgetControlHelper::LoadControlTypes();
    }
    void init() { m_user = RecordingInteraction(); }
    void cleanup() { BundleCopy::testHooks() = {}; }

    void fullDisk_data()
    {
        QTest::addColumn<QString>("file"); // the file whose new size sets the limit; "" a fixed limit
        QTest::addColumn<double>("part");  // of that size, or the limit in bytes
        QTest::newRow("nothing fits") << "" << 0.0;
        QTest::newRow("2 KiB") << "" << 2048.0;
        QTest::newRow("8 KiB") << "" << 8192.0;
        for (const QString file : {"info.xml", "image@2x.png", "image.png", "script.js"}) {
            QTest::newRow(qPrintable(file + ", cut in half")) << file << 0.5;
            QTest::newRow(qPrintable(file + ", one byte short")) << file << -1.0;
        }
    }
    // With the disk full at any point of any file, each file of the bundle is either the earlier
    // one byte for byte or the new one whole; the window stays changed, and one message names
    // every file that was not written, with the reason in words.
    void fullDisk()
    {
        QFETCH(QString, file);
        QFETCH(double, part);
        const QString base = fresh(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(base));
        // A process of its own: the save draws the icon on Qt's threads, which a forked copy of
        // this process could not start safely.
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--save-on-a-full-disk"), base, file, QString::number(part)});
        child.start();
        QVERIFY(child.waitForFinished(-1));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        const FullDiskReport report = FullDiskReport::decode(child.readAllStandardOutput());
        const QString folder = base + "/Full.qvwdgt";

        QVERIFY(!report.saved);
        QVERIFY(report.changed);
        QCOMPARE(report.messages.size(), 1);
        const QString told = report.messages.first();
        const QString reason = FileCommands::GetFileSystemError(FileCommands::errorCodeFromErrno(EFBIG));
        for (auto it = report.next.cbegin(); it != report.next.cend(); ++it) {
            const QString &name = it.key();
            const QByteArray now = readFile(folder + "/" + name);
            if (it.value().size() <= report.limit) {
                QVERIFY2(now == it.value(), qPrintable(name));
            } else {
                QVERIFY2(now == report.earlier.value(name), qPrintable(name));
                QVERIFY2(told.contains(name), qPrintable(told));
            }
        }
        QVERIFY2(told.contains(reason), qPrintable(told));
        QCOMPARE(entriesOf(folder), report.entries);
    }

    // A save killed between the two steps of replacing an extra folder: the folder is back when the
    // bundle is opened again, and the next save leaves nothing temporary.
    void killedWhileReplacingAFolder()
    {
        const QString folder = fresh(QStringLiteral("Killed.qvwdgt"));
        const QString sources = fresh(QStringLiteral("killed sources"));
        QVERIFY(QDir().mkpath(sources + "/lib"));
        QVERIFY(writeFile(sources + "/lib/a.js", "first"));
        auto window = newWindow();
        window->NewWidget();
        addExtraFile(*window, sources + "/lib");
        QVERIFY(window->Save(folder, QString()));

        QVERIFY(writeFile(sources + "/lib/a.js", "second, longer"));
        QVERIFY(setModified(sources + "/lib", QDateTime::currentDateTime().addSecs(100)));
        window->LSTExtraFiles()->setRowTag(0, QVariant::fromValue(QFileInfo(sources + "/lib")));
        window->setWindowModified(true);
        const ForkedChild::Outcome outcome = ForkedChild::run([&] {
            BundleCopy::testHooks().withoutExchange = true;
            BundleCopy::testHooks().reached = [](BundleCopy::Step step) {
                if (step == BundleCopy::Step::SetAside)
                    ForkedChild::killNow();
            };
            window->Save(folder, QString());
            return QByteArray("not killed");
        });
        QVERIFY(outcome.killed);
        QVERIFY(!QFileInfo::exists(folder + "/lib"));

        auto reopened = newWindow();
        reopened->LoadXMLFile(QFileInfo(folder + "/info.xml"));
        QCOMPARE(rowTexts(*reopened->LSTExtraFiles()), QStringList{"lib"});
        QCOMPARE(readFile(folder + "/lib/a.js"), QByteArray("first"));
        reopened->setWindowModified(true);
        QVERIFY(reopened->Save(reopened->pFolderDir().filePath(), QString()));
        QVERIFY2(temporariesIn(folder).isEmpty(), qPrintable(temporariesIn(folder).join(", ")));
        QCOMPARE(readFile(folder + "/lib/a.js"), QByteArray("first"));
    }

    void entryChangedAfterOpening_data()
    {
        QTest::addColumn<QString>("becomes");
        QTest::newRow("link to a private file") << "link to file";
        QTest::newRow("link to a folder") << "link to folder";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("socket") << "socket";
    }
    // Save As copies no entry that turned into a link, pipe or socket after the bundle was opened:
    // it returns with one message naming it, and the other files are copied.
    void entryChangedAfterOpening()
    {
        QFETCH(QString, becomes);
        const QString base = fresh(QStringLiteral("changed"));
        const QString folder = base + "/Opened.qvwdgt";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(base + "/private"));
        QVERIFY(writeFile(base + "/private/id_rsa", "PRIVATE KEY"));
        QVERIFY(writeFile(folder + "/info.xml", "<widget><info><PluginName>Opened</PluginName></info></widget>"));
        QVERIFY(writeFile(folder + "/config.json", "{}"));
        QVERIFY(writeFile(folder + "/app.js", "app"));
        auto window = newWindow();
        window->LoadXMLFile(QFileInfo(folder + "/info.xml"));
        QCOMPARE(rowTexts(*window->LSTExtraFiles()), (QStringList{"app.js", "config.json"}));

        const QString entry = folder + "/config.json";
        QVERIFY(QFile::remove(entry));
        if (becomes == "link to file")
            QVERIFY(QFile::link(base + "/private/id_rsa", entry));
        else if (becomes == "link to folder")
            QVERIFY(QFile::link(base + "/private", entry));
        else if (becomes == "pipe")
            QVERIFY(makePipe(entry));
        else
            QVERIFY(makeSocket(entry));

        const QString copy = base + "/Copy.qvwdgt";
        m_user.fileAnswers << copy;
        window->setWindowModified(true);
        QVERIFY(!window->Save(QString(), QString()));
        QCOMPARE(m_user.messages.size(), 1);
        QCOMPARE(m_user.messages.first().message, "\"config.json\" was not copied into the widget bundle.");
        QVERIFY(window->isWindowModified());
        QCOMPARE(entriesOf(copy), (QStringList{"app.js", "info.xml"}));
        QCOMPARE(readFile(copy + "/app.js"), QByteArray("app"));
        QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
    }

    void chosenExtraFiles_data()
    {
        const QString leftOut = QStringLiteral("\"data\" was not copied into the widget bundle.");
        QTest::addColumn<QString>("chosen");  // what the designer adds to a file-list setting
        QTest::addColumn<QString>("message"); // the save's one message, "" for none
        QTest::addColumn<QString>("detail");  // a part of its explanation
        QTest::newRow("a file, a link to a private file when saved") << "file" << leftOut << "symbolic link";
        QTest::newRow("a folder, a link to a private folder when saved") << "folder" << leftOut << "symbolic link";
        QTest::newRow("a link, chosen as one") << "link" << "" << "";
        QTest::newRow("a link to the folder that holds the bundle")
            << "worklink" << "\"worklink\" cannot be an extra file of the widget."
            << "The folder holds the widget bundle itself.";
    }
    // The window remembers whether an extra file was a link when the designer chose it: a file or
    // folder that is a link by the time of saving is left out with one message, and only a link
    // chosen as one is followed. A chosen link that leads to the folder holding the bundle is
    // refused before anything is written.
    void chosenExtraFiles()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        const QString base = fresh(QStringLiteral("chosen"));
        const QString bundle = base + "/work/B.qvwdgt";
        QVERIFY(QDir().mkpath(base + "/private"));
        QVERIFY(QDir().mkpath(base + "/sources"));
        QVERIFY(writeFile(base + "/private/id_rsa", "PRIVATE KEY"));
        QVERIFY(writeFile(base + "/sources/real.js", "var real;"));
        auto window = newWindow();
        window->NewWidget();
        const QString setting = QStringLiteral("External Javascript Files/Links");
        window->LSTPluginProps()->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromDisplayName(setting));
        QVERIFY(window->Save(bundle, QString()));
        const QStringList before = entriesOf(bundle);

        const QString data = base + "/sources/data";
        QString path = data;
        if (chosen == "file") {
            QVERIFY(writeFile(data, "mine"));
        } else if (chosen == "folder") {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(writeFile(data + "/x.js", "x"));
        } else if (chosen == "link") {
            QVERIFY(QFile::link(base + "/sources/real.js", data));
        } else {
            path = base + "/worklink";
            QVERIFY(QFile::link(base + "/work", path));
        }
        auto property = std::make_shared<cControlProperty>();
        property->setDisplayName(setting);
        property->Type = ePropertyType::FileList;
        property->value = QUrl::fromLocalFile(path).toString();
        CallBackDictionary entries;
        entries.insert(QStringLiteral("Control"), QVariant::fromValue(std::shared_ptr<cWidgetControl>()));
        entries.insert(QStringLiteral("Property"), QVariant::fromValue(property));
        QVERIFY(window->SendMessage(QStringLiteral("ValueSet"), QVariant::fromValue(entries)));
        QCOMPARE(rowTexts(*window->LSTExtraFiles()), QStringList{QFileInfo(path).fileName()});
        if (chosen == "file") {
            QVERIFY(QFile::remove(data));
            QVERIFY(QFile::link(base + "/private/id_rsa", data));
        } else if (chosen == "folder") {
            QVERIFY(QDir(data).removeRecursively());
            QVERIFY(QFile::link(base + "/private", data));
        }

        const bool saved = window->Save(window->pFolderDir().absoluteFilePath(), QString());
        if (message.isEmpty()) {
            QVERIFY(saved);
            QVERIFY(m_user.messages.isEmpty());
            QVERIFY(!QFileInfo(bundle + "/data").isSymLink());
            QCOMPARE(readFile(bundle + "/data"), QByteArray("var real;"));
        } else {
            QVERIFY(!saved);
            QVERIFY(window->isWindowModified());
            QCOMPARE(m_user.messages.size(), 1);
            QCOMPARE(m_user.messages.first().message, message);
            QVERIFY2(m_user.messages.first().explanation.contains(detail), qPrintable(m_user.messages.first().explanation));
            QVERIFY(!QFileInfo(bundle + "/" + QFileInfo(path).fileName()).exists());
            QVERIFY(!QFileInfo(bundle + "/" + QFileInfo(path).fileName()).isSymLink());
            QCOMPARE(entriesOf(bundle), before);
        }
        QCOMPARE(readFile(base + "/private/id_rsa"), QByteArray("PRIVATE KEY"));
    }

    // A dot file is an extra file like any other through save, opening and Save As; the system's
    // clutter is not.
    void dotFilesRoundTrip()
    {
        const QString sources = fresh(QStringLiteral("dot sources"));
        QVERIFY(QDir().mkpath(sources));
        QVERIFY(writeFile(sources + "/.htaccess", "Deny from all\n"));
        QVERIFY(writeFile(sources + "/index.php", "<?php ?>"));
        const QString first = fresh(QStringLiteral("Dots.qvwdgt"));
        auto window = newWindow();
        window->NewWidget();
        addExtraFile(*window, sources + "/.htaccess");
        addExtraFile(*window, sources + "/index.php");
        QVERIFY(window->Save(first, QString()));
        QVERIFY(writeFile(first + "/.DS_Store", "clutter"));
        QVERIFY(writeFile(first + "/._index.php", "clutter"));

        auto reopened = newWindow();
        reopened->LoadXMLFile(QFileInfo(first + "/info.xml"));
        QCOMPARE(rowTexts(*reopened->LSTExtraFiles()), (QStringList{".htaccess", "index.php"}));
        const QString second = fresh(QStringLiteral("Dots copy.qvwdgt"));
        m_user.fileAnswers << second;
        QVERIFY(reopened->Save(QString(), QString()));
        QCOMPARE(readFile(second + "/.htaccess"), QByteArray("Deny from all\n"));
        QCOMPARE(entriesOf(second), (QStringList{".htaccess", "index.php", "info.xml"}));
    }

    void removedFromTheList_data()
    {
        QTest::addColumn<bool>("hasTrash");
        QTest::newRow("with a trash") << true;
        QTest::newRow("without a trash") << false;
    }
    // An extra file taken off the list goes to the trash with the next save and stays gone when
    // the bundle is opened again; without a trash it stays, and the save says so once.
    void removedFromTheList()
    {
        QFETCH(bool, hasTrash);
        const QString data = m_home + QStringLiteral("/.local/share");
        QDir(data + "/Trash").removeRecursively();
        QFile::remove(data + "/Trash");
        QVERIFY(QDir().mkpath(data));
        if (!hasTrash)
            QVERIFY(writeFile(data + "/Trash", "no trash can be made here"));

        const QString folder = fresh(QStringLiteral("Removed.qvwdgt"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/info.xml", "<widget><info><PluginName>Removed</PluginName></info></widget>"));
        QVERIFY(writeFile(folder + "/old.js", "no longer wanted"));
        QVERIFY(writeFile(folder + "/app.js", "app"));
        auto window = newWindow();
        window->LoadXMLFile(QFileInfo(folder + "/info.xml"));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Put there by another program after opening: never the window's to remove.
        QVERIFY(writeFile(folder + "/notes.txt", "someone else's"));
        removeRow(window->LSTExtraFiles(), QStringLiteral("old.js"));
        QCOMPARE(rowTexts(*window->LSTExtraFiles()), QStringList{"app.js"});
        QVERIFY(window->isWindowModified());

        QVERIFY(window->Save(window->pFolderDir().filePath(), QString()));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(QFileInfo::exists(folder + "/old.js"), !hasTrash);
        QCOMPARE(readFile(folder + "/notes.txt"), QByteArray("someone else's"));
        if (hasTrash) {
            QCOMPARE(readFile(data + "/Trash/files/old.js"), QByteArray("no longer wanted"));
            QVERIFY(m_user.messages.isEmpty());
        } else {
            QCOMPARE(m_user.messages.size(), 1);
            QCOMPARE(m_user.messages.first().message, "\"old.js\" is still in the widget bundle.");
        }
        // Told once: the next save neither moves nor mentions it.
        window->setWindowModified(true);
        QVERIFY(window->Save(window->pFolderDir().filePath(), QString()));
        QCOMPARE(m_user.messages.size(), hasTrash ? 0 : 1);

        auto reopened = newWindow();
        reopened->LoadXMLFile(QFileInfo(folder + "/info.xml"));
        QCOMPARE(rowTexts(*reopened->LSTExtraFiles()),
                 hasTrash ? (QStringList{"app.js", "notes.txt"}) : (QStringList{"app.js", "notes.txt", "old.js"}));
    }

    void twoProcesses_data()
    {
        QTest::addColumn<int>("answer"); // 0 Save, 1 Cancel
        QTest::newRow("Save over it") << 0;
        QTest::newRow("Cancel") << 1;
    }
    // Two Gizmoras with one bundle open: the second save asks before it writes over the first
    // one's; Cancel keeps the file on disk and the window's changes.
    void twoProcesses()
    {
        QFETCH(int, answer);
        const QString folder = fresh(QStringLiteral("Shared.qvwdgt"));
        auto first = newWindow();
        first->NewWidget();
        QVERIFY(first->Save(folder, QString()));
        auto mine = newWindow();
        mine->LoadXMLFile(QFileInfo(folder + "/info.xml"));
        auto theirs = newWindow();
        theirs->LoadXMLFile(QFileInfo(folder + "/info.xml"));

        const ForkedChild::Outcome outcome = ForkedChild::run([&] {
            theirs->txtPluginName()->setText(QStringLiteral("Theirs"));
            return QByteArray(theirs->Save(theirs->pFolderDir().filePath(), QString()) ? "saved" : "not saved");
        });
        QCOMPARE(outcome.output, QByteArray("saved"));
        const QByteArray onDisk = readFile(folder + "/info.xml");
        QVERIFY(onDisk.contains("Theirs"));

        mine->txtPluginName()->setText(QStringLiteral("Mine"));
        mine->setWindowModified(true);
        m_user.messageAnswers = {answer};
        QCOMPARE(mine->Save(mine->pFolderDir().filePath(), QString()), answer == 0);
        QCOMPARE(m_user.messages.size(), 1);
        QCOMPARE(m_user.messages.first().message,
                 QStringLiteral("The widget \u201cShared.qvwdgt\u201d was changed on disk by another program since it was "
                                "opened."));
        QCOMPARE(m_user.messages.first().buttons, (QStringList{"Save", "Cancel"}));
        QCOMPARE(mine->isWindowModified(), answer != 0);
        QCOMPARE(mine->txtPluginName()->text(), QStringLiteral("Mine"));
        QCOMPARE(readFile(folder + "/info.xml"), answer == 0 ? mine->AsCode().toUtf8() : onDisk);

        // Once written over, the file is this window's again: no question next time.
        if (answer == 0) {
            mine->setWindowModified(true);
            QVERIFY(mine->Save(mine->pFolderDir().filePath(), QString()));
            QCOMPARE(m_user.messages.size(), 1);
        }
    }

    void dialogStartFolder_data()
    {
        QTest::addColumn<QString>("widget");  // "new", "saved" or "saved, folder gone"
        QTest::addColumn<QString>("given");   // the starting folder asked for
        QTest::addColumn<QString>("expected"); // "documents", "beside" (the bundle's folder) or "given"
        QTest::newRow("new widget") << "new" << "" << "documents";
        QTest::newRow("saved widget") << "saved" << "" << "beside";
        QTest::newRow("bundle's folder gone") << "saved, folder gone" << "" << "documents";
        QTest::newRow("a folder given") << "saved" << "given" << "given";
    }
    // The save dialog opens beside the widget's bundle, else in the documents folder, never in the
    // folder the program was started from.
    void dialogStartFolder()
    {
        QFETCH(QString, widget);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const QString holder = fresh(QStringLiteral("holder"));
        const QString givenFolder = fresh(QStringLiteral("given"));
        auto window = newWindow();
        window->NewWidget();
        if (widget != "new")
            QVERIFY(window->Save(holder + "/Placed.qvwdgt", QString()));
        if (widget == "saved, folder gone")
            QVERIFY(QDir(holder).removeRecursively());
        QVERIFY(window->Save(QString(), given.isEmpty() ? QString() : givenFolder) == false);
        QCOMPARE(m_user.fileRequests.size(), 1);
        const QString start = m_user.fileRequests.first().startFolder;
        if (expected == "documents")
            QCOMPARE(start, m_home + "/Documents");
        else if (expected == "beside")
            QCOMPARE(start, holder);
        else
            QCOMPARE(start, givenFolder);
    }
};

// The child's part of fullDisk: an earlier save of a full widget, then every file changed, then,
// with files limited to a size taken from the new files, the save whose report goes to stdout.
static int saveOnAFullDisk(const QString &base, const QString &file, double part)
{
    RecordingInteraction user;
    setUserInteraction(&user);
    mWidgetControlHelper::LoadControlTypes();
    const QString folder = base + "/Full.qvwdgt";
    const QString sources = base + "/sources";
    QDir().mkpath(sources);
    QByteArray script;
    for (int i = 0; i < 4000; ++i)
        script += "console.log(" + QByteArray::number(i) + ");\n";
    writeFile(sources + "/script.js", script);

    WNDMain window;
    fillEverything(window);
    addExtraFile(window, sources + "/script.js");
    if (!window.Save(folder, QString()))
        return 2;
    FullDiskReport report;
    for (const QString &name : QStringList{"info.xml", "image@2x.png", "image.png", "script.js"})
        report.earlier.insert(name, readFile(folder + "/" + name));
    report.entries = entriesOf(folder);

    // Every file changes; the row refers to the bundle's copy since the save, so the designer
    // picks the new script again.
    window.txtPluginName()->setText(QStringLiteral("Gallery, second edition"));
    window.txtExtraHelp()->setPlainText(QString(3000, u'h'));
    window.CVIconRetina()->setMyIcon(quarters(300).mirrored());
    writeFile(sources + "/script.js", script + "// and one more line\n");
    setModified(sources + "/script.js", QDateTime::currentDateTime().addSecs(100));
    window.LSTExtraFiles()->setRowTag(0, QVariant::fromValue(QFileInfo(sources + "/script.js")));
    window.setWindowModified(true);
    report.next = {{"info.xml", window.AsCode().toUtf8()},
                   {"image@2x.png", png(window.CVIconRetina()->MakeIcon(200, 200))},
                   {"image.png", png(window.CVIconRetina()->MakeIcon(100, 100))},
                   {"script.js", readFile(sources + "/script.js")}};
    report.limit = file.isEmpty() ? qint64(part)
                   : part < 0     ? report.next.value(file).size() - 1
                                  : qint64(report.next.value(file).size() * part);

    // Writes beyond the limit fail with EFBIG, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit {rlim_t(report.limit), rlim_t(report.limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    report.saved = window.Save(folder, QString());
    report.changed = window.isWindowModified();
    report.messages = shownMessages(user);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(report.encode()) < 0)
        return 4;
    out.flush();
    setUserInteraction(nullptr);
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--save-on-a-full-disk") == 0)
        return saveOnAFullDisk(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLatin1(argv[4]).toDouble());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWNDMainSaveFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wndmainsavefaults.moc"
