#include "bundle/widgetinforeading.h"
#include "bundle/widgetinfoxml.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"
#include "typedvalues/transportablestring.h"
#include "typedvalues/transportmanager.h"

#include "bundlefixtures.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace BundleFixtures;

namespace {

// A widget with every setting and control type, an unknown setting that cannot be written back and
// an option without a control type: reading it logs.
QByteArray busyDefinition()
{
    WidgetLists widget;
    fillEverything(widget);
    QString text = WidgetInfoXML::write(widget.info());
    text.replace(QStringLiteral("<dict>"),
                 QStringLiteral("<dict><item><key>futureThing</key><array><mystery>1</mystery></array></item>"));
    text.replace(QStringLiteral("</options>"), QStringLiteral("<option><name>no type</name></option></options>"));
    return text.toUtf8();
}

} // namespace

class tst_WidgetInfoReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    // The worker gives what reading the file on the spot gives, faults and their messages included.
    void givesWhatTheReaderGives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("everything") << busyDefinition();
        QTest::newRow("malformed") << QByteArray("<widget><info><PluginName>x</info></widget>");
        QTest::newRow("not text") << QByteArray("<w><info><PluginName>\xe9</PluginName></info></w>");
        QTest::newRow("missing") << QByteArray();
    }

    void givesWhatTheReaderGives()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));

        QStringList expected;
        QString expectedFault;
        try {
            expected = describedContent(WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls));
        } catch (const RuntimeException &error) {
            expectedFault = error.Message;
        }

        WidgetInfoReading reading{QFileInfo(path)};
        QCOMPARE(reading.file().filePath(), path);
        try {
            const QStringList got = describedContent(reading.take());
            QVERIFY2(expectedFault.isEmpty(), qPrintable(expectedFault));
            QCOMPARE(got, expected);
        } catch (const RuntimeException &error) {
            QCOMPARE(error.Message, expectedFault);
        }
    }

    // A hand-made file of thousands of small options blocks is read in one pass on the one worker:
    // every block in file order, as the text read whole in memory gives it.
    void manyTinyBlocksReadAsOnePass()
    {
        QByteArray text("<widget>\n");
        constexpr int kBlocks = 4000;
        for (int i = 0; i < kBlocks; ++i) {
            if (i % 1000 == 999)
                text += QStringLiteral("<options><option><controlType>2</controlType><optionName>o%1</optionName></option>"
                                       "<windowOption><help><helpText>h%1</helpText></help></windowOption></options>\n")
                            .arg(i)
                            .toUtf8();
            else
                text += "<options>" + QByteArray(40, ' ') + "</options>\n";
        }
        text += "</widget>\n";
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, text));

        WidgetInfoReading reading{QFileInfo(path)};
        const WidgetInfoContent content = reading.take();
        QStringList names;
        for (const ReadControls::Entry &entry : content.controls.entries)
            if (entry.control)
                names << entry.control->propertyValue(QStringLiteral("optionName")).value_or(QString());
        QCOMPARE(names, QStringList({"o999", "o1999", "o2999", "o3999"}));
        QCOMPARE(content.windowOptions.helpText, QStringLiteral("h3999"));
        QCOMPARE(describedContent(content), describedContent(WidgetInfoXML::parse(QString::fromUtf8(text),
                                                                                  WidgetInfoXML::OptionsReading::AsControls)));
    }

    // The stamp is the file's before the reading began: a change made meanwhile is another
    // program's when the window saves.
    void stampIsTakenFirst()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, "<widget><info><PluginName>first</PluginName></info></widget>"));
        const BundleEntry::Stamp before = BundleEntry::stampOf(path);

        WidgetInfoReading reading{QFileInfo(path)};
        // Saved as another program saves it, a new file renamed over the old: the reader meets one
        // whole file or the other, never half of one.
        QSaveFile next(path);
        QVERIFY(next.open(QIODevice::WriteOnly));
        QVERIFY(next.write("<widget><info><PluginName>second, longer</PluginName></info></widget>") > 0);
        QVERIFY(next.commit());
        const QString name = reading.take().PluginName;
        QVERIFY2(name == QLatin1String("first") || name == QLatin1String("second, longer"), qPrintable(name));
        QCOMPARE(reading.stamp(), before);
        QVERIFY(!(BundleEntry::stampOf(path) == before));
    }

    // Readings run beside each other and beside the main thread, which logs and writes typed
    // values meanwhile (both share state with the readers); each gives what a lone reading gives.
    void readingsRunSideBySide()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, busyDefinition()));
        const QStringList expected = describedContent(WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls));

        std::vector<WidgetInfoReading> readings;
        for (int i = 0; i < 6; ++i)
            readings.emplace_back(QFileInfo(path));
        const TransportableString value(QStringLiteral("a <b> & c"));
        const QString written = TransportManager::AsString(value);
        for (int i = 0; i < 250; ++i) {
            RuntimeExceptionPlus::DebugLog(QStringLiteral("main %1").arg(i));
            QCOMPARE(TransportManager::AsString(value), written);
        }
        for (WidgetInfoReading &reading : readings)
            QCOMPARE(describedContent(reading.take()), expected);
        QCOMPARE(RuntimeExceptionPlus::mDebugLog().size(), RuntimeExceptionPlus::kDebugLogSize);
    }

    // The log keeps its newest entries whole when several threads write it at once.
    void logTakesSeveralThreads()
    {
        std::atomic<int> started{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t, &started] {
                ++started;
                while (started < 4) {
                }
                for (int i = 0; i < 100; ++i)
                    RuntimeExceptionPlus::DebugLog(QStringLiteral("thread %1 entry %2").arg(t).arg(i));
            });
        for (std::thread &thread : threads)
            thread.join();
        const QStringList log = RuntimeExceptionPlus::mDebugLog();
        QCOMPARE(log.size(), RuntimeExceptionPlus::kDebugLogSize);
        for (const QString &entry : log)
            QVERIFY2(entry.contains(QLatin1String("] thread ")), qPrintable(entry));
    }
};

QTEST_MAIN(tst_WidgetInfoReading)
#include "tst_widgetinforeading.moc"
