/*
 * Fills the two lists of a main window from short text specs, runs Search and compares its result
 * and the selected row. Search works on the current tab: index 1 is the settings list, index 2 the
 * control list, and index 0 finds nothing. The selection is the state that passes from one search
 * to the next, so the order is fill, choose the tab, expand, select, search. The two lists differ
 * on a miss: the settings list loses its selection, while the control list stays exactly as it
 * was.
 */
#include "wndmainfixture.h"

#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/tabpanel.h"
#include "model/epropertytype.h"

#include <QSignalSpy>

// Searching a main window: the widget settings' values, the controls' property values, and
// nothing on the first tab. Each case runs a few searches in a row, each starting from the
// selection the one before left.
class TestWNDMainSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsSearch_data();
    void settingsSearch();
    void settingsWrapIsNotifiedAsASelectionChange();
    void controlsSearch_data();
    void controlsSearch();
    void controlsMissChangesNothing();
    void firstTabSearchesNothing_data();
    void firstTabSearchesNothing();

private:
    // "Name=value;Name=[x];Name=[ ]": a text row, or a check box row checked or not.
    void fillSettings(const QString &spec);
    // "Control:name=value|!name=TRUE|#name=<xml/>;Control2:..." : '!' a boolean property, '#' a
    // property of the control-list type. Rows are added as the list holds them: one folder per
    // control, tagged with the control.
    void fillControls(const QString &spec);
    QString expandedControls() const; // the indexes of the expanded control rows, "0,2"

    // It is not cleared between tests, so a check for zero beeps also covers the tests that ran
    // before it.
    RecordingInteraction m_user;
    // Made anew by init and deleted by cleanup, which also runs after a failed check, so neither
    // rows nor selection carry over to the next test.
    WNDMain *m_window = nullptr;
};

void TestWNDMainSearch::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainSearch::init()
{
    m_window = new WNDMain;
}

void TestWNDMainSearch::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// The spec is cut at ';', which therefore cannot occur in a value. An empty spec adds no rows, and
// "C=" adds a row with an empty value.
void TestWNDMainSearch::fillSettings(const QString &spec)
{
    cLSTMainProperties *list = m_window->LSTPluginProps();
    for (const QString &entry : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first '=', so a value may contain further ones: "a=b=c" gives
        // the name "a" and the value "b=c".
        const QString value = entry.section(QLatin1Char('='), 1);
        // A check box row passes its state as the optional bool and has no text; std::nullopt
        // makes a text row.
        if (value == QLatin1String("[x]") || value == QLatin1String("[ ]"))
            list->AddStoredSetting(name, QString(), value == QLatin1String("[x]"), nullptr);
        else
            list->AddStoredSetting(name, value, std::nullopt, nullptr);
    }
}

// Splits at ';' into controls, at the first ':' into name and properties, and at '|' into
// properties. Values may therefore hold ':' and '=', but neither ';' nor '|'.
void TestWNDMainSearch::fillControls(const QString &spec)
{
    cLSTControlEditor *list = m_window->LSTControls();
    for (const QString &entry : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        auto control = std::make_shared<cWidgetControl>();
        control->internalID = 1;
        control->displayName = entry.section(QLatin1Char(':'), 0, 0);
        const QString properties = entry.section(QLatin1Char(':'), 1);
        int index = 0;
        // The item is a copy because the type marker is cut off its front before the name is read.
        for (QString item : properties.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            auto property = std::make_shared<cControlProperty>();
            property->Type = ePropertyType::Text;
            if (item.startsWith(QLatin1Char('!'))) {
                property->Type = ePropertyType::Boolean;
                item.remove(0, 1);
            } else if (item.startsWith(QLatin1Char('#'))) {
                property->Type = ePropertyType::ControlList;
                item.remove(0, 1);
            }
            // Numbered within the control, so properties that share a display name still differ:
            // "Label=one|Label=two" gives p0 and p1.
            property->internalName = QStringLiteral("p%1").arg(index++);
            property->setDisplayName(item.section(QLatin1Char('='), 0, 0));
            property->value = item.section(QLatin1Char('='), 1);
            control->properties.append(property);
        }
        list->AddFolder(control->displayName);
        // LastIndex() means the folder just added, so the tag has to be set before the next
        // control follows.
        list->setRowTag(list->LastIndex(), QVariant::fromValue(control));
    }
}

// Converts list rows to control indexes by counting control rows and skipping property rows. With
// A and B of the abc spec expanded, A is row 0, B row 5 and C row 9, and the result is "0,1".
QString TestWNDMainSearch::expandedControls() const
{
    cLSTControlEditor *list = m_window->LSTControls();
    QStringList expanded;
    int index = 0;
    for (int row = 0; row < list->ListCount(); ++row) {
        if (!list->isControl(row))
            continue;
        if (list->Expanded(row))
            expanded << QString::number(index);
        ++index;
    }
    return expanded.join(QLatin1Char(','));
}

void TestWNDMainSearch::settingsSearch_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    // Results and selections run in parallel, and their length sets how many searches a case
    // makes.
    QTest::addColumn<QList<int>>("results");    // one per search, 1 found
    QTest::addColumn<QList<int>>("selections"); // the selected row after each search

    const QString three = QStringLiteral("HTML Code=<div>Hello</div>;Default Width=320;Head Code=<script>hello()</script>");
    QTest::newRow("empty list") << QString() << -1 << "x" << QList<int>{0} << QList<int>{-1};
    QTest::newRow("row 0 matches, none selected") << three << -1 << "div" << QList<int>{1} << QList<int>{0};
    // Nothing follows row 2, so the search goes on from the top and "hello" matches "Hello" in row
    // 0, whatever the case.
    QTest::newRow("last row selected wraps to the first hit") << three << 2 << "hello" << QList<int>{1} << QList<int>{0};
    QTest::newRow("resumes after the selection") << three << 0 << "hello" << QList<int>{1} << QList<int>{2};
    // The selected row is tried last, after rows 2 and 0, so a lone hit is found again instead of
    // being reported as a miss.
    QTest::newRow("only the selected row matches") << three << 1 << "320" << QList<int>{1} << QList<int>{1};
    QTest::newRow("miss clears the selection") << three << 1 << "nowhere" << QList<int>{0} << QList<int>{-1};
    QTest::newRow("lower case finds upper") << QStringLiteral("A=plain;B=SHOUT") << -1 << "shout" << QList<int>{1} << QList<int>{1};
    QTest::newRow("upper case finds lower") << QStringLiteral("A=plain;B=shout") << -1 << "SHOUT" << QList<int>{1} << QList<int>{1};
    // "foo " does not occur in "foobar", so trimming the search text would wrongly select row 0.
    // The second search goes round and returns to row 1.
    QTest::newRow("trailing blank is kept") << QStringLiteral("A=foobar;B=foo bar") << -1 << "foo " << QList<int>{1, 1} << QList<int>{1, 1};
    QTest::newRow("names are not searched") << QStringLiteral("Preview Delay=5;Unique Name=x") << -1 << "Delay" << QList<int>{0} << QList<int>{-1};
    QTest::newRow("check states are not searched") << QStringLiteral("Full Width=[x];Other=[ ]") << -1 << "TRUE" << QList<int>{0} << QList<int>{-1};
    QTest::newRow("file list lines are searched")
        << QStringLiteral("Full Width=[x];JavaScript Files=file:///Users/me/js/slider.js\nhttps://cdn.example.org/jquery.js")
        << -1 << "slider" << QList<int>{1} << QList<int>{1};
    // "green" does not contain "red", so the hits are rows 0 and 2 and the third search wraps back
    // to 0.
    QTest::newRow("two hits step through and wrap") << QStringLiteral("A=red;B=blue;C=dark red;D=green") << -1 << "RED"
                                                     << QList<int>{1, 1, 1} << QList<int>{0, 2, 0};
    // Empty text matches any row, even the check box row and the one with an empty value, so the
    // selection simply moves on by one.
    QTest::newRow("empty text selects each next row") << QStringLiteral("A=x;B=[ ];C=") << 0 << ""
                                                       << QList<int>{1, 1, 1} << QList<int>{1, 2, 0};
}

void TestWNDMainSearch::settingsSearch()
{
    QFETCH(QString, rows);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QList<int>, results);
    QFETCH(QList<int>, selections);

    fillSettings(rows);
    // Search looks at the current tab, so this has to come before the first call.
    m_window->TabPanel1()->setCurrentIndex(1);
    cLSTMainProperties *list = m_window->LSTPluginProps();
    list->setListIndex(selected);
    // The selection is not reset between rounds; each search starts from where the one before
    // ended.
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(m_window->Search(text), results.at(i) == 1);
        QCOMPARE(list->ListIndex(), selections.at(i));
    }
    // A miss is told by the return value alone, with neither a beep nor a message.
    QCOMPARE(m_user.beeps, 0);
    QVERIFY(m_user.messages.isEmpty());
}

void TestWNDMainSearch::settingsWrapIsNotifiedAsASelectionChange()
{
    fillSettings(QStringLiteral("A=one;B=two;C=three"));
    m_window->TabPanel1()->setCurrentIndex(1);
    cLSTMainProperties *list = m_window->LSTPluginProps();
    list->setListIndex(1);
    QList<int> seen;
    // Connected after the starting row is set, so that change is not recorded. The lambda reads
    // the selection at the moment of the signal.
    connect(list, &MegaListbox::Change, this, [&] { seen << list->ListIndex(); });
    QVERIFY(m_window->Search(QStringLiteral("TWO")));
    QCOMPARE(list->ListIndex(), 1);
    // Row 1 is the sole hit and was selected already. Wrapping clears the selection first, so
    // listeners see -1 and then 1 although the row ends up the same.
    QCOMPARE(seen, (QList<int>{-1, 1}));
}

void TestWNDMainSearch::controlsSearch_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("expand");  // control indexes expanded before the search
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QList<int>>("selections");
    QTest::addColumn<QString>("expanded"); // control indexes expanded afterwards

    // Rows when nothing is expanded: A 0, B 1, C 2.
    const QString abc = QStringLiteral("A:label=First|help=none|code=alert(1)|width=100;"
                                       "B:label=Second|code=alert(2)|width=200;"
                                       "C:label=Third|width=300|code=log()");
    QTest::newRow("empty list") << QString() << QString() << -1 << "x" << QList<int>{0} << QList<int>{-1} << QString();
    // A's properties take rows 1 to 4 once it is expanded, so its third one, index 2, is row 3.
    // The search has to expand A for that row to exist.
    QTest::newRow("index 2 of the collapsed first control") << abc << QString() << -1 << "alert(1)"
                                                            << QList<int>{1} << QList<int>{3} << "0";
    // B expanded: A 0, B 1, its properties 2..4, C 5.
    QTest::newRow("a selected control's own property comes first") << abc << QString() << 1 << "alert"
                                                                     << QList<int>{1} << QList<int>{3} << "1";
    // "00" also occurs in A's 100 and C's 300. The rest of B is searched first, which makes its
    // 200 on row 4 the hit.
    QTest::newRow("a later property of the selected property's control") << abc << "1" << 2 << "00"
                                                                          << QList<int>{1} << QList<int>{4} << "1";
    // Row 4 is B's last property, so the search passes C and A before it comes back to B's first
    // one on row 2.
    QTest::newRow("an earlier property is found in the second pass") << abc << "1" << 4 << "Second"
                                                                      << QList<int>{1} << QList<int>{2} << "1";
    QTest::newRow("the selected property is the only hit") << abc << "1" << 3 << "alert(2)"
                                                            << QList<int>{1} << QList<int>{3} << "1";
    // C expanded: A 0, B 1, C 2, its properties 3..5.
    QTest::newRow("from the last property back to the first control") << abc << "2" << 5 << "none"
                                                                        << QList<int>{1} << QList<int>{2} << "0,2";
    // The first hit expands A and moves B to row 5, so B's code property appears on row 7. The
    // third search wraps to row 3, and both controls stay expanded.
    QTest::newRow("steps through the hits and wraps") << abc << QString() << -1 << "ALERT"
                                                       << QList<int>{1, 1, 1} << QList<int>{3, 7, 3} << "0,1";
    QTest::newRow("control names are not searched") << QStringLiteral("Slider One:Caption=x|Width=5;Checkbox Two:Caption=y")
                                                    << QString() << -1 << "Slider" << QList<int>{0} << QList<int>{-1} << QString();
    // A miss keeps row 1 selected and B expanded, unlike the settings list, which drops its
    // selection.
    QTest::newRow("property names are not searched") << abc << "1" << 1 << "label" << QList<int>{0} << QList<int>{1} << "1";
    QTest::newRow("lower case finds upper") << QStringLiteral("A:x=SHOUT") << QString() << -1 << "shout"
                                            << QList<int>{1} << QList<int>{1} << "0";
    QTest::newRow("trailing blank is kept") << QStringLiteral("A:x=foobar|y=foo bar") << QString() << -1 << "foo "
                                            << QList<int>{1, 1} << QList<int>{2, 2} << "0";
    // A boolean property is searched as its stored text, whereas the check box rows of the
    // settings list are not searched at all.
    QTest::newRow("a boolean's stored letters") << QStringLiteral("A:x=plain|!flag=TRUE") << QString() << -1 << "tRuE"
                                                << QList<int>{1} << QList<int>{2} << "0";
    // The nested list is searched as raw XML, and the hit is the outer property that holds it, on
    // row 2.
    QTest::newRow("a nested control list's XML")
        << QStringLiteral("A:x=plain|#items=<option><controlType>1</controlType><optionName>innerName</optionName></option>")
        << QString() << -1 << "INNERNAME" << QList<int>{1} << QList<int>{2} << "0";
    // Two properties share a display name; the text is only in the later one: its own row, every time.
    QTest::newRow("the very property, not its namesake") << QStringLiteral("A:Label=one|Label=two|z=three") << QString() << -1 << "two"
                                                         << QList<int>{1, 1} << QList<int>{2, 2} << "0";
    // Empty text matches any property value, so the search moves one property further each time,
    // from row 1 to 2 and then 3.
    QTest::newRow("empty text: the next property") << abc << "0" << 1 << "" << QList<int>{1, 1} << QList<int>{2, 3} << "0";
}

void TestWNDMainSearch::controlsSearch()
{
    QFETCH(QString, controls);
    QFETCH(QString, expand);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QList<int>, results);
    QFETCH(QList<int>, selections);
    QFETCH(QString, expanded);

    fillControls(controls);
    m_window->TabPanel1()->setCurrentIndex(2);
    cLSTControlEditor *list = m_window->LSTControls();
    // Expanded from the last so that the rows of the earlier ones stay where they are.
    QStringList toExpand = expand.split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::reverse(toExpand.begin(), toExpand.end());
    // A control index can serve as a row number here because the controls before it are still
    // collapsed.
    for (const QString &index : toExpand)
        list->setExpanded(index.toInt(), true);
    // The starting row counts the property rows too, so it can be selected only after the
    // expanding.
    list->setListIndex(selected);
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(m_window->Search(text), results.at(i) == 1);
        QCOMPARE(list->ListIndex(), selections.at(i));
        if (results.at(i) == 1) // the selected row is the property that holds the text
            QVERIFY(list->propertyAt(selections.at(i))->value.contains(text, Qt::CaseInsensitive));
    }
    // Covers the controls opened beforehand as well as those a hit opened; a search does not
    // collapse what was open.
    QCOMPARE(expandedControls(), expanded);
    QCOMPARE(m_user.beeps, 0);
}

void TestWNDMainSearch::controlsMissChangesNothing()
{
    fillControls(QStringLiteral("A:x=one|y=two;B:x=three;C:x=four"));
    m_window->TabPanel1()->setCurrentIndex(2);
    cLSTControlEditor *list = m_window->LSTControls();
    list->setExpanded(0, true); // A 0, its rows 1-2, B 3, C 4
    list->setListIndex(2);
    // The spies start after the expanding and selecting above, so they count nothing but what the
    // search emits.
    QSignalSpy changes(list, &MegaListbox::Change);
    QSignalSpy expansions(list, &MegaListbox::ExpandRow);
    QSignalSpy collapses(list, &MegaListbox::CollapseRow);
    QVERIFY(!m_window->Search(QStringLiteral("five")));
    QCOMPARE(list->ListIndex(), 2);
    // Three controls and A's two property rows. Together with the zero counts below, this rules
    // out a search that opens B and C to look inside and closes them again.
    QCOMPARE(list->ListCount(), 5);
    QCOMPARE(expandedControls(), QStringLiteral("0"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(expansions.count(), 0);
    QCOMPARE(collapses.count(), 0);
}

// Both texts would find something on the other tabs: "alpha" is in both lists, and empty text
// matches any row.
void TestWNDMainSearch::firstTabSearchesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a text in both lists") << "alpha";
    QTest::newRow("empty") << "";
}

void TestWNDMainSearch::firstTabSearchesNothing()
{
    QFETCH(QString, text);
    fillSettings(QStringLiteral("A=alpha;B=beta"));
    fillControls(QStringLiteral("A:x=alpha"));
    m_window->TabPanel1()->setCurrentIndex(0);
    // A real selection in the settings list shows that the miss here leaves it alone, where a miss
    // on that list's own tab would clear it.
    m_window->LSTPluginProps()->setListIndex(1);
    QVERIFY(!m_window->Search(text));
    QCOMPARE(m_window->LSTPluginProps()->ListIndex(), 1);
    QCOMPARE(m_window->LSTControls()->ListIndex(), -1);
    QCOMPARE(m_window->LSTControls()->Expanded(0), false);
}

// Supplies a main function with a QApplication for the widgets. The moc include has to follow the
// class, since it is declared in this source file.
QTEST_MAIN(TestWNDMainSearch)
#include "tst_wndmainsearch.moc"
