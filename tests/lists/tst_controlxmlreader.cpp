#include "listfixture.h"

#include "lists/controlxmlreader.h"
#include "platform/xmltext.h"
#include "model/runtimeexceptionplus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// What the control shows and holds, property by property.
QString described(cWidgetControl &control)
{
    QStringList out{QString::number(control.internalID), control.displayName, control.AsCode()};
    for (const auto &property : control.properties)
        out << property->internalName + QLatin1Char('=') + property->value + QLatin1Char('/') + property->displayName()
                   + QLatin1Char('/') + QString::number(property->Type);
    return out.join(QLatin1Char('\n'));
}

// The control an option element stands for, made the plain way: the prototype of its last
// "controlType" child, then each other child's value set in document order.
std::shared_ptr<cWidgetControl> controlSetOneByOne(const QString &option)
{
    QXmlStreamReader reader(option);
    reader.readNextStartElement(); // the option
    std::shared_ptr<cWidgetControl> control;
    QList<std::pair<QString, QString>> values;
    while (reader.readNextStartElement()) {
        const QString name = reader.qualifiedName().toString();
        const QString value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (name.compare(QLatin1String("controlType"), Qt::CaseInsensitive) == 0)
            control = mWidgetControlHelper::CreateControl(value.toLongLong());
        else
            values.append({name, value});
    }
    for (const auto &[name, value] : values)
        control->SetPropertyValue(name, value);
    return control;
}

// Whether the control still refers to its prototype's property objects instead of holding its own.
bool refersToItsPrototype(const cWidgetControl &control)
{
    return control.properties.size() > 0 && !control.properties.existingAt(0);
}

} // namespace

// Control XML read in one pass into controls, and what the list then keeps of them.
class tst_ControlXmlReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    // Each child of an option is taken as if its value were set on its own, in document order.
    void optionIsItsChildrenSetOneByOne_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("as written") << "<option><controlType>2</controlType><optionName>s</optionName>"
                                       "<displayName>Speed</displayName><minValue>3</minValue></option>";
        QTest::newRow("a name again in other letters")
            << "<option><controlType>1</controlType><OPTIONNAME>a</OPTIONNAME><optionName>b</optionName>"
               "<displayname>X</displayname><displayName>Y</displayName></option>";
        QTest::newRow("unknown names again")
            << "<option><controlType>4</controlType><zeta>1</zeta><Alpha>2</Alpha><ZETA>3</ZETA><beta/><alpha>4</alpha></option>";
        QTest::newRow("type last, then again")
            << "<option><optionName>t</optionName><minValue>1</minValue><controlType>2</controlType>"
               "<extra>e</extra><controlType>4</controlType><MINVALUE>2</MINVALUE></option>";
        QTest::newRow("empty values") << "<option><controlType>1</controlType><UpdateUI/><helpText></helpText><other/></option>";
        QTest::newRow("a Value property") << "<option><controlType>3</controlType><Value>v</Value><value>w</value></option>";
        QTest::newRow("names beyond ASCII")
            << QString::fromUtf8("<option><controlType>1</controlType><Äpfel>1</Äpfel><äpfel>2</äpfel><ÉTÉ>3</ÉTÉ>"
                                 "<été>4</été><\u212Aelvin>5</\u212Aelvin><kelvin>6</kelvin><KELVIN>7</KELVIN></option>");
        // Many children are gathered by name as they are read.
        QString many = QStringLiteral("<option><controlType>2</controlType>");
        for (int i = 0; i < 300; ++i)
            many += QStringLiteral("<name%1>%2</name%1><OPTIONNAME>o%2</OPTIONNAME><Name%3>r%2</Name%3>").arg(i % 70).arg(i).arg(i % 7);
        QTest::newRow("many children, names again") << many + QStringLiteral("<minValue>9</minValue></option>");
    }
    void optionIsItsChildrenSetOneByOne()
    {
        QFETCH(QString, option);
        const ReadControls read = ControlXmlReader::read(option);
        QCOMPARE(read.unreadParts, 0);
        QCOMPARE(read.entries.size(), 1);
        QCOMPARE(described(*read.entries.first().control), described(*controlSetOneByOne(option)));
    }

    // Options read together are each what they are read alone, in order, with the window blocks
    // between them; an option of no known type is counted, and text that breaks off gives nothing.
    void longOptionsKeepTheirOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("some") << 65;
        QTest::newRow("window blocks among them") << 300;
        QTest::newRow("many") << 2000;
    }
    void longOptionsKeepTheirOrder()
    {
        QFETCH(int, count);
        QString text = QStringLiteral("<options>");
        QStringList expected;
        int unknown = 0;
        for (int i = 0; i < count; ++i) {
            if (i % 97 == 50) {
                // Each block sets other options, so that a block read out of its place shows.
                const bool apply = i % 2 == 0;
                const QString kind = apply ? QStringLiteral("helpText") : QStringLiteral("helpurl");
                text += QStringLiteral("<windowOption><ApplyButton>%1</ApplyButton><help><%2>window %3</%2></help>"
                                       "</windowOption>")
                            .arg(apply ? "TRUE" : "FALSE", kind)
                            .arg(i);
                expected << QStringLiteral("%1|%2|window %3").arg(int(apply)).arg(apply ? kHelpText : kHelpURL).arg(i);
            }
            const int type = i % 13 == 5 ? 99 : 1 + i % 19;
            const QString option = QStringLiteral("<option><controlType>%1</controlType><optionName>o%2</optionName>"
                                                  "<displayName>Control %2</displayName><extra%3>x</extra%3></option>")
                                       .arg(type)
                                       .arg(i)
                                       .arg(i % 3);
            text += option;
            if (type == 99)
                ++unknown;
            else
                expected << described(*controlSetOneByOne(option));
        }
        text += QStringLiteral("</options>");

        const ReadControls read = ControlXmlReader::read(text);
        QCOMPARE(read.unreadParts, unknown);
        QStringList got;
        for (const ReadControls::Entry &entry : read.entries)
            got << (entry.control ? described(*entry.control) : described(entry.windowOption));
        QCOMPARE(got, expected);

        const ReadControls broken = ControlXmlReader::read(text.left(text.size() * 3 / 4));
        QCOMPARE(broken.entries.size(), 0);
        QCOMPARE(broken.unreadParts, 1);
    }

    // A nested list's value hands its own list what the file held: blanks written as references
    // are values there, not layout, however often the value is read and written.
    void nestedValueKeepsBlanksFromReferences()
    {
        QString option = "<option><controlType>8</controlType><rowTags>\n<options><option><controlType>1</controlType>"
                         "<optionName>&#32;</optionName><helpText>&#10;&#9;</helpText></option></options>\n</rowTags>"
                         "</option>";
        for (int round = 0; round < 2; ++round) {
            const ReadControls read = ControlXmlReader::read(option);
            QCOMPARE(read.entries.size(), 1);
            const QString value = read.entries.first().control->propertyValue("rowTags").value_or(QString());
            const ReadControls nested = ControlXmlReader::read(value);
            QCOMPARE(nested.entries.size(), 1);
            QCOMPARE(nested.entries.first().control->propertyValue("optionName"), " ");
            QCOMPARE(nested.entries.first().control->propertyValue("helpText"), "\n\t");
            option = read.entries.first().control->AsCode();
        }
    }

    // The texts a paste hands over around the clipboard's are read as the one text they make.
    void textsReadAsOne()
    {
        const QString options = QStringLiteral("<option><controlType>2</controlType><optionName>a</optionName></option>\n"
                                               "<option><controlType>4</controlType><optionName>b</optionName></option>");
        const ReadControls apart = ControlXmlReader::read({QStringLiteral("<options>"), options, QStringLiteral("</options>")});
        const ReadControls joined = ControlXmlReader::read(QStringLiteral("<options>") + options + QStringLiteral("</options>"));
        QCOMPARE(apart.entries.size(), 2);
        QCOMPARE(apart.entries.size(), joined.entries.size());
        for (qsizetype i = 0; i < apart.entries.size(); ++i)
            QCOMPARE(described(*apart.entries.at(i).control), described(*joined.entries.at(i).control));
        const ReadControls broken = ControlXmlReader::read({QStringLiteral("<options>"), options});
        QCOMPARE(broken.entries.size(), 0);
        QCOMPARE(broken.unreadParts, 1);
    }

    // Controls read from a file or pasted keep referring to their prototypes' properties through
    // everything the list does with all its controls; a control's own objects are made when it is
    // opened, and only for it.
    void readControlsMakeNoPropertyObjects()
    {
        ListWindow w;
        QString options = QStringLiteral("<options>");
        for (int i = 0; i < 5; ++i)
            options += QStringLiteral("<option><controlType>%1</controlType><optionName>n%2</optionName>"
                                      "<displayName>Text Field</displayName></option>")
                           .arg(1 + i % 2)
                           .arg(i);
        options += QStringLiteral("</options>");
        QVERIFY(w.list->FromCode(options));
        QGuiApplication::clipboard()->setText(QStringLiteral("\n<option><controlType>1</controlType><optionName>n0</optionName></option>"));
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 6);
        QCOMPARE(w.list->controlAt(5)->propertyValue(QStringLiteral("optionName")), QStringLiteral("n01")); // made unique

        // Scans over every control: option names, the row of an edited control, the text.
        QVERIFY(w.list->HasOptionName(QStringLiteral("N3")));
        QVERIFY(!w.list->HasOptionName(QStringLiteral("n9")));
        const std::shared_ptr<cWidgetControl> last = w.list->controlAt(4);
        const std::shared_ptr<cWidgetControl> other = mWidgetControlHelper::CreateControl(1);
        other->displayName = QStringLiteral("Text Field");
        other->GetPropertyByInternalName(QStringLiteral("optionName"));
        QCOMPARE(w.list->GetRowByControl(other), -1);
        const QString code = w.list->AsCode();
        QVERIFY(code.contains(QStringLiteral("<optionName>n4</optionName>")));
        std::shared_ptr<cControlProperty> found;
        for (const auto &control : w.list->GetAllControls()) {
            QVERIFY(!control->HasInValue(-1, QStringLiteral("nowhere"), false, found));
            QVERIFY(refersToItsPrototype(*control));
        }

        // Opening a control makes its objects, and the row of that control is found by them.
        w.list->setExpanded(4, true);
        QVERIFY(!refersToItsPrototype(*last));
        QCOMPARE(w.list->GetRowByControl(last), 4);
        QCOMPARE(w.list->propertyAt(5), last->GetPropertyByInternalName(QStringLiteral("optionName")));
        QVERIFY(refersToItsPrototype(*w.list->controlAt(3)));
        QCOMPARE(w.list->AsCode(), code);
    }

    // A paste is recognised by its start after any amount of white space.
    void pasteAfterLongWhiteSpace()
    {
        ListWindow w;
        QGuiApplication::clipboard()->setText(QString(100, QLatin1Char(' ')) + QStringLiteral("\n\t<OPTION><controlType>2</controlType>"
                                                                                     "<optionName>s</optionName></OPTION>"));
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 1);
        QGuiApplication::clipboard()->setText(QString(100, QLatin1Char('\n')) + QStringLiteral("<options></options>"));
        QVERIFY(w.list->_EditPaste_Action());
        QGuiApplication::clipboard()->setText(QString(100, QLatin1Char(' ')) + QStringLiteral("<optionx/>"));
        QVERIFY(!w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 1);
    }
};

QTEST_MAIN(tst_ControlXmlReader)
#include "tst_controlxmlreader.moc"
