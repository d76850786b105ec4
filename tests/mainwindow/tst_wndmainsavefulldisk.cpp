#include "savefaultsfixture.h"

#include "model/filecommands.h"

#include <QBuffer>
#include <QDataStream>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace DocumentFixture;

namespace {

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

} // namespace

// Saving on a full disk, in a process of its own for each place the disk fills up.
class TestWNDMainSaveFullDisk : public QObject, SaveFaultsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpHome(); }
    void init() { forgetAnswers(); }
    void cleanup() { removeHooks(); }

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
    TestWNDMainSaveFullDisk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wndmainsavefulldisk.moc"
