#include "app/app.h"
#include "bundle/widgetinfo.h"
#include "bundle/widgetinfoxml.h"
#include "lists/clstcontroleditor.h"
#include "mainwindow/wndmain.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each user action tells the user at most once, however much it concerns, and a command line
// that opens nothing ends the program with status 1. Every case runs the whole program, start-up
// to exit, in a child process of its own: the test process holds no application object.
class TestAppActionMessages : public QObject
{
    Q_OBJECT

    // What one run of the program told and how it ended.
    struct Run
    {
        bool ended = false;
        int status = -1;
        QStringList told; // each message box as its text, a blank, and its explanation
    };

    static const QString kSlider;

    // Runs the program with the command line; before its event loop the front window's control
    // list pastes clipboardText, or File > Open is answered with chosenFile; then it quits.
    static Run runProgram(const QStringList &commandLine, const QString &clipboardText, const QString &chosenFile,
                          const QString &home)
    {
        int report[2];
        if (::pipe(report) != 0)
            return {};
        const pid_t child = ::fork();
        if (child < 0)
            return {};
        if (child == 0) {
            ::close(report[0]);
            qputenv("HOME", home.toLocal8Bit());
            QStandardPaths::setTestModeEnabled(true);
            RecordingInteraction user;
            ScopedInteraction scope(&user);
            user.fileAnswers = {chosenFile};
            std::vector<QByteArray> arguments{QByteArrayLiteral("Gizmora")};
            for (const QString &argument : commandLine)
                arguments.push_back(argument.toLocal8Bit());
            std::vector<char *> argv;
            for (QByteArray &argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            int argc = int(arguments.size());
            const int status = App::run(argc, argv.data(), [&](class App &app) {
                if (WNDMain *window = App::mainWindows().value(0)) {
                    if (!clipboardText.isEmpty()) {
                        QGuiApplication::clipboard()->setText(clipboardText);
                        MenuRouter::dispatch(QStringLiteral("EditPaste"), window->LSTControls());
                    }
                    if (!chosenFile.isEmpty())
                        MenuRouter::dispatch(QStringLiteral("FileOpen"), window);
                    for (WNDMain *open : App::mainWindows())
                        open->setWindowModified(false); // no question about saving on the way out
                    QTimer::singleShot(0, &app, [&app] { app.Quit(); });
                }
            });
            QStringList told;
            for (const MessageBoxRequest &message : user.messages)
                told << message.message + QLatin1Char(' ') + message.explanation;
            const QByteArray bytes = told.join(QChar(0x1e)).toUtf8();
            const bool written = ::write(report[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
            ::_exit(written ? status : 99);
        }
        ::close(report[1]);
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            bytes.append(buffer, got);
        }
        ::close(report[0]);
        Run run;
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return run;
        run.ended = true;
        run.status = WEXITSTATUS(status);
        if (!bytes.isEmpty())
            run.told = QString::fromUtf8(bytes).split(QChar(0x1e));
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("no definition")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("bundle")));
        WidgetInfo info;
        info.PluginName = QStringLiteral("Opened");
        info.settingsBlock = QStringLiteral("<dict></dict>");
        QFile definition(m_dir.filePath(QStringLiteral("bundle/info.xml")));
        QVERIFY(definition.open(QIODevice::WriteOnly));
        definition.write(WidgetInfoXML::write(info).toUtf8());
    }

    void oneMessagePerAction_data()
    {
        // Paths name entries of the test's folder: "missing", "no definition" (a folder without
        // info.xml) and "bundle".
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QString>("clipboard"); // pasted into the first window's controls
        QTest::addColumn<QString>("chosen");    // answered to File > Open in the first window
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("told"); // a part of each message, in order; {path} is the path
        const QString missing = QStringLiteral("The widget could not be opened. “{missing}” does not exist.");
        const QString folder =
            QStringLiteral("The folder “{no definition}” holds no info.xml file, so it is not a widget.");

        QTest::newRow("paste of 250 controls of one name")
            << QStringList() << kSlider.repeated(250) << QString() << 0
            << QStringList{"Can't make unique option names for 150 controls, so they can't be added. "
                           "99 pasted controls got new option names, as their names were already in use."};
        QTest::newRow("paste of unreadable control XML")
            << QStringList() << "<option><controlType>2</controlType>" << QString() << 0
            << QStringList{"The clipboard holds no controls Gizmora can read."};
        QTest::newRow("missing path chosen in Open")
            << QStringList() << QString() << "missing" << 0 << QStringList{missing};
        QTest::newRow("folder without info.xml chosen in Open")
            << QStringList() << QString() << "no definition" << 0 << QStringList{folder};
        QTest::newRow("missing path on the command line")
            << QStringList{"missing"} << QString() << QString() << 1 << QStringList{missing};
        QTest::newRow("folder without info.xml on the command line")
            << QStringList{"no definition"} << QString() << QString() << 1 << QStringList{folder};
        QTest::newRow("two paths that open nothing")
            << QStringList{"missing", "no definition"} << QString() << QString() << 1 << QStringList{missing, folder};
        QTest::newRow("a bundle beside a missing path")
            << QStringList{"missing", "bundle"} << QString() << QString() << 0 << QStringList{missing};
        QTest::newRow("a bundle") << QStringList{"bundle"} << QString() << QString() << 0 << QStringList();
    }
    void oneMessagePerAction()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QString, clipboard);
        QFETCH(QString, chosen);
        QFETCH(int, status);
        QFETCH(QStringList, told);
        const auto path = [this](const QString &name) { return m_dir.filePath(name); };
        for (QString &argument : commandLine)
            argument = path(argument);
        for (QString &part : told)
            for (const QString &name : {QStringLiteral("missing"), QStringLiteral("no definition")})
                part.replace(QLatin1Char('{') + name + QLatin1Char('}'), path(name));

        const Run run = runProgram(commandLine, clipboard, chosen.isEmpty() ? QString() : path(chosen),
                                   m_dir.filePath(QStringLiteral("home")));

        QVERIFY(run.ended);
        QCOMPARE(run.status, status);
        QCOMPARE(run.told.size(), told.size());
        for (int i = 0; i < told.size(); ++i)
            QVERIFY2(run.told.at(i).contains(told.at(i)), qPrintable(run.told.at(i)));
    }

private:
    QTemporaryDir m_dir;
};

const QString TestAppActionMessages::kSlider =
    QStringLiteral("<option><controlType>2</controlType><optionName>speed</optionName></option>\n");

// No application object here: each child makes its own, as the program does.
int main(int argc, char **argv)
{
    TestAppActionMessages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appactionmessages.moc"
