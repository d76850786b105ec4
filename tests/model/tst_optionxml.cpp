/*
 * Checks the XML text that properties and controls produce, both character by character and by
 * parsing it again. The first table fixes the exact form for each type of value, the example tests
 * fix how a control assembles its properties, and the read-back tests feed control output to two
 * Qt parsers and expect the original values. The two reader helpers return the same list of name
 * and value pairs, so one expectation can serve both. The last table covers which names may become
 * elements at all.
 */
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/epropertytype.h"
#include "model/optionxml.h"
#include "platform/exceptions.h"

#include "modelfixtures.h"

#include <QDomDocument>
#include <QTest>
#include <QXmlStreamReader>

using ModelFixtures::makeProperty;

namespace {

// Lines given as (leading TABs, text), joined by LF.
QString lines(const QList<std::pair<int, QString>> &rows)
{
    QStringList out;
    for (const auto &[tabs, text] : rows)
        out << QString(tabs, QLatin1Char('\t')) + text;
    // No line feed follows the last row, matching AsCode(), whose output ends right after the
    // closing tag.
    return out.join(QLatin1Char('\n'));
}

using Values = QList<std::pair<QString, QString>>;

// The reader's rule: every child element of each option, its value the join of all its text
// and CDATA children.
Values readWithStreamReader(const QString &optionXml)
{
    Values values;
    // The extra root element gives the parser a single document element however many options the
    // text holds, even none.
    QXmlStreamReader reader(QStringLiteral("<options>") + optionXml + QStringLiteral("</options>"));
    // Depth 1 is the added root, 2 an option and 3 one of its properties. Only depth 3 is
    // collected, so elements nested deeper add neither a pair nor text.
    int depth = 0;
    QString name;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 3) {
                name = reader.name().toString();
                text.clear();
            }
            break;
        // CDATA sections and character references are reported as Characters too, possibly in
        // several events. Appending them puts a value back together that the writer had to split.
        case QXmlStreamReader::Characters:
            if (depth == 3)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // The pair is stored before depth goes down; afterwards the test for 3 would match the
            // wrong element.
            if (depth == 3)
                values.append({name, text});
            --depth;
            break;
        default:
            break;
        }
    }
    // A parse error becomes one more pair, so a comparison with the expected values fails and
    // shows the message. No element name can start with '#', so it cannot be mistaken for a
    // property.
    if (reader.hasError())
        values.append({QStringLiteral("#error"), reader.errorString()});
    return values;
}

Values readWithDom(const QString &optionXml)
{
    Values values;
    QDomDocument document;
    // setContent() returns a bool in some Qt versions and a result object in others; auto together
    // with the ! test accepts both.
    const auto parsed = document.setContent(QStringLiteral("<options>") + optionXml + QStringLiteral("</options>"));
    if (!parsed)
        return {{QStringLiteral("#error"), QString()}};
    for (QDomElement option = document.documentElement().firstChildElement(); !option.isNull();
         option = option.nextSiblingElement()) {
        // Both loops step from element to element, so the line breaks and TABs between the tags
        // are skipped. text() joins text and CDATA children alike, as the stream version does.
        for (QDomElement child = option.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            values.append({child.tagName(), child.text()});
    }
    return values;
}

} // namespace

class TestOptionXml : public QObject
{
    Q_OBJECT

private slots:
    void propertyAsCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        // An expected empty string means that the property writes nothing, not even an empty
        // element. That holds for an empty value of each type tried here.
        QTest::newRow("empty text") << "optionName" << qint64(0) << "" << "";
        QTest::newRow("empty control list") << "rowTags" << qint64(3) << "" << "";
        QTest::newRow("empty integer") << "controlWidth" << qint64(1) << "" << "";
        QTest::newRow("plain text") << "optionName" << qint64(0) << "greeting" << "\t<optionName>greeting</optionName>";
        QTest::newRow("stored letter case") << "Event_Change" << qint64(4) << "x" << "\t<Event_Change>x</Event_Change>";
        QTest::newRow("quote and apostrophe plain") << "t" << qint64(0) << "say \"hi\" it's" << "\t<t>say \"hi\" it's</t>";
        // An equals sign is enough to choose CDATA, though XML itself does not ask for it, while
        // quotes and apostrophes stay plain.
        QTest::newRow("equals sign") << "t" << qint64(0) << "a=b" << "\t<t><![CDATA[a=b]]></t>";
        QTest::newRow("only equals") << "t" << qint64(0) << "=" << "\t<t><![CDATA[=]]></t>";
        // Parsers turn a CR, alone or before an LF, into an LF even within CDATA. The CR is
        // therefore written as a character reference, which only works outside a section: the
        // section closes, the reference follows and a new section opens. A value that is just a CR
        // leaves an empty section on either side.
        QTest::newRow("only CR") << "t" << qint64(0) << "\r" << "\t<t><![CDATA[]]>&#13;<![CDATA[]]></t>";
        QTest::newRow("CR LF inside text") << "t" << qint64(0) << "a\r\nb" << "\t<t><![CDATA[a]]>&#13;<![CDATA[\nb]]></t>";
        QTest::newRow("ampersand") << "t" << qint64(0) << "a & b" << "\t<t><![CDATA[a & b]]></t>";
        QTest::newRow("line feed") << "t" << qint64(0) << "a\nb" << "\t<t><![CDATA[a\nb]]></t>";
        // Whitespace-only values go into CDATA so that every reader keeps them.
        QTest::newRow("only TAB") << "t" << qint64(0) << "\t" << "\t<t><![CDATA[\t]]></t>";
        QTest::newRow("only blanks") << "t" << qint64(0) << "   " << "\t<t><![CDATA[   ]]></t>";
        QTest::newRow("blanks around text plain") << "t" << qint64(0) << " a " << "\t<t> a </t>";
        QTest::newRow("script markup") << "processingCode" << qint64(4) << "if a<b" << "\t<processingCode><![CDATA[if a<b]]></processingCode>";
        QTest::newRow("html markup") << "h" << qint64(5) << "<b>" << "\t<h><![CDATA[<b>]]></h>";
        QTest::newRow("css markup") << "c" << qint64(6) << "a>b" << "\t<c><![CDATA[a>b]]></c>";
        QTest::newRow("file list") << "f" << qint64(7) << "a\nb" << "\t<f><![CDATA[a\nb]]></f>";
        QTest::newRow("unknown type like text") << "u" << qint64(42) << "<" << "\t<u><![CDATA[<]]></u>";
        // A section ends at the first "]]>", so the marker is divided between two: the first holds
        // "a]]", the second ">b", and a reader joins them to "a]]>b" again.
        QTest::newRow("CDATA end marker split") << "t" << qint64(0) << "a]]>b" << "\t<t><![CDATA[a]]]]><![CDATA[>b]]></t>";
        QTest::newRow("boolean plain") << "OnNewLine" << qint64(2) << "TRUE" << "\t<OnNewLine>TRUE</OnNewLine>";
        QTest::newRow("boolean with markup") << "b" << qint64(2) << "</b><x>" << "\t<b><![CDATA[</b><x>]]></b>";
        QTest::newRow("integer") << "controlWidth" << qint64(1) << "180" << "\t<controlWidth>180</controlWidth>";
        // Integers are reduced to their leading number: digits count up to the first other
        // character and the rest is dropped. With no digits at all the result is 0, so markup
        // cannot get into the output this way.
        QTest::newRow("integer digits then letters") << "i" << qint64(1) << "12abc" << "\t<i>12</i>";
        QTest::newRow("integer letters") << "i" << qint64(1) << "abc" << "\t<i>0</i>";
        QTest::newRow("integer markup") << "i" << qint64(1) << "<5>" << "\t<i>0</i>";
        QTest::newRow("integer fraction truncated") << "i" << qint64(1) << "-2.7" << "\t<i>-2</i>";
        // The fraction is cut off, which leaves -0; it is written without the sign.
        QTest::newRow("integer negative fraction to zero") << "i" << qint64(1) << "-0.5" << "\t<i>0</i>";
        QTest::newRow("integer plus and zeros") << "i" << qint64(1) << " +007" << "\t<i>7</i>";
        // These 21 digits do not fit a 64-bit integer, so a conversion through one would overflow
        // or lose the value.
        QTest::newRow("integer beyond 64 bits kept exactly") << "i" << qint64(1) << "123456789012345678901" << "\t<i>123456789012345678901</i>";
        // An option without an enclosing block gets one. The closing tag of the block is followed
        // directly by that of the property, unlike in the next row, where the block is already
        // present.
        QTest::newRow("control list wrapped") << "rowTags" << qint64(3) << "<option>x</option>"
                                              << "\t<rowTags>\n<options>\n\t<option>x</option>\n</options></rowTags>";
        // The block is recognised whatever its letter case, and is then not wrapped a second time.
        QTest::newRow("control list already options") << "rowTags" << qint64(3) << "  \n<OPTIONS>x</OPTIONS>"
                                                      << "\t<rowTags>\n\t  \n<OPTIONS>x</OPTIONS>\n</rowTags>";
        // Markup only where it is well-formed, and then as a reader gives it back; anything else is text.
        QTest::newRow("control list of text alone") << "rowTags" << qint64(3) << "a & b" << "\t<rowTags><![CDATA[a & b]]></rowTags>";
        QTest::newRow("control list of plain text") << "rowTags" << qint64(3) << "abc" << "\t<rowTags>abc</rowTags>";
        QTest::newRow("control list of a tag left open") << "rowTags" << qint64(3) << "<x>" << "\t<rowTags><![CDATA[<x>]]></rowTags>";
        QTest::newRow("control list of line breaks") << "rowTags" << qint64(3) << "\n\n" << "\t<rowTags><![CDATA[\n\n]]></rowTags>";
        // The markup is written anew from what was parsed: attribute values get double quotes and
        // an empty element becomes a pair of tags.
        QTest::newRow("control list options with attributes not wrapped again")
            << "rowTags" << qint64(3) << "<options a='1' xmlns=\"urn:x\"><option/></options>"
            << "\t<rowTags>\n\t<options a=\"1\" xmlns=\"urn:x\"><option></option></options>\n</rowTags>";
        QTest::newRow("control list after a line break wrapped without it")
            << "rowTags" << qint64(3) << "\n<option>x</option>" << "\t<rowTags>\n<options>\n\t<option>x</option>\n</options></rowTags>";
        QTest::newRow("control list with a comment before its block")
            << "rowTags" << qint64(3) << " <!--c--><options></options> " << "\t<rowTags>\n\t<!--c--><options></options>\n</rowTags>";
        // Markup that holds neither an option nor a block is not wrapped. The reference &#65; has
        // been resolved and comes out as the letter A.
        QTest::newRow("control list of other markup") << "rowTags" << qint64(3) << "<a x='&#65;'/>t"
                                                      << "\t<rowTags>\n\t<a x=\"A\"></a>t\n</rowTags>";
        QTest::newRow("integer on a line of its own") << "i" << qint64(1) << "\n\t180\r\n" << "\t<i>180</i>";
        // A name that cannot be an element drops the whole property, value included, instead of
        // being repaired.
        QTest::newRow("name with blank not written") << "my prop" << qint64(0) << "x" << "";
        QTest::newRow("name starting with digit not written") << "1abc" << qint64(0) << "x" << "";
        QTest::newRow("name with markup not written") << "a<b" << qint64(0) << "x" << "";
        // XML would read the colon as a namespace prefix that is declared nowhere, so such names
        // are refused as well.
        QTest::newRow("prefixed name not written") << "a:b" << qint64(0) << "x" << "";
        QTest::newRow("empty name not written") << "" << qint64(0) << "x" << "";
        QTest::newRow("non-ASCII name") << "größe" << qint64(0) << "x" << "\t<größe>x</größe>";
    }
    void propertyAsCode()
    {
        QFETCH(QString, name);
        QFETCH(qint64, type);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(makeProperty(name, type, value)->AsCode(), expected);
    }

    void textFieldExample()
    {
        cWidgetControl control;
        control.internalID = 1;
        control.addProperty(makeProperty("optionName", ePropertyType::Text, "greeting"));
        control.addProperty(makeProperty("displayName", ePropertyType::Text, "Greeting"));
        // The empty description must leave no line behind, which is why it is absent from the
        // expected text.
        control.addProperty(makeProperty("optionDescription", ePropertyType::Text, ""));
        control.addProperty(makeProperty("controlWidth", ePropertyType::Integer, "180"));
        control.addProperty(makeProperty("defaultValue", ePropertyType::Text, "Hello & welcome"));
        control.addProperty(makeProperty("OnNewLine", ePropertyType::Boolean, "TRUE"));
        control.addProperty(makeProperty("helpText", ePropertyType::Text, "First line\nSecond line"));
        // The opening tag has no TAB but the closing one has, so the text is indented properly
        // only after a caller puts one in front. "Second line" starts at the margin because its
        // line feed belongs to the value; indentation there would become part of the help text.
        const QString expected = lines({{0, "<option>"},
                                        {2, "<controlType>1</controlType>"},
                                        {2, "<optionName>greeting</optionName>"},
                                        {2, "<displayName>Greeting</displayName>"},
                                        {2, "<controlWidth>180</controlWidth>"},
                                        {2, "<defaultValue><![CDATA[Hello & welcome]]></defaultValue>"},
                                        {2, "<OnNewLine>TRUE</OnNewLine>"},
                                        {2, "<helpText><![CDATA[First line"},
                                        {0, "Second line]]></helpText>"},
                                        {1, "</option>"}});
        QCOMPARE(control.AsCode(), expected);
        QCOMPARE(control.AsCode().toUtf8(), expected.toUtf8());
    }

    void assetsListExample()
    {
        const QString nested = lines({{0, "<option>"},
                                      {2, "<controlType>1</controlType>"},
                                      {2, "<optionName>caption</optionName>"},
                                      {1, "</option>"}});
        cWidgetControl inner;
        inner.internalID = 1;
        inner.addProperty(makeProperty("optionName", ePropertyType::Text, "caption"));
        inner.addProperty(makeProperty("displayName", ePropertyType::Text, ""));
        // Shows that the literal above is what a real inner control writes, so the list below
        // holds genuine output. The empty displayName leaves no trace in it.
        QCOMPARE(inner.AsCode(), nested);

        cWidgetControl control;
        control.internalID = 8;
        control.addProperty(makeProperty("optionName", ePropertyType::Text, "gallery"));
        control.addProperty(makeProperty("rowTags", ePropertyType::ControlList, nested));
        // Only the first line of the nested text gains a TAB from the wrapping. Its other lines
        // bring their own, which is why the inner tags line up with the outer ones instead of
        // moving further in.
        const QString expected = lines({{0, "<option>"},
                                        {2, "<controlType>8</controlType>"},
                                        {2, "<optionName>gallery</optionName>"},
                                        {2, "<rowTags>"},
                                        {0, "<options>"},
                                        {1, "<option>"},
                                        {2, "<controlType>1</controlType>"},
                                        {2, "<optionName>caption</optionName>"},
                                        {1, "</option>"},
                                        {0, "</options></rowTags>"},
                                        {1, "</option>"}});
        QCOMPARE(control.AsCode(), expected);
    }

    void controlAsCodeEdges()
    {
        cWidgetControl empty;
        empty.internalID = 3;
        // Without a property that has something to write there is no output at all, not even the
        // type line. The same goes for the two properties without values added next.
        QCOMPARE(empty.AsCode(), QString());
        empty.addProperty(makeProperty("optionName"));
        empty.addProperty(makeProperty("rowTags", ePropertyType::ControlList));
        QCOMPARE(empty.AsCode(), QString());

        // The type line comes first whatever the order; a property cannot write a second one,
        // and a name that is no element name is left out.
        cWidgetControl control;
        // The number in the type line comes from here. The CONTROLTYPE property with 7 is ignored,
        // which also shows that the name is compared without regard to letter case.
        control.internalID = 4;
        control.addProperty(makeProperty("helpURL", 0, "u"));
        control.addProperty(makeProperty("CONTROLTYPE", 0, "7"));
        control.addProperty(makeProperty("bad name", 0, "v"));
        control.addProperty(makeProperty("optionName", 0, "check"));
        QCOMPARE(control.AsCode(), lines({{0, "<option>"},
                                          {2, "<controlType>4</controlType>"},
                                          {2, "<helpURL>u</helpURL>"},
                                          {2, "<optionName>check</optionName>"},
                                          {1, "</option>"}}));

        cWidgetControl onlyType;
        onlyType.internalID = 5;
        // A type property does not count as content, so a control that holds nothing else stays
        // empty.
        onlyType.addProperty(makeProperty("controlType", 0, "5"));
        QCOMPARE(onlyType.AsCode(), QString());

        cWidgetControl broken;
        // Adding a null property is accepted; the exception comes only when the code is written.
        broken.addProperty(nullptr);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, broken.AsCode());
    }

    void valuesReadBack_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("value");
        const QList<qint64> types = {ePropertyType::Text, ePropertyType::Boolean, ePropertyType::Script,
                                     ePropertyType::Html};
        // The values gather around the end marker: whole, repeated, cut short or overlapping
        // further brackets. "]]]]>>", for example, has to be split into "]]]]" and ">>". The
        // others cover whitespace alone, markup, line feeds, characters beyond ASCII and text that
        // already looks like a CDATA section.
        const QStringList values = {"a]]>b", "]]>", "]]]]>>", "x]]>y]]>z", "]]", "]", "   ", "\t", " \t ",
                                    "TRUE", "</b><x>", "a=b", "Hello & welcome", "multi\nline\n",
                                    "été ’ 😀", "<![CDATA[x]]>", " a "};
        for (qint64 type : types)
            for (const QString &value : values)
                QTest::addRow("type %lld: %s", type, qPrintable(value.toUtf8().toPercentEncoding())) << type << value;
    }
    void valuesReadBack()
    {
        QFETCH(qint64, type);
        QFETCH(QString, value);
        cWidgetControl control;
        control.internalID = 1;
        // This plain property comes before the tested one, so a value that broke out of its
        // element would also upset the list of pairs around it.
        control.addProperty(makeProperty("optionName", 0, "x"));
        control.addProperty(makeProperty("value", type, value));
        const QString code = control.AsCode();
        // The type line is read back as an ordinary first pair, with internalID as its text.
        const Values expected = {{"controlType", "1"}, {"optionName", "x"}, {"value", value}};
        QCOMPARE(readWithStreamReader(code), expected);
        // Two parsers are asked because they treat whitespace and neighbouring sections in their
        // own ways; output that suits only one of them is not enough.
        QCOMPARE(readWithDom(code), expected);
    }

    // A CR comes back from the stream reader as a CR, not as the line feed CDATA would give.
    void carriageReturnsReadBack_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("value");
        for (qint64 type : {qint64(ePropertyType::Text), qint64(ePropertyType::Script), qint64(ePropertyType::Html)}) {
            QTest::addRow("type %lld: only CR", type) << type << "\r";
            QTest::addRow("type %lld: CR LF", type) << type << "a\r\nb";
            QTest::addRow("type %lld: CRs around", type) << type << "\r\ra\r";
            // Both kinds of split meet here. The first "]]" and ">" are kept apart by a CR and
            // form no marker, while the later "]]>" is a real one and is followed directly by
            // another CR.
            QTest::addRow("type %lld: CR beside marker", type) << type << "]]\r>x]]>\r";
        }
    }
    void carriageReturnsReadBack()
    {
        QFETCH(qint64, type);
        QFETCH(QString, value);
        cWidgetControl control;
        control.internalID = 1;
        control.addProperty(makeProperty("optionName", 0, "x"));
        control.addProperty(makeProperty("value", type, value));
        const Values expected = {{"controlType", "1"}, {"optionName", "x"}, {"value", value}};
        // Each reference reaches the reader as text between two sections, so joining the pieces
        // restores the CR at its place.
        QCOMPARE(readWithStreamReader(control.AsCode()), expected);
    }

    void elementNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("identifier") << "optionName" << true;
        // Digits, dots and hyphens are allowed after the first character, but a digit or a hyphen
        // may not begin the name, as the rows further down show.
        QTest::newRow("underscore, digits, dot, hyphen") << "_a1.b-c" << true;
        QTest::newRow("non-ASCII letters") << "größe" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("leading digit") << "1a" << false;
        QTest::newRow("leading hyphen") << "-a" << false;
        QTest::newRow("colon") << "a:b" << false;
        QTest::newRow("slash") << "a/" << false;
        // Written between angle brackets unchecked, this name would close its own element and open
        // a second one.
        QTest::newRow("two elements") << "a/><b" << false;
        QTest::newRow("quote") << "a\"" << false;
        QTest::newRow("ampersand") << "a&b" << false;
        // The character U+0001 is not allowed anywhere in an XML 1.0 document, not even as a
        // reference, so no escaping could rescue such a name.
        QTest::newRow("control character") << QString("a") + QChar(1) << false;
    }
    void elementNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // The names refused here are of the same sort as those whose properties AsCode() leaves
        // out in the first table, so the two tables should be changed together.
        QCOMPARE(OptionXML::isValidElementName(name), valid);
    }
};

QTEST_MAIN(TestOptionXml)
#include "tst_optionxml.moc"
