/*
 * Checks how the credits area of the About window turns text with simple tags into styled text. A
 * fresh window is built before each test and dropped after it, so no text or style passes from one
 * test to the next. Most tests hand a string to SetCreditsFieldText() and compare the resulting
 * document, flattened by describeRuns(), with an expected run list. The later ones go through
 * Show(true), which fills the area from the default credits or from an installed translation.
 */
#include "aboutfixture.h"
#include "app/aboutwinconstants.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

class TestAboutCredits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void markup_data();
    void markup();
    void savedSizeStartsAtZeroOnEveryCall();
    void freshTextDoesNotInheritTheLastStyle();
    void endsWithFirstLineInViewAndNothingSelected();
    void textWithoutTagProcessingIsLeftAlone();
    void defaultCreditsHaveTheirForm();
    void defaultCreditsPassTheScanUnchanged();
    void creditsComeFromTheTranslation();
    void creditsAreaStaysEditable();

private:
    // Sole owner of the window under test; area() borrows from it, so its result must not be kept
    // beyond cleanup().
    std::unique_ptr<TestableAboutWindow> window;
    QTextEdit *area() const { return window->EditAppCredits(); }
};

void TestAboutCredits::init()
{
    window = std::make_unique<TestableAboutWindow>();
    // The unique_ptr deletes the window. If closing deleted it as well, the pointer would dangle
    // and cleanup() would delete it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// Qt Test calls init() and cleanup() around each data row too, so the rows of markup() don't share
// a window.
void TestAboutCredits::cleanup() { window.reset(); }

// The expected column uses the notation of describeRuns(), which merges neighbouring fragments of
// equal style. A tag that is removed without effect therefore leaves one run: "x<>y" becomes
// "-:xy", not two plain runs.
void TestAboutCredits::markup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");

    QTest::newRow("bold run") << "x<b>y</b>z"
                              << "-:x | b:y | -:z";
    QTest::newRow("names in capitals") << "x<B>y</B>z"
                                       << "-:x | b:y | -:z";
    QTest::newRow("mixed case") << "x<I>y</i>z"
                                << "-:x | i:y | -:z";
    QTest::newRow("name ends at the first blank") << "x<b class=\"k\">y</b  trailing words>z"
                                                  << "-:x | b:y | -:z";
    // The name stops at the first blank, so here it is empty and no bold begins. The later </b>
    // then has nothing to end and is simply removed.
    QTest::newRow("leading blank gives the empty name") << "x< b>y</b>z"
                                                        << "-:xyz";
    QTest::newRow("empty tag") << "x<>y"
                               << "-:xy";
    QTest::newRow("unknown names are only removed") << "a<u>b</u><br>c<p>d"
                                                    << "-:abcd";
    QTest::newRow("unclosed bold runs to the end") << "x<b>y\nz"
                                                   << "-:x | b:y / b:z";
    // Bold is on or off, not counted: the first </b> ends it although two <b> came before, so c is
    // already plain and the second </b> changes nothing.
    QTest::newRow("bold does not nest") << "<b>a<b>b</b>c</b>d"
                                        << "b:ab | -:cd";
    QTest::newRow("bold and italic overlap") << "a<b>b<i>c</b>d</i>e"
                                             << "-:a | b:b | bi:c | i:d | -:e";
    QTest::newRow("font size") << "a<font size=\"18\">b</font>c"
                               << "-:a | s18:b | -:c";
    QTest::newRow("tag words in capitals") << "a<FONT SIZE=\"18\">b</Font>c"
                                           << "-:a | s18:b | -:c";
    QTest::newRow("size cut to a whole number") << "a<font size=\"14.9\">b"
                                                << "-:a | s14:b";
    QTest::newRow("size with trailing text") << "a<font size=\"12pt\">b"
                                             << "-:a | s12:b";
    // Without quotes no size is read and the value counts as 0, which means the base size. So c
    // falls back to plain text instead of keeping 20 or taking 30.
    QTest::newRow("size without quotes is 0") << "a<font size=\"20\">b<font size=30>c"
                                              << "-:a | s20:b | -:c";
    QTest::newRow("size not a number is 0") << "a<font size=\"20\">b<font size=\"big\">c"
                                            << "-:a | s20:b | -:c";
    QTest::newRow("negative size is the base size") << "a<font size=\"20\">b<font size=\"-5\">c"
                                                    << "-:a | s20:b | -:c";
    // The attribute's name plays no part: the first quoted value, 12 from face, becomes the size
    // and the 20 is ignored.
    QTest::newRow("first quoted value is read") << "a<font face=\"12\" size=\"20\">b"
                                                << "-:a | s12:b";
    QTest::newRow("single quote reads to the end") << "a<font size=\"16>b"
                                                   << "-:a | s16:b";
    // The 30 tag remembers the 20 it replaces, and both closing tags return to that same 20. A
    // stack would have given e the base size; here d and e form one run of 20.
    QTest::newRow("one saved size, not a stack")
        << "a<font size=\"20\">b<font size=\"30\">c</font>d</font>e"
        << "-:a | s20:b | s30:c | s20:de";
    QTest::newRow("closing font before any font") << "<font size=\"20\">a</font>b"
                                                  << "s20:a | -:b";
    QTest::newRow("font keeps bold") << "<b>a<font size=\"20\">b</b>c"
                                     << "b:a | bs20:b | s20:c";
    QTest::newRow("tag at the very end") << "ab<b>"
                                         << "-:ab";
    // A tag reaches from its < to the next >, so this one's name is "x<b". That is unknown, and c
    // stays plain. In the next row the name is "b<x", which is not b either.
    QTest::newRow("a second < belongs to the tag") << "a<x<b>c"
                                                   << "-:ac";
    QTest::newRow("a second < inside a known name") << "a<b<x>c"
                                                    << "-:ac";
    QTest::newRow("> outside a tag is text") << "a>b<b>c>"
                                             << "-:a>b | b:c>";
    // A newline starts a new paragraph while the style runs on. The empty paragraph adds an empty
    // string between two separators, hence the " /  / " in the expected text.
    QTest::newRow("styles cross lines") << "one <i>two\nthree</i> four\n\nfive"
                                        << "-:one  | i:two / i:three | -: four /  / -:five";
    // A < with no > after it is ordinary text, and it takes the style in force at that point, here
    // bold.
    QTest::newRow("no > after the <: the rest stays") << "a<b>b<c"
                                                      << "-:a | b:b<c";
    QTest::newRow("no > at all") << "a<b"
                                 << "-:a<b";
    QTest::newRow("no > after a later <") << "x<i>y</i>z<b and <more"
                                          << "-:x | i:y | -:z<b and <more";
    // Even an empty document has one paragraph; with no fragments in it, describeRuns() returns an
    // empty string.
    QTest::newRow("empty text") << ""
                                << "";
}

void TestAboutCredits::markup()
{
    QFETCH(QString, text);
    QFETCH(QString, runs);
    window->SetCreditsFieldText(text, true);
    QCOMPARE(describeRuns(*area()->document()), runs);
}

void TestAboutCredits::savedSizeStartsAtZeroOnEveryCall()
{
    // This call ends at size 30 with 20 as the remembered size. Neither may reach the next calls:
    // after 11 closes, b has the base size, and a </font> with no opening tag leaves a and b as
    // one plain run.
    window->SetCreditsFieldText(QStringLiteral("<font size=\"20\">a<font size=\"30\">b"), true);
    window->SetCreditsFieldText(QStringLiteral("<font size=\"11\">a</font>b"), true);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("s11:a | -:b"));
    window->SetCreditsFieldText(QStringLiteral("a</font>b"), true);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("-:ab"));
}

void TestAboutCredits::freshTextDoesNotInheritTheLastStyle()
{
    // The previous text ends with its cursor on a bold, italic, sized first character.
    window->SetCreditsFieldText(QStringLiteral("<b><i><font size=\"30\">big"), true);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("bis30:big"));
    // QTextEdit carries the character format at the cursor over into newly set plain text, so the
    // style has to be reset on the path without tag processing as well as on the one with it.
    window->SetCreditsFieldText(QStringLiteral("plain"), false);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("-:plain"));
    window->SetCreditsFieldText(QStringLiteral("plain <b>bold"), true);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("-:plain  | b:bold"));
}

void TestAboutCredits::endsWithFirstLineInViewAndNothingSelected()
{
    window->Show(true);
    // The scroll bar has a real range only once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    lines << QStringLiteral("last <b>bold</b>");
    // The area starts scrolled to its end with a selection.
    area()->setPlainText(lines.join(u'\n'));
    area()->selectAll();
    area()->verticalScrollBar()->setValue(area()->verticalScrollBar()->maximum());
    // Makes sure the area really was scrolled down; otherwise the value 0 checked below would
    // prove nothing.
    QVERIFY(area()->verticalScrollBar()->value() > 0);

    window->SetCreditsFieldText(lines.join(u'\n'), true);
    // The new text must still be taller than the area, so that 0 means scrolled to the top and not
    // merely that nothing can scroll.
    QVERIFY(area()->verticalScrollBar()->maximum() > 0);
    QCOMPARE(area()->verticalScrollBar()->value(), 0);
    QVERIFY(!area()->textCursor().hasSelection());
    QCOMPARE(area()->textCursor().position(), 0);
    QVERIFY(area()->toPlainText().endsWith(QStringLiteral("last bold")));
}

void TestAboutCredits::textWithoutTagProcessingIsLeftAlone()
{
    const QString text = QStringLiteral("<b>kept</b> <font size=\"30\">as\ngiven");
    // With false the tags stay as literal characters in the plain style. The newline still splits
    // the text into two paragraphs.
    window->SetCreditsFieldText(text, false);
    QCOMPARE(area()->toPlainText(), text);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("-:<b>kept</b> <font size=\"30\">as / -:given"));
}

void TestAboutCredits::defaultCreditsHaveTheirForm()
{
    const QString credits = AboutWinConstants::kAppCredits(QString());
    // With no translator installed, the language argument makes no difference to the text.
    QCOMPARE(AboutWinConstants::kAppCredits(QStringLiteral("de")), credits);
    QVERIFY(credits.size() < 200);
    for (const QChar c : credits)
        QVERIFY2(c.unicode() < 128, qPrintable(credits));
    // Without < or > the tag scan finds nothing to remove, which
    // defaultCreditsPassTheScanUnchanged() relies on.
    for (const QChar forbidden : {u'<', u'>', u'"', u'\t', u'\r'})
        QVERIFY(!credits.contains(forbidden));
    QVERIFY(!credits.endsWith(u'\n'));
    const QStringList lines = credits.split(u'\n');
    QCOMPARE(lines.size(), 8);
    QVERIFY(lines.at(2).isEmpty());
    QVERIFY(lines.at(5).isEmpty());
    for (int block : {0, 3, 6}) {
        const QString words = lines.at(block);
        const QString address = lines.at(block + 1);
        QVERIFY2(!words.isEmpty() && !words.contains(QStringLiteral("://")), qPrintable(words));
        QVERIFY2(address.startsWith(QStringLiteral("https://")) && !address.contains(u' '), qPrintable(address));
    }
}

void TestAboutCredits::defaultCreditsPassTheScanUnchanged()
{
    window->Show(true);
    const QString credits = AboutWinConstants::kAppCredits(QString());
    QCOMPARE(area()->toPlainText(), credits);
    // Builds the expected runs line by line. An empty line has no fragment and so must be an empty
    // string, not "-:".
    QStringList plain;
    for (const QString &line : credits.split(u'\n'))
        plain << (line.isEmpty() ? QString() : QStringLiteral("-:") + line);
    QCOMPARE(describeRuns(*area()->document()), plain.join(QStringLiteral(" / ")));
    QVERIFY(!area()->textCursor().hasSelection());
}

void TestAboutCredits::creditsComeFromTheTranslation()
{
    KeyTranslator translator;
    translator.texts.insert(QStringLiteral("AboutWinConstants.kAppCredits"),
                            QStringLiteral("Dank an <b>alle</b>"));
    QCoreApplication::installTranslator(&translator);
    window->Show(true);
    // Removed as soon as Show() returns, so the translated text can only have been read during
    // that call. Its <b> is processed like any other tag.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(describeRuns(*area()->document()), QStringLiteral("-:Dank an  | b:alle"));
}

void TestAboutCredits::creditsAreaStaysEditable()
{
    window->Show(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    area()->setFocus();
    // Filling the area leaves the cursor at position 0, so the typed characters land in front of
    // the credits.
    QTest::keyClicks(area(), QStringLiteral("typed "));
    QVERIFY(area()->toPlainText().startsWith(QStringLiteral("typed ")));
}

QTEST_MAIN(TestAboutCredits)
#include "tst_aboutcredits.moc"
