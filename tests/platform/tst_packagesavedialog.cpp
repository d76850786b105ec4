#include "platform/packagesavedialog.h"
#include "platform/recordinginteraction.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The save dialog that takes an existing widget bundle folder as the document to save into.
class tst_PackageSaveDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir("Gallery.qvwdgt"));
        QVERIFY(QDir(m_dir.path()).mkdir("Plain folder"));
        QVERIFY(QDir(m_dir.path()).mkpath("home/Documents"));
        qputenv("HOME", QFile::encodeName(m_dir.filePath("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("home/.config")));
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("wanted"); // "$" stands for the test folder
        QTest::addColumn<QString>("opens");
        QTest::newRow("an existing folder") << "$/Plain folder" << "$/Plain folder";
        QTest::newRow("a missing folder: its nearest parent") << "$/Plain folder/Quorvel/Widgets" << "$/Plain folder";
        QTest::newRow("nothing wanted: the documents") << "" << "$/home/Documents";
        QTest::newRow("a relative path: the documents") << "Widgets" << "$/home/Documents";
    }
    // Never the folder the program happens to run in.
    void startFolder()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, opens);
        wanted.replace('$', m_dir.path());
        opens.replace('$', m_dir.path());
        QCOMPARE(saveDialogFolder(wanted), opens);
    }

    void startFolderWithoutDocuments()
    {
        QVERIFY(QDir(m_dir.filePath("home/Documents")).removeRecursively());
        const auto restore = qScopeGuard([&] { QDir(m_dir.path()).mkpath("home/Documents"); });
        QCOMPARE(saveDialogFolder(QString()), m_dir.filePath("home"));
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("directoryAfter"); // "" when the dialog stays where it was
        QTest::newRow("existing bundle, agreed") << "Gallery.qvwdgt" << QList<int>{0} << true << true << "";
        QTest::newRow("existing bundle, in other letter case") << "Gallery.QVWDGT" << QList<int>{0} << false << true << "";
        QTest::newRow("existing bundle, declined") << "Gallery.qvwdgt" << QList<int>{1} << true << false << "";
        QTest::newRow("new bundle") << "New.qvwdgt" << QList<int>{} << false << true << "";
        QTest::newRow("other folder is entered") << "Plain folder" << QList<int>{} << false << false << "Plain folder";
    }
    void choosing()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, accepted);
        QFETCH(QString, directoryAfter);
        RecordingInteraction user;
        user.messageAnswers = answers;
        ScopedInteraction scope(&user);

        FileDialogRequest request;
        request.caption = "Save";
        request.startFolder = m_dir.path();
        request.packageSuffix = ".qvwdgt";
        PackageSaveDialog dialog(request);
        dialog.selectFile(name);
        dialog.accept();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // The file system decides the letter case: only an existing folder of that name asks.
        const bool exists = QFileInfo(m_dir.filePath(name)).isDir();
        QCOMPARE(user.calls.contains("message"), asked && exists);
        if (accepted)
            QCOMPARE(QDir::cleanPath(dialog.chosenPath()), QDir::cleanPath(m_dir.filePath(name)));
        else
            QVERIFY(dialog.chosenPath().isEmpty());
        const QString expectedDirectory = directoryAfter.isEmpty() ? m_dir.path() : m_dir.filePath(directoryAfter);
        QCOMPARE(QDir::cleanPath(dialog.directory().absolutePath()), QDir::cleanPath(expectedDirectory));
    }
};

QTEST_MAIN(tst_PackageSaveDialog)
#include "tst_packagesavedialog.moc"
