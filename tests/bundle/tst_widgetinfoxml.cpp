/*
 * Checks how a widget definition is turned into XML text and read back, from single elements up to
 * whole files, their encodings and their size limit. Most round trips take one path:
 * WidgetInfoXML::parse gives a WidgetInfoContent, fill puts it into a WidgetLists, info() gathers
 * a WidgetInfo from those lists and WidgetInfoXML::write makes text again, which is compared with
 * an earlier text. Tables of hand-written rows give the expected forms, and a seeded grammar adds
 * generated settings to them. The slots build their own lists and temporary folders, and rely on
 * the control types that initTestCase loads before them.
 */
#include "bundle/newwidgetdefaults.h"
#include "bundle/widgetinfoxml.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportablestring.h"

#include "bundlefixtures.h"
#include "typedvalues/typedvaluedescription.h"

#include <QDomDocument>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace BundleFixtures;

// writer_data keeps whole WidgetInfo values in a column of its table, and Qt Test stores and
// fetches column values through their meta-type.
Q_DECLARE_METATYPE(WidgetInfo)

namespace {

// The first line expected of the writer. Both head and the whole text in newWidget build on it, so
// a change to the declaration is made here once.
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The lines before the settings block for the given identity texts, as written.
QStringList head(const QString &name, const QString &version, const QString &minimum)
{
    // The texts go in just as given, so a caller passes them already escaped, in the form the file
    // should hold: the row for escaped identity texts hands in references where its WidgetInfo has
    // bare characters. An empty text still gives its line, with nothing between the tags.
    return {kDeclaration,
            "<widget>",
            "<info>",
            "<PluginName>" + name + "</PluginName>",
            "<PluginVersion>" + version + "</PluginVersion>",
            "<ApplicationVersion>" + minimum + "</ApplicationVersion>",
            "</info>"};
}

// The smallest definition the writer rows start from. Its texts W, 1 and 3 are repeated in
// plainFile, so the two must change together. The controls block, the help text and the apply
// button keep their defaults, which the first writer row expects to see as a single empty line in
// the options block.
WidgetInfo plainInfo()
{
    WidgetInfo info;
    info.PluginName = "W";
    info.PluginVersion = "1";
    info.ApplicationVersion = "3";
    info.settingsBlock = "<dict></dict>";
    return info;
}

// The process's resident size now, from /proc.
long residentKilobytes()
{
    // A size of -1 means that nothing could be measured, either because the file did not open or
    // because it had no such line. The child in largeDefinitionTakesNoMemory goes on only with a
    // size above zero, so a number that cannot be read, which toLong gives as 0, stops it too.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmRSS:   5120 kB", mid(6) drops the label with its colon, trimmed takes
    // the blanks before the number, and the first field of the split is 5120.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Whether a bare stream reader takes the whole text.
bool wellFormed(const QString &text)
{
    // This reader knows nothing of the bundle's own rules, so it judges the writer's output apart
    // from WidgetInfoXML::parse.
    QXmlStreamReader reader(text);
    // An error also makes atEnd true, so the loop ends on a fault as well as at the end of the
    // document, and the error state alone tells the two apart. Text that stops before its root
    // element closes counts as an error too.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}


// Item contents from a small grammar: values of every kind, with markup, comments, instructions,
// text, CDATA, blanks and unknown elements inside and beside them, nested a few levels.
class SettingItemGrammar
{
public:
    // The generator starts from the given seed, so a run repeats the same items and a failure can
    // be met again. The draws run on from one item to the next: adding or removing one changes the
    // items that follow it.
    explicit SettingItemGrammar(quint32 seed) : m_random(seed) {}

    QString item()
    {
        // Names of known settings stand beside names such as future and other.setting. A generated
        // file takes up to four items from this one list, so the same key, or future and Future,
        // which differ only in letter case, can meet in one file.
        static const QStringList keys = {"HTMLCode", "Plugin Name", "DefaultWidth", "PreviewDelay", "FullWidth",
                                         "UniqueHeadCode", "Javascript", "StyleSheets", "headcode", "future", "Future",
                                         "other.setting"};
        QString content = around() + "<key>" + pick(keys) + "</key>" + around();
        // Four draws in six give the usual single value; one gives a key without a value and one
        // gives two values. The last two are forms a single cell cannot stand for.
        const int values = pickOf({1, 1, 1, 1, 0, 2});
        for (int i = 0; i < values; ++i)
            content += value(0) + around();
        return content;
    }

private:
    // Gives 0 up to n - 1, so the size of a list that is not empty gives a valid index into it.
    // The lists handed to pick and pickOf must therefore hold at least one entry.
    int below(int n) { return int(m_random.bounded(n)); }
    // Ten equally likely draws, 0 to 9, are compared with the argument: chance(3) holds for 0, 1
    // and 2, three times in ten.
    bool chance(int inTen) { return below(10) < inTen; }
    QString pick(const QStringList &list) { return list.at(below(int(list.size()))); }
    int pickOf(const QList<int> &list) { return list.at(below(int(list.size()))); }

    QString text()
    {
        // The pieces go into the file as raw XML, so special characters stand here as references
        // already. Decoded, the carriage return and the sequence that ends a CDATA section are the
        // ones for which the writer has to break up its CDATA, as the rows of writer_data show.
        static const QStringList pieces = {"a", "b.js", "250", "1", "0", "true", " ", "\n", "&amp;", "&lt;div&gt;",
                                           "file:///x/y.js", "é", "&#13;", "-7", "]]&gt;"};
        QString t;
        // The draw is 0, 1 or 2 and the loop runs down through 0, so one to three pieces are
        // joined. The result is never empty, though it can be made of blanks alone.
        for (int i = below(3); i >= 0; --i)
            t += pick(pieces);
        return t;
    }
    // Layout or stray content beside a value, or nothing.
    QString around()
    {
        // Draws 0 to 5 give six kinds of content and 6 to 11 give nothing, so about half of the
        // places where this is called stay empty.
        switch (below(12)) {
        case 0:
            return "<!-- c" + QString::number(below(9)) + " -->";
        case 1:
            return "<?tool run " + QString::number(below(9)) + "?>";
        case 2:
            return "\n\t ";
        case 3:
            return text().trimmed().isEmpty() ? QString("x") : text();
        case 4:
            // With the lone bracket the section ends in three brackets, of which the last two
            // belong to its end mark. No choice holds the whole end mark, so the section is
            // well-formed whichever is picked.
            return "<![CDATA[" + QString(pick({"<p>", "a&b", " ", "]"})) + "]]>";
        case 5:
            return "<note" + QString(chance(3) ? " a=\"1\"" : "") + ">" + text() + "</note>";
        default:
            return QString();
        }
    }
    // Text content, with markup inside now and then.
    QString content(int depth)
    {
        QString c = text();
        if (chance(2))
            c += around();
        // The nested call passes depth + 1 and none is made at depth 3, so the recursion ends. The
        // markup lands within a text value, where a cell cannot show it.
        if (depth < 3 && chance(2))
            c += "<b>" + content(depth + 1) + "</b>";
        if (chance(2))
            c += text();
        return c;
    }
    QString value(int depth)
    {
        // A kind listed twice is drawn twice as often: string and array come up two times in
        // twelve, the others once.
        static const QStringList kinds = {"string", "string", "value", "integer", "boolean", "array", "array",
                                          "dictionary", "double", "color", "file", "unknown"};
        // At depth 3 the kind is fixed to string, the one form that opens no further value, so the
        // nesting ends. An item starts at depth 0, which allows three levels of arrays,
        // dictionaries or unknown elements around the innermost string.
        const QString kind = depth < 3 ? pick(kinds) : QStringLiteral("string");
        if (kind == "array") {
            QString c;
            // There are 0 to 3 entries, about seven in ten of them values and the rest layout or
            // nothing. An array can thus come out empty or holding just a comment or blanks, forms
            // the hand-written rows expect to be kept as the file held them.
            for (int i = below(4); i > 0; --i)
                c += (chance(7) ? value(depth + 1) : around());
            return "<array>" + c + "</array>";
        }
        if (kind == "dictionary") {
            QString c;
            // The keys take the loop count, k2 and then k1, so one dictionary never holds a key
            // twice. What is put after a value or an item may be a comment or stray text, which
            // the dictionary has no place for.
            for (int i = below(3); i > 0; --i)
                c += "<item><key>k" + QString::number(i) + "</key>" + value(depth + 1) + around() + "</item>" + around();
            return "<dictionary>" + c + "</dictionary>";
        }
        // The element is named after its depth, w0 to w2, which is none of the kinds above. Half
        // of the time it holds a nested value, so a known kind can stand inside an unknown
        // element.
        if (kind == "unknown")
            return "<w" + QString::number(depth) + ">" + (depth < 3 && chance(5) ? value(depth + 1) : content(depth)) + "</w"
                   + QString::number(depth) + ">";
        // An integer, a boolean, a color or a file gets a well-formed value six times in ten.
        // Otherwise it falls through to the last return, which puts free text or markup into the
        // same element, such as an integer that is no number. Numbers here run from -1000 to 999.
        if (kind == "integer" && chance(6))
            return "<integer>" + QString::number(int(m_random.bounded(2000)) - 1000) + "</integer>";
        if (kind == "boolean" && chance(6))
            return QString(chance(5) ? "<boolean>1</boolean>" : "<boolean>0</boolean>");
        if (kind == "color" && chance(6))
            return "<color>" + QString("%1,%2,%3").arg(below(256)).arg(below(256)).arg(below(256)) + "</color>";
        if (kind == "file" && chance(6))
            return "<file>AAAA</file>";
        // Kinds that have returned nothing so far end here, doubles in every case. Six in ten hold
        // plain text; the rest go through content, which may add comments, instructions and nested
        // elements.
        return "<" + kind + ">" + (chance(6) ? text() : content(depth)) + "</" + kind + ">";
    }

    QRandomGenerator m_random;
};

} // namespace

// A slot with a partner ending in _data runs once for each row of that table. A failed QVERIFY or
// QCOMPARE leaves the slot at once, so later lines may lean on earlier checks, as where an entry
// is read by index after the size has been compared.
class tst_WidgetInfoXML : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the other slots. Several of those make controls by type
    // number, as in CreateControl(8), or look a setting up by its internal name.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    // ---- The writer ----

    void writer_data()
    {
        // A row pairs a definition with the whole expected file, one string for each line. An
        // empty string stands for an empty line, and comparing lists lets a failure point at the
        // first line that differs.
        QTest::addColumn<WidgetInfo>("info");
        QTest::addColumn<QStringList>("lines");

        // A file with the plain identity and no settings: these lines stand between "<options>"
        // and "</options>".
        const auto plainFile = [](const QStringList &options) {
            // This fits rows that leave the identity texts and the settings block of plainInfo
            // alone. Rows that change either one build the whole list of lines themselves from
            // head.
            return head("W", "1", "3") + QStringList{"<dict></dict>", "<options>"} + options
                   + QStringList{"</options>", "</widget>"};
        };
        const auto windowBlock = [](const QStringList &inside) {
            // The empty string in front is the line where the controls would stand. With a
            // controls block there is no such line: in the row for forbidden characters, the
            // window block follows directly on the last option.
            return QStringList{"", "<windowOption>"} + inside + QStringList{"</windowOption>"};
        };
        const auto help = [](const QString &kind, const QStringList &value) {
            // The value lines are given as they stand in the file, references and CDATA marks
            // included. They have lines of their own between the tags, and the line breaks this
            // adds around the value are taken off again on reading, since help text is trimmed.
            return QStringList{"<help>", "<" + kind + ">"} + value + QStringList{"</" + kind + ">", "</help>"};
        };
        const QString apply = "<ApplyButton>TRUE</ApplyButton>";

        WidgetInfo info = plainInfo();
        QTest::newRow("no controls: one empty line") << info << plainFile({""});

        info = plainInfo();
        // In element text the ampersand and the two angle brackets become references, while quotes
        // and apostrophes stay as they are. The blanks around the application version must come
        // through, and the empty plugin version keeps its element.
        info.PluginName = "A & B <c> \"q\" 'a'";
        info.PluginVersion = "";
        info.ApplicationVersion = " 3 > 2 ";
        QTest::newRow("identity texts escaped, untrimmed")
            << info
            << head("A &amp; B &lt;c&gt; \"q\" 'a'", "", " 3 &gt; 2 ")
                   + QStringList{"<dict></dict>", "<options>", "", "</options>", "</widget>"};

        info = plainInfo();
        // The tabs at the line starts must be in the output unchanged: the block comes already
        // laid out, and the writer adds no indentation of its own.
        info.controlsBlock = "<option>\n\t\t<controlType>1</controlType>\n\t</option>";
        QTest::newRow("controls block as given")
            << info << plainFile({"<option>", "\t\t<controlType>1</controlType>", "\t</option>"});

        info = plainInfo();
        info.includeApplyButton = true;
        QTest::newRow("apply button only") << info << plainFile(windowBlock({apply}));

        info = plainInfo();
        // Blanks and line breaks alone count as no help. Without an apply button either, there is
        // nothing to put into a window block, so the whole block is left out and just the empty
        // controls line remains.
        info.helpText = " \n\t \n";
        QTest::newRow("blank help, no apply: no window block") << info << plainFile({""});
        // Streaming info into a row copies it, so changing it afterwards leaves the row above as
        // it was. Several later rows are made this way, each on top of the state the last one
        // left.
        info.includeApplyButton = true;
        QTest::newRow("blank help with apply: apply only") << info << plainFile(windowBlock({apply}));

        info = plainInfo();
        info.helpKind = kHelpURL;
        // The line breaks and blanks at both ends are taken off before the text is wrapped. Within
        // CDATA the ampersand and the angle brackets need no references, so the address stands as
        // typed.
        info.helpText = "\n\n  https://x.org/?a=1&b=<2>  \n";
        QTest::newRow("url help: trimmed CDATA")
            << info << plainFile(windowBlock(help("helpurl", {"<![CDATA[https://x.org/?a=1&b=<2>]]>"})));

        // The same text under another kind: a video address is written with references and not in
        // CDATA. The apply line comes ahead of the help, and the row fixes that order.
        info.helpKind = kHelpVideoURL;
        info.includeApplyButton = true;
        QTest::newRow("video help escaped, with apply")
            << info << plainFile(windowBlock(QStringList{apply} + help("videoURL", {"https://x.org/?a=1&amp;b=&lt;2&gt;"})));

        info = plainInfo();
        info.helpKind = kHelpText;
        // A CDATA section ends at two brackets followed by a greater-than sign, so help text
        // holding that sequence has to be cut. Each time, the section is closed after the two
        // brackets and a new one starts with the sign. The text holds it twice and comes out as
        // three sections, which a reader joins back into one text. The empty line within is kept.
        info.helpText = "  first\n\nx]]>y ]]> z\n";
        QTest::newRow("help text split at the CDATA end")
            << info
            << plainFile(windowBlock(help("helpText", {"<![CDATA[first", "", "x]]]]><![CDATA[>y ]]]]><![CDATA[> z]]>"})));

        info = plainInfo();
        // With no kind chosen the text is still written, as a URL, and is not dropped.
        info.helpKind = -1;
        info.helpText = "h";
        QTest::newRow("no kind selected: a URL") << info << plainFile(windowBlock(help("helpurl", {"<![CDATA[h]]>"})));

        // Characters XML forbids never reach the file.
        info = plainInfo();
        // A control character, a noncharacter and half of a surrogate pair are left out, and the
        // letters around them close up to "ab".
        info.PluginName = QString("a") + QChar(1) + "b" + QChar(0xFFFF) + QChar(0xD800);
        // The escape character stands between two brackets and a greater-than sign, so leaving it
        // out brings the end mark of a CDATA section together. The expected text shows that mark
        // split in the settings block and written with a reference in the control's name. The
        // dropping must therefore come before the splitting, or the section would end too early.
        info.settingsBlock = QString("<dict><item><key>HTMLCode</key><string><![CDATA[x]]") + QChar(0x1B)
                             + "><y]]></string></item></dict>";
        info.controlsBlock = QString("<option>\n\t\t<controlType>1</controlType>\n\t\t<optionName>a]]") + QChar(8)
                             + "></optionName>\n\t</option>";
        info.helpKind = kHelpText;
        // The forbidden characters enclose the blanks here. They must go before the text is
        // trimmed: trimmed first, the leading blank would be shielded by the character in front of
        // it and stay in the file.
        info.helpText = QString(QChar(2)) + " help " + QChar(0xB);
        QTest::newRow("forbidden characters left out")
            << info
            << head("ab", "1", "3")
                   + QStringList{"<dict><item><key>HTMLCode</key><string><![CDATA[x]]]]><![CDATA[><y]]></string></item></dict>",
                                 "<options>", "<option>", "\t\t<controlType>1</controlType>",
                                 "\t\t<optionName>a]]&gt;</optionName>", "\t</option>", "<windowOption>"}
                   + help("helpText", {"<![CDATA[help]]>"}) + QStringList{"</windowOption>", "</options>", "</widget>"};

        info = plainInfo();
        // An XML parser turns a bare carriage return, alone or before a line feed, into a line
        // feed. Written as a reference it comes back unchanged, which carriageReturnsComeBack
        // checks from the reading side. The line feed of the pair stays a real line break, so the
        // expected value takes two lines.
        info.PluginName = "a\rb";
        info.helpKind = kHelpVideoURL;
        info.helpText = "v\r\nw";
        const QStringList crHead = head("a&#13;b", "1", "3") + QStringList{"<dict></dict>", "<options>"};
        const QStringList end = {"</options>", "</widget>"};
        QTest::newRow("carriage returns as references")
            << info << crHead + windowBlock(help("videoURL", {"v&#13;", "w"})) + end;
        // Within CDATA a reference would be plain text. The section is therefore closed before the
        // reference and a new one opened after it, which holds the line feed and the w.
        info.helpKind = kHelpText;
        QTest::newRow("carriage return between CDATA sections")
            << info << crHead + windowBlock(help("helpText", {"<![CDATA[v]]>&#13;<![CDATA[", "w]]>"})) + end;
    }
    void writer()
    {
        QFETCH(WidgetInfo, info);
        QFETCH(QStringList, lines);
        const QString text = WidgetInfoXML::write(info);
        QCOMPARE(text.split(QLatin1Char('\n')), lines);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        // Matching the expected lines shows only that the writer does what the table says. This
        // shows that the table's text is XML at all.
        QVERIFY2(wellFormed(text), qPrintable(text));
    }

    void oldHost_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("old");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("2.9") << "2.9" << true;
        // The version is compared as it is, without rounding up: anything below 3 is an old host.
        // A text without a number, and an empty one, count as old too.
        QTest::newRow("2.99999") << "2.99999" << true;
        QTest::newRow("no number") << "abc" << true;
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("3.0") << "3.0" << false;
        QTest::newRow("4") << "4" << false;
        // The number at the start decides and the letters after it are passed over, so "3beta" is
        // 3 and not an old host. A leading blank does no harm either, as the last row shows.
        QTest::newRow("digits then text") << "3beta" << false;
        // Guards against comparing as text, where "10" would sort before "3" and pass for an old
        // host.
        QTest::newRow("10") << "10" << false;
        QTest::newRow("12.1") << "12.1" << false;
        QTest::newRow("leading blank") << " 3" << false;
    }
    void oldHost()
    {
        QFETCH(QString, minimum);
        QFETCH(bool, old);
        QCOMPARE(WidgetInfoXML::isOldHost(minimum), old);

        // The form reaches the file: UniqueHeadCode as a string only for old hosts.
        WidgetLists widget;
        widget.identity.ApplicationVersion = minimum;
        widget.settings->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromInternalname("UniqueHeadCode"));
        // The setting just added is row 0, and column 1 holds the values. It must be checked,
        // since both forms looked for below say that it is on.
        widget.settings->setCellCheck(0, 1, true);
        const QString text = WidgetInfoXML::write(widget.info());
        // The two lines together ask for one form and the absence of the other. For 2.9 the string
        // TRUE must be there and the boolean must not; for 4 it is the other way round.
        QCOMPARE(text.contains("<key>UniqueHeadCode</key><string>TRUE</string>"), old);
        QCOMPARE(text.contains("<key>UniqueHeadCode</key><boolean>1</boolean>"), !old);
    }

    // ---- The new-widget defaults ----

    void newWidget()
    {
        WidgetLists widget;
        widget.identity.PluginName = NewWidgetDefaults::PluginName();
        widget.identity.PluginVersion = NewWidgetDefaults::PluginVersion();
        widget.identity.ApplicationVersion = NewWidgetDefaults::ApplicationVersion();
        for (const auto &definition : NewWidgetDefaults::settings())
            widget.settings->AddNewPropery(definition);

        QCOMPARE(widget.settings->ListCount(), 4);
        const QStringList names = {"Plugin Name", "Default Width", "Default Height", "HTML Code"};
        // The three settings with short values are edited in the row itself. HTML Code keeps the
        // column's own type, so the expectation is taken from the list and not written as a
        // constant.
        const QList<int> kinds = {MegaListbox::TypeEditable, MegaListbox::TypeEditable, MegaListbox::TypeEditable,
                                  widget.settings->ColumnType(1)};
        const QStringList values = {"My New Widget", "300", "300", ""};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(widget.settings->Cell(row, 0), names.at(row));
            QCOMPARE(widget.settings->effectiveCellType(row, 1), kinds.at(row));
            QCOMPARE(widget.settings->Cell(row, 1), values.at(row));
        }
        // Filling in the defaults must leave no row selected and the window unmodified; otherwise
        // an untouched new widget would already count as changed.
        QCOMPARE(widget.settings->ListIndex(), -1);
        QVERIFY(!widget.window.isWindowModified());

        // The adjacent string literals of the settings join into one, so the four items share one
        // line of the file, while the entries parted by commas become lines of their own. An empty
        // HTML Code gives an empty string element and keeps its item.
        const QString expected = joinLines(
            {kDeclaration, "<widget>", "<info>", "<PluginName>My New Widget</PluginName>",
             "<PluginVersion>1.0</PluginVersion>", "<ApplicationVersion>3.0</ApplicationVersion>", "</info>",
             "<dict><item><key>Plugin Name</key><string>My New Widget</string></item>"
             "<item><key>DefaultWidth</key><integer>300</integer></item>"
             "<item><key>DefaultHeight</key><integer>300</integer></item>"
             "<item><key>HTMLCode</key><string></string></item></dict>",
             "<options>", "", "</options>", "</widget>"});
        QCOMPARE(WidgetInfoXML::write(widget.info()), expected);
    }

    // ---- The reader ----

    void readsFields_data()
    {
        // The three fields are the plugin name, the plugin version and the application version, in
        // that order whatever the order in the file. A field the file lacks is expected as an
        // empty text.
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("as written") << "<info><PluginName>A &amp; B</PluginName><PluginVersion>1.0</PluginVersion>"
                                       "<ApplicationVersion>3.0</ApplicationVersion></info>"
                                    << QStringList{"A & B", "1.0", "3.0"};
        QTest::newRow("any letter case, any order")
            << "<INFO><applicationversion>4</applicationversion><PLUGINNAME>x</PLUGINNAME></INFO>"
            << QStringList{"x", "", "4"};
        QTest::newRow("whitespace inside kept") << "<info><PluginName>  </PluginName><PluginVersion>\n1\n</PluginVersion></info>"
                                                << QStringList{"  ", "\n1\n", ""};
        QTest::newRow("text and CDATA joined") << "<info><PluginName>a<![CDATA[<b>]]>c</PluginName></info>"
                                               << QStringList{"a<b>c", "", ""};
        QTest::newRow("empty forms") << "<info><PluginName/><PluginVersion></PluginVersion></info>"
                                     << QStringList{"", "", ""};
        QTest::newRow("no info") << "" << QStringList{"", "", ""};
        // The second block holds just a name. The name is replaced while the version "1" of the
        // first block stays, so a later block sets what it has and does not clear the rest.
        QTest::newRow("second info sets again") << "<info><PluginName>a</PluginName><PluginVersion>1</PluginVersion></info>"
                                                   "<info><PluginName>b</PluginName></info>"
                                                << QStringList{"b", "1", ""};
        // A PluginName counts only within an info element. The one inside foo is passed over
        // although its own name fits, and an unknown element within info changes nothing.
        QTest::newRow("other elements ignored") << "<foo><PluginName>x</PluginName></foo><info><bar>y</bar></info>"
                                                << QStringList{"", "", ""};
    }
    void readsFields()
    {
        QFETCH(QString, info);
        QFETCH(QStringList, fields);
        // The root's name is of no importance to the reader, which is why this one is called
        // anyRoot.
        const WidgetInfoContent content = WidgetInfoXML::parse("<?xml version=\"1.0\"?>\n<anyRoot>\n" + info + "\n</anyRoot>");
        QCOMPARE(QStringList({content.PluginName, content.PluginVersion, content.ApplicationVersion}), fields);
    }

    void readsSettingsByStoredKind_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("rows"); // name=text, name=[x] / name=[ ] for check boxes
        QTest::newRow("string, value, integer") << "<item><key>Plugin Name</key><string>W</string></item>"
                                                   "<item><key>HTMLCode</key><value>&lt;p&gt;</value></item>"
                                                   "<item><key>DefaultWidth</key><integer>-12</integer></item>"
                                                << QStringList{"Plugin Name=W", "HTML Code=<p>", "Default Width=-12"};
        // The stored kind decides between a check box and a text, not the kind the setting usually
        // has. UniqueHeadCode stored as the string TRUE therefore gives the text TRUE, while the
        // stored booleans give check boxes.
        QTest::newRow("booleans, and one stored as text")
            << "<item><key>FullWidth</key><boolean>1</boolean></item><item><key>useJquery</key><boolean>0</boolean></item>"
               "<item><key>UniqueHeadCode</key><string>TRUE</string></item>"
            << QStringList{"Can Be Full Width=[x]", "Use jQuery=[ ]", "Unique Head Coder=TRUE"};
        // Just the strings of an array reach the cell, joined by line breaks: the integer 3
        // between the two scripts is left out. An array of integers alone leaves an empty text,
        // but its row stays.
        QTest::newRow("array keeps its strings")
            << "<item><key>Javascript</key><array><string>a.js</string><integer>3</integer><string>b.js</string></array></item>"
               "<item><key>StyleSheets</key><array><integer>1</integer></array></item>"
            << QStringList{"External Javascript Files/Links=a.js\nb.js", "External StyleSheets Files/Links="};
        QTest::newRow("kinds without text are empty")
            << "<item><key>cssCode</key><double>2.5</double></item><item><key>FooterCode</key><color>1,2,3</color></item>"
               "<item><key>HeadCode</key><dictionary/></item><item><key>PreviewHTMLCode</key><nonsense>x</nonsense></item>"
               "<item><key>MinWidth</key></item>"
            << QStringList{"CSS Code=", "Footer Code=", "Head Code=", "Preview HTML Code=", "Minumum Width="};
        // A later key or value in the same item replaces the earlier one, so x and "lost" are
        // gone. The item element may have any name, here entry, and a key in another letter case
        // still finds its setting and shows the setting's display name.
        QTest::newRow("key in other letter case, last key and value win")
            << "<entry><KEY>x</KEY><string>lost</string><key>defaultheight</key><integer>7</integer></entry>"
            << QStringList{"Default Height=7"};
        QTest::newRow("keys differing in case give two rows")
            << "<item><key>DefaultWidth</key><integer>1</integer></item><item><key>DEFAULTWIDTH</key><integer>2</integer></item>"
            << QStringList{"Default Width=1", "Default Width=2"};
        QTest::newRow("display name as key and unknown key keep their names")
            << "<item><key>Default Width</key><integer>5</integer></item><item><key>futureSetting</key><string>f</string></item>"
            << QStringList{"Default Width=5", "futureSetting=f"};
        // An item without key text has no name to show or save under and gives no row, even when
        // it holds a value. A key without a value, like MinWidth above, does give one.
        QTest::newRow("items without key text skipped")
            << "<item><key/><string>a</string></item><item><string>b</string></item><item><key></key></item>"
            << QStringList{};
    }
    void readsSettingsByStoredKind()
    {
        QFETCH(QString, items);
        QFETCH(QStringList, rows);
        const WidgetInfoContent content = WidgetInfoXML::parse("<widget><dict>" + items + "</dict></widget>");
        QStringList got;
        for (const WidgetSettingEntry &entry : content.settings)
            got << entry.name + "=" + (entry.isCheckBox ? (entry.checked ? "[x]" : "[ ]") : entry.text);
        QCOMPARE(got, rows);
    }

    void unreadableSettingValueGivesEmptyCell()
    {
        // An empty typed-value wrapper cannot be decoded; its row stays, empty, and the others
        // still come.
        const WidgetInfoContent content = WidgetInfoXML::parse(
            "<widget><dict><item><key>HeadCode</key><TransportableItem/></item>"
            "<item><key>DefaultWidth</key><integer>9</integer></item></dict></widget>");
        // The sizes are compared first because the lines below read both entries by index.
        QCOMPARE(content.settings.size(), 2);
        QCOMPARE(content.settings.at(0).name, "Head Code");
        QCOMPARE(content.settings.at(0).text, "");
        // The missing value is what sets an item that could not be decoded apart from a setting
        // stored as an empty text: the text alone is "" for both.
        QVERIFY(!content.settings.at(0).value);
        QCOMPARE(content.settings.at(1).text, "9");
        // The failure is logged under the setting's key, and the test expects that entry at the
        // front of the log.
        QVERIFY(RuntimeExceptionPlus::mDebugLog().first().contains("HeadCode"));
    }

    // Every item a file holds is either read whole, and saved from its cell, or kept, named when
    // the widget opens and saved as the file held it: no setting is lost, no save fails, and a
    // second save writes what the first wrote.
    void settingItemShapesThroughASave_data()
    {
        QTest::addColumn<QString>("items");      // the content of the file's items, "</item><item>" between two
        QTest::addColumn<QString>("shown");      // the value cells joined by "|"; [x] / [ ] for a check box
        QTest::addColumn<QString>("told");       // the first line of what the designer is told, "" for nothing
        QTest::addColumn<QString>("saved");      // the items as the save writes them, "" when as the file held them
        QTest::addColumn<QString>("shownAgain"); // when the saved file is opened
        QTest::addColumn<QString>("toldAgain");
        QTest::addColumn<QString>("savedAgain"); // "" when the first save's items
        const auto told = [](const QString &name) { return "The setting “" + name + "” could not be read whole."; };
        // A row whose saved file opens as the file did.
        const auto row = [](const char *name, const QString &items, const QString &shown, const QString &told,
                            const QString &saved = QString()) {
            // The expectations after the first save are the same as before it, so such a row says
            // that a save changes neither what is shown nor what is told. A null saved text, the
            // default, stands for the items as the file held them; the check is for null, so an
            // empty literal would ask for an empty item.
            QTest::newRow(name) << items << shown << told << saved << shown << told << QString();
        };
        const QString html = "<key>HTMLCode</key>";
        const QString future = "<key>future</key>";
        // The plain form that the rows with a comment, an instruction or blanks beside the value
        // are saved as. For a known setting that layout is dropped without a word, because the
        // value itself is read whole.
        const QString a = html + "<string>a</string>";

        // Read whole: one value of the setting's kind, layout beside it.
        row("value then comment", html + "<string>a</string><!-- keep -->", "a", "", a);
        row("value then instruction", html + "<string>a</string><?tool keep?>", "a", "", a);
        row("value then blanks", html + "<string>a</string>\n\t ", "a", "", a);
        row("layout everywhere", "\n<!-- c -->" + html + "<?p?>\n<string>a</string>\n<!-- d -->\n", "a", "", a);
        // The cell shows the decoded markup, and the save puts it into CDATA, not back into
        // references. The form changes and the meaning does not, so nothing is told.
        row("escaped markup then comment", html + "<string>&lt;div id=\"w\"&gt;my widget&lt;/div&gt;</string><!-- keep -->",
            "<div id=\"w\">my widget</div>", "", html + "<string><![CDATA[<div id=\"w\">my widget</div>]]></string>");
        row("integer then comment", "<key>DefaultWidth</key><integer>300</integer><!-- width in px -->", "300", "",
            "<key>DefaultWidth</key><integer>300</integer>");
        row("boolean then instruction", "<key>FullWidth</key><boolean>1</boolean><?x?>", "[x]", "",
            "<key>FullWidth</key><boolean>1</boolean>");
        row("array then comment", "<key>Javascript</key><array><string>a.js</string></array><!-- c -->", "a.js", "",
            "<key>Javascript</key><array><string>a.js</string></array>");
        row("array on lines", "<key>Javascript</key><array>\n<string>a.js</string>\n<string>b.js</string>\n</array>",
            "a.js\nb.js", "", "<key>Javascript</key><array><string>a.js</string><string>b.js</string></array>");
        // One empty entry shows an empty cell and is written back from it as one empty entry. An
        // array without entries shows the same empty cell, so the cell could not tell the two
        // apart, and further on that array is kept as the file held it.
        row("array of one empty entry", "<key>Javascript</key><array><string></string></array>", "", "",
            "<key>Javascript</key><array><string></string></array>");
        // The writer itself gives this setting as a string for old hosts, as oldHost checks, so
        // text under this boolean is read whole. The array under useJquery further on is not.
        row("old-host text under a boolean", "<key>UniqueHeadCode</key><string>TRUE</string>", "TRUE", "",
            "<key>UniqueHeadCode</key><string>TRUE</string>");
        // An unknown setting that is read whole is expected back with its comment, where a known
        // one loses it. Nothing is told in either case.
        row("unknown text", future + "<string>a</string><!-- c -->", "a", "");
        row("unknown boolean", future + "<boolean>1</boolean>", "[x]", "");

        // An empty file list, on two lines, with a comment, or with text (a save failed on each).
        row("array on two lines", "<key>Javascript</key><array>\n</array>", "", told("External Javascript Files/Links"));
        row("unknown array on two lines", future + "<array>\n</array>", "", told("future"));
        row("array of a comment", "<key>Javascript</key><array><!-- none yet --></array>", "",
            told("External Javascript Files/Links"));
        row("integer array with a comment", "<key>StyleSheets</key><array><integer>1</integer><!-- c --></array>", "",
            told("External StyleSheets Files/Links"));
        row("array of text", "<key>PreviewHTMLCode</key><array>text</array>", "", told("Preview HTML Code"));
        row("unknown array of text", future + "<array>text</array>", "", told("future"));
        row("empty array", "<key>Javascript</key><array></array>", "", told("External Javascript Files/Links"));

        // Markup inside a value.
        row("string holding markup", html + "<string><div id=\"w\">my widget</div></string>", "", told("HTML Code"));
        // The cell takes just the text that stands directly in the string, a and c. Saving from
        // the cell would lose the bold part, so the item goes back as the file held it and the
        // setting is named.
        row("string holding markup among text", html + "<string>a<b>bold</b>c</string>", "ac", told("HTML Code"));
        row("unknown string holding markup", future + "<string>a<b>bold</b>c</string>", "ac", told("future"));
        row("integer holding markup", "<key>DefaultHeight</key><integer><b>250</b></integer>", "0",
            told("Default Height"));
        row("file-list entry holding markup", "<key>Javascript</key><array><string><b>a.js</b></string></array>", "",
            told("External Javascript Files/Links"));
        // The text shown is complete, yet the comment lies inside the value and not beside it, and
        // the cell has no place for it. That makes the item a kept one, unlike a comment after the
        // value.
        row("string holding a comment", html + "<string>a<!-- c -->b</string>", "ab", told("HTML Code"));

        // Unknown arrays and dictionaries the writer could not write back.
        row("unknown array with a comment", future + "<array><string>a</string><!-- c --></array>", "a", told("future"));
        row("unknown array with an unknown element", future + "<array><foo></foo><string>a</string></array>", "a",
            told("future"));
        row("unknown dictionary with a comment after a value",
            future + "<dictionary><item><key>k</key><string>v</string><!-- c --></item></dictionary>", "", told("future"));
        row("dictionary with a comment after a value",
            "<key>HeadCode</key><dictionary><item><key>k</key><string>v</string><!-- c --></item></dictionary>", "",
            told("Head Code"));

        // Keys that differ only in letter case: two settings.
        row("keys differing in case", "<key>DefaultWidth</key><integer>1</integer></item><item><key>DEFAULTWIDTH</key><integer>2</integer>",
            "1|2", told("Default Width"));
        // The message is in the singular and names FUTURE, so of two keys that differ only in
        // letter case the first is read whole and the later one is kept. Both rows stay and both
        // items go back as they stood.
        row("unknown keys differing in case", future + "<string>a</string></item><item><key>FUTURE</key><string>b</string>",
            "a|b", told("FUTURE"));
        row("the same key twice", html + "<string>a</string></item><item>" + html + "<string>b</string>", "a|b",
            told("HTML Code"));

        // Two values, text or CDATA beside or instead of a value, a value of another kind.
        row("two values of different kinds", "<key>DefaultHeight</key><integer>200</integer><string>two values</string>",
            "two values", told("Default Height"));
        row("unknown with two values", future + "<integer>200</integer><string>two values</string>", "two values",
            told("future"));
        row("text only", html + "&lt;div&gt;my widget&lt;/div&gt;", "", told("HTML Code"));
        row("unknown text only", future + "&lt;div&gt;", "", told("future"));
        row("CDATA only", html + "<![CDATA[<div>my widget</div>]]>", "", told("HTML Code"));
        row("unknown CDATA only", future + "<![CDATA[<div>]]>", "", told("future"));
        row("value then text", html + "<string>a</string>stray", "a", told("HTML Code"));
        row("value then CDATA", html + "<string>a</string><![CDATA[b]]>", "a", told("HTML Code"));
        row("value then unknown element", html + "<string>a</string><note>n</note>", "a", told("HTML Code"));
        row("two value elements: the later shown", html + "<string>b</string><string>a</string>", "a", told("HTML Code"));
        row("array under a boolean", "<key>useJquery</key><array><string>a</string></array>", "a", told("Use jQuery"));
        // A value of another kind than its setting's is still shown where it has text, but is not
        // taken as read whole. The row below shows why: an integer that is no number shows 0, and
        // saving that cell would replace the word in the file by a 0 nobody entered.
        row("text under an integer", "<key>PreviewDelay</key><string>250ms</string>", "250ms", told("Preview Delay"));
        row("integer of no number", "<key>PreviewDelay</key><integer>fast</integer>", "0", told("Preview Delay"));
        row("integer under a text", html + "<integer>5</integer>", "5", told("HTML Code"));
        row("boolean of another word", "<key>FullWidth</key><boolean>yes</boolean>", "[ ]", told("Can Be Full Width"));
        row("file URL entry", "<key>Javascript</key><array><string>file:///a/b.js</string></array>", "file:///a/b.js",
            told("External Javascript Files/Links"));
        row("element of no known kind", html + "<note>n</note>", "", told("HTML Code"));
        row("value that cannot be read", "<key>FooterCode</key><color>1</color>", "", told("Footer Code"));
        row("value the cell cannot show", "<key>DefaultWidth</key><double>2.5</double>", "", told("Default Width"));
        row("unknown value the cell cannot show", future + "<double>2.5</double>", "", told("future"));
        row("array without text", "<key>StyleSheets</key><array><integer>1</integer></array>", "",
            told("External StyleSheets Files/Links"));
        row("unknown setting of no known kind", future + "<note a=\"1\">n</note>", "", told("future"));
        // The text is read without loss, but a string written from the cell would come out without
        // the attribute, so the item is kept.
        row("value with an attribute", html + "<string a=\"1\">x</string>", "x", told("HTML Code"));

        // Instructions, comments and blanks inside a kept value stay as they are, save after save.
        row("instruction inside a kept value", html + "<note><?php echo 1; ?></note>", "", told("HTML Code"));
        row("instruction inside a string", html + "<string><?php echo 1; ?></string>", "", told("HTML Code"));
        row("unknown instruction inside a value", future + "<note><?php echo 1; ?></note>", "", told("future"));
        row("comment inside a kept value", html + "<note><!-- c --><b>x</b></note>", "", told("HTML Code"));
        row("blanks between a kept value's elements", html + "<note>\n  <b>x</b>\n  <i>y</i>\n</note>", "",
            told("HTML Code"));

        // An entity reference the reader cannot resolve: its name is kept, as text, since the saved
        // file does not declare it; that text is then read whole.
        QTest::newRow("unresolved entity")
            << html + "<string>a&undeclared;b</string>" << "ab" << told("HTML Code")
            << html + "<string>a&amp;undeclared;b</string>" << "a&undeclared;b" << ""
            << html + "<string><![CDATA[a&undeclared;b]]></string>";
        // An unknown setting goes back in the form the first save gave it, so the last column
        // stays null and the second save must equal the first. The known setting above is written
        // from its cell instead, and so moves from a reference to CDATA.
        QTest::newRow("unknown unresolved entity")
            << future + "<string>a&undeclared;b</string>" << "ab" << told("future")
            << future + "<string>a&amp;undeclared;b</string>" << "a&undeclared;b" << "" << QString();
    }
    void settingItemShapesThroughASave()
    {
        QFETCH(QString, items);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        QFETCH(QString, saved);
        QFETCH(QString, shownAgain);
        QFETCH(QString, toldAgain);
        QFETCH(QString, savedAgain);
        const auto cells = [](const cLSTMainProperties &list) {
            QStringList got;
            for (int row = 0; row < list.ListCount(); ++row)
                got << (list.effectiveCellType(row, 1) == MegaListbox::TypeCheckbox
                            ? QString(list.CellCheck(row, 1) ? "[x]" : "[ ]")
                            : list.Cell(row, 1));
            return got.join('|');
        };
        // The items column leaves out the outermost item tags, which the file text below adds. One
        // separator therefore means two items: the row for keys differing in case holds one and
        // must give two settings.
        const qsizetype count = items.count("</item><item>") + 1;
        // An external document type lets a reference stand unresolved.
        const QString file = "<?xml version=\"1.0\"?>\n<!DOCTYPE widget SYSTEM \"widget.dtd\">\n<widget>\n"
                             "<info><PluginVersion>1</PluginVersion></info>\n<dict><item>"
                             + items + "</item></dict>\n<options>\n</options>\n</widget>";
        const WidgetInfoContent content = WidgetInfoXML::parse(file);
        QCOMPARE(content.settings.size(), count);
        // value(0) gives an empty text when the message has no lines, which is how a row that
        // expects nothing to be told compares equal.
        QCOMPARE(WidgetInfoXML::unreadSettingsMessage(content.settings).value(0), told);
        WidgetLists opened;
        opened.fill(content);
        QCOMPARE(cells(*opened.settings), shown);

        // A change elsewhere, then a save.
        opened.identity.PluginVersion = "2";
        QString first;
        try {
            first = WidgetInfoXML::write(opened.info());
        } catch (const RuntimeException &error) {
            // Caught here so that the failure carries the save's own message and the row it
            // belongs to.
            QFAIL(qPrintable("The save failed: " + error.Message));
        }
        // The version that was changed stands in the info block, so the settings block can still
        // be compared with the file's items as a whole.
        QCOMPARE(opened.info().settingsBlock, "<dict><item>" + (saved.isNull() ? items : saved) + "</item></dict>");
        // The saved text has no document type, so a reference written back unresolved would be an
        // error to the bare reader. This is what holds the rows with an undeclared entity to
        // writing its name as text.
        QVERIFY2(wellFormed(first), qPrintable(first));

        const WidgetInfoContent again = WidgetInfoXML::parse(first);
        QCOMPARE(again.settings.size(), count);
        QCOMPARE(WidgetInfoXML::unreadSettingsMessage(again.settings).value(0), toldAgain);
        WidgetLists reopened;
        reopened.fill(again);
        QCOMPARE(cells(*reopened.settings), shownAgain);
        if (savedAgain.isNull()) {
            // After one save the form is settled: opening that file and saving it again gives the
            // same text, down to the last character.
            QCOMPARE(WidgetInfoXML::write(reopened.info()), first);
        } else {
            // Here the kept item has turned into a value that is read whole, so the second save
            // may differ from the first. It has to be settled by then, which saving once more from
            // a third set of lists shows.
            QCOMPARE(reopened.info().settingsBlock, "<dict><item>" + savedAgain + "</item></dict>");
            const QString second = WidgetInfoXML::write(reopened.info());
            WidgetLists third;
            third.fill(WidgetInfoXML::parse(second));
            QCOMPARE(WidgetInfoXML::write(third.info()), second);
        }
    }


    // Files of generated items, each opened, saved, opened again and saved again: no save fails,
    // every setting comes back, the two saves are the same text, and no value changes meaning.
    void generatedSettingItemsThroughASave()
    {
        constexpr quint32 kSeed = 58;
        constexpr int kFiles = 250;
        SettingItemGrammar grammar(kSeed);
        // Says what a setting means, apart from how it is written. A kept item is compared by its
        // content as held, since it is to go back untouched; a value read whole is compared by its
        // typed description, so a move from references to CDATA makes no difference.
        const auto meanings = [](const WidgetInfoContent &content) {
            QStringList got;
            for (const WidgetSettingEntry &entry : content.settings)
                got << entry.name + "=" + (entry.kept ? "kept:" + entry.kept->content : describe(entry.value));
            return got;
        };
        for (int n = 0; n < kFiles; ++n) {
            QString items;
            // The number of items, one to four, comes from a generator made for this file alone.
            // The grammar's own draws run on from file to file, so making file 40 again takes the
            // 40 files before it as well.
            for (int i = 1 + int(QRandomGenerator(kSeed + n).bounded(4)); i > 0; --i)
                items += "<item>" + grammar.item() + "</item>";
            const QString file = "<widget>\n<info><PluginVersion>1</PluginVersion></info>\n<dict>" + items + "</dict>\n</widget>";
            // Put together before the first call that can fail, so that every failure below can
            // show the seed, the file's number and its text.
            const QByteArray where = QStringLiteral("seed %1, file %2:\n%3").arg(kSeed).arg(n).arg(file).toUtf8();
            WidgetInfoContent first;
            try {
                first = WidgetInfoXML::parse(file);
            } catch (const RuntimeException &error) {
                QFAIL(where + "\nnot read: " + error.Message.toUtf8());
            }
            // Declared outside the try because the comparisons after it still need both saves and
            // the second reading.
            QString file2;
            QString file3;
            WidgetInfoContent second;
            try {
                WidgetLists opened;
                opened.fill(first);
                file2 = WidgetInfoXML::write(opened.info());
                // Reading the first save is part of the same try, so a saved text that cannot be
                // read back also ends the test as a failed save.
                second = WidgetInfoXML::parse(file2);
                WidgetLists reopened;
                reopened.fill(second);
                file3 = WidgetInfoXML::write(reopened.info());
            } catch (const RuntimeException &error) {
                QFAIL(where + "\nthe save failed: " + error.Message.toUtf8());
            }
            QVERIFY2(wellFormed(file2), where.constData());
            // Every setting, and what it means: a kept item as held, a value read whole as read.
            QVERIFY2(meanings(second) == meanings(first),
                     where + "\nsaved:\n" + file2.toUtf8());
            // The grammar makes no reference that cannot be resolved, so unlike the rows for
            // undeclared entities the text must be settled after a single save.
            QVERIFY2(file3 == file2, where + "\nfirst save:\n" + file2.toUtf8() + "\nsecond:\n" + file3.toUtf8());
        }
    }

    // A kept value goes back only while the setting has none: a value given since is saved instead.
    void keptValueGivesWayToAGivenOne()
    {
        WidgetLists widget;
        widget.fill(WidgetInfoXML::parse("<widget><dict><item><key>HTMLCode</key><note>n</note></item>"
                                         "<item><key>future</key><note>f</note></item></dict></widget>"));
        QCOMPARE(widget.info().settingsBlock, "<dict><item><key>HTMLCode</key><note>n</note></item>"
                                              "<item><key>future</key><note>f</note></item></dict>");
        // Row 0 is HTMLCode, shown with an empty cell because its note could not be read. Giving
        // it a value ends the keeping for that row alone: the future row, still without a value,
        // goes back as its note.
        QVERIFY(widget.settings->GiveValue(0, "<p>new</p>"));
        QCOMPARE(widget.info().settingsBlock,
                 "<dict><item><key>HTMLCode</key><string><![CDATA[<p>new</p>]]></string></item>"
                 "<item><key>future</key><note>f</note></item></dict>");
        // The message is made from entries as they are read, so the same text is parsed anew and
        // the value given above plays no part in it. More than one setting takes the plural form
        // of the sentence.
        const QStringList told = WidgetInfoXML::unreadSettingsMessage(
            WidgetInfoXML::parse("<widget><dict><item><key>HTMLCode</key><note>n</note></item>"
                                 "<item><key>future</key><note>f</note></item></dict></widget>").settings);
        QCOMPARE(told.value(0), "These settings could not be read whole: “HTML Code”, “future”.");
        // The first line names the settings and one more line follows it. That line's words are
        // not checked here.
        QCOMPARE(told.size(), 2);

        // Many are named up to ten.
        QString items;
        // The twelve keys run from k0 to k11. Ten are named, and the remaining 12 - 10 make the "2
        // more".
        for (int i = 0; i < 12; ++i)
            items += QStringLiteral("<item><key>k%1</key><note/></item>").arg(i);
        QCOMPARE(WidgetInfoXML::unreadSettingsMessage(WidgetInfoXML::parse("<widget><dict>" + items + "</dict></widget>").settings)
                     .value(0),
                 "These settings could not be read whole: “k0”, “k1”, “k2”, “k3”, “k4”, “k5”, “k6”, “k7”, “k8”, “k9” and 2 more.");
    }

    void twoDictBlocksAppend()
    {
        // The two blocks stand apart, with an options block between them and their names in
        // different letter case. Their items are joined in file order and the second block does
        // not replace the first, although both hold the same key.
        const WidgetInfoContent content = WidgetInfoXML::parse(
            "<widget><dict><item><key>DefaultWidth</key><integer>1</integer></item></dict><options/>"
            "<DICT><item><key>DefaultWidth</key><integer>2</integer></item></DICT></widget>");
        QCOMPARE(content.settings.size(), 2);
        QCOMPARE(content.settings.at(0).text, "1");
        QCOMPARE(content.settings.at(1).text, "2");
    }

    // An unknown setting keeps its row and goes back under its key, typed as stored.
    void unknownSettingsSurviveASave()
    {
        // Just the string of this list can be shown in a cell, as the rows on stored kinds have
        // it. The integer 4 can come back only if the typed value itself is saved and not the
        // cell's text. FullWidth at 0 must be written too and not dropped for being off.
        const QString stored = "<dict><item><key>futureList</key><array><string>a</string><integer>4</integer></array></item>"
                               "<item><key>futureFlag</key><boolean>1</boolean></item>"
                               "<item><key>FullWidth</key><boolean>0</boolean></item></dict>";
        WidgetLists widget;
        widget.fill(WidgetInfoXML::parse("<widget>" + stored + "</widget>"));
        QCOMPARE(widget.settings->ListCount(), 3);
        QCOMPARE(widget.settings->Cell(0, 0), "futureList");
        QCOMPARE(widget.info().settingsBlock, stored);
    }

    void readsWindowOptions_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("expected"); // apply|kind|text, "-" where left alone
        QTest::newRow("apply only") << "<windowOption><ApplyButton>TRUE</ApplyButton></windowOption>" << "1|-|-";
        QTest::newRow("apply lower case forms") << "<windowOption><applybutton>yes</applybutton></windowOption>" << "1|-|-";
        QTest::newRow("apply 1") << "<windowOption><ApplyButton>1</ApplyButton></windowOption>" << "1|-|-";
        QTest::newRow("apply FALSE") << "<windowOption><ApplyButton>FALSE</ApplyButton></windowOption>" << "0|-|-";
        // The apply text is compared without trimming, so the leading blank makes it count as off.
        // Help text is trimmed, as the row with the video address on its own line shows.
        QTest::newRow("apply untrimmed") << "<windowOption><ApplyButton> TRUE</ApplyButton></windowOption>" << "0|-|-";
        // An element without content leaves the option alone, which the dash tells apart from a 0.
        // Otherwise an empty element in a later block would switch off what an earlier one
        // switched on.
        QTest::newRow("apply empty skipped") << "<windowOption><ApplyButton/></windowOption>" << "-|-|-";
        QTest::newRow("video on its own line") << "<WINDOWOPTION><help>\n<VIDEOURL>\nhttps://y.be/?a=1&amp;b\n</VIDEOURL>\n</help></WINDOWOPTION>"
                                               << "-|1|https://y.be/?a=1&b";
        // Trimming takes off just the two ends. The empty line between a and b is part of the
        // text.
        QTest::newRow("help text with inner lines") << "<windowOption><help><helptext><![CDATA[\n  a\n\nb  \n]]></helptext></help></windowOption>"
                                                    << "-|2|a\n\nb";
        QTest::newRow("url") << "<windowOption><help><HELPURL>u</HELPURL></help></windowOption>" << "-|0|u";
        // An element of unknown name still gives its text, trimmed to m, but leaves the kind
        // unset, so the kind in force before would stay.
        QTest::newRow("unknown kind sets only the text") << "<windowOption><help><manual> m </manual></help></windowOption>" << "-|-|m";
        QTest::newRow("empty kind changes nothing") << "<windowOption><help><helpText/></help></windowOption>" << "-|-|-";
        QTest::newRow("help without element") << "<windowOption><help>text</help></windowOption>" << "-|-|-";
        QTest::newRow("other elements ignored") << "<windowOption><other>1</other></windowOption>" << "-|-|-";
        QTest::newRow("the later help wins") << "<windowOption><help><helpurl>a</helpurl></help><help><videoURL>b</videoURL></help></windowOption>"
                                             << "-|1|b";
        // What counts as content, whatever the element was read into.
        QTest::newRow("blanks are no content") << "<windowOption><ApplyButton> \n\t&#13;</ApplyButton></windowOption>" << "-|-|-";
        // Blanks in CDATA are content while plain blanks are not. The option is therefore set, and
        // since a blank is not one of the words for on, it is set to off.
        QTest::newRow("blank CDATA is content") << "<windowOption><ApplyButton><![CDATA[ ]]></ApplyButton></windowOption>"
                                                << "0|-|-";
        // The comment makes the element count as filled, so the kind becomes help text and the
        // text is set to an empty one. Without the comment, the empty element above changes
        // nothing.
        QTest::newRow("a comment is content") << "<windowOption><help><helpText><!-- c --></helpText></help></windowOption>"
                                              << "-|2|";
        // The blank before the inner element is dropped as layout, which leaves TRUE and switches
        // the option on. Had it stayed in the text, the result would be the 0 of the untrimmed
        // row.
        QTest::newRow("blanks beside an element are layout")
            << "<windowOption><ApplyButton> <b/>TRUE</ApplyButton></windowOption>" << "1|-|-";
        QTest::newRow("blanks between pieces are text")
            << "<windowOption><help><helpText><![CDATA[a]]> <![CDATA[b]]></helpText></help></windowOption>" << "-|2|a b";
        // Three blocks are read one on top of the other: the first sets apply, kind and text, the
        // empty one changes nothing, and the last turns apply off and leaves the help alone.
        // Options between them do not get in the way.
        QTest::newRow("later blocks on top")
            << "<windowOption><ApplyButton>T</ApplyButton><help><helpurl>u</helpurl></help></windowOption>"
               "<option><controlType>2</controlType></option><windowOption/>"
               "<windowOption><ApplyButton>no</ApplyButton></windowOption>"
            << "0|0|u";
    }
    void readsWindowOptions()
    {
        QFETCH(QString, block);
        QFETCH(QString, expected);
        const QString text = "<widget><options>" + block + "</options></widget>";
        // The same block goes through the default reading and through the reading into controls.
        // One expectation serves both, so the two ways cannot come to differ unnoticed.
        QCOMPARE(described(WidgetInfoXML::parse(text).windowOptions), expected);
        QCOMPARE(described(WidgetInfoXML::parse(text, WidgetInfoXML::OptionsReading::AsControls).windowOptions), expected);
    }

    void optionsBlockHandedOnAsText()
    {
        const WidgetInfoContent content = WidgetInfoXML::parse(
            "<widget>\n<Options>\n<option>\n\t\t<controlType>2</controlType>\n\t\t<optionName>s</optionName>\n\t</option>\n"
            "<windowOption><ApplyButton>TRUE</ApplyButton></windowOption>\n</Options>\n</widget>");
        QCOMPARE(content.optionsBlocks.size(), 1);
        WidgetLists widget;
        // The spy must be in place before FromCode runs, because the control list announces a
        // window block by this signal while it reads. That block is not a control, so the list
        // ends up with one entry.
        QSignalSpy windowOptions(widget.controls, &cLSTControlEditor::ParseWindowOption);
        widget.controls->FromCode(content.optionsBlocks.first());
        QCOMPARE(widget.controls->ListCount(), 1);
        QCOMPARE(widget.controls->controlAt(0)->internalID, 2);
        QCOMPARE(windowOptions.count(), 1);
        QCOMPARE(windowOptions.at(0).at(0).value<WindowOptions>().includeApplyButton, true);
    }

    // ---- Failed readings ----

    void malformedTextRaises_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unclosed") << "<widget><info>";
        QTest::newRow("two roots") << "<a/><b/>";
        QTest::newRow("forbidden character") << QString("<widget>") + QChar(1) + "</widget>";
        QString attributes;
        // The names run from a0 to a1000 and are all different, so the tag cannot be refused for a
        // repeated attribute; the number of them is what counts.
        for (int i = 0; i < 1001; ++i)
            attributes += QStringLiteral(" a%1=\"\"").arg(i);
        // Qt would check each such tag in time quadratic in its attributes.
        QTest::newRow("1,001 attributes") << "<widget><info" + attributes + "/></widget>";
        // The widget has no info element that could take the default, so the declaration alone is
        // enough for the text to be refused.
        QTest::newRow("declared default attributes") << "<!DOCTYPE widget [<!ATTLIST info a CDATA 'x'>]><widget/>";
    }
    void malformedTextRaises()
    {
        QFETCH(QString, text);
        try {
            WidgetInfoXML::parse(text);
            QFAIL("parsed");
        } catch (const UnsupportedFormatException &error) {
            // Just the start of the message is compared. What follows it depends on the fault in
            // the row's text.
            QVERIFY2(error.Message.startsWith("The widget definition is not well-formed XML: "), qPrintable(error.Message));
        }
    }

    void fileReading()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Trouble with getting at the file, a missing path or a folder in its place, raises an
        // IOException. Content that was reached but cannot be used raises an
        // UnsupportedFormatException, as in the lines further down.
        QVERIFY_THROWS_EXCEPTION(IOException, WidgetInfoXML::read(dir.filePath("missing/info.xml")));
        QVERIFY(QDir(dir.path()).mkdir("info.xml"));
        QVERIFY_THROWS_EXCEPTION(IOException, WidgetInfoXML::read(dir.filePath("info.xml")));

        // Another name is needed, since info.xml is a folder by now.
        const QString path = dir.filePath("other.xml");
        QVERIFY(writeFile(path, "<widget><info><PluginName>x</info></widget>"));
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, WidgetInfoXML::read(path));

        // The encoding comes from a byte-order mark or the declaration.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The byte-order mark tells the encoding and agrees with the declaration. The second
        // character of the name takes a surrogate pair in UTF-16, so both halves have to be kept
        // together.
        QVERIFY(writeFile(path, utf16.encode(QString("<?xml version=\"1.0\" encoding=\"UTF-16\"?><w><info><PluginName>é😀</PluginName></info></w>"))));
        QCOMPARE(WidgetInfoXML::read(path).PluginName, "é😀");
        // The single byte is the letter é in the declared encoding. Without a declaration the same
        // byte is not valid UTF-8, and further down it makes the reading fail.
        QVERIFY(writeFile(path, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><w><info><PluginName>\xe9</PluginName></info></w>")));
        QCOMPARE(WidgetInfoXML::read(path).PluginName, "é");
        QVERIFY(writeFile(path, QByteArray("<w><info><PluginName>\xc3\xa9</PluginName></info></w>")));
        QCOMPARE(WidgetInfoXML::read(path).PluginName, "é");
        QVERIFY(writeFile(path, QByteArray("<w><info><PluginName>\xe9</PluginName></info></w>")));
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, WidgetInfoXML::read(path));
        QVERIFY(writeFile(path, QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><w/>")));
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, WidgetInfoXML::read(path));
    }

    // The file is decoded a piece at a time as the parser reads on; what it gives, and the message
    // for a fault, are what decoding it whole and then reading the text give, wherever pieces end.
    void decodedInPiecesAsWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
        // These characters take two, three and four bytes in UTF-8, and one takes a surrogate pair
        // in UTF-16. The growing number shifts their places from item to item, and 3,000 items
        // make about 170 kB of UTF-8, so pieces have many chances to end within a character.
        const QString settings = QString::fromUtf8("<item><key>k😀 %1</key><string>v é€</string></item>");
        QString body = QString::fromUtf8("<w><info><PluginName>é😀€</PluginName></info><dict>");
        for (int i = 0; i < 3000; ++i)
            body += settings.arg(i);
        body += QStringLiteral("</dict></w>");
        const auto utf8 = int(QStringConverter::Utf8);
        QTest::newRow("UTF-8, many pieces long") << body.toUtf8() << utf8;
        QTest::newRow("UTF-16 with its mark")
            << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(body))
            << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16, big-endian, with its mark")
            << QByteArray(QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(body))
            << int(QStringConverter::Utf16BE);
        // Taking three characters off leaves just the opening bracket of the last closing tag, so
        // the fault shows after all the settings have been read.
        QTest::newRow("a fault at the end") << body.chopped(3).toUtf8() << utf8;
        // The parser meets its fault near the start, long before the byte that is no text.
        // Decoding the whole finds that byte first, so the expected message is about the encoding,
        // and reading in pieces must go on decoding after the parser's fault to give the same one.
        QTest::newRow("a fault early, bytes that are no text late")
            << QString(QStringLiteral("<w><info><PluginName>x</info>") + body).toUtf8() + "\xff</w>" << utf8;
        QTest::newRow("bytes that are no text in the first piece") << "<w>\xc3</w>" + body.toUtf8() << utf8;
        QTest::newRow("a character cut off at the end") << body.toUtf8() + "\xf0\x9f\x98" << utf8;
        QTest::newRow("UTF-8 with its mark") << "\xef\xbb\xbf" + body.toUtf8() << utf8;
        QTest::newRow("a declared encoding the file is not read in")
            << "<?xml version=\"1.0\" encoding=\"ISO_8859-1:1987\"?>" + body.toUtf8() << utf8;
    }
    void decodedInPiecesAsWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.xml"));
        QVERIFY(writeFile(path, bytes));
        // What reading the decoded whole gives.
        QString expected;
        // The expectation is worked out here in two plain steps, decoding everything and then
        // parsing, with the encoding taken from the table and not found from the bytes.
        QStringDecoder decoder{QStringConverter::Encoding(encoding)};
        const QString text = decoder.decode(bytes);
        WidgetInfoContent whole;
        if (decoder.hasError()) {
            // Bytes that are not text come before any fault in the XML: the text is not even
            // parsed then.
            expected = QStringLiteral("It holds bytes that are not text of its encoding.");
        } else {
            try {
                whole = WidgetInfoXML::parse(text);
            } catch (const UnsupportedFormatException &error) {
                expected = error.Message;
            }
        }
        try {
            const WidgetInfoContent read = WidgetInfoXML::read(path);
            // Coming this far while a fault was expected is a failure, and the message shows which
            // fault was missed.
            QVERIFY2(expected.isEmpty(), qPrintable(expected));
            QCOMPARE(read.PluginName, whole.PluginName);
            QCOMPARE(read.settings.size(), whole.settings.size());
            // The last setting lies in the last piece, so its name and text show that the reading
            // went through to the end without losing or shifting a character.
            QCOMPARE(read.settings.constLast().name, whole.settings.constLast().name);
            QCOMPARE(read.settings.constLast().text, whole.settings.constLast().text);
        } catch (const UnsupportedFormatException &error) {
            // The file's message is the text's own message with the path in front of it. The path
            // is known only inside the test, so it is put in here and not in the table.
            QCOMPARE(error.Message, QStringLiteral("\"%1\" cannot be opened. %2").arg(path, expected));
        }
    }

    // Nothing but a regular file within the size limit is read; a pipe would block the reader
    // for ever, so the reading returning at all shows the entry was never opened.
    void definitionEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("tooLarge"); // UnsupportedFormatException, else IOException
        QTest::addColumn<QString>("says");  // after the quoted path
        QTest::newRow("named pipe") << "pipe" << false << "is a named pipe, not a file, and was not read.";
        QTest::newRow("socket") << "socket" << false << "is a socket, not a file, and was not read.";
        // The link is followed to see what it leads to, so a pipe is recognised behind it. The
        // message still quotes the link's own path.
        QTest::newRow("link to a named pipe") << "link to pipe" << false << "is a named pipe, not a file, and was not read.";
        QTest::newRow("folder") << "folder" << false << "is a folder, not a file.";
        QTest::newRow("missing") << "missing" << false << "could not be read: The file or folder could not be found";
        QTest::newRow("one byte over 16 MB") << "16 MB + 1" << true << "is larger than 16 MB and was not read.";
        QTest::newRow("1 GB") << "1 GB" << true << "is larger than 16 MB and was not read.";
    }
    void definitionEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, tooLarge);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("info.xml");
        if (entry == "pipe") {
            QVERIFY(makePipe(path));
        } else if (entry == "socket") {
            QVERIFY(makeSocket(path));
        } else if (entry == "link to pipe") {
            // The pipe gets another name, and the path that is read is the link to it.
            QVERIFY(makePipe(dir.filePath("fifo")));
            QVERIFY(QFile::link(dir.filePath("fifo"), path));
        } else if (entry == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("info.xml"));
        } else if (entry != "missing") {
            // Sparse: no disk space, and reading it whole would take all of it into memory.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The cast comes before the shift, so the 1,073,741,824 bytes are worked out in 64
            // bits. The other size is one byte above the limit, the smallest that must be refused.
            QVERIFY(file.resize(entry == "1 GB" ? qint64(1) << 30 : Platform::kMaxXmlTextSize + 1));
        }
        try {
            WidgetInfoXML::read(path);
            QFAIL("read");
        } catch (const RuntimeException &error) {
            // Both exception types are caught through their common base, so a wrong type shows up
            // as a differing name here and does not escape the slot.
            QCOMPARE(error.typeName(), tooLarge ? QString("UnsupportedFormatException") : QString("IOException"));
            QCOMPARE(error.Message, "\"" + path + "\" " + says);
        }
    }

    void definitionAtTheSizeLimitIsRead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray text = "<widget><info><PluginName>x</PluginName></info></widget>";
        // The first eight characters are the opening widget tag, so the blanks land right behind
        // it, where they are mere layout. As many are added as the text falls short of the limit,
        // which makes the file exactly as large as is allowed.
        text.insert(8, QByteArray(Platform::kMaxXmlTextSize - text.size(), ' '));
        QVERIFY(writeFile(dir.filePath("info.xml"), text));
        QCOMPARE(WidgetInfoXML::read(dir.filePath("info.xml")).PluginName, "x");
    }

    void largeDefinitionTakesNoMemory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("info.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 30));
        file.close();
        // In a child, whose peak resident size is set back to its size before the reading.
        int report[2];
        // The child has a memory of its own after the fork, so its result must come back through
        // this pipe.
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(report[0]);
            // Stays at -1 unless the size was measured and the file was refused, so the parent can
            // tell a missing measurement from no growth.
            long grownKilobytes = -1;
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            const long before = residentKilobytes();
            if (before > 0 && clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
                // QFile buffers what is written, so it is the closing that hands the reset to the
                // kernel. It has to come before the reading, whose peak is to be measured.
                clear.close();
                bool refused = false;
                try {
                    WidgetInfoXML::read(path);
                } catch (const UnsupportedFormatException &) {
                    refused = true;
                } catch (...) {
                }
                rusage usage {};
                ::getrusage(RUSAGE_SELF, &usage);
                // Growth counts only when the file was refused as unsupported. On Linux ru_maxrss
                // is in kilobytes, as is the size read before, so the two can be subtracted.
                if (refused)
                    grownKilobytes = usage.ru_maxrss - before;
            }
            // The child leaves by _exit and not by returning, so neither the rest of the tests nor
            // the removal of the temporary folder, which the parent still uses, runs a second time
            // in it.
            const bool written = ::write(report[1], &grownKilobytes, sizeof grownKilobytes) == sizeof grownKilobytes;
            ::_exit(written ? 0 : 1);
        }
        ::close(report[1]);
        long grownKilobytes = -1;
        // Waits until the child has written or ended. The parent has closed its own writing end
        // just before; with that still open, a child that died without writing would leave this
        // call waiting for ever.
        const bool got = ::read(report[0], &grownKilobytes, sizeof grownKilobytes) == sizeof grownKilobytes;
        ::close(report[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(got && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(grownKilobytes >= 0, "the child could not measure, or the file was not refused");
        // The bound is 100 MB, in kilobytes. It leaves wide room for what a process takes up by
        // itself and is still about a tenth of the file, so reading it whole could not pass.
        QVERIFY2(grownKilobytes < 100 * 1024, qPrintable(QString::number(grownKilobytes) + " KB"));
    }

    // ---- Round trips ----

    void everythingRoundTrips_data()
    {
        // The two versions lie on either side of 3, so settings whose form depends on the host go
        // through in both forms.
        QTest::addColumn<QString>("minimum");
        QTest::newRow("new host") << "4.0";
        QTest::newRow("old host") << "2.5";
    }
    void everythingRoundTrips()
    {
        QFETCH(QString, minimum);
        WidgetLists first;
        fillEverything(first);
        // Set after the filling, so that the version of this row is the one that is written.
        first.identity.ApplicationVersion = minimum;
        const QString text = WidgetInfoXML::write(first.info());
        QVERIFY(wellFormed(text));
        // These are the numbers of settings and controls that fillEverything puts in, and they
        // change with it. Without them, a setting or control missing from both sides would leave
        // the texts equal and go unnoticed.
        QCOMPARE(first.settings->ListCount(), 27);
        QCOMPARE(first.controls->ListCount(), 19);

        WidgetLists second;
        second.fill(WidgetInfoXML::parse(text));
        QCOMPARE(second.settings->ListCount(), 27);
        QCOMPARE(second.controls->ListCount(), 19);
        QCOMPARE(second.identity.PluginName, first.identity.PluginName);
        QCOMPARE(second.identity.helpText, first.identity.helpText);
        // Comparing the whole text covers what the single checks above leave out. Those come first
        // because they say more plainly what was lost.
        QCOMPARE(WidgetInfoXML::write(second.info()), text);
    }

    // An Assets List's nested controls, in whatever layout or form its value or a file holds them,
    // are saved again as the first save wrote them: a widget reopened and saved unchanged is the
    // same file, every save reads back, the list shows the same controls after every opening, and
    // what the block held stays.
    void nestedControlsSaveAsRead_data()
    {
        QTest::addColumn<bool>("inFile");     // the text is the element's content in a hand-made file, not the value
        QTest::addColumn<QString>("nested");
        QTest::addColumn<bool>("crlf");       // the file's lines end in CR LF
        QTest::addColumn<int>("controls");    // the nested controls it holds
        QTest::addColumn<QString>("kept");    // a text of the block that every save holds
        const QString listText = "<option>\n\t\t<controlType>1</controlType>\n\t\t<optionName>caption</optionName>\n\t</option>\n"
                                 "<option>\n\t\t<controlType>2</controlType>\n\t</option>";
        const QString tabs = "<options>\n\t\t<option>\n\t\t\t<controlType>1</controlType>\n\t\t</option>\n\t</options>";
        const QString spaces = "  <options>\n        <option>\n            <controlType>1</controlType>\n        </option>\n    </options>  ";
        const QString oneLine = "<option><controlType>1</controlType></option><option><controlType>3</controlType></option>";
        const QString comments = "<option><controlType>1</controlType><!-- note --></option>\n<!-- between -->\n"
                                 "<option><controlType>2</controlType></option>";
        QTest::newRow("value as a list writes it") << false << listText << false << 2 << QString();
        QTest::newRow("value indented with tabs") << false << tabs << false << 1 << QString();
        QTest::newRow("value indented with spaces") << false << spaces << false << 1 << QString();
        QTest::newRow("value on one line") << false << oneLine << false << 2 << QString();
        QTest::newRow("value with comments") << false << comments << false << 2 << QString();
        QTest::newRow("empty value block") << false << "<options></options>" << false << 0 << QString();
        QTest::newRow("file indented with tabs") << true << "\n\t" + tabs + "\n" << false << 1 << QString();
        QTest::newRow("file indented with spaces") << true << spaces << false << 1 << QString();
        QTest::newRow("file with CRLF") << true << "\n\t" + tabs + "\n" << true << 1 << QString();
        QTest::newRow("file on one line") << true << "<options>" + oneLine + "</options>" << false << 2 << QString();
        QTest::newRow("file, empty block") << true << "<options/>" << false << 0 << QString();
        QTest::newRow("file with comments") << true << "\n<options>\n<!-- c -->\n" + comments + "\n</options>" << false << 2 << QString();
        QTest::newRow("file with escaped text")
            << true << "<options><option><controlType>1</controlType><optionName>a &amp; \"b\" &gt; 'c'</optionName></option></options>"
            << false << 1 << QString();
        QTest::newRow("file with a CR between options")
            << true << "<options>&#13;\n<option><controlType>1</controlType></option></options>" << false << 1 << QString();
        // Forms a hand or another tool may write.
        const QString one = "<option><controlType>1</controlType><optionName>a</optionName></option>";
        const QString two = "<option><controlType>2</controlType><optionName>b</optionName></option>";
        // Content that is no control at all is still the user's: it gives no nested controls, and
        // its text has to be found in the saved file. The ampersand is looked for bare, not as a
        // reference.
        QTest::newRow("file, text with an escaped ampersand") << true << "a &amp; b" << false << 0 << "a & b";
        QTest::newRow("file, CDATA holding a tag") << true << "<![CDATA[<x>]]>" << false << 0 << "<x>";
        QTest::newRow("file, text alone") << true << "abc" << false << 0 << "abc";
        QTest::newRow("file, options with an attribute")
            << true << "<options a=\"1\">" + one + "</options>" << false << 1 << "<options a=\"1\">";
        QTest::newRow("file, options with a namespace")
            << true << "\n<options xmlns=\"urn:x\">\n" + one + "\n</options>\n" << false << 1 << "xmlns=\"urn:x\"";
        // Both blocks count. The list made from the value holds a control from each, and the text
        // of the second must be in the saved file, so stopping after the first block would fail
        // twice.
        QTest::newRow("file, the writer's block then another block")
            << true << "\n\t<options>" + one + "</options>\n<options>" + two + "</options>\n" << false << 2 << two;
        QTest::newRow("file, the writer's block then another element")
            << true << "\n\t<options>" + one + "</options>\n<other>x</other>\n" << false << 1 << "<other>x</other>";
        QTest::newRow("file, the writer's list then another block")
            << true << "\n<options>\n\t" + one + "\n</options>\n<options>\n\t" + two + "\n</options>" << false << 2 << two;
        QTest::newRow("file, a comment before the block")
            << true << "<!-- note --><options>" + one + "</options>" << false << 1 << "<!-- note -->";
        QTest::newRow("file, an instruction and text beside the block")
            << true << "<?tool run?>\n<options>" + one + "</options> and more" << false << 1 << "and more";
        QTest::newRow("file, option elements without a block") << true << "\n" + one + "\n" + two << false << 2 << two;
        // The line breaks around the number do not keep it from being read as a type, since the
        // list must show one control. They also have to be saved as they stood and not tidied
        // away.
        QTest::newRow("file, a control type on a line of its own")
            << true << "<options><option><controlType>\n8\n</controlType></option></options>" << false << 1
            << "<controlType>\n8\n</controlType>";
    }
    void nestedControlsSaveAsRead()
    {
        QFETCH(bool, inFile);
        QFETCH(QString, nested);
        QFETCH(bool, crlf);
        QFETCH(int, controls);
        QFETCH(QString, kept);
        QString first;
        if (inFile) {
            // In a hand-made file the row's text is raw XML inside the element. In the other
            // branch it is the property's value, which the writer has to turn into XML itself.
            QString file = "<widget>\n<options>\n<option>\n\t\t<controlType>8</controlType>\n\t\t<optionName>gallery</optionName>\n"
                           "\t<rowTags>" + nested + "</rowTags>\n\t</option>\n</options>\n</widget>";
            // This changes every line end of the file, those of the nested text included. An XML
            // parser gives each pair back as a single line feed, so the value must not depend on
            // the line ends.
            if (crlf)
                file.replace("\n", "\r\n");
            WidgetLists opened;
            opened.fill(WidgetInfoXML::parse(file, WidgetInfoXML::OptionsReading::AsControls));
            first = WidgetInfoXML::write(opened.info());
            WidgetLists list;
            // The nested controls are counted by handing the property's text to a control list of
            // its own. This is done for the opened file as well, so controls lost before the first
            // save are noticed.
            list.controls->FromCode(opened.controls->controlAt(0)->propertyValue("rowTags").value_or(QString()));
            QCOMPARE(list.controls->ListCount(), controls);
        } else {
            WidgetLists made;
            std::shared_ptr<cWidgetControl> gallery = mWidgetControlHelper::CreateControl(8);
            gallery->SetPropertyValue("optionName", "gallery");
            gallery->SetPropertyValue("rowTags", nested);
            made.controls->AddControl(gallery, -1);
            first = WidgetInfoXML::write(made.info());
        }
        QVERIFY2(wellFormed(first), qPrintable(first));
        // Rows without a text to look for pass here, since any text contains the empty one.
        QVERIFY2(first.contains(kept), qPrintable(first));
        // The saved file is opened both ways, with the options handed on as text and read straight
        // into controls. Both must lead to the same file and the same number of nested controls.
        for (const auto reading : {WidgetInfoXML::OptionsReading::AsText, WidgetInfoXML::OptionsReading::AsControls}) {
            WidgetLists reopened;
            reopened.fill(WidgetInfoXML::parse(first, reading));
            QCOMPARE(WidgetInfoXML::write(reopened.info()), first);

            QCOMPARE(reopened.controls->ListCount(), 1);
            WidgetLists list;
            list.controls->FromCode(reopened.controls->controlAt(0)->propertyValue("rowTags").value_or(QString()));
            QCOMPARE(list.controls->ListCount(), controls);
        }
    }

    // A nested list stands four levels deep in the file: markup deeper than the reader reads
    // there is written as text, which reads back as the same value and the same controls.
    void nestedListTooDeepForTheFile_data()
    {
        QTest::addColumn<bool>("block"); // an options block, else a list's own option elements
        QTest::addColumn<int>("levels"); // of elements in the value
        QTest::addColumn<bool>("asText");
        // Four levels stand above the value: widget, options, option and rowTags. With 252 levels
        // in it, the file is 256 deep and the value is written as markup; with 253 it would be 257
        // deep and goes out as text. The rows without a block reach the same bound one level
        // sooner, at 251.
        QTest::newRow("as deep as the file takes") << true << 252 << false;
        QTest::newRow("one level deeper") << true << 253 << true;
        // Option elements are written inside an options element of their own: one level more.
        QTest::newRow("option elements, their frame as deep as the file takes") << false << 251 << false;
        QTest::newRow("option elements as deep as the file takes") << false << 252 << true;
        QTest::newRow("option elements one level deeper") << false << 253 << true;
    }
    void nestedListTooDeepForTheFile()
    {
        QFETCH(bool, block);
        QFETCH(int, levels);
        QFETCH(bool, asText);
        // [options >] option > helpText > a > ... > a
        const int inner = levels - (block ? 3 : 2);
        // The elements already there are taken off the wanted depth, so that the whole value has
        // exactly that many levels: 252 with a block leaves 252 - 3 = 249 of the inner elements,
        // and without one 250.
        QString value = "<option><controlType>1</controlType><helpText>" + QString("<a>").repeated(inner) + "x"
                        + QString("</a>").repeated(inner) + "</helpText></option>";
        if (block)
            value = "<options>" + value + "</options>";
        WidgetLists made;
        std::shared_ptr<cWidgetControl> gallery = mWidgetControlHelper::CreateControl(8);
        gallery->SetPropertyValue("optionName", "gallery");
        gallery->SetPropertyValue("rowTags", value);
        made.controls->AddControl(gallery, -1);
        const QString text = WidgetInfoXML::write(made.info());
        // The first nine characters are the opening options tag for a block, and the opening
        // option tag with one bracket more otherwise. Right behind a CDATA mark they show the
        // value written as text; as markup, no such mark comes before them.
        QCOMPARE(text.contains("<rowTags><![CDATA[" + value.left(9)), asText);
        QVERIFY(wellFormed(text));
        QString refusal;
        QDomDocument document;
        // Text that is well-formed may still be nested too deeply, so the file also has to be
        // taken by this reader, which gives its reason when it refuses.
        QVERIFY2(TransportManager::parseDocument(text, document, &refusal), qPrintable(refusal));

        WidgetLists reopened;
        reopened.fill(WidgetInfoXML::parse(text, WidgetInfoXML::OptionsReading::AsControls));
        // Whether written as markup or as text, the property comes back character for character,
        // and a reader of the property cannot tell which form the file had.
        QCOMPARE(reopened.controls->controlAt(0)->propertyValue("rowTags"), value);
        QCOMPARE(WidgetInfoXML::write(reopened.info()), text);
        WidgetLists list;
        QVERIFY(list.controls->FromCode(value));
        QCOMPARE(list.controls->ListCount(), 1);
    }

    // Carriage returns come back in every value the bundle reader owns.
    void carriageReturnsComeBack()
    {
        WidgetInfo info = plainInfo();
        // A name made of a carriage return alone must be neither trimmed away nor taken for an
        // empty one.
        info.PluginName = "\r";
        info.PluginVersion = "1\r\n2";
        info.ApplicationVersion = "3\r";
        WidgetLists lists;
        lists.settings->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromInternalname("HTMLCode"));
        lists.settings->setCell(0, 1, "a\r\nb\r");
        // The settings block comes from a real settings list, so the carriage returns of its cell
        // go the way they go when a widget is saved.
        info.settingsBlock = lists.settings->AsCode(false);
        for (int kind : {int(kHelpURL), int(kHelpVideoURL), int(kHelpText)}) {
            info.helpKind = kind;
            // The carriage returns stand inside the text because help is trimmed at both ends. One
            // is alone and one stands before a line feed, the two forms a parser would otherwise
            // turn into a plain line feed.
            info.helpText = "x\ry\r\nz";
            const WidgetInfoContent content = WidgetInfoXML::parse(WidgetInfoXML::write(info));
            QCOMPARE(content.PluginName, "\r");
            QCOMPARE(content.PluginVersion, "1\r\n2");
            QCOMPARE(content.ApplicationVersion, "3\r");
            QCOMPARE(content.settings.first().text, "a\r\nb\r");
            QCOMPARE(content.windowOptions.helpText, "x\ry\r\nz");
            // Read into controls, the window block is read from the stream and keeps them too.
            QCOMPARE(WidgetInfoXML::parse(WidgetInfoXML::write(info), WidgetInfoXML::OptionsReading::AsControls)
                         .windowOptions.helpText,
                     "x\ry\r\nz");
        }
    }

    // The control text handed to the control list keeps a CR of a property value; the control
    // list's own reading of it is that reader's concern.
    void carriageReturnsReachTheControlList()
    {
        WidgetLists widget;
        std::shared_ptr<cWidgetControl> control = mWidgetControlHelper::CreateControl(1);
        control->SetPropertyValue("optionName", "t");
        control->SetPropertyValue("helpText", "a\r\nb\r");
        widget.controls->AddControl(control, -1);
        const WidgetInfoContent content = WidgetInfoXML::parse(WidgetInfoXML::write(widget.info()));
        // The text is read here with a plain stream reader and not with the control list, so the
        // check is on what the bundle reader hands over.
        QXmlStreamReader reader(content.optionsBlocks.first());
        QString helpText;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("helpText"))
                helpText = reader.readElementText();
        // The loop also ends on an error, so this has to be asked before the text found is trusted
        // to be the whole one.
        QVERIFY(!reader.hasError());
        QCOMPARE(helpText, "a\r\nb\r");
    }
};

// The lists under test belong to a window, so the main function made here has to set up an
// application with widgets, as this macro does when the Widgets module is in use. The moc output
// is included after it because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_WidgetInfoXML)
#include "tst_widgetinfoxml.moc"
