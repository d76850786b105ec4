#include "savefaultsfixture.h"

using namespace DocumentFixture;

// Where the save dialog starts.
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
};

GIZMORA_SAVE_FAULTS_TEST_MAIN(TestWNDMainSaveDialogFolder)

#include "tst_wndmainsavedialogfolder.moc"
