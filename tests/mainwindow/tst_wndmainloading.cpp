#include "documentfixture.h"
#include "lists/describedwindowoptions.h"

#include "bundle/widgetinfoxml.h"
#include "model/epropertytype.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"
#include "platform/windowregistry.h"
#include "platform/xmltext.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace DocumentFixture;

namespace {

bool sameText(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Control XML written by hand: blocks in another order, two options elements, a nested list,
// letter cases, comments, CDATA split at its end marker, references, an option the catalogue
// cannot make and window blocks before and after the controls.
const char *const kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- made by hand -->
<widget>
<options>
<windowOption><ApplyButton>T</ApplyButton></windowOption>
<option><controlType>8</controlType><optionName>gallery</optionName>
<rowTags>
<options>
	<option><controlType>1</controlType><optionName>caption</optionName><helpText><![CDATA[a]]]]><![CDATA[>b]]></helpText></option>
</options></rowTags></option>
<!-- between -->
<OPTION><optionName>late</optionName><CONTROLTYPE>2</CONTROLTYPE><minValue> 3 </minValue><unknownThing>u&amp;v</unknownThing><controlType>4</controlType><minvalue>5</minvalue></OPTION>
<option><controlType>99</controlType><optionName>none</optionName></option>
<option><controlType>1</controlType><helpText>line&#13;&#10;next</helpText><defaultValue><![CDATA[  ]]></defaultValue><processingCode>x &lt; y</processingCode><displayName>Shown &amp; told</displayName></option>
</options>
<info><PluginName>Hand</PluginName><ApplicationVersion>2.9</ApplicationVersion></info>
<dict><item><key>Plugin Name</key><string>Stored</string></item></dict>
<Options><option><controlType>5</controlType><optionName>colour</optionName></option><windowOption><help><helpText>
  two
  lines </helpText></help></windowOption></Options>
</widget>)";

// What a window shows of its widget.
QString shown(WNDMain &window)
{
    return QStringList{window.AsCode(), rowTexts(*window.LSTControls()).join(QLatin1Char('|')),
                       rowTexts(*window.LSTPluginProps()).join(QLatin1Char('|')),
                       QString::number(window.chkIncludeApplyButton()->isChecked()),
                       QString::number(window.popExtraHelp()->currentIndex()), window.txtExtraHelp()->toPlainText()}
        .join(QLatin1Char('\n'));
}

} // namespace

// Opening reads "info.xml" once, the controls among the rest; what it gives is what reading the
// file into plain values and the options elements' text through the control list gives.
class TestWNDMainLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUserInteraction(&m_user);
        mWidgetControlHelper::LoadControlTypes();
        QVERIFY(m_root.isValid());
    }
    void cleanup() { m_user = RecordingInteraction(); }

    void onePassGivesWhatTheOptionsTextGives_data()
    {
        QTest::addColumn<QString>("text");
        for (const auto &[name, minimum, kind] : {std::tuple{"everything", "4.0", int(kHelpText)},
                                                  std::tuple{"everything, old host, video", "2.5", int(kHelpVideoURL)}}) {
            auto window = newWindow();
            fillEverything(*window);
            window->txtAppMinVersion()->setText(QString::fromLatin1(minimum));
            window->popExtraHelp()->setCurrentIndex(kind);
            window->LSTControls()->GetAllControls().constFirst()->SetPropertyValue(QStringLiteral("helpText"),
                                                                                  QStringLiteral("a\r\nb\rc ]]> d"));
            QTest::newRow(name) << window->AsCode();
        }
        {
            // The largest: every setting, and a control of every type with every property given a
            // value of its kind (markup, CR and LF, the CDATA end marker, nested control lists).
            auto window = newWindow();
            fillEverything(*window);
            int i = 0;
            for (const std::shared_ptr<cWidgetControl> &control : window->LSTControls()->GetAllControls()) {
                ++i;
                for (const auto &property : control->properties) {
                    if (property->Type == ePropertyType::ControlList)
                        property->value = QStringLiteral("<options><option><controlType>1</controlType>"
                                                         "<optionName>n%1</optionName></option></options>").arg(i);
                    else if (property->Type == ePropertyType::Integer)
                        property->value = QString::number(i);
                    else if (property->Type == ePropertyType::Boolean)
                        property->value = i % 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    else if (!sameText(property->internalName, "optionName"))
                        property->value = QStringLiteral("%1 <b>%2</b> & ]]> \r\n\r line\t\"q\"").arg(property->internalName).arg(i);
                }
            }
            QTest::newRow("every property of every control") << window->AsCode();
        }
        QTest::newRow("written by hand") << QString::fromUtf8(kHandWritten);
    }
    void onePassGivesWhatTheOptionsTextGives()
    {
        QFETCH(QString, text);
        const QString info = infoFile(QString::fromLatin1(QTest::currentDataTag()), text.toUtf8());
        QVERIFY(!info.isEmpty());

        auto opened = newWindow();
        QSignalSpy openedBlocks(opened->LSTControls(), &cLSTControlEditor::ParseWindowOption);
        opened->LoadXMLFile(QFileInfo(info));
        const QStringList openedMessages = m_user.messageTexts();

        // The reference: the file into plain values, each options element as text into the list.
        m_user = RecordingInteraction();
        auto reference = newWindow();
        QSignalSpy referenceBlocks(reference->LSTControls(), &cLSTControlEditor::ParseWindowOption);
        const WidgetInfoContent content = WidgetInfoXML::read(info);
        reference->txtPluginName()->setText(content.PluginName);
        reference->txtPluginVersion()->setText(content.PluginVersion);
        reference->txtAppMinVersion()->setText(content.ApplicationVersion);
        reference->loadMainPluginProperties(content.settings);
        bool readWhole = true;
        for (const QString &block : content.optionsBlocks)
            readWhole = reference->loadMainPluginControls(block) && readWhole;

        QCOMPARE(shown(*opened), shown(*reference));
        // The program's own text reads back to itself, byte for byte.
        if (QByteArray(QTest::currentDataTag()) != "written by hand")
            QCOMPARE(opened->AsCode(), text);
        QCOMPARE(openedBlocks.count(), referenceBlocks.count());
        for (int i = 0; i < openedBlocks.count(); ++i)
            QCOMPARE(described(openedBlocks.at(i).at(0).value<WindowOptions>()),
                     described(referenceBlocks.at(i).at(0).value<WindowOptions>()));
        QCOMPARE(openedMessages.size(), readWhole ? 0 : 1);
        const WindowOptions asControls = WidgetInfoXML::read(info, WidgetInfoXML::OptionsReading::AsControls).windowOptions;
        QCOMPARE(asControls.includeApplyButton, content.windowOptions.includeApplyButton);
        QCOMPARE(asControls.helpKind, content.windowOptions.helpKind);
        QCOMPARE(asControls.helpText, content.windowOptions.helpText);
    }

    // Blank values written as references are values: kept as the control list keeps them in the
    // same text pasted or handed over.
    void blanksWrittenAsReferencesAreKept()
    {
        const QString options = QStringLiteral("<options><option><controlType>1</controlType><optionName>b</optionName>"
                                               "<helpText>&#32;&#9;</helpText><defaultValue>&#10;</defaultValue>"
                                               "</option></options>");
        const QString info = infoFile(QStringLiteral("Blanks"), ("<widget>" + options + "</widget>").toUtf8());
        QVERIFY(!info.isEmpty());
        auto opened = newWindow();
        opened->LoadXMLFile(QFileInfo(info));
        auto handedOver = newWindow();
        QVERIFY(handedOver->loadMainPluginControls(options));
        QCOMPARE(opened->LSTControls()->AsCode(), handedOver->LSTControls()->AsCode());
        const auto control = opened->LSTControls()->controlAt(0);
        QCOMPARE(control->propertyValue(QStringLiteral("helpText")), QStringLiteral(" \t"));
        QCOMPARE(control->propertyValue(QStringLiteral("defaultValue")), QStringLiteral("\n"));
    }

    // A file that is not well-formed is refused with the reason the XML reader gives for the whole
    // text, wherever in the file the fault stands.
    void malformedFilesAreToldWithTheirReason_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("cut off inside the controls") << "<widget><options><option><controlType>1</controlType>";
        QTest::newRow("tags that do not match") << "<widget><options><option></options></option></widget>";
        QTest::newRow("junk after the widget") << "<widget><options/></widget>\n\njunk";
        QTest::newRow("a forbidden character in a value")
            << QStringLiteral("<widget><options><option><helpText>a") + QChar(2) + QStringLiteral("</helpText></option></options></widget>");
        QTest::newRow("an entity never declared") << "<widget><info><PluginName>&x;</PluginName></info></widget>";
        QTest::newRow("nested too deep in a control list")
            << "<widget><options><option><controlType>8</controlType><rowTags>" + QString("<a>").repeated(300)
                   + QString("</a>").repeated(300) + "</rowTags></option></options></widget>";
        QTest::newRow("fault after the controls") << "<widget><options/><info><PluginName>x</info></widget>";
        QTest::newRow("fault after characters of several bytes")
            << QString::fromUtf8("<widget><info><PluginName>été 😀</info></widget>");
    }
    void malformedFilesAreToldWithTheirReason()
    {
        QFETCH(QString, text);
        const QString info = infoFile(QString::fromLatin1(QTest::currentDataTag()), text.toUtf8());
        QVERIFY(!info.isEmpty());
        QDomDocument document;
        QString why;
        QVERIFY(!Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves, &why));

        auto window = newWindow();
        const QString before = window->AsCode();
        QString told;
        try {
            window->LoadXMLFile(QFileInfo(info));
        } catch (const UnsupportedFormatException &error) {
            told = error.Message;
        }
        QCOMPARE(told, QStringLiteral("\"%1\" cannot be opened. The widget definition is not well-formed XML: %2").arg(info, why));
        QCOMPARE(window->AsCode(), before);
        QCOMPARE(window->LSTControls()->ListCount(), 0);
    }

    // A window opened for a bundle, painted while its file is read, shows what loading the file
    // into a window shows; one whose file cannot be read is gone, with the reason.
    void openedWindowShowsTheFile()
    {
        WidgetLists widget;
        fillEverything(widget);
        QString text = WidgetInfoXML::write(widget.info());
        // Many controls, so that the window waits for the reading.
        const QString option = widget.controls->AsCode().section(QStringLiteral("</option>"), 0, 0) + QStringLiteral("</option>");
        text.replace(QStringLiteral("</options>"), option.repeated(1500) + QStringLiteral("</options>"));
        const QString info = infoFile(QStringLiteral("Opened"), text.toUtf8());
        QVERIFY(!info.isEmpty());

        auto loaded = newWindow();
        loaded->LoadXMLFile(QFileInfo(info));
        const int before = int(WindowRegistry::windowsOf<WNDMain>().size());
        QPointer<WNDMain> opened = WNDMain::OpenBundle(QFileInfo(info));
        QVERIFY(opened);
        QVERIFY(opened->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(opened->isVisible());
        QCOMPARE(shown(*opened), shown(*loaded));
        QVERIFY(!opened->isWindowModified());
        QCOMPARE(int(WindowRegistry::windowsOf<WNDMain>().size()), before + 1);
        opened->close();
        QTRY_VERIFY(!opened);

        const QString broken = infoFile(QStringLiteral("Broken"), "<widget><options><option></options></widget>");
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, WNDMain::OpenBundle(QFileInfo(broken)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(int(WindowRegistry::windowsOf<WNDMain>().size()), before);
    }

    // A window closed while its file is still being read goes as closed windows go; nothing is
    // left behind.
    void windowClosedWhileReading()
    {
        QString text = QStringLiteral("<widget><options>");
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("<option><controlType>1</controlType><optionName>o%1</optionName></option>").arg(i);
        text += QStringLiteral("</options></widget>");
        const QString info = infoFile(QStringLiteral("Closed"), text.toUtf8());
        QVERIFY(!info.isEmpty());
        const int before = int(WindowRegistry::windowsOf<WNDMain>().size());
        QTimer::singleShot(0, [] {
            for (WNDMain *window : WindowRegistry::windowsOf<WNDMain>())
                window->close();
        });
        QPointer<WNDMain> opened = WNDMain::OpenBundle(QFileInfo(info));
        QTRY_VERIFY(!opened);
        QCOMPARE(int(WindowRegistry::windowsOf<WNDMain>().size()), before);
    }

    // The bytes of a character cut off at the very end are left out, as a decoder leaves them.
    void aCharacterCutOffAtTheEndIsLeftOut()
    {
        const QString info = infoFile(QStringLiteral("Cut"),
                                      QString::fromUtf8("<widget><info><PluginName>é</PluginName></info></widget>").toUtf8() + "\xF0\x9F");
        QVERIFY(!info.isEmpty());
        auto window = newWindow();
        window->LoadXMLFile(QFileInfo(info));
        QCOMPARE(window->txtPluginName()->text(), QString::fromUtf8("é"));
    }

private:
    // The info.xml of a new folder of that name, holding the bytes; "" when it could not be written.
    QString infoFile(const QString &folderName, const QByteArray &bytes)
    {
        const QString folder = m_root.filePath(folderName);
        const QString info = folder + QStringLiteral("/info.xml");
        return QDir().mkpath(folder) && writeFile(info, bytes) ? info : QString();
    }

    RecordingInteraction m_user;
    QTemporaryDir m_root;
};

QTEST_MAIN(TestWNDMainLoading)
#include "tst_wndmainloading.moc"
