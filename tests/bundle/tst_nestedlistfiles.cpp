/*
 * Puts generated widget definition files with nested control lists through the bundle's reader and
 * writer several times and checks that the text settles, the controls stay the same and no text
 * gets lost. BlockMaker makes the content of the "rowTags" elements and notes the markers it put
 * in, definitionFile() sets the blocks into a complete file, and describedControls() turns what
 * was read into strings that can be compared. savedAsOpened() gathers its faults over the whole
 * run and judges at the end; the test at the depth limit repeats the rounds with blocks made by
 * hand. initTestCase() loads the control types before either runs.
 */
#include "bundle/widgetbundle.h"
#include "bundle/widgetinfoxml.h"
#include "lists/controlxmlreader.h"
#include "platform/exceptions.h"
#include "platform/recordinginteraction.h"

#include "bundlefixtures.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace BundleFixtures;

namespace {

// Nested control blocks in the forms a hand or another tool may write: layout of every kind,
// comments, processing instructions, CDATA, character references, attributes and namespaces on
// "options" and "option", text alone, several blocks, other elements beside them. Every text that
// a block holds carries a marker of its own ("m", a number, "_", so that no marker is part of
// another), so that what a save keeps of it can be told.
class BlockMaker
{
public:
    // One seed gives one sequence of draws, so the file number in a fault leads to the same
    // content on the next run. That holds while the draws keep their order: a new case or a
    // changed count in pick() alters what follows it. C++ also leaves open in which order the
    // operands of + are evaluated, so two compilers may make different files from the same seed.
    explicit BlockMaker(quint32 seed) : m_random(seed) {}

    // The content of a "rowTags" element.
    QString block(int depth = 0)
    {
        switch (pick(14)) {
        case 0:
            return QString();
        case 1:
            return layout() + layout();
        case 2: // as this program writes an options block
            return "\n\t" + options(depth) + "\n";
        case 3: // as this program writes a list's own option elements
            return "\n<options>\n\t" + list(depth) + "\n</options>";
        case 4:
            return layout() + options(depth) + layout();
        case 5:
            return layout() + text() + layout() + (chance(50) ? text() + layout() : QString());
        case 6:
            return options(depth) + layout() + options(depth) + (chance(30) ? layout() + options(depth) : QString());
        case 7:
            return (chance(50) ? other() + layout() : QString()) + options(depth) + layout() + other();
        case 8:
            return (chance(50) ? comment() : instruction()) + layout() + options(depth) + layout();
        case 9:
            return layout() + list(depth) + layout();
        case 10:
            return "\n\t" + options(depth) + "\n" + (chance(50) ? options(depth) : other()) + layout();
        case 11:
            return "\n<options>\n\t" + list(depth) + "\n</options>" + layout() + (chance(50) ? options(depth) : other());
        case 12:
            return text() + options(depth) + text();
        default:
            return "<p:options xmlns:p=\"urn:p\">" + layout() + option(depth) + layout() + "</p:options>";
        }
    }

    // The markers of the texts made since the last call.
    QStringList takeMarkers() { return std::exchange(m_markers, {}); }

private:
    // Yields 0 to count - 1, as the upper bound is not part of the range. count has to be 1 or
    // more: option() looks at kinds.isEmpty() before it draws from the kinds, and adds 1 to the
    // number of children, which may be 0.
    int pick(int count) { return int(m_random.bounded(count)); }
    bool chance(int percent) { return pick(100) < percent; }
    QString marker()
    {
        // m_count runs on over the files, so a marker names one place in the whole run. The
        // underscore closes the number: without it "m1" would be found within "m12" and its loss
        // would not show. Letters, digits and an underscore need no escaping in XML, so a marker
        // reads the same in CDATA, in plain text and in an attribute.
        m_markers << QStringLiteral("m%1_").arg(++m_count);
        return m_markers.last();
    }

    QString layout()
    {
        // The empty form leaves neighbours touching. A parser hands on "\r\n" as a single "\n", as
        // XML asks of it, while the "&#13;" that text() makes reaches the reader as a carriage
        // return.
        static const QStringList forms{"", "\n", "\n\t", "  ", "\n\t\t", "\r\n\t", " \n "};
        return forms.at(pick(forms.size()));
    }

    // Character data alone, in its many spellings.
    QString text()
    {
        // Draws 0 to 16, the default branch being 16. Forms 12 and 13 hold nothing but a carriage
        // return or a blank and carry no marker: their loss could show in the controls described
        // after an opening, not in the search for markers.
        switch (pick(17)) {
        case 0:
            return marker() + " plain";
        case 1:
            return marker() + " &amp; b";
        case 2:
            return "&lt;" + marker() + "&gt;";
        case 3:
            return "&#65;&#x42;" + marker();
        case 4:
            return "<![CDATA[<x>" + marker() + "]]>";
        case 5:
            return "<![CDATA[a & " + marker() + "]]>";
        case 6:
            return marker() + "&#13;x";
        case 7:
            return "<![CDATA[<x/>" + marker() + "]]>";
        case 8:
            // To the parser this is text, though it looks like an option element. Written back
            // without CDATA or escaping it would turn into markup, and the next opening could show
            // a control that was not there. Forms 10 and 14 to 16 test the same.
            return "<![CDATA[ <option><controlType>1</controlType><optionName>" + marker() + "</optionName></option>]]>";
        case 9:
            return "&#32;" + marker() + "&#10;";
        case 10:
            return "<![CDATA[<options>" + marker() + "</options>]]>";
        case 11:
            return "<![CDATA[\n\n]]>" + marker();
        case 12:
            return "&#13;";
        case 13:
            return "<![CDATA[ ]]>";
        case 14:
            return "<![CDATA[\n<options><option><controlType>2</controlType><x a='" + marker() + "'/></option></options>\n]]>";
        case 15:
            return "<![CDATA[\t<option><controlType>1</controlType></option>\n<!--" + marker() + "-->]]>";
        default:
            return "<![CDATA[\n\t<options>" + marker() + "</options>\n]]>";
        }
    }

    QString comment() { return "<!-- " + marker() + " -->"; }
    QString instruction() { return "<?tool " + marker() + "?>"; }
    QString other() { return "<other" + attributes() + ">" + marker() + "</other>"; }

    QString attributes()
    {
        QString out;
        // A number from 0 to 3 gives that attribute a chance of 80 in 100 and the others 15; with
        // 4 or 5 all four stand at 15. Each index is visited once, which keeps an attribute from
        // appearing twice in an element, an error in XML.
        const int first = pick(6);
        for (int i = 0; i < 4; ++i) {
            if (!chance(i == first ? 80 : 15))
                continue;
            switch (i) {
            case 0:
                out += " a=\"" + marker() + "\"";
                break;
            case 1:
                out += " xmlns=\"urn:" + marker() + "\"";
                break;
            case 2:
                out += " xmlns:q=\"urn:q\" q:b='" + marker() + "'";
                break;
            default:
                // A tab written as itself in an attribute becomes a blank when parsed; as a
                // reference it stays a tab. A save has to write the reference again to keep the
                // value.
                out += " c='x&amp;" + marker() + "&#9;'";
                break;
            }
        }
        return out;
    }

    QString controlType()
    {
        // Several spellings of a number: among line breaks or blanks, with a fraction, in CDATA,
        // and "&#49;&#48;", the character codes of "1" and "0", for 10.
        static const QStringList numbers{"1", "2", "\n8\n", " 4 ", "4.9", "<![CDATA[3]]>", "&#49;&#48;", "\n\t19\n", "5"};
        return "<controlType>" + numbers.at(pick(numbers.size())) + "</controlType>";
    }

    // An option element, its children each named once (a name met again replaces the earlier value).
    QString option(int depth)
    {
        static const QStringList names{"option", "option", "option", "Option"};
        const QString name = names.at(pick(names.size()));
        QStringList children;
        QList<int> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8};
        // Draws 0 to 4 children. takeAt() removes the kind it returns, so none comes twice; at
        // most four of the nine are taken.
        for (int n = pick(5); n > 0 && !kinds.isEmpty(); --n) {
            switch (kinds.takeAt(pick(kinds.size()))) {
            case 0:
                children << "<optionName>" + text() + "</optionName>";
                break;
            case 1:
                children << "<displayName>" + marker() + "</displayName>";
                break;
            case 2:
                children << "<helpText><![CDATA[line\n" + marker() + "]]></helpText>";
                break;
            case 3:
                children << "<controlWidth>\n180\n</controlWidth>";
                break;
            case 4:
                children << "<extra" + attributes() + ">" + marker() + "</extra>";
                break;
            case 5:
                children << "<defaultValue/>";
                break;
            case 6:
                children << comment();
                break;
            case 7:
                children << instruction();
                break;
            default:
                // Ends the recursion from option() back into block(). The outer block has depth 0,
                // its options may hold one of depth 1, and those one of depth 2, whose options get
                // no further "rowTags": at most three blocks inside each other. At the limit the
                // turn passes without a child.
                if (depth < 2)
                    children << "<rowTags>" + block(depth + 1) + "</rowTags>";
                break;
            }
        }
        children.insert(pick(children.size() + 1), controlType());
        QString out = "<" + name + (chance(20) ? attributes() : QString()) + ">";
        for (const QString &child : std::as_const(children))
            out += layout() + child;
        return out + layout() + "</" + name + ">";
    }

    QString options(int depth)
    {
        if (chance(5))
            return "<options" + attributes() + "/>";
        const QString name = chance(10) ? QStringLiteral("OPTIONS") : QStringLiteral("options");
        QString out = "<" + name + (chance(30) ? attributes() : QString()) + ">";
        for (int n = pick(4); n > 0; --n) {
            out += layout();
            switch (pick(10)) {
            case 0:
                out += comment();
                break;
            case 1:
                out += instruction();
                break;
            case 2:
                out += "<windowOption><ApplyButton>" + marker() + "</ApplyButton></windowOption>";
                break;
            default:
                out += option(depth);
                break;
            }
        }
        return out + layout() + "</" + name + ">";
    }

    // Option elements side by side, as a list writes them.
    QString list(int depth)
    {
        QStringList items;
        for (int n = 1 + pick(3); n > 0; --n)
            items << option(depth);
        return items.join('\n');
    }

    QRandomGenerator m_random;
    QStringList m_markers;
    int m_count = 0;
};

QString definitionFile(int index, const QStringList &blocks)
{
    QString file = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widget>\n<info>\n<PluginName>Widget %1"
                                  "</PluginName>\n<PluginVersion>1</PluginVersion>\n<ApplicationVersion>4"
                                  "</ApplicationVersion>\n</info>\n<dict></dict>\n<options>\n<option>\n\t\t<controlType>1"
                                  "</controlType>\n\t\t<optionName>first</optionName>\n\t</option>\n")
                       .arg(index);
    // The block goes in as markup, not as escaped text. Its arg() comes after the one for the
    // number, so that nothing in the block is taken for a place marker. A file shows the control
    // "first" and one more for each block.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        file += QStringLiteral("<option>\n\t\t<controlType>8</controlType>\n\t\t<optionName>gallery%1</optionName>\n\t\t"
                               "<rowTags>%2</rowTags>\n\t</option>\n")
                    .arg(i)
                    .arg(blocks.at(i));
    return file + QStringLiteral("</options>\n</widget>");
}

bool wellFormed(const QString &text)
{
    // atEnd() also becomes true on an error, so the loop ends in either case and hasError() tells
    // them apart. The reader handles namespaces, so a prefix that was not declared counts as an
    // error. The check separates a mistake of the generator from a fault of the program.
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

QStringList describedList(const QString &text, int depth);

// A control as a list shows it: its type, name and values, and for a nested control list the
// controls that a list reads from the value.
QString describedControl(cWidgetControl &control, int depth)
{
    QStringList out{QString::number(control.internalID), control.displayName};
    for (const auto &property : control.properties) {
        // The nested list is described by its controls and not by its text, so layout that a save
        // changes does not count as another control. The brackets and ";" keep the inner list
        // apart from the "|" of the outer control.
        const bool nested = property->internalName.compare(QLatin1String("rowTags"), Qt::CaseInsensitive) == 0;
        out << property->internalName + "="
                   + (nested ? "[" + describedList(property->value, depth + 1).join(';') + "]" : property->value);
    }
    return out.join('|');
}

QStringList describedList(const QString &text, int depth)
{
    const ReadControls read = ControlXmlReader::read(text);
    // The number of unread parts comes first, so two texts that give the same controls but differ
    // in what was left unread do not compare as equal.
    QStringList out{QStringLiteral("unread %1").arg(read.unreadParts)};
    for (const ReadControls::Entry &entry : read.entries)
        out << (entry.control ? describedControl(*entry.control, depth) : described(entry.windowOption));
    return out;
}

QStringList describedControls(cLSTControlEditor &list)
{
    QStringList out;
    for (const auto &control : list.GetAllControls())
        out << describedControl(*control, 0);
    return out;
}

} // namespace

// Definition files with nested control lists, made from a fixed seed, go through the bundle's
// reader and writer as the main window uses them: open, save, open again, save again, and once
// more.
class tst_NestedListFiles : public QObject
{
    Q_OBJECT

    // Every save syncs its files to the disk: in memory, where there is such a file system, that
    // costs nothing.
    QTemporaryDir m_root{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/gizmora-nested-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/gizmora-nested-XXXXXX")};
    RecordingInteraction m_user;
    // Holds the address of m_user. Declared after it, it is destroyed first and does not outlive
    // it.
    std::unique_ptr<ScopedInteraction> m_scope;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        mWidgetControlHelper::LoadControlTypes();
        // The readers note every property a control type does not have: thousands here.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }

    // Every save reads back; from the first save on the file stays the same; each opening shows the
    // controls the first one showed; nothing a block held is lost while its list is not edited.
    void savedAsOpened()
    {
        constexpr int kFiles = 400;
        BlockMaker maker(20261218);
        int identicalSecondThird = 0;
        int identicalFirstSecond = 0;
        int unreadableSaves = 0; // written, but not opened again
        int refusedSaves = 0;    // not written, as their text would not open
        int sameControls = 0;
        int keptMarkers = 0;
        QStringList faults;
        for (int i = 0; i < kFiles; ++i) {
            QStringList blocks;
            for (int n = 1 + int(i % 2); n > 0; --n)
                blocks << maker.block();
            const QStringList markers = maker.takeMarkers();
            const QString file = definitionFile(i, blocks);
            QVERIFY2(wellFormed(file), qPrintable(file));

            const QString folder = m_root.filePath(QStringLiteral("w%1.qvwdgt").arg(i));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeFile(folder + "/info.xml", file.toUtf8()));
            QStringList saves;
            QList<QStringList> shown;
            // Three saves, each read again: the generated file, then what each save wrote.
            for (int round = 0; round < 4; ++round) {
                // New lists for each round: nothing passes from one round to the next except
                // through the file.
                WidgetLists lists;
                try {
                    lists.fill(WidgetInfoXML::read(folder + "/info.xml", WidgetInfoXML::OptionsReading::AsControls));
                } catch (const UnsupportedFormatException &error) {
                    // Round 0 reads the generated file, so "save 0" in the message means that
                    // file; from 1 on the number is that of the save.
                    ++unreadableSaves;
                    faults << QStringLiteral("file %1: save %2 does not open: %3").arg(i).arg(round).arg(error.Message);
                    break;
                }
                shown << describedControls(*lists.controls);
                if (round == 3)
                    break;
                WidgetBundle::SaveRequest request;
                request.folder = folder;
                request.documentFolder = folder;
                request.infoXml = WidgetInfoXML::write(lists.info());
                const WidgetBundle::SaveResult result = WidgetBundle::save(request);
                if (!result.complete()) {
                    ++refusedSaves;
                    faults << QStringLiteral("file %1: save %2 refused: %3").arg(i).arg(round + 1).arg(result.failures.value(0).detail);
                    break;
                }
                saves << QString::fromUtf8(readFile(folder + "/info.xml"));
                QCOMPARE(saves.last(), request.infoXml);
            }
            // A round that broke off leaves fewer than four entries, and saves.at(2) may not
            // exist. Its fault is noted already, and the file is missing from the counts below.
            if (shown.size() < 4)
                continue;
            identicalSecondThird += saves.at(1) == saves.at(2);
            identicalFirstSecond += saves.at(0) == saves.at(1);
            if (saves.at(0) != saves.at(1) || saves.at(1) != saves.at(2))
                faults << QStringLiteral("file %1: a save differs from the one before").arg(i);
            if (shown.count(shown.at(0)) == shown.size())
                ++sameControls;
            else
                faults << QStringLiteral("file %1: the controls differ after reopening").arg(i);
            // Looking at the first save is enough: the comparison above asks for the second and
            // the third to have the same text.
            QStringList lost;
            for (const QString &m : markers)
                if (!saves.at(0).contains(m))
                    lost << m;
            if (lost.isEmpty())
                ++keptMarkers;
            else
                faults << QStringLiteral("file %1: the first save lost %2").arg(i).arg(lost.join(", "));
        }
        qInfo("%d files; second and third saves identical: %d; first and second: %d; unreadable saves: %d; "
              "refused saves: %d; same controls after every opening: %d; everything kept: %d",
              kFiles, identicalSecondThird, identicalFirstSecond, unreadableSaves, refusedSaves, sameControls,
              keptMarkers);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join('\n')));
        QCOMPARE(unreadableSaves, 0);
        QCOMPARE(refusedSaves, 0);
        QCOMPARE(identicalSecondThird, kFiles);
        QCOMPARE(identicalFirstSecond, kFiles);
        QCOMPARE(sameControls, kFiles);
        QCOMPARE(keptMarkers, kFiles);
        QVERIFY(m_user.calls.isEmpty());
    }

    // Hand-made nested lists whose markup reaches the deepest level a file may hold (a "rowTags"
    // element stands at level 4): each save opens again, as the same controls, and the saves agree.
    void savedAsOpenedAtTheDepthLimit_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("opens");
        // option > helpText > a ... a from level 5 on; an options block starts a level higher.
        const auto option = [](int deepest) {
            // "rowTags" is level 4, so option is 5, helpText 6 and the first "a" 7. For a deepest
            // level of 256 that makes 250 links, levels 7 to 256. deepest has to be 6 or more;
            // option(7) has one link.
            const int links = deepest - 6;
            return "<option><controlType>1</controlType><optionName>inner</optionName><helpText>"
                   + QString("<a>").repeated(links) + "x" + QString("</a>").repeated(links) + "</helpText></option>";
        };
        QTest::newRow("option elements, level 255") << option(255) << true;
        QTest::newRow("option elements, level 256") << option(256) << true;
        QTest::newRow("option elements beside layout, level 256") << "\n\t" + option(256) + "\n" + option(7) + "\n" << true;
        // The options element takes level 5 and moves the rest down by one, so the option made for
        // 255 reaches 256 here.
        QTest::newRow("options block, level 256") << "\n\t<options>" + option(255) + "</options>\n" << true;
        QTest::newRow("option elements, level 257: not opened") << option(257) << false;
    }
    void savedAsOpenedAtTheDepthLimit()
    {
        QFETCH(QString, block);
        QFETCH(bool, opens);
        const QString folder = m_root.filePath(QStringLiteral("deep.qvwdgt"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/info.xml", definitionFile(0, {block}).toUtf8()));
        QStringList saves;
        QList<QStringList> shown;
        // Each round opens and saves. The third save is not opened, but its text has to be that of
        // the first, which round 1 opened.
        for (int round = 0; round < 3; ++round) {
            WidgetLists lists;
            try {
                lists.fill(WidgetInfoXML::read(folder + "/info.xml", WidgetInfoXML::OptionsReading::AsControls));
            } catch (const UnsupportedFormatException &error) {
                // An exception is expected in a single case: the first opening of the row with
                // level 257. From round 1 on it would mean that a save had written a file that
                // does not open.
                QVERIFY2(round == 0 && !opens, qPrintable(QStringLiteral("save %1 does not open: %2").arg(round).arg(error.Message)));
                QVERIFY2(error.Message.contains("Elements are nested deeper than 256 levels"), qPrintable(error.Message));
                return;
            }
            QVERIFY(opens);
            shown << describedControls(*lists.controls);
            // The control "first" and the one that holds the block; a nested control does not add
            // to the count.
            QCOMPARE(lists.controls->ListCount(), 2);
            WidgetBundle::SaveRequest request;
            request.folder = folder;
            request.documentFolder = folder;
            request.infoXml = WidgetInfoXML::write(lists.info());
            const WidgetBundle::SaveResult result = WidgetBundle::save(request);
            QVERIFY2(result.complete(), qPrintable(result.failures.value(0).detail));
            saves << QString::fromUtf8(readFile(folder + "/info.xml"));
        }
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(shown.at(2), shown.at(0));
        QCOMPARE(saves.at(1), saves.at(0));
        QCOMPARE(saves.at(2), saves.at(0));
        QVERIFY(m_user.calls.isEmpty());
    }
};

QTEST_MAIN(tst_NestedListFiles)
#include "tst_nestedlistfiles.moc"
