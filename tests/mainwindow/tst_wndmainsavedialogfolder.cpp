#include "savefaultsfixture.h"

#include "mainwindow/bevelbutton.h"
#include "platform/menurouter.h"
#include "platform/packagesavedialog.h"

#include <QDirIterator>
#include <QMenu>

using namespace DocumentFixture;

// Where the save dialog starts, and that no widget is saved inside another widget's bundle.
class TestWNDMainSaveDialogFolder : public QObject, SaveFaultsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpHome(); }
    void init()
    {
        forgetAnswers();
        m_typing = TypingUser();
    }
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
        QTest::addColumn<QString>("from");    // "Save As", "a folder given", "Quorvel" or "typed" (in the save dialog)
        QTest::addColumn<QString>("target");  // "$" stands for the folder beside the bundle "Outer.qvwdgt"
        QTest::addColumn<QString>("extra");   // an extra file of the widget, or ""
        QTest::addColumn<QString>("inside");  // the bundle named in the message
        QTest::addColumn<QString>("told");    // the item named in it; "" for the target's name
        QTest::addColumn<QString>("outcome"); // "refused", "asked" (saving into it, cancelled) or "suffixed"
        QTest::addColumn<QString>("message");     // the refusal's whole text, where it is not that of a
        QTest::addColumn<QString>("explanation"); // save inside a bundle
        const auto refused = [](const char *name, const char *from, const char *target, const char *inside,
                                const char *extra = "", const char *told = "") {
            QTest::newRow(name) << from << target << extra << inside << told << "refused" << "" << "";
        };
        const QString why = QStringLiteral("A widget bundle cannot hold another widget: everything in a bundle is "
                                           "part of its widget and would ship with it.");
        const auto refusedAs = [](const char *name, const char *from, const char *target, const char *extra,
                                  const QString &message, const QString &explanation) {
            QTest::newRow(name) << from << target << extra << "" << "" << "refused" << message << explanation;
        };
        const auto copiedIn = [](const char *extra, const char *bundle) {
            return QStringLiteral("\"%1\", listed in Extra Files, would be copied into the widget bundle \"%2\".")
                .arg(QLatin1String(extra), QLatin1String(bundle));
        };
        const QString isBundle = QStringLiteral("\"Other.qvwdgt\" is a widget bundle itself. ") + why
            + QStringLiteral(" Take \"Other.qvwdgt\" off the Extra Files.");
        const QString holdsBundle = QStringLiteral("\"assets\" holds the widget bundle \"img/Deep.qvwdgt\". ") + why
            + QStringLiteral(" Move \"Deep.qvwdgt\" out of \"assets\", or take \"assets\" off the Extra Files.");
        const QString holder = QStringLiteral("\"Holder.qvwdgt\" holds the widget bundle \"Inner.qvwdgt\".");
        const QString otherFolder = why + QStringLiteral(" Choose another folder, or a new name.");
        refused("Save As, inside", "Save As", "$/Outer.qvwdgt/New.qvwdgt", "Outer.qvwdgt");
        refused("Save As, deeper inside", "Save As", "$/Outer.qvwdgt/sub/New.qvwdgt", "Outer.qvwdgt");
        refused("Save As, into a part of it", "Save As", "$/Outer.qvwdgt/sub", "Outer.qvwdgt");
        refused("Save As, other letter case", "Save As", "$/Upper.QVWDGT/New.qvwdgt", "Upper.QVWDGT");
        refused("Save As, through a link into it", "Save As", "$/Shortcut/New.qvwdgt", "Outer.qvwdgt");
        refused("Save As, a link that leads inside", "Save As", "$/Linked.qvwdgt", "Outer.qvwdgt");
        refused("a folder given, inside", "a folder given", "$/Outer.qvwdgt/New.qvwdgt", "Outer.qvwdgt");
        refused("a folder given, through a link", "a folder given", "$/Shortcut/New.qvwdgt", "Outer.qvwdgt");
        refused("Quorvel's folder leads inside", "Quorvel", "Quorvel/Widgets/New.qvwdgt", "Outer.qvwdgt");
        // ".." after a link leaves where the link leads: into the bundle.
        refused("Save As, back out of a link", "Save As", "$/Shortcut/../Inner.qvwdgt", "Outer.qvwdgt");
        refused("a folder given, back out of a link", "a folder given", "$/Shortcut/../Inner.qvwdgt", "Outer.qvwdgt");
        refused("typed, back out of a link", "typed", "$/Shortcut/../Inner.qvwdgt", "Outer.qvwdgt");
        // A bundle brought in as an extra file, or inside one: told as what would be copied, and
        // from where.
        refusedAs("Save As, an extra file that is a bundle", "Save As", "$/Fresh.qvwdgt", "$/Other.qvwdgt",
                  copiedIn("Other.qvwdgt", "Fresh.qvwdgt"), isBundle);
        refusedAs("Save, an extra file that is a bundle", "a folder given", "$/Outer.qvwdgt", "$/Other.qvwdgt",
                  copiedIn("Other.qvwdgt", "Outer.qvwdgt"), isBundle);
        refusedAs("Save As, an extra folder holding a bundle", "Save As", "$/Fresh.qvwdgt", "$/assets",
                  copiedIn("assets", "Fresh.qvwdgt"), holdsBundle);
        refusedAs("Save, an extra folder holding a bundle", "a folder given", "$/Outer.qvwdgt", "$/assets",
                  copiedIn("assets", "Outer.qvwdgt"), holdsBundle);
        // A folder of a bundle's name but no widget, holding a bundle, would become a bundle around
        // it; it is no widget bundle itself.
        refusedAs("Save As over a folder holding a bundle", "Save As", "$/Holder.qvwdgt", "", holder, otherFolder);
        refusedAs("a folder given that holds a bundle", "a folder given", "$/Holder.qvwdgt", "", holder, otherFolder);
        // A name typed without the extension names a bundle, where it lies and when it is there.
        refused("Save As, a name without the extension, inside", "Save As", "$/Shortcut/Journey Copy", "Outer.qvwdgt",
                "", "Journey Copy.qvwdgt");
        refused("typed, a name without the extension, inside", "typed", "$/Shortcut/Journey Copy", "Outer.qvwdgt",
                "", "Journey Copy.qvwdgt");
        QTest::newRow("typed, the name of a bundle there") << "typed" << "$/Outer" << "" << "" << "" << "asked"
                                                           << "" << "";
        QTest::newRow("Save As, a name without the extension") << "Save As" << "$/Journey Copy" << "" << ""
                                                                 << "" << "suffixed" << "" << "";
        QTest::newRow("typed, a name without the extension") << "typed" << "$/Journey Copy" << "" << "" << ""
                                                               << "suffixed" << "" << "";
    }
    // Wherever the folder comes from, a folder inside another bundle, or one that would hold
    // another, is refused, the user is told why, and nothing is written; the window stays as it
    // was. A name without the extension is given it.
    void nothingSavedInsideABundle()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, extra);
        QFETCH(QString, inside);
        QFETCH(QString, told);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        const QString holder = fresh(QStringLiteral("nested"));
        const QString outer = holder + "/Outer.qvwdgt";
        auto window = newWindow();
        window->NewWidget();
        window->txtPluginName()->setText(QStringLiteral("Outer"));
        QVERIFY(window->Save(outer, QString()));
        QVERIFY(QDir(outer).mkpath("sub/Inner.qvwdgt"));
        QVERIFY(QDir(holder).mkpath("Upper.QVWDGT"));
        QVERIFY(QDir(holder).mkpath("Other.qvwdgt"));
        QVERIFY(writeFile(holder + "/Other.qvwdgt/info.xml", "<widget/>"));
        QVERIFY(QDir(holder).mkpath("assets/img/Deep.qvwdgt"));
        QVERIFY(writeFile(holder + "/assets/style.css", "p {}"));
        QVERIFY(QDir(holder).mkpath("Holder.qvwdgt/Inner.qvwdgt"));
        QVERIFY(writeFile(holder + "/Holder.qvwdgt/notes.txt", "mine"));
        QVERIFY(QFile::link(outer + "/sub", holder + "/Shortcut"));
        QVERIFY(QFile::link(outer + "/sub/Inner.qvwdgt", holder + "/Linked.qvwdgt"));
        const QString host = m_home + "/.local/share/Quorvel";
        QDir(host).removeRecursively();
        QVERIFY(QDir().mkpath(host));
        QVERIFY(QFile::link(outer + "/sub", host + "/Widgets"));
        if (!extra.isEmpty())
            addExtraFile(*window, QString(extra).replace('$', holder));
        const auto before = snapshot(outer);
        const auto beforeSub = snapshot(outer + "/sub");
        const auto beforeAll = tree(holder);
        window->txtPluginName()->setText(QStringLiteral("New"));
        window->setWindowModified(true);
        forgetAnswers();

        target.replace('$', holder);
        if (from == "Quorvel")
            target = m_home + "/.local/share/" + target;
        const bool existed = QFileInfo::exists(target);
        RecordingInteraction &user = from == "typed" ? static_cast<RecordingInteraction &>(m_typing) : m_user;
        ScopedInteraction typing(&user);
        if (outcome == "asked")
            user.messageAnswers = {1};
        if (from == "a folder given") {
            QVERIFY(!window->Save(target, QString()));
        } else {
            // Typed into the dialog, which opens beside the bundle.
            user.fileAnswers = {from == "typed" ? target.mid(holder.size() + 1) : target};
            if (from == "Quorvel")
                window->BBSaveOptions()->rowMenu()->actions().at(2)->trigger();
            else
                QVERIFY(MenuRouter::dispatch(QStringLiteral("FileSaveAs"), window.get()));
            QCOMPARE(user.calls.count(QStringLiteral("saveFile")), 1);
        }

        if (outcome == "suffixed") {
            QCOMPARE(user.messages.size(), 0);
            const QString bundle = target + ".qvwdgt";
            QCOMPARE(readFile(bundle + "/info.xml"), window->AsCode().toUtf8());
            QVERIFY(!QFileInfo::exists(target));
            QCOMPARE(window->pFolderDir().absoluteFilePath(), bundle);
            QVERIFY(!window->isWindowModified());
            return;
        }
        QCOMPARE(user.messages.size(), 1);
        if (outcome == "asked") {
            QCOMPARE(user.messages.first().message,
                     QStringLiteral("\"%1\" already exists. Do you want to save into it?").arg("Outer.qvwdgt"));
        } else if (!message.isEmpty()) {
            QCOMPARE(user.messages.first().message, message);
            QCOMPARE(user.messages.first().explanation, explanation);
        } else {
            const QString name = told.isEmpty() ? QFileInfo(target).fileName() : told;
            QCOMPARE(user.messages.first().message,
                     QStringLiteral("\"%1\" is inside the widget bundle \"%2\".").arg(name, inside));
            QVERIFY(user.messages.first().explanation.startsWith(
                QStringLiteral("A widget bundle cannot hold another widget")));
            // The way out of an extra file is the list, not another folder.
            QVERIFY(user.messages.first().explanation.contains(
                extra.isEmpty() ? QStringLiteral("Choose a folder outside") : QStringLiteral("off the extra files")));
        }
        QCOMPARE(snapshot(outer), before);
        QCOMPARE(snapshot(outer + "/sub"), beforeSub);
        QCOMPARE(tree(holder), beforeAll);
        QVERIFY(QDir(outer + "/sub/Inner.qvwdgt").isEmpty());
        QVERIFY(!QFileInfo::exists(holder + "/Upper.QVWDGT/New.qvwdgt"));
        if (!existed)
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

private:
    // A user of the real save dialog: types the answer into its name field and presses Save.
    class TypingUser : public RecordingInteraction
    {
    public:
        QString saveFile(const FileDialogRequest &request) override
        {
            const QString typed = RecordingInteraction::saveFile(request);
            PackageSaveDialog dialog(request);
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (typed.isEmpty() || !name)
                return QString();
            name->setText(typed);
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? dialog.chosenPath() : QString();
        }
    };
    TypingUser m_typing;

    // Every entry under the folder, links not followed, with its inode and modification time.
    static QMap<QString, QMap<QString, Entry>> tree(const QString &folder)
    {
        QMap<QString, QMap<QString, Entry>> folders{{QString(), snapshot(folder)}};
        QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            folders.insert(path.mid(folder.size()), snapshot(path));
        }
        return folders;
    }
};

GIZMORA_SAVE_FAULTS_TEST_MAIN(TestWNDMainSaveDialogFolder)

#include "tst_wndmainsavedialogfolder.moc"
