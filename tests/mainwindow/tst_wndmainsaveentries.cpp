#include "savefaultsfixture.h"

#include "model/ccontrolproperty.h"
#include "model/mcallback.h"

#include <QUrl>

using namespace DocumentFixture;

namespace {

void removeRow(MegaListbox *list, const QString &name)
{
    list->setListIndex(list->IndexOf(name, 0, 0));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
}

} // namespace

// The bundle's entries through a save: entries that turned into links, pipes or sockets, extra
// files chosen as links or turned into links, dot files, and entries taken off the list.
class TestWNDMainSaveEntries : public QObject, SaveFaultsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpHome(); }
    void init() { forgetAnswers(); }
    void cleanup() { removeHooks(); }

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
};

GIZMORA_SAVE_FAULTS_TEST_MAIN(TestWNDMainSaveEntries)

#include "tst_wndmainsaveentries.moc"
