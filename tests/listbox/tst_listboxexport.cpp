/*
 * Checks what MegaListbox writes as CSV, tab-delimited text, list XML and results XML, and what it
 * makes of list XML read back through FromXMLData. Export tests compare the text with an exact
 * expected string; import tests load text into a second list and compare cells, checks and
 * selection with the source. The tests with bad input start from one row and expect that row, and
 * NoChange, to be untouched after the exception. Signal spies tell apart the silent restoring of a
 * selection and the announced loss of an old one.
 */
#include "filledlistfixture.h"
#include "listbox/megalistexporter.h"
#include "platform/exceptions.h"
#include "platform/recordinginteraction.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Gives a list two named columns and no rows. The column count is set first, so that both columns
// exist when their headings are given.
void twoColumns(MegaListbox &list, const QString &a = QStringLiteral("Name"), const QString &b = QStringLiteral("Value"))
{
    list.setColumnCount(2);
    list.setHeading(0, a);
    list.setHeading(1, b);
}
} // namespace

class TstListboxExport : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void tabDelimited();
    void listXml();
    void listXmlImportRoundTrip();
    void importKeepsTheListOnBadInput();
    void importClearingRaisesTheSelectionEvents();
    void listXmlKeepsEveryCharacter();
    void importRefusesDeepData_data();
    void importRefusesDeepData();
    void importReadsEachRowsElementItsOwnRows();
    void resultsXml();
    void failedExportTellsAndGivesNothing();
};

void TstListboxExport::csv_data()
{
    QTest::addColumn<QStringList>("cells"); // one row of two cells; empty: no rows
    QTest::addColumn<QString>("expected");
    // The heading line is written even without rows, and it ends with CR LF like the lines of
    // cells.
    QTest::newRow("no rows") << QStringList{} << QStringLiteral("\"Name\",\"Value\"\r\n");
    QTest::newRow("quote doubled") << QStringList{"a", "b\"c"}
                                   << QStringLiteral("\"Name\",\"Value\"\r\n\"a\",\"b\"\"c\"\r\n");
    // The backslash has no special meaning: the cell \" becomes "\""" with the backslash kept, the
    // quote doubled and one quote at each end.
    QTest::newRow("empty cell, backslash kept") << QStringList{"", "\\\""}
                                                << QStringLiteral("\"Name\",\"Value\"\r\n\"\",\"\\\"\"\"\r\n");
    // The break inside the cell stays a lone LF, while the rows are parted by CR LF.
    QTest::newRow("comma and line break stay inside the quotes")
        << QStringList{"x,y", "1\n2"} << QStringLiteral("\"Name\",\"Value\"\r\n\"x,y\",\"1\n2\"\r\n");
}

void TstListboxExport::csv()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, expected);
    MegaListbox list;
    twoColumns(list);
    if (!cells.isEmpty())
        list.AddRow(cells);
    QCOMPARE(list.AsCSV(), expected);

    // Headings go through the same quoting as cells.
    MegaListbox odd;
    twoColumns(odd, QStringLiteral("a,b"), QStringLiteral("say \"hi\""));
    QCOMPARE(odd.AsCSV(), QStringLiteral("\"a,b\",\"say \"\"hi\"\"\"\r\n"));
}

void TstListboxExport::tabDelimited()
{
    MegaListbox list;
    twoColumns(list);
    // Without rows the heading line is followed by whatever the list answers for Cell(-1, -1), so
    // the test asks the list for it and does not spell it out.
    QCOMPARE(list.AsTabDelimited(), QStringLiteral("Name\tValue\n") + list.Cell(-1, -1));
    list.AddRow(QStringList{"a", "b"});
    list.AddRow(QStringList{"c", "d\"e"});
    // Unlike the CSV form, this one quotes and doubles nothing, parts rows by LF alone and puts no
    // line end after the last row.
    QCOMPARE(list.AsTabDelimited(), QStringLiteral("Name\tValue\na\tb\nc\td\"e"));
    MegaListbox unset;
    unset.setColumnCount(3);
    // Headings nobody set are empty, not Qt's column numbers.
    QCOMPARE(unset.AsTabDelimited().section(QLatin1Char('\n'), 0, 0), QStringLiteral("\t\t"));
    unset.setColumnCount(4);
    QCOMPARE(unset.Heading(3), QString());
    unset.setColumnCount(3);
    // Headings set to empty text must give the same line as headings that were not set: three
    // empty fields parted by two tabs.
    for (int c = 0; c < 3; ++c)
        unset.setHeading(c, QString());
    QCOMPARE(unset.AsTabDelimited().section(QLatin1Char('\n'), 0, 0), QStringLiteral("\t\t"));
}

void TstListboxExport::listXml()
{
    MegaListbox list;
    twoColumns(list, QStringLiteral("A"), QStringLiteral("B"));
    list.AddRow(QStringList{"x", "y"});
    list.AddRow(QStringList{"  ", "a<b&"});
    list.setRowTag(0, 7);
    list.setCellCheck(0, 0, true);
    list.setCellTag(0, 1, QStringLiteral("t"));
    list.setListIndex(0);
    // The attributes tag, selected and checked appear only where something was set, so the second
    // row has none. Its cell of two spaces is wrapped in CDATA, because a parser may drop text
    // that is only whitespace, and the markup characters in the other cell are escaped.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\"?><list><headers><caption>A</caption><caption>B</caption></headers><rows>"
        "<row tag=\"7\" selected=\"1\"><col checked=\"1\">x</col><col tag=\"t\">y</col></row>"
        "<row><col><![CDATA[  ]]></col><col>a&lt;b&amp;</col></row></rows></list>\n");
    const QString text = list.AsXMLDataString();
    // Both texts are compared from behind the first >, which leaves out the XML declaration, as
    // its exact attributes may vary. Only its beginning is checked, in the next line.
    QCOMPARE(text.section(QLatin1Char('>'), 1), expected.section(QLatin1Char('>'), 1));
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\"")));

    // An untouched list writes one caption per column it has, and an empty rows element when there
    // are no rows.
    MegaListbox empty;
    QCOMPARE(empty.AsXMLData().documentElement().firstChildElement(QStringLiteral("headers")).childNodes().count(),
             empty.ColumnCount());
    QVERIFY(empty.AsXMLDataString().endsWith(QStringLiteral("<rows/></list>\n")));
}

void TstListboxExport::listXmlImportRoundTrip()
{
    MegaListbox source;
    twoColumns(source, QStringLiteral("A"), QStringLiteral("B"));
    source.setSelectionType(1);
    for (int i = 0; i < 4; ++i)
        source.AddRow(QStringList{QStringLiteral("a%1").arg(i), i == 2 ? QStringLiteral("   ") : QStringLiteral("b%1").arg(i)});
    // The tag is written to the XML but not restored; the check after the import expects row 1 of
    // the target to have no tag.
    source.setRowTag(1, QStringLiteral("gone"));
    source.setSelected(1, true);
    source.setSelected(3, true);
    source.setCellCheck(2, 1, true);
    const QString text = source.AsXMLDataString();

    // Runs with both earlier values of NoChange, so an import that left it at one fixed value
    // would fail in one of the passes.
    for (bool noChangeBefore : {false, true}) {
        MegaListbox target;
        target.setColumnCount(2);
        // The XML does not carry the selection type, so the target needs the source's type before
        // its selection can be compared.
        target.setSelectionType(1);
        target.AddRow(QStringList{"old", "row"});
        target.openList();
        target.NoChange = noChangeBefore;
        // The old row is not selected, so its removal has nothing to announce either, and both
        // counts can be expected to stay at 0.
        QSignalSpy selections(&target, &MegaListbox::SelectionChanged);
        QSignalSpy changes(&target, &MegaListbox::Change);
        target.FromXMLData(text);
        QCOMPARE(target.NoChange, noChangeBefore);
        QCOMPARE(target.Heading(0), QStringLiteral("A"));
        QCOMPARE(target.Heading(1), QStringLiteral("B"));
        QCOMPARE(target.ListCount(), 4);
        QCOMPARE(target.GetColumnAsArray(0), source.GetColumnAsArray(0));
        QCOMPARE(target.GetColumnAsArray(1), source.GetColumnAsArray(1)); // whitespace kept
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(target.Selected(row), source.Selected(row));
            QCOMPARE(target.CellCheck(row, 1), source.CellCheck(row, 1));
        }
        QVERIFY(!target.RowTag(1).isValid() || target.RowTag(1).toString().isEmpty());
        // The restore's selection raises nothing.
        QCOMPARE(selections.count(), 0);
        QCOMPARE(changes.count(), 0);
    }
}

void TstListboxExport::importClearingRaisesTheSelectionEvents()
{
    MegaListbox source;
    twoColumns(source);
    for (int i = 0; i < 4; ++i)
        source.AddRow(QStringList{QStringLiteral("new%1").arg(i), QString()});
    const QString text = source.AsXMLDataString(); // nothing selected

    MegaListbox target;
    twoColumns(target);
    for (int i = 0; i < 4; ++i)
        target.AddRow(QStringList{QStringLiteral("old%1").arg(i), QString()});
    target.openList();
    // Comes before the handler and the spies, so what they record starts with the import.
    target.setListIndex(2);
    QList<int> lastRows;
    target.onLastSelectedRow = [&](int row) {
        lastRows << row;
        return false;
    };
    QSignalSpy selections(&target, &MegaListbox::SelectionChanged);
    QSignalSpy changes(&target, &MegaListbox::Change);
    target.FromXMLData(text);
    // The selected row went with the old rows: the owner hears of it like of any removal.
    QCOMPARE(lastRows, QList<int>{2});
    QCOMPARE(selections.count(), 1);
    // The signal carries -1, as no row is selected once the old rows are gone and the imported
    // text selects none.
    QCOMPARE(selections.at(0).at(0).toInt(), -1);
    QCOMPARE(changes.count(), 1);
    // Selecting the same row number again is a new selection.
    target.setListIndex(2);
    // The handler is told the row that was selected before the change: 2 when the old rows went,
    // then -1, because nothing was selected when row 2 was chosen again.
    QCOMPARE(lastRows, (QList<int>{2, -1}));
    QCOMPARE(selections.count(), 2);
    QCOMPARE(selections.at(1).at(0).toInt(), 2);
}

void TstListboxExport::importKeepsTheListOnBadInput()
{
    MegaListbox list;
    twoColumns(list);
    list.AddRow(QStringList{"keep", "me"});
    QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, list.FromXMLData(QStringLiteral("<list><rows>")));
    QCOMPARE(list.ListCount(), 1);
    QVERIFY(!list.NoChange);

    // A cell past the list's columns: nothing is changed and NoChange is put back.
    const QString wide = QStringLiteral("<list><rows><row><col>1</col><col>2</col><col>3</col></row></rows></list>");
    // The first two cells would fit, so an import that replaced rows while still reading would
    // have lost the old row by the time it met the third.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.FromXMLData(wide));
    QCOMPARE(list.ListCount(), 1);
    QCOMPARE(list.Cell(0, 0), QStringLiteral("keep"));
    QVERIFY(!list.NoChange);

    // Another document form is no list data: refused before any row is touched.
    for (const QString &other : {QStringLiteral("<results><header>x</header></results>"),
                                 QStringLiteral("<rows><row><col>x</col></row></rows>")}) {
        // The second text holds well-formed rows, but the root element has to be list; the name of
        // the root decides, not what lies inside it.
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, list.FromXMLData(other));
        QCOMPARE(list.ListCount(), 1);
        QCOMPARE(list.Cell(0, 1), QStringLiteral("me"));
        QVERIFY(!list.NoChange);
    }
    QDomDocument results;
    results.setContent(QStringLiteral("<results/>"));
    // The overload that takes a parsed document checks the root in the same way as the one that
    // takes text.
    QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, list.FromXMLData(results));
    QCOMPARE(list.ListCount(), 1);

    // Text larger than any list's data is refused before it is parsed.
    const QString huge = QStringLiteral("<list><rows/>") + QString(16 * 1024 * 1024, QLatin1Char(' '))
        + QStringLiteral("</list>");
    QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, list.FromXMLData(huge));
    QCOMPARE(list.ListCount(), 1);

    // Empty text empties the list.
    list.FromXMLData(QString());
    QCOMPARE(list.ListCount(), 0);
}

void TstListboxExport::listXmlKeepsEveryCharacter()
{
    MegaListbox source;
    twoColumns(source, QStringLiteral("Old\rMac"), QStringLiteral("B"));
    // XML parsers turn CR and CR LF into LF, so a CR survives only as a character reference. CDATA
    // cannot hold such a reference, which makes cells of whitespace with a CR a case of their own,
    // and ]]> is the mark that would end a CDATA section early.
    const QStringList cells{QStringLiteral("a\rb"), QStringLiteral("\r"), QStringLiteral(" \r "),
                            QStringLiteral("x\r\ny\n"), QStringLiteral("<&>]]>\t")};
    for (const QString &cell : cells)
        source.AddRow(QStringList{cell, cell + cell});
    const QString text = source.AsXMLDataString();
    // A raw CR in the text would come back as LF, so none may be left, whether from the heading or
    // from the cells.
    QVERIFY2(!text.contains(QLatin1Char('\r')), qPrintable(text));

    MegaListbox target;
    twoColumns(target);
    target.FromXMLData(text);
    QCOMPARE(target.Heading(0), QStringLiteral("Old\rMac"));
    QCOMPARE(target.GetColumnAsArray(0), cells);
    QCOMPARE(target.GetColumnAsArray(1), source.GetColumnAsArray(1));
}

void TstListboxExport::importRefusesDeepData_data()
{
    QTest::addColumn<int>("levels"); // of the whole document
    QTest::addColumn<bool>("read");
    // 256 levels is the deepest document still read and 257 the first one refused. The third row
    // checks that a far deeper one ends in the same exception.
    QTest::newRow("256") << 256 << true;
    QTest::newRow("257") << 257 << false;
    QTest::newRow("30,000") << 30000 << false;
}

void TstListboxExport::importRefusesDeepData()
{
    QFETCH(int, levels);
    QFETCH(bool, read);
    // list > rows > row > col, then elements inside the cell.
    const QString text = QStringLiteral("<list><rows><row><col>") + QStringLiteral("<b>").repeated(levels - 4) + QStringLiteral("deep")
        + QStringLiteral("</b>").repeated(levels - 4) + QStringLiteral("</col></row></rows></list>");
    MegaListbox list;
    twoColumns(list);
    list.AddRow(QStringList{"keep", "me"});
    if (read) {
        list.FromXMLData(text);
        // Elements inside a cell add no markup to it; only their text is taken.
        QCOMPARE(list.GetColumnAsArray(0), QStringList{QStringLiteral("deep")});
        return;
    }
    // Written out in place of the exception macro because the message is checked as well. QFAIL
    // returns from the test when nothing was thrown.
    try {
        list.FromXMLData(text);
        QFAIL("deep list data was read");
    } catch (const UnsupportedFormatException &e) {
        QVERIFY2(e.Message.contains(QLatin1String("nested deeper than 256 levels")), qPrintable(e.Message));
    }
    QCOMPARE(list.GetColumnAsArray(0), QStringList{QStringLiteral("keep")});
    QVERIFY(!list.NoChange);
}

void TstListboxExport::importReadsEachRowsElementItsOwnRows()
{
    MegaListbox list;
    twoColumns(list);
    list.setSelectionType(1);
    // Element names are matched without regard to case, and both rows elements add their own row
    // in document order; reading all rows for each of them would give four. Only the value 1 sets
    // selected or checked, so true and yes in the first row have no effect.
    list.FromXMLData(QStringLiteral(
        "<list><HEADERS><caption/><caption>Second</caption></HEADERS>"
        "<Rows><row selected=\"true\"><col>a</col><col checked=\"yes\">b</col></row></Rows>"
        "<rows><row selected=\"1\"><col>c</col><col checked=\"1\"/></row></rows></list>"));
    QCOMPARE(list.Heading(0), QStringLiteral("Name")); // no text: kept
    QCOMPARE(list.Heading(1), QStringLiteral("Second"));
    QCOMPARE(list.ListCount(), 2);
    QCOMPARE(list.GetColumnAsArray(0), (QStringList{"a", "c"}));
    // The second row's last cell has no text but still carries a check, so an empty element must
    // not be skipped.
    QCOMPARE(list.GetColumnAsArray(1), (QStringList{"b", ""}));
    QVERIFY(!list.Selected(0));
    QVERIFY(list.Selected(1));
    QVERIFY(!list.CellCheck(0, 1));
    QVERIFY(list.CellCheck(1, 1));
}

void TstListboxExport::resultsXml()
{
    MegaListbox list;
    twoColumns(list, QStringLiteral("First Name"), QStringLiteral("2nd <x>"));
    for (int i = 0; i < 3; ++i)
        list.AddRow(QStringList{QStringLiteral("n%1").arg(i), QStringLiteral("v%1").arg(i)});
    QList<int> asked;
    list.onAddRowToXML = [&](int row, QDomNode &, QDomDocument &, QVariant &) {
        asked.append(row);
        // Answering true leaves the row out of the export, so row 1 gets no result element, though
        // the handler is still asked about the rows after it.
        return row == 1;
    };
    const QString text = MegaListExporter::serialise(list.DEP_AsXML());
    QCOMPARE(asked, (QList<int>{0, 1, 2}));
    // The header text loses only its spaces. The element name is also put in lower case, its < and
    // > become underscores, and a leading digit gets an underscore in front: 2nd <x> turns into
    // _2nd_x_.
    QCOMPARE(text.section(QLatin1Char('>'), 1),
             QStringLiteral("<results><header>FirstName</header><header>2nd&lt;x&gt;</header>"
                            "<result><firstname>n0</firstname><_2nd_x_>v0</_2nd_x_></result>"
                            "<result><firstname>n2</firstname><_2nd_x_>v2</_2nd_x_></result></results>\n"));

    // A handler may send the later rows elsewhere.
    list.onAddRowToXML = [&](int row, QDomNode &parent, QDomDocument &document, QVariant &) {
        if (row == 1) {
            QDomElement group = document.createElement(QStringLiteral("group"));
            document.documentElement().appendChild(group);
            // The parent is passed by reference and a QDomNode is a handle to shared data, so this
            // assignment redirects the export into the group instead of copying it.
            parent = group;
        }
        return false;
    };
    const QDomDocument grouped = list.DEP_AsXML();
    // Row 0 was written before the group existed. Rows 1 and 2 go into it, since the changed
    // parent stays in force for the rows that follow.
    QCOMPARE(grouped.documentElement().firstChildElement(QStringLiteral("group")).childNodes().count(), 2);
}

void TstListboxExport::failedExportTellsAndGivesNothing()
{
    // Collects the messages that the exports give the user, so the test can count and read them.
    // It is put in place before the first export.
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    MegaListbox list;
    twoColumns(list);
    // The character U+0001 is not allowed in XML 1.0, even as a reference, so this cell cannot be
    // exported in either form.
    list.AddRow(QStringList{QStringLiteral("bad\x01"), QStringLiteral("x")});
    QCOMPARE(list.AsXMLDataString(), QString());
    QVERIFY(list.DEP_AsXML().isNull());
    // Each of the two exports reports its failure once and then returns an empty result; neither
    // lets an exception reach the caller.
    QCOMPARE(user.messageTexts().size(), 2);
    QVERIFY(user.messageTexts().at(0).startsWith(QStringLiteral("Query Error ")));
}

QTEST_MAIN(TstListboxExport)
#include "tst_listboxexport.moc"
