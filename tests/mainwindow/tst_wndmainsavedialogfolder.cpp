#include "savefaultsfixture.h"

#include "mainwindow/bevelbutton.h"
#include "platform/menurouter.h"
#include "platform/packagesavedialog.h"

#include <QMenu>

using namespace DocumentFixture;

// Where the save dialog starts, and that no widget is saved inside another widget's bundle.
class TestWNDMainSaveDialogFolder : public QObject, SaveFaultsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpHome(); }
    void init() { forgetAnswers(); }
    void cleanup() { removeHooks(); }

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

    void dialogBesideTheBundle_data()
    {
        QTest::addColumn<QString>("widget"); // "reopened" or "second new"
        QTest::addColumn<QString>("command");
        QTest::newRow("Save As of a reopened widget") << "reopened" << "FileSaveAs";
        QTest::newRow("first Save of a second new widget") << "second new" << "FileSave";
    }
    // The dialog that the save asks for opens beside the bundle that bears the suggested name,
    // with that name filled in, not inside that bundle with an empty name.
    void dialogBesideTheBundle()
    {
        QFETCH(QString, widget);
        QFETCH(QString, command);
        const QString documents = m_home + "/Documents";
        const QString holder = fresh(QStringLiteral("beside"));
        QString folder;
        QString name;
        std::unique_ptr<WNDMain> window;
        auto first = newWindow();
        first->NewWidget();
        if (widget == "reopened") {
            folder = holder;
            name = QStringLiteral("Gallery.qvwdgt");
            first->txtPluginName()->setText(QStringLiteral("Gallery"));
            QVERIFY(first->Save(holder + "/" + name, QString()));
            window.reset(WNDMain::OpenBundle(QFileInfo(holder + "/" + name + "/info.xml")));
        } else {
            folder = documents;
            name = first->txtPluginName()->text() + ".qvwdgt";
            QVERIFY(QDir(documents + "/" + name).removeRecursively());
            m_user.fileAnswers = {documents + "/" + name}; // where the dialog offered it
            QVERIFY(MenuRouter::dispatch(QStringLiteral("FileSave"), first.get()));
            QVERIFY(QFileInfo(documents + "/" + name + "/info.xml").isFile());
            window = newWindow();
            window->NewWidget();
        }
        QVERIFY(window);
        forgetAnswers();

        QVERIFY(MenuRouter::dispatch(command, window.get()));
        QCOMPARE(m_user.fileRequests.size(), 1);
        PackageSaveDialog dialog(m_user.fileRequests.first());
        QCOMPARE(dialog.directory().absolutePath(), folder);
        auto *nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        QCOMPARE(nameField->text(), name);
        QCOMPARE(dialog.selectedFiles(), QStringList{folder + "/" + name});
        QVERIFY(QDir(documents).removeRecursively() && QDir().mkpath(documents));
    }

    void nothingSavedInsideABundle_data()
    {
        QTest::addColumn<QString>("from");   // "Save As", "a folder given" or "Quorvel"
        QTest::addColumn<QString>("target"); // "$" stands for the folder beside the bundle "Outer.qvwdgt"
        QTest::addColumn<QString>("inside"); // the bundle named in the message
        QTest::newRow("Save As, inside") << "Save As" << "$/Outer.qvwdgt/New.qvwdgt" << "Outer.qvwdgt";
        QTest::newRow("Save As, deeper inside") << "Save As" << "$/Outer.qvwdgt/sub/New.qvwdgt" << "Outer.qvwdgt";
        QTest::newRow("Save As, into a part of it") << "Save As" << "$/Outer.qvwdgt/sub" << "Outer.qvwdgt";
        QTest::newRow("Save As, other letter case") << "Save As" << "$/Upper.QVWDGT/New.qvwdgt" << "Upper.QVWDGT";
        QTest::newRow("Save As, through a link into it") << "Save As" << "$/Shortcut/New.qvwdgt" << "Outer.qvwdgt";
        QTest::newRow("Save As, a link that leads inside") << "Save As" << "$/Linked.qvwdgt" << "Outer.qvwdgt";
        QTest::newRow("a folder given, inside") << "a folder given" << "$/Outer.qvwdgt/New.qvwdgt" << "Outer.qvwdgt";
        QTest::newRow("a folder given, through a link") << "a folder given" << "$/Shortcut/New.qvwdgt"
                                                        << "Outer.qvwdgt";
        QTest::newRow("Quorvel's folder leads inside") << "Quorvel" << "Quorvel/Widgets/New.qvwdgt" << "Outer.qvwdgt";
    }
    // Wherever the folder comes from, a folder inside another bundle is refused, the user is told
    // why, and nothing is written; the window stays as it was.
    void nothingSavedInsideABundle()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, inside);
        const QString holder = fresh(QStringLiteral("nested"));
        const QString outer = holder + "/Outer.qvwdgt";
        auto window = newWindow();
        window->NewWidget();
        window->txtPluginName()->setText(QStringLiteral("Outer"));
        QVERIFY(window->Save(outer, QString()));
        QVERIFY(QDir(outer).mkpath("sub/Inner.qvwdgt"));
        QVERIFY(QDir(holder).mkpath("Upper.QVWDGT"));
        QVERIFY(QFile::link(outer + "/sub", holder + "/Shortcut"));
        QVERIFY(QFile::link(outer + "/sub/Inner.qvwdgt", holder + "/Linked.qvwdgt"));
        const QString host = m_home + "/.local/share/Quorvel";
        QDir(host).removeRecursively();
        QVERIFY(QDir().mkpath(host));
        QVERIFY(QFile::link(outer + "/sub", host + "/Widgets"));
        const auto before = snapshot(outer);
        const auto beforeSub = snapshot(outer + "/sub");
        window->txtPluginName()->setText(QStringLiteral("New"));
        window->setWindowModified(true);
        forgetAnswers();

        target.replace('$', holder);
        if (from == "Quorvel")
            target = m_home + "/.local/share/" + target;
        if (from == "a folder given") {
            QVERIFY(!window->Save(target, QString()));
        } else {
            m_user.fileAnswers = {target};
            if (from == "Quorvel")
                window->BBSaveOptions()->rowMenu()->actions().at(2)->trigger();
            else
                QVERIFY(MenuRouter::dispatch(QStringLiteral("FileSaveAs"), window.get()));
            QCOMPARE(m_user.calls.count(QStringLiteral("saveFile")), 1);
        }

        QCOMPARE(m_user.messages.size(), 1);
        const QString name = QFileInfo(target).fileName();
        QCOMPARE(m_user.messages.first().message,
                 QStringLiteral("\"%1\" is inside the widget bundle \"%2\".").arg(name, inside));
        QVERIFY(m_user.messages.first().explanation.contains(QStringLiteral("Choose a folder outside")));
        QCOMPARE(snapshot(outer), before);
        QCOMPARE(snapshot(outer + "/sub"), beforeSub);
        QVERIFY(QDir(outer + "/sub/Inner.qvwdgt").isEmpty());
        QVERIFY(!QFileInfo::exists(holder + "/Upper.QVWDGT/New.qvwdgt"));
        QVERIFY(!QFileInfo::exists(target + "/info.xml"));
        QCOMPARE(window->pFolderDir().filePath(), outer);
        QVERIFY(window->isWindowModified());
    }

    void plainSaveInsideABundleSaysSaveAs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("File > Save") << "FileSave";
        QTest::newRow("the save button's Save") << "button";
        QTest::newRow("Save when closing") << "close";
    }
    // A bundle opened where it lies inside another: a save into its own folder has no dialog in
    // which to choose another, so the designer is sent to Save As; nothing is written.
    void plainSaveInsideABundleSaysSaveAs()
    {
        QFETCH(QString, command);
        const QString holder = fresh(QStringLiteral("moved"));
        const QString outer = holder + "/Outer.qvwdgt";
        QVERIFY(QDir().mkpath(outer));
        {
            auto first = newWindow();
            first->NewWidget();
            QVERIFY(first->Save(holder + "/Inner.qvwdgt", QString()));
        }
        QVERIFY(QDir().rename(holder + "/Inner.qvwdgt", outer + "/Inner.qvwdgt"));
        std::unique_ptr<WNDMain> window(WNDMain::OpenBundle(QFileInfo(outer + "/Inner.qvwdgt/info.xml")));
        QVERIFY(window);
        window->txtPluginName()->setText(QStringLiteral("Changed"));
        window->setWindowModified(true);
        const auto before = snapshot(outer + "/Inner.qvwdgt");
        forgetAnswers();

        if (command == "FileSave")
            QVERIFY(MenuRouter::dispatch(QStringLiteral("FileSave"), window.get()));
        else if (command == "button")
            window->BBSaveOptions()->rowMenu()->actions().at(0)->trigger();
        else
            QVERIFY(!window->close()); // answered Save
        QVERIFY(!m_user.messages.isEmpty());
        const MessageBoxRequest &told = m_user.messages.last();
        QCOMPARE(told.message, QStringLiteral("\"Inner.qvwdgt\" is inside the widget bundle \"Outer.qvwdgt\"."));
        QVERIFY(told.explanation.endsWith(QStringLiteral(" Use Save As\u2026 to save it elsewhere.")));
        QVERIFY(!told.explanation.contains(QStringLiteral("Choose a folder")));
        QCOMPARE(m_user.calls.count(QStringLiteral("saveFile")), 0);
        QCOMPARE(snapshot(outer + "/Inner.qvwdgt"), before);
        QVERIFY(window->isWindowModified());
    }
};

GIZMORA_SAVE_FAULTS_TEST_MAIN(TestWNDMainSaveDialogFolder)

#include "tst_wndmainsavedialogfolder.moc"
