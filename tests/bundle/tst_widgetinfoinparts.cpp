#include "bundle/widgetinfoxml.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"

#include "bundlefixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BundleFixtures;

namespace {

// What a reading gives and logs, or the message of its fault.
struct Outcome
{
    QStringList content;
    QStringList log;
    QString fault;
};

template <typename Read>
Outcome outcomeOf(Read read)
{
    Outcome outcome;
    RuntimeExceptionPlus::DebugLogCapture log;
    try {
        outcome.content = describedContent(read());
    } catch (const RuntimeException &error) {
        outcome.fault = error.Message;
    }
    outcome.log = log.take();
    return outcome;
}

// What one pass over the text gives.
Outcome onePass(const QByteArray &text)
{
    return outcomeOf([&] { return WidgetInfoXML::parse(QString::fromUtf8(text), WidgetInfoXML::OptionsReading::AsControls); });
}

// A widget the program wrote, with its controls repeated until its options block is large.
QByteArray writtenByTheProgram()
{
    WidgetLists widget;
    fillEverything(widget);
    QString text = WidgetInfoXML::write(widget.info());
    const qsizetype begin = text.indexOf(QStringLiteral("<options>")) + 9;
    const qsizetype end = text.indexOf(QStringLiteral("</options>"));
    text.insert(end, text.mid(begin, end - begin).repeated(60));
    return text.toUtf8();
}

// Written by hand: blocks in another order, several options elements (one empty), letter cases,
// comments and CDATA holding markup, nested lists, options of no type and properties no control
// has (both logged), window blocks; the options repeated until the blocks are large.
QByteArray handWritten(const QByteArray &lineEnd = "\n")
{
    const QByteArray options =
        "<option><controlType>8</controlType><optionName>gallery</optionName>\n"
        "<rowTags><options>\n\t<option><controlType>1</controlType><helpText><![CDATA[</option></options>]]></helpText>"
        "</option>\n</options></rowTags></option>\n"
        "<!-- <option><controlType>2</controlType></option> -->\n"
        "<OPTION><optionName>late</optionName><CONTROLTYPE>2</CONTROLTYPE><minValue> 3 </minValue>"
        "<unknownThing>u&amp;v</unknownThing><controlType>4</controlType></OPTION>\n"
        "<option><controlType>99</controlType><optionName>none</optionName></option>\n"
        "<option attribute=\"a > b\"><controlType>1</controlType><helpText>line&#13;&#10;n\xc3\xa9xt \xf0\x9f\x98\x80</helpText>"
        "<?pi </options> ?><displayName>Shown &amp; told</displayName></option>\n";
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand: <options> -->\n<widget>\n"
                      "<options>\n<windowOption><ApplyButton>T</ApplyButton></windowOption>\n"
                      + options.repeated(300)
                      + "</options>\n<info><PluginName>Hand</PluginName><ApplicationVersion>2.9</ApplicationVersion></info>\n"
                        "<Options/>\n<dict><item><key>Plugin Name</key><string>Stored</string></item></dict>\n"
                        "<Options><option><controlType>5</controlType><optionName>colour</optionName></option>\n"
                      + options.repeated(150)
                      + "<windowOption><help><helpText>\n  two\n  lines </helpText></help></windowOption></Options>\n"
                        "<options></options>\n</widget>\n";
    return text.replace("\n", lineEnd);
}

} // namespace

// A large definition file's options blocks read in parts on several threads give what one pass
// gives: the same widget and the same log in the same order, or, for a file that is not
// well-formed, nothing, and the file is read in one pass for the same message.
class tst_WidgetInfoInParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void givesWhatOnePassGives_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("written by the program") << writtenByTheProgram();
        QTest::newRow("written by hand") << handWritten();
        QTest::newRow("lines ended by CR LF") << handWritten("\r\n");
        QTest::newRow("lines ended by CR") << handWritten("\r");
    }
    void givesWhatOnePassGives()
    {
        QFETCH(QByteArray, text);
        const Outcome expected = onePass(text);
        QVERIFY2(expected.fault.isEmpty(), qPrintable(expected.fault));
        Outcome got = outcomeOf([&] {
            std::optional<WidgetInfoContent> content = WidgetInfoXML::readInParts(text);
            if (!content)
                throw RuntimeException(QStringLiteral("not read in parts"));
            return std::move(*content);
        });
        QCOMPARE(got.fault, QString());
        QCOMPARE(got.content, expected.content);
        QCOMPARE(got.log, expected.log);

        // Reading the file does the same.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, text));
        got = outcomeOf([&] { return WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls); });
        QCOMPARE(got.content, expected.content);
        QCOMPARE(got.log, expected.log);
    }

    // Files the parts cannot be read for: what reading the file gives is what one pass gives, the
    // fault's message included.
    void readInOnePass_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<bool>("inParts");
        const QByteArray text = handWritten();
        const qsizetype middle = text.indexOf("<optionName>late</optionName>", text.size() / 4);
        QTest::newRow("a tag that does not match in the middle of a block")
            << QByteArray(text).replace(middle, 29, "<optionName>late</optionNam>") << false << false;
        QTest::newRow("a comment that does not end in a block") << QByteArray(text).insert(middle, "<!-- ") << false << false;
        QTest::newRow("a block that does not end") << QByteArray(text).replace("</Options>", "</Option>") << false << false;
        QTest::newRow("after the blocks") << QByteArray(text).replace("</widget>", "</widgets>") << false << false;
        QTest::newRow("before the blocks") << QByteArray(text).replace("<widget>", "<widget><info>") << false << false;
        QTest::newRow("after the root") << text + "<more/>" << false << false;
        QTest::newRow("an entity never declared in a block") << QByteArray(text).insert(middle, "&nope;") << false << false;
        QTest::newRow("nested beyond the limit in a block")
            << QByteArray(text).insert(middle, QByteArray("<a>").repeated(Platform::kMaxXmlDepth - 2)
                                                    + QByteArray("</a>").repeated(Platform::kMaxXmlDepth - 2))
            << false << false;
        QTest::newRow("nested as deep as the limit in a block")
            << QByteArray(text).insert(middle, QByteArray("<a>").repeated(Platform::kMaxXmlDepth - 3)
                                                    + QByteArray("</a>").repeated(Platform::kMaxXmlDepth - 3))
            << true << true;
        QTest::newRow("a document type") << "<!DOCTYPE widget>" + text.mid(text.indexOf("<widget>")) << true << false;
        QTest::newRow("small") << QByteArray("<widget><options><option><controlType>1</controlType></option></options></widget>")
                               << true << false;
    }
    void readInOnePass()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, wellFormed);
        QFETCH(bool, inParts);
        const Outcome expected = onePass(text);
        QCOMPARE(expected.fault.isEmpty(), wellFormed);
        {
            RuntimeExceptionPlus::DebugLogCapture log;
            const std::optional<WidgetInfoContent> parts = WidgetInfoXML::readInParts(text);
            QCOMPARE(parts.has_value(), inParts);
            if (parts)
                QCOMPARE(describedContent(*parts), expected.content);
            else
                QCOMPARE(log.take(), QStringList()); // nothing of a reading that gave nothing
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, text));
        const Outcome got = outcomeOf([&] { return WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls); });
        QCOMPARE(got.content, expected.content);
        QCOMPARE(got.log, expected.log);
        if (!wellFormed)
            QCOMPARE(got.fault, QStringLiteral("\"%1\" cannot be opened. %2").arg(path, expected.fault));
    }
};

QTEST_MAIN(tst_WidgetInfoInParts)
#include "tst_widgetinfoinparts.moc"
