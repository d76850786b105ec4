#pragma once

#include "documentfixture.h"

#include "bundle/bundlecopy.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// What the programs on saves that go wrong share: a folder of their own for the bundles, a home
// of their own, and the user's side recorded. Each program's slots call these.
class SaveFaultsFixture
{
protected:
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

    // For initTestCase.
    void setUpHome()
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
    // For init and cleanup.
    void forgetAnswers() { m_user = RecordingInteraction(); }
    void removeHooks() { BundleCopy::testHooks() = {}; }
};

// A program on saves that go wrong: pictures at 96 dpi whatever the screen says.
#define GIZMORA_SAVE_FAULTS_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QApplication app(argc, argv);                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                     \
        TestClass test;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&test, argc, argv);                                                      \
    }
