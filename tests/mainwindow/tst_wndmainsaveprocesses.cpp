#include "savefaultsfixture.h"

#include "forkedchild.h"

using namespace DocumentFixture;

// Saving beside other processes: a save killed half-way, and another program's save of the same
// bundle.
class TestWNDMainSaveProcesses : public QObject, SaveFaultsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpHome(); }
    void init() { forgetAnswers(); }
    void cleanup() { removeHooks(); }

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
};

GIZMORA_SAVE_FAULTS_TEST_MAIN(TestWNDMainSaveProcesses)

#include "tst_wndmainsaveprocesses.moc"
