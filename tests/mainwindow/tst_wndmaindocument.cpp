/*
 * Checks how a WNDMain window becomes widget XML and how a bundle folder becomes a window again.
 * Tests fill a window from newWindow by hand, through NewWidget or through LoadXMLFile, then
 * compare its fields, lists, pictures and title, or the text from AsCode. The bundles lie in one
 * temporary folder, and most are made from the hand-written text with parts replaced. Loading is
 * expected either to fill the window, leave it unchanged in the sense of the modified flag and
 * tell its problems in one message, or to throw before the window is touched.
 */
#include "documentfixture.h"

#include "bundle/widgetinfoxml.h"
#include "catalogue/pluginproperties.h"
#include "mainwindow/tabpanel.h"
#include "platform/exceptions.h"

#include <QApplication>
#include <QDomElement>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace DocumentFixture;

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Handlers of other behaviour that mark the document changed while the window is filled, and
// record what the help area held when the help kind changed.
class BusyWindow : public WNDMain
{
public:
    // Gets one entry per call of the handler, so its length also tells how often the kind changed.
    QStringList helpAtKindChange;

protected:
    void popExtraHelp_Change(QComboBox *) override
    {
        // Read at the moment of the change: had the help text been set before the kind, the entry
        // would hold that text instead of being empty.
        helpAtKindChange << txtExtraHelp()->toPlainText();
        setWindowModified(true);
    }
    void LSTControls_Change(cLSTControlEditor *) override { setWindowModified(true); }
    void LSTPluginProps_Change(cLSTMainProperties *) override { setWindowModified(true); }
};

// Looks up the text a settings row shows for a key. A key without a definition in the catalogue
// stands for itself, as such rows do in the list.
QString displayNameOf(const QString &key)
{
    const auto definition = mWidgetControlHelper::GetPluginPropertyFromInternalname(key);
    return definition ? definition->displayName() : key;
}

// A bundle written by hand: letter cases, whitespace and stored kinds the writer never produces.
const char *const kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<widget>
<INFO>
<PluginName>  Spaced &amp; Name </PluginName>
<pluginversion>2.0</pluginversion>
<ApplicationVersion/>
</INFO>
<dict><item><key>Plugin Name</key><string>Stored</string></item><item><key>defaultwidth</key><integer>-40</integer></item><item><key>FullWidth</key><boolean>1</boolean></item><item><key>useJquery</key><boolean>0</boolean></item><item><key>UniqueHeadCode</key><string>TRUE</string></item><item><key>Javascript</key><array><string>a.js</string><integer>3</integer><string>b.js</string></array></item><item><key>MyOwnKey</key><string>kept</string></item></dict>
<Options>
<option>
		<controlType>1</controlType>
		<optionName>first</optionName>
	</option>
<option>
		<optionName>second</optionName>
		<controlType>4</controlType>
	</option>
<WINDOWOPTION>
<ApplyButton>yes</ApplyButton>
<help>
<VIDEOURL>
https://example.com/v?a=1&amp;b=2
</VIDEOURL>
</help>
</WINDOWOPTION>
</Options>
</widget>)";

} // namespace

// The window's widget document: the new-widget defaults, the text it writes, filling it from a
// bundle, and its bundle folder.
class TestWNDMainDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void newWidget();
    void newWidgetSelectsARowAlreadyThere();
    void asCodeReadsTheControls_data();
    void asCodeReadsTheControls();
    void loadFillsTheWindow();
    void loadTakesThePictures_data();
    void loadTakesThePictures();
    void fillingIsNoEdit();
    void unreadableControlsAreToldOnce();
    void unreadSettingsAreToldAndKept();
    void openingMessageTellsItsHeadlineOnce_data();
    void openingMessageTellsItsHeadlineOnce();
    void windowBlock_data();
    void windowBlock();
    void pastedWindowBlockResetsNothing();
    void roundTrip_data();
    void roundTrip();
    void failedOpeningChangesNothing_data();
    void failedOpeningChangesNothing();
    void bundleFolder();
    void isFile_data();
    void isFile();

private:
    QString bundle(const QString &name, const QByteArray &infoXml);

    RecordingInteraction m_user;
    // Deletes its folder when the test object goes. The tests share it, so bundle names are reused
    // from one data row to the next.
    QTemporaryDir m_root;
};

// If a check fails here, QtTest runs none of the test functions, so they can rely on a usable
// temporary folder.
void TestWNDMainDocument::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    QVERIFY(m_root.isValid());
}

// Assigning a fresh value empties the record but keeps the object's address, which is the one
// handed to setUserInteraction.
void TestWNDMainDocument::cleanup()
{
    m_user = RecordingInteraction();
}

// Creates a bundle folder with the given info.xml and returns its path, or an empty string when
// that fails.
QString TestWNDMainDocument::bundle(const QString &name, const QByteArray &infoXml)
{
    const QString folder = m_root.filePath(name);
    // Files of an earlier data row would otherwise remain, for example a picture in a row that
    // expects none.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder) || !writeFile(QDir(folder).filePath(QStringLiteral("info.xml")), infoXml))
        return QString();
    return folder;
}

void TestWNDMainDocument::newWidget()
{
    auto window = newWindow();
    window->NewWidget();

    QCOMPARE(window->txtPluginName()->text(), QStringLiteral("My New Widget"));
    QCOMPARE(window->txtPluginVersion()->text(), QStringLiteral("1.0"));
    QCOMPARE(window->txtAppMinVersion()->text(), QStringLiteral("3.0"));
    const cLSTMainProperties *settings = window->LSTPluginProps();
    // The rows come in the order in which AsCode writes the items of its dict below.
    QCOMPARE(rowTexts(*settings), QStringList({"Plugin Name", "Default Width", "Default Height", "HTML Code"}));
    QCOMPARE(rowTexts(*settings, 1), QStringList({"My New Widget", "300", "300", ""}));
    // The first three cells carry a type of their own, while the "HTML Code" cell follows the type
    // of its column.
    const QList<int> kinds = {MegaListbox::TypeEditable, MegaListbox::TypeEditable, MegaListbox::TypeEditable,
                              settings->ColumnType(1)};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(settings->effectiveCellType(row, 1), kinds.at(row));
    QCOMPARE(settings->SelCount(), 0);
    QCOMPARE(window->LSTControls()->ListCount(), 0);
    QCOMPARE(window->LSTExtraFiles()->ListCount(), 0);

    QVERIFY(window->isVisible());
    // Filling in the defaults is no edit, so a new widget can be closed at once without counting
    // as changed.
    QVERIFY(!window->isWindowModified());
    // Without a bundle folder the title is the plain "Editor" and the path label says "Not Saved".
    QCOMPARE(shownTitle(*window), QStringLiteral("Editor"));
    QCOMPARE(window->lBlSavedPath()->text(), QStringLiteral("Not Saved"));
    QCOMPARE(window->TabPanel1()->currentIndex(), 0);
    QVERIFY(window->pFolderDir().filePath().isEmpty());

    // Numbers are written as integer and texts as string, an empty one included. The empty line
    // between the options tags is the block of the control list, which has no rows yet.
    const QString expected = joinLines(
        {kDeclaration, "<widget>", "<info>", "<PluginName>My New Widget</PluginName>",
         "<PluginVersion>1.0</PluginVersion>", "<ApplicationVersion>3.0</ApplicationVersion>", "</info>",
         "<dict><item><key>Plugin Name</key><string>My New Widget</string></item>"
         "<item><key>DefaultWidth</key><integer>300</integer></item>"
         "<item><key>DefaultHeight</key><integer>300</integer></item>"
         "<item><key>HTMLCode</key><string></string></item></dict>",
         "<options>", "", "</options>", "</widget>"});
    QCOMPARE(window->AsCode(), expected);
}

// A setting already listed is selected, not added twice; the identity is overwritten all the same.
void TestWNDMainDocument::newWidgetSelectsARowAlreadyThere()
{
    auto window = newWindow();
    window->txtPluginName()->setText(QStringLiteral("Earlier"));
    // The row is added before NewWidget runs. It keeps its place at the top, and the three missing
    // settings are appended after it.
    window->LSTPluginProps()->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromDisplayName("Default Height"));
    window->NewWidget();

    QCOMPARE(window->txtPluginName()->text(), QStringLiteral("My New Widget"));
    QCOMPARE(rowTexts(*window->LSTPluginProps()),
             QStringList({"Default Height", "Plugin Name", "Default Width", "HTML Code"}));
    // Row 0 is the "Default Height" that was met, so the selection shows where the setting already
    // is.
    QCOMPARE(window->LSTPluginProps()->ListIndex(), 0);
}

void TestWNDMainDocument::asCodeReadsTheControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QStringList>("expectedLines"); // from "<options>" on

    // Help made of blanks and line breaks counts as no help, and with Apply off the whole
    // windowOption element is left out.
    QTest::newRow("no block") << 0 << "  \n " << false << "3.0" << QStringList{"<options>", "", "</options>", "</widget>"};
    QTest::newRow("apply only") << 0 << "" << true << "3.0"
                                << QStringList{"<options>", "", "<windowOption>", "<ApplyButton>TRUE</ApplyButton>",
                                               "</windowOption>", "</options>", "</widget>"};
    // Blanks around the address are cut off. Inside CDATA the "&" stays as typed.
    QTest::newRow("url") << 0 << " http://a.b/?x=1&y=2 " << false << "3.0"
                         << QStringList{"<options>", "", "<windowOption>", "<help>", "<helpurl>",
                                        "<![CDATA[http://a.b/?x=1&y=2]]>", "</helpurl>", "</help>", "</windowOption>",
                                        "</options>", "</widget>"};
    // A video address is escaped instead of wrapped in CDATA: "&" becomes "&amp;" and "<2>"
    // becomes "&lt;2&gt;".
    QTest::newRow("video") << 1 << "http://v/?a=1&b=<2>" << true << "3.0"
                           << QStringList{"<options>", "", "<windowOption>", "<ApplyButton>TRUE</ApplyButton>", "<help>",
                                          "<videoURL>", "http://v/?a=1&amp;b=&lt;2&gt;", "</videoURL>", "</help>",
                                          "</windowOption>", "</options>", "</widget>"};
    // The line breaks at both ends are cut off, the one between the two lines stays.
    QTest::newRow("help text") << 2 << "\nline one\nline two\n" << false << "3.0"
                               << QStringList{"<options>", "", "<windowOption>", "<help>", "<helpText>",
                                              "<![CDATA[line one\nline two]]>", "</helpText>", "</help>",
                                              "</windowOption>", "</options>", "</widget>"};
    // The options block is the same as for a new host; what differs is the setting in the dict,
    // which the test derives from the minimum version.
    QTest::newRow("old host") << 0 << "" << false << "2.9" << QStringList{"<options>", "", "</options>", "</widget>"};
}

// What the window hands the writer comes from its controls: fields, both lists, help and Apply.
void TestWNDMainDocument::asCodeReadsTheControls()
{
    QFETCH(int, kind);
    QFETCH(QString, help);
    QFETCH(bool, apply);
    QFETCH(QString, minimum);
    QFETCH(QStringList, expectedLines);

    auto window = newWindow();
    window->txtPluginName()->setText(QStringLiteral("A & B"));
    window->txtPluginVersion()->setText(QStringLiteral("<1>"));
    window->txtAppMinVersion()->setText(minimum);
    auto *settings = window->LSTPluginProps();
    settings->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromInternalname("UniqueHeadCode"));
    settings->setCellCheck(0, 1, true);
    window->popExtraHelp()->setCurrentIndex(kind);
    window->txtExtraHelp()->setPlainText(help);
    window->chkIncludeApplyButton()->setChecked(apply);
    // Taken before a control is added, for the last check, which shows that AsCode reads the list
    // anew at each call.
    const QString before = window->AsCode();

    // An old host gets a checked box as the string TRUE, a newer one as a boolean. The test asks
    // isOldHost itself, so it holds no version limit of its own.
    const QString value = WidgetInfoXML::isOldHost(minimum) ? "<string>TRUE</string>" : "<boolean>1</boolean>";
    // Markup characters in the fields have to be escaped: "A & B" becomes "A &amp; B" and "<1>"
    // becomes "&lt;1&gt;".
    const QStringList head = {kDeclaration, "<widget>", "<info>", "<PluginName>A &amp; B</PluginName>",
                              "<PluginVersion>&lt;1&gt;</PluginVersion>",
                              "<ApplicationVersion>" + minimum + "</ApplicationVersion>", "</info>",
                              "<dict><item><key>UniqueHeadCode</key>" + value + "</item></dict>"};
    QCOMPARE(window->AsCode(), joinLines(head + expectedLines));

    // The controls block is the control list's, in row order.
    auto control = mWidgetControlHelper::CreateControl(2);
    control->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("level"));
    window->LSTControls()->AddControl(control, -1);
    QStringList withControl = expectedLines;
    // Index 1 is the empty line after "<options>", the place where the controls go.
    withControl[1] = window->LSTControls()->AsCode();
    // Makes sure there is a block at all; an empty one would repeat the comparison already made
    // above.
    QVERIFY(withControl[1].startsWith("<option>"));
    QCOMPARE(window->AsCode(), joinLines(head + withControl));
    QVERIFY(before != window->AsCode());
}

void TestWNDMainDocument::loadFillsTheWindow()
{
    // "[*]" is the mark that Qt replaces in window titles, so a folder name with it shows whether
    // the title is escaped.
    const QString folder = bundle(QStringLiteral("Hand [*] Written.qvwdgt"), kHandWritten);
    QVERIFY(!folder.isEmpty());
    QVERIFY(writeFile(folder + "/script.js", "js"));
    // Neither this file nor the INFO.XML below may turn up among the extra files; the second
    // differs from the bundle's own file in letter case alone.
    QVERIFY(writeFile(folder + "/.DS_Store", "meta"));
    QVERIFY(writeFile(folder + "/INFO.XML", "<other/>"));
    QVERIFY(QDir().mkpath(folder + "/Sub Folder/inner"));

    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));

    // Blanks around the name belong to it and are kept, and the entity is resolved.
    QCOMPARE(window->txtPluginName()->text(), QStringLiteral("  Spaced & Name "));
    QCOMPARE(window->txtPluginVersion()->text(), QStringLiteral("2.0"));
    // The element is there but empty, so the field is emptied too and gets no default.
    QCOMPARE(window->txtAppMinVersion()->text(), QString());

    // Settings by the kind stored, the unknown key kept under its own name.
    const cLSTMainProperties *settings = window->LSTPluginProps();
    // Rows follow the order of the file. Keys are found without regard to letter case:
    // "defaultwidth" gets the display name of DefaultWidth.
    QCOMPARE(rowTexts(*settings),
             QStringList({displayNameOf("Plugin Name"), displayNameOf("DefaultWidth"), displayNameOf("FullWidth"),
                          displayNameOf("useJquery"), displayNameOf("UniqueHeadCode"), displayNameOf("Javascript"),
                          "MyOwnKey"}));
    // Check boxes have no text. The array becomes one line per string, and the integer 3 between
    // "a.js" and "b.js" is left out.
    QCOMPARE(rowTexts(*settings, 1), QStringList({"Stored", "-40", "", "", "TRUE", "a.js\nb.js", "kept"}));
    const int text = settings->ColumnType(1);
    // The stored element decides the cell's kind: the two booleans become check boxes, while
    // UniqueHeadCode, stored as the string TRUE, stays text.
    const QList<int> kinds = {text, text, MegaListbox::TypeCheckbox, MegaListbox::TypeCheckbox, text, text, text};
    for (int row = 0; row < kinds.size(); ++row)
        QCOMPARE(settings->effectiveCellType(row, 1), kinds.at(row));
    QVERIFY(settings->CellCheck(2, 1));
    QVERIFY(!settings->CellCheck(3, 1));
    QCOMPARE(settings->SelCount(), 0);

    // The controls, and the window block met among them.
    const auto controls = window->LSTControls()->GetAllControls();
    QCOMPARE(controls.size(), 2);
    QCOMPARE(controls.at(0)->internalID, qint64(1));
    // The second option names its type after its optionName, so the order of the children must not
    // matter.
    QCOMPARE(controls.at(1)->internalID, qint64(4));
    QCOMPARE(controls.at(1)->GetPropertyByInternalName("optionName")->value, QStringLiteral("second"));
    // The value "yes" counts as on, as TRUE does.
    QVERIFY(window->chkIncludeApplyButton()->isChecked());
    // The element name, written as VIDEOURL, selects kind 1, and the line breaks around the
    // address are cut off.
    QCOMPARE(window->popExtraHelp()->currentIndex(), 1);
    QCOMPARE(window->txtExtraHelp()->toPlainText(), QStringLiteral("https://example.com/v?a=1&b=2"));

    // The other entries of the folder, each row holding its file.
    QCOMPARE(rowTexts(*window->LSTExtraFiles()), QStringList({"Sub Folder", "script.js"}));
    // A folder is one row of its own; what lies inside it is not listed.
    QCOMPARE(rowFiles(*window), QStringList({folder + "/Sub Folder", folder + "/script.js"}));

    QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
    QCOMPARE(window->lBlSavedPath()->text(), folder);
    // The "[*]" of the name is shown as it stands and not taken for the mark of a changed
    // document.
    QCOMPARE(shownTitle(*window), QStringLiteral("Hand [*] Written.qvwdgt"));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isWindowModified());
    // The file list holds a number beside its names: kept as the file held it, and named.
    QCOMPARE(m_user.calls, QStringList({"message"}));
    QCOMPARE(m_user.messages.constFirst().message,
             QStringLiteral("The setting “External Javascript Files/Links” could not be read whole."));
}

void TestWNDMainDocument::loadTakesThePictures_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<bool>("large");
    QTest::newRow("both") << true << true;
    QTest::newRow("image.png alone") << true << false;
    QTest::newRow("image@2x.png alone") << false << true;
    QTest::newRow("none") << false << false;
}

// The hidden canvas takes "image.png", the preview "image@2x.png", or "image.png" when that is missing.
void TestWNDMainDocument::loadTakesThePictures()
{
    QFETCH(bool, small);
    QFETCH(bool, large);
    const QString folder = bundle(QStringLiteral("Pictures.qvwdgt"), kHandWritten);
    const QImage smallPicture = quarters(100);
    // Mirrored, so the two pictures differ in content and not just in size; the comparisons can
    // then tell which file was loaded.
    QImage largePicture = quarters(200).mirrored(true, false);
    // Saved as "Image.PNG" on purpose: the file has to be found although its letter case differs.
    if (small)
        QVERIFY(smallPicture.save(folder + "/Image.PNG", "PNG"));
    if (large)
        QVERIFY(largePicture.save(folder + "/image@2x.png", "PNG"));

    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));

    QCOMPARE(window->CVIcon()->myIcon().isNull(), !small);
    if (small)
        QCOMPARE(pixels(window->CVIcon()->myIcon()), pixels(smallPicture));
    // The preview does fall back, so it is empty only when both files are missing.
    QCOMPARE(window->CVIconRetina()->myIcon().isNull(), !small && !large);
    if (large)
        QCOMPARE(pixels(window->CVIconRetina()->myIcon()), pixels(largePicture));
    else if (small)
        QCOMPARE(pixels(window->CVIconRetina()->myIcon()), pixels(smallPicture));
    // The pictures and info.xml are parts of the bundle itself and do not count as extra files.
    QCOMPARE(window->LSTExtraFiles()->ListCount(), 0);
}

// Handlers that run while the window is filled do not make the new window changed, and the help
// kind is chosen before the help text arrives.
void TestWNDMainDocument::fillingIsNoEdit()
{
    const QString folder = bundle(QStringLiteral("Busy.qvwdgt"), kHandWritten);
    BusyWindow loaded;
    loaded.LoadXMLFile(QFileInfo(folder + "/info.xml"));
    QVERIFY(!loaded.isWindowModified());
    // Exactly one entry, and an empty one: the kind changed once, from 0 to 1, while the help
    // field was still blank.
    QCOMPARE(loaded.helpAtKindChange, QStringList({""}));
    QCOMPARE(loaded.popExtraHelp()->currentIndex(), 1);

    BusyWindow fresh;
    fresh.NewWidget();
    QVERIFY(!fresh.isWindowModified());

    // A window the designer already changed stays changed.
    BusyWindow edited;
    // Shows that NewWidget puts back the flag it found. Simply clearing it at the end would
    // satisfy the two windows above but fail here.
    edited.setWindowModified(true);
    edited.NewWidget();
    QVERIFY(edited.isWindowModified());
}

// Controls the list could not read are told once, after the window has opened: saving leaves them out.
void TestWNDMainDocument::unreadableControlsAreToldOnce()
{
    QByteArray text(kHandWritten);
    // Spoils the first of the two hand-written controls.
    text.replace("<controlType>1</controlType>", "<controlType>99</controlType>");
    // Adds a second options block with another bad control, so two problems from two blocks have
    // to end in one message.
    text.replace("</Options>", "</Options>\n<options><option><controlType>0</controlType></option></options>");
    const QString folder = bundle(QStringLiteral("Unreadable.qvwdgt"), text);
    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));

    // What remains is the control of type 4; a bad control does not stop the reading of the
    // others.
    QCOMPARE(window->LSTControls()->GetAllControls().size(), 1);
    QCOMPARE(m_user.calls, QStringList({"message"}));
    // The hand-written file list has a problem too, but the controls come first and so give the
    // headline.
    QCOMPARE(m_user.messages.constFirst().message, QStringLiteral("Some controls of this widget could not be read."));
    // The message belongs to the window just opened, so it appears with that document.
    QCOMPARE(m_user.messages.constFirst().parent.data(), window.get());
    QCOMPARE(window->pFolderDir().absoluteFilePath(), folder);
    QVERIFY(!window->isWindowModified());
}

// Settings read only in part are named in the one message after opening; what the window saves
// keeps the values it read and, where none could be read, what the file held.
void TestWNDMainDocument::unreadSettingsAreToldAndKept()
{
    QByteArray text(kHandWritten);
    // Three items go in front of the others. HTMLCode is readable despite the comment after its
    // string, HeadCode has stray text beside its string, and FooterCode holds no value of a known
    // kind.
    text.replace("<dict>", "<dict><item><key>HTMLCode</key><string>&lt;div id=\"w\"&gt;my widget&lt;/div&gt;</string>"
                           "<!-- keep --></item><item><key>HeadCode</key><string>h</string>stray</item>"
                           "<item><key>FooterCode</key><note>n</note></item>");
    const QString folder = bundle(QStringLiteral("Unread.qvwdgt"), text);
    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));

    QCOMPARE(m_user.calls, QStringList({"message"}));
    // Named in file order, with the file list from the hand-written text last; HTMLCode is missing
    // because it was read whole.
    QCOMPARE(m_user.messages.constFirst().message,
             QStringLiteral("These settings could not be read whole: “Head Code”, “Footer Code”, "
                            "“External Javascript Files/Links”."));
    QVERIFY(m_user.messages.constFirst().explanation.contains("as the file holds it"));
    QCOMPARE(window->LSTPluginProps()->Cell(0, 1), QStringLiteral("<div id=\"w\">my widget</div>"));
    QCOMPARE(window->LSTPluginProps()->Cell(1, 1), QStringLiteral("h"));
    // Nothing could be read for FooterCode, so its cell is blank although its content is kept for
    // saving.
    QCOMPARE(window->LSTPluginProps()->Cell(2, 1), QString());
    // Edits another field first, to show that the kept content survives a change elsewhere in the
    // document.
    window->txtPluginVersion()->setText(QStringLiteral("2.1"));
    // HTMLCode is written afresh, in CDATA and without its comment. The two items that were not
    // read whole come out as the file held them, "stray" and the note element included.
    QVERIFY(window->AsCode().contains(
        "<dict><item><key>HTMLCode</key><string><![CDATA[<div id=\"w\">my widget</div>]]></string></item>"
        "<item><key>HeadCode</key><string>h</string>stray</item><item><key>FooterCode</key><note>n</note></item>"));
}

void TestWNDMainDocument::openingMessageTellsItsHeadlineOnce_data()
{
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("settings");
    QTest::newRow("controls") << true << false;
    QTest::newRow("settings") << false << true;
    QTest::newRow("controls and settings") << true << true;
}

// The one message after opening: its first problem is the headline, and the explanation is the
// rest, in order, without the headline again.
void TestWNDMainDocument::openingMessageTellsItsHeadlineOnce()
{
    QFETCH(bool, controls);
    QFETCH(bool, settings);
    QByteArray text(kHandWritten);
    if (controls)
        text.replace("<controlType>1</controlType>", "<controlType>99</controlType>");
    if (settings)
        text.replace("<dict>", "<dict><item><key>HeadCode</key><string>h</string>stray</item>");
    const QString folder = bundle(QStringLiteral("Told.qvwdgt"), text);
    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));

    // The expected parts in the order of telling: controls first, then settings.
    QStringList told;
    if (controls)
        told << QStringLiteral("Some controls of this widget could not be read.")
             << QStringLiteral("They are not shown in the Controls list, and saving the widget will leave them out.");
    // The hand-written file's own file list holds a number, so every row names settings too.
    const QStringList settingsTold = WidgetInfoXML::unreadSettingsMessage(WidgetInfoXML::parse(QString::fromUtf8(text)).settings);
    // One headline and one explanation. With bad controls as well, four parts result.
    QCOMPARE(settingsTold.size(), 2);
    told << settingsTold;
    QCOMPARE(m_user.calls, QStringList({"message"}));
    // takeFirst also removes the headline, so the next line joins just the rest. Four parts give a
    // headline and three paragraphs, two parts a headline and one.
    QCOMPARE(m_user.messages.constFirst().message, told.takeFirst());
    QCOMPARE(m_user.messages.constFirst().explanation, told.join(QStringLiteral("\n\n")));
}

void TestWNDMainDocument::windowBlock_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("help");

    // Before each row the window holds: Apply checked, kind "Help Text", help "earlier".
    QTest::newRow("apply only") << "<windowOption><ApplyButton>TRUE</ApplyButton></windowOption>" << true << 2 << "earlier";
    // Another value than the accepted ones switches the box off, and the element name may be in
    // lower case.
    QTest::newRow("apply false") << "<windowOption><applybutton>NO</applybutton></windowOption>" << false << 2 << "earlier";
    // The value is compared without trimming: " TRUE" with its leading blank counts as off.
    QTest::newRow("apply with a blank") << "<windowOption><ApplyButton> TRUE</ApplyButton></windowOption>" << false << 2
                                        << "earlier";
    // An element without a value says nothing, so the box stays as it was.
    QTest::newRow("empty apply") << "<windowOption><ApplyButton/></windowOption>" << true << 2 << "earlier";
    // Names in capitals are understood, and blanks inside the CDATA section are trimmed as well.
    QTest::newRow("url") << "<windowOption><HELP><HELPURL><![CDATA[ http://x/ ]]></HELPURL></HELP></windowOption>"
                         << true << 0 << "http://x/";
    // Blanks and line breaks at both ends go, but the indentation of the second line stays, so the
    // result is "one", a line break, and "two" after two blanks.
    QTest::newRow("help text")
        << "<windowOption><help><helptext>\n<![CDATA[\n  one\n  two  \n]]>\n</helptext></help></windowOption>" << true
        << 2 << "one\n  two";
    // The text is taken over although its element names no known kind; the kind then stays at 2.
    QTest::newRow("unknown kind") << "<windowOption><help><other>text</other></help></windowOption>" << true << 2 << "text";
    // Without text not even the kind changes, so an empty element cannot wipe out help already
    // typed.
    QTest::newRow("empty kind") << "<windowOption><help><videoURL/></help></windowOption>" << true << 2 << "earlier";
    // The blocks are applied in order: first video with "v", then address with "u", which stays.
    QTest::newRow("second help wins")
        << "<windowOption><help><videoURL>v</videoURL></help><help><helpurl>u</helpurl></help></windowOption>" << true
        << 0 << "u";
    QTest::newRow("other element") << "<windowOption><Something>1</Something></windowOption>" << true << 2 << "earlier";
}

// The window block reaches the three controls through the control list's reading.
void TestWNDMainDocument::windowBlock()
{
    QFETCH(QString, block);
    QFETCH(bool, apply);
    QFETCH(int, kind);
    QFETCH(QString, help);

    auto window = newWindow();
    // These values differ from those of a fresh window, so a part that is left alone can be told
    // from one that was reset.
    window->chkIncludeApplyButton()->setChecked(true);
    window->popExtraHelp()->setCurrentIndex(2);
    window->txtExtraHelp()->setPlainText(QStringLiteral("earlier"));
    // Goes straight to the step that reads the options text, with no file or bundle folder
    // involved.
    window->loadMainPluginControls(QStringLiteral("<options>\n") + block + QStringLiteral("\n</options>"));

    QCOMPARE(window->chkIncludeApplyButton()->isChecked(), apply);
    QCOMPARE(window->popExtraHelp()->currentIndex(), kind);
    QCOMPARE(window->txtExtraHelp()->toPlainText(), help);
    QVERIFY(!window->isWindowModified());
}

// A block without options leaves a window's options as they are: loading fresh keeps the initial
// values, a pasted block keeps what the designer set.
void TestWNDMainDocument::pastedWindowBlockResetsNothing()
{
    // The window block is still there with its help, only the Apply element is gone.
    const QByteArray plain = QByteArray(kHandWritten).replace("<ApplyButton>yes</ApplyButton>", "");
    const QString folder = bundle(QStringLiteral("No Apply.qvwdgt"), plain);
    auto window = newWindow();
    window->LoadXMLFile(QFileInfo(folder + "/info.xml"));
    // Stays at the value a fresh window has, since the file says nothing about it.
    QVERIFY(!window->chkIncludeApplyButton()->isChecked());
    QCOMPARE(window->popExtraHelp()->currentIndex(), 1);

    window->chkIncludeApplyButton()->setChecked(true);
    // This block holds help alone, so kind and text are replaced while the box just checked has to
    // stay.
    window->loadMainPluginControls(QStringLiteral(
        "<options><windowOption><help><helpText>pasted</helpText></help></windowOption></options>"));
    QVERIFY(window->chkIncludeApplyButton()->isChecked());
    QCOMPARE(window->popExtraHelp()->currentIndex(), 2);
    QCOMPARE(window->txtExtraHelp()->toPlainText(), QStringLiteral("pasted"));
}

void TestWNDMainDocument::roundTrip_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<int>("kind");
    // The column is declared as int, and QtTest wants data of exactly that type, so the enum
    // values are cast.
    QTest::newRow("new host, help text") << "4.0" << int(kHelpText);
    QTest::newRow("old host, video") << "2.5" << int(kHelpVideoURL);
    QTest::newRow("url") << "10" << int(kHelpURL);
}

// A widget with everything, written as a bundle from AsCode and the canvas, read into a new window.
void TestWNDMainDocument::roundTrip()
{
    QFETCH(QString, minimum);
    QFETCH(int, kind);

    auto first = newWindow();
    // Comes first, because the lines below replace some of the values it sets.
    fillEverything(*first);
    first->txtAppMinVersion()->setText(minimum);
    first->txtPluginVersion()->setText(QStringLiteral("2.1\r\n beta")); // a carriage return stays one
    // An XML parser turns a bare carriage return, alone or before a line feed, into a line feed,
    // so these survive only if the writer gives them a form that is not normalised.
    first->LSTControls()->GetAllControls().constFirst()->SetPropertyValue(QStringLiteral("helpText"),
                                                                         QStringLiteral("a\r\nb\rc"));
    first->popExtraHelp()->setCurrentIndex(kind);
    // "]]>" ends a CDATA section, so this text would break a writer that wraps it without care.
    first->txtExtraHelp()->setPlainText(QStringLiteral("  see https://x.org/?a=1&b=2 ]]> <here>\n"));
    const QString text = first->AsCode();
    // This and the next check make sure the window is really full; with empty lists the round trip
    // would prove little.
    QCOMPARE(first->LSTPluginProps()->ListCount(), 27);
    QCOMPARE(first->LSTControls()->GetAllControls().size(), 19);

    const QString folder = bundle(QStringLiteral("Round.qvwdgt"), text.toUtf8());
    const QImage large = first->CVIconRetina()->MakeIcon(200, 200);
    const QImage small = first->CVIconRetina()->MakeIcon(100, 100);
    QVERIFY(large.save(folder + "/image@2x.png", "PNG"));
    QVERIFY(small.save(folder + "/image.png", "PNG"));
    QVERIFY(writeFile(folder + "/gallery.js", "code"));
    QVERIFY(QDir().mkpath(folder + "/css"));

    auto second = newWindow();
    second->LoadXMLFile(QFileInfo(folder + "/info.xml"));
    // Comparing the complete text covers the fields, settings, controls and help in one step; the
    // pictures and extra files are not part of it and are checked below.
    QCOMPARE(second->AsCode(), text);
    QCOMPARE(second->LSTControls()->GetAllControls().constFirst()->GetPropertyByInternalName("helpText")->value,
             QStringLiteral("a\r\nb\rc"));
    QCOMPARE(pixels(second->CVIconRetina()->myIcon()), pixels(large));
    QCOMPARE(pixels(second->CVIcon()->myIcon()), pixels(small));
    QCOMPARE(rowTexts(*second->LSTExtraFiles()), QStringList({"css", "gallery.js"}));
    QVERIFY(!second->isWindowModified());
}

void TestWNDMainDocument::failedOpeningChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder named info.xml") << "folder";
    QTest::newRow("malformed") << "malformed";
    QTest::newRow("empty file") << "empty";
    // The superuser can read a file whatever its permissions say, so this case cannot be produced
    // there and is left out.
    if (::geteuid() != 0)
        QTest::newRow("unreadable") << "unreadable";
}

// The reader raises before the window changes; the opener then shows the message.
void TestWNDMainDocument::failedOpeningChangesNothing()
{
    QFETCH(QString, kind);
    const QString folder = m_root.filePath("Broken " + kind + ".qvwdgt");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    // Would appear in the list of extra files if the folder were scanned before info.xml had been
    // read.
    QVERIFY(writeFile(folder + "/other.js", "x"));
    const QString info = folder + "/info.xml";
    // The path exists but is a folder; the missing case needs no branch, because then nothing is
    // created.
    if (kind == "folder")
        QVERIFY(QDir().mkpath(info));
    else if (kind == "malformed")
        QVERIFY(writeFile(info, "<widget><info><PluginName>x</info></widget>"));
    else if (kind == "empty")
        QVERIFY(writeFile(info, ""));
    else if (kind == "unreadable") {
        QVERIFY(writeFile(info, kHandWritten));
        // Leaves the owner the right to write but not to read, so the file is there and cannot be
        // opened for reading.
        QVERIFY(QFile::setPermissions(info, QFileDevice::WriteOwner));
    }

    auto window = newWindow();
    window->NewWidget();
    // The state to come back to: a window that already holds the defaults of a new widget.
    const QString before = window->AsCode();
    bool raised = false;
    try {
        window->LoadXMLFile(QFileInfo(info));
    } catch (const IOException &) {
        // Each handler accepts just its own kinds. The wrong exception type leaves the flag false,
        // as no exception at all does, and the check below then names the case.
        raised = kind == "missing" || kind == "folder" || kind == "unreadable";
    } catch (const UnsupportedFormatException &) {
        // An empty file can be opened and read; it fails as a document, so it belongs with the
        // malformed one.
        raised = kind == "malformed" || kind == "empty";
    }
    QVERIFY2(raised, qPrintable(kind));
    QCOMPARE(window->AsCode(), before);
    QCOMPARE(window->LSTExtraFiles()->ListCount(), 0);
    // The failed folder must not become the window's folder, or a later save could go there.
    QVERIFY(window->pFolderDir().filePath().isEmpty());
    QCOMPARE(shownTitle(*window), QStringLiteral("Editor"));
    QCOMPARE(window->lBlSavedPath()->text(), QStringLiteral("Not Saved"));
    QVERIFY(!window->isWindowModified());
}

// The bundle folder, the saved-path label and the title.
void TestWNDMainDocument::bundleFolder()
{
    auto window = newWindow();
    QVERIFY(window->pFolderDir().filePath().isEmpty());

    const QString first = m_root.filePath(QStringLiteral("First [*] one.qvwdgt"));
    QVERIFY(QDir().mkpath(first));
    // Set beforehand to show that giving the window a folder does not clear the flag.
    window->setWindowModified(true);
    window->setpFolderDir(QFileInfo(first));
    QCOMPARE(window->pFolderDir().absoluteFilePath(), first);
    QCOMPARE(window->lBlSavedPath()->text(), first); // the whole path, never abbreviated
    QVERIFY(window->isWindowModified());
    // The "[*]" of the name stays as written, and the star at the end is the mark of the changed
    // document.
    QCOMPARE(shownTitle(*window), QStringLiteral("First [*] one.qvwdgt*"));
    window->setWindowModified(false);
    QCOMPARE(shownTitle(*window), QStringLiteral("First [*] one.qvwdgt"));

    // The same folder again writes the same texts.
    window->setpFolderDir(QFileInfo(first));
    QCOMPARE(window->lBlSavedPath()->text(), first);
    QCOMPARE(shownTitle(*window), QStringLiteral("First [*] one.qvwdgt"));

    // A folder that does not exist is kept but not shown.
    const QString missing = m_root.filePath(QStringLiteral("Gone.qvwdgt"));
    window->setpFolderDir(QFileInfo(missing));
    QCOMPARE(window->pFolderDir().absoluteFilePath(), missing);
    // The window now holds a folder that differs from the one on show: label and title still name
    // the first.
    QCOMPARE(window->lBlSavedPath()->text(), first);
    QCOMPARE(shownTitle(*window), QStringLiteral("First [*] one.qvwdgt"));

    // Nil is kept too; the label and title stay.
    window->setpFolderDir(QFileInfo());
    // An empty QFileInfo takes the folder away again, so the window has none even though the label
    // still shows a path.
    QVERIFY(window->pFolderDir().filePath().isEmpty());
    QCOMPARE(window->lBlSavedPath()->text(), first);
    QCOMPARE(shownTitle(*window), QStringLiteral("First [*] one.qvwdgt"));
    QVERIFY(!window->isWindowModified());
}

void TestWNDMainDocument::isFile_data()
{
    QTest::addColumn<QString>("windowFolder"); // relative to the root; "" for a new window
    QTest::addColumn<QString>("asked");        // "" for nil
    QTest::addColumn<bool>("expected");

    QTest::newRow("nil asked") << "A.qvwdgt" << "" << false;
    QTest::newRow("new window") << "" << "A.qvwdgt" << false;
    QTest::newRow("same") << "A.qvwdgt" << "A.qvwdgt" << true;
    // This row and the two after it spell the same folder in other ways, so comparing the path
    // strings would not be enough.
    QTest::newRow("trailing slash") << "A.qvwdgt" << "A.qvwdgt/" << true;
    QTest::newRow("through ..") << "A.qvwdgt" << "B.qvwdgt/../A.qvwdgt" << true;
    QTest::newRow("through a link") << "A.qvwdgt" << "Link.qvwdgt" << true;
    // "a.qvwdgt" is created as a folder of its own, so treating letter cases as equal would mix up
    // two bundles.
    QTest::newRow("other letter case") << "A.qvwdgt" << "a.qvwdgt" << false;
    QTest::newRow("other folder") << "A.qvwdgt" << "B.qvwdgt" << false;
}

void TestWNDMainDocument::isFile()
{
    QFETCH(QString, windowFolder);
    QFETCH(QString, asked);
    QFETCH(bool, expected);

    QDir root(m_root.path());
    // mkpath also succeeds when the folder is already there, so each data row can run this again.
    for (const char *name : {"A.qvwdgt", "a.qvwdgt", "B.qvwdgt"})
        QVERIFY(root.mkpath(name));
    // The result is not checked: from the second data row on the link already exists, and
    // QFile::link then returns false.
    QFile::link(root.filePath("A.qvwdgt"), root.filePath("Link.qvwdgt"));

    auto window = newWindow();
    // Skipped for an empty name, so that row asks a window that never had a folder.
    if (!windowFolder.isEmpty())
        window->setpFolderDir(QFileInfo(root.filePath(windowFolder)));
    // An empty QFileInfo plays the part of nil. It must not match, not even by way of an empty
    // path.
    QCOMPARE(window->IsFile(asked.isEmpty() ? QFileInfo() : QFileInfo(root.filePath(asked))), expected);
}

QTEST_MAIN(TestWNDMainDocument)
#include "tst_wndmaindocument.moc"
