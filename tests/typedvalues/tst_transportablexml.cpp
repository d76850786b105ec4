/*
 * Checks how typed values are turned into XML text and back. Writing tests compare the text from
 * TransportManager::AsString() or Save() letter for letter, and reading tests pass hand-written
 * XML through decodeText() and compare the one-line description of the result. Round trips join
 * the two, so a value has to describe the same before and after. Three outcomes of bad input are
 * kept apart: text that parseDocument() refuses, elements that decode to nil, and content that
 * makes the decoder throw. The remaining tests cover the file, binary and depth rules that do not
 * fit a table.
 */
#include "typedvaluedescription.h"

#include "platform/exceptions.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <limits>

using ItemFactory = std::function<TransportableItemPtr()>;
// addColumn() and QFETCH carry values through QMetaType. The tables hold factories rather than
// items, so each test row builds its own fresh value when it runs.
Q_DECLARE_METATYPE(ItemFactory)

namespace {

// Converts the new object to the base pointer at once, so lambdas for different kinds all fit
// ItemFactory.
template <typename T, typename... Args>
TransportableItemPtr make(Args &&...args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// Keeps the concrete dictionary type in its result, because the "tree" row adds more entries to
// it. The two entries cover plain text and text that needs a CDATA section.
std::shared_ptr<TransportableDictionary> workedExample()
{
    auto dict = std::make_shared<TransportableDictionary>();
    dict->Value(QStringLiteral("softwrap_editor"), make<TransportableBoolean>(true));
    dict->Value(QStringLiteral("note"), make<TransportableString>(QStringLiteral("A & B")));
    return dict;
}

// A document of `arrays` arrays, each inside the one before, around one string; wrapped in
// "TransportableItem" it nests arrays + 2 elements deep.
QString nestedArrays(int arrays)
{
    return QStringLiteral("<TransportableItem>") + QStringLiteral("<array>").repeated(arrays)
        + QStringLiteral("<string>x</string>") + QStringLiteral("</array>").repeated(arrays)
        + QStringLiteral("</TransportableItem>");
}

// Gives a null node when the text does not parse, so a caller has to check isNull() before using
// it. The returned handle keeps the element usable after the local document is gone.
QDomNode parsedRoot(const QString &xml)
{
    QDomDocument document;
    if (!TransportManager::parseDocument(xml, document))
        return QDomNode();
    return document.documentElement();
}

} // namespace

class TestTransportableXML : public QObject
{
    Q_OBJECT

private slots:
    void writesEachKind_data();
    void writesEachKind();
    void roundTrips_data();
    void roundTrips();
    void newXMLTextChoosesNodeKind_data();
    void newXMLTextChoosesNodeKind();
    void reads_data();
    void reads();
    void readFailures_data();
    void readFailures();
    void saveWrapsInTransportableItem();
    void dictConstructorReadsDictElement();
    void fileValueRoundTripsAndNilWritesNothing();
    void longBinaryIsOneCDATASectionOfLines();
    void deepValues_data();
    void deepValues();
};

void TestTransportableXML::writesEachKind_data()
{
    QTest::addColumn<ItemFactory>("item");
    QTest::addColumn<QString>("xml");

    QTest::newRow("string") << ItemFactory([] { return make<TransportableString>(QStringLiteral("abc")); })
                            << "<string>abc</string>";
    // An empty string writes separate opening and closing tags, while the empty array further down
    // writes the short form <array/>.
    QTest::newRow("empty string") << ItemFactory([] { return make<TransportableString>(QString()); })
                                  << "<string></string>";
    QTest::newRow("markup string") << ItemFactory([] { return make<TransportableString>(QStringLiteral("A & B")); })
                                   << "<string><![CDATA[A & B]]></string>";
    QTest::newRow("tab stays plain") << ItemFactory([] { return make<TransportableString>(QStringLiteral("a\tb")); })
                                     << "<string>a\tb</string>";
    // A CDATA section ends at the first "]]>", so that sequence has to be cut in two. The first
    // section keeps "a]]" and the second starts with ">b", and reading joins them to "a]]>b"
    // again.
    QTest::newRow("end marker split")
        << ItemFactory([] { return make<TransportableString>(QStringLiteral("a]]>b")); })
        << "<string><![CDATA[a]]]]><![CDATA[>b]]></string>";
    QTest::newRow("negative integer") << ItemFactory([] { return make<TransportableInteger>(-42); })
                                      << "<integer>-42</integer>";
    QTest::newRow("int64 max")
        << ItemFactory([] { return make<TransportableInteger>(std::numeric_limits<qint64>::max()); })
        << "<integer>9223372036854775807</integer>";
    QTest::newRow("int64 min")
        << ItemFactory([] { return make<TransportableInteger>(std::numeric_limits<qint64>::min()); })
        << "<integer>-9223372036854775808</integer>";
    // The first whole number a double cannot hold: passed through one it would come out as
    // 9007199254740992. The row fails if integers are ever written by way of floating point.
    QTest::newRow("2^53+1") << ItemFactory([] { return make<TransportableInteger>((qint64(1) << 53) + 1); })
                            << "<integer>9007199254740993</integer>";
    QTest::newRow("double") << ItemFactory([] { return make<TransportableDouble>(2.5); }) << "<double>2.5</double>";
    // A whole double is written without a decimal point, so only the element name tells it from an
    // integer.
    QTest::newRow("integral double") << ItemFactory([] { return make<TransportableDouble>(3.0); })
                                     << "<double>3</double>";
    // Shorter forms such as 0.3 would read back as a different double, so all 17 digits have to
    // appear.
    QTest::newRow("double needing 17 digits") << ItemFactory([] { return make<TransportableDouble>(0.1 + 0.2); })
                                              << "<double>0.30000000000000004</double>";
    QTest::newRow("true") << ItemFactory([] { return make<TransportableBoolean>(true); })
                          << "<boolean>1</boolean>";
    QTest::newRow("false") << ItemFactory([] { return make<TransportableBoolean>(false); })
                           << "<boolean>0</boolean>";
    // The fourth number, 77, does not appear in the text. For that reason the colour in the
    // round-trip table is built from three numbers only.
    QTest::newRow("colour drops alpha")
        << ItemFactory([] { return make<TransportableColor>(ColorValue::fromRgb(255, 128, 0, 77)); })
        << "<color>255,128,0</color>";
    // An XML parser turns a literal CR or CR LF into a single LF, so the CR has to be written as a
    // character reference. References are not recognised inside CDATA, hence the section closes
    // before "&#13;" and a new one opens for the rest.
    QTest::newRow("carriage return leaves the section")
        << ItemFactory([] { return make<TransportableString>(QStringLiteral("a\r\nb")); })
        << "<string><![CDATA[a]]>&#13;<![CDATA[\nb]]></string>";
    QTest::newRow("binary") << ItemFactory([] { return make<TransportableBinary>(QByteArray("abc")); })
                            << "<binary>YWJj</binary>";
    QTest::newRow("array") << ItemFactory([] {
        auto array = std::make_shared<TransportableArray>();
        array->Append(make<TransportableString>(QStringLiteral("a")));
        array->Append(make<TransportableInteger>(1));
        return array;
    }) << "<array><string>a</string><integer>1</integer></array>";
    QTest::newRow("empty array") << ItemFactory([] { return make<TransportableArray>(); }) << "<array/>";
    QTest::newRow("worked example") << ItemFactory([] { return TransportableItemPtr(workedExample()); })
                                    << "<dictionary><item><key>softwrap_editor</key><boolean>1</boolean></item>"
                                       "<item><key>note</key><string><![CDATA[A & B]]></string></item></dictionary>";
    // The whole item element is left out for a nil entry, key included, so "gone" is lost on
    // saving. The second entry shows that later ones are still written and that keys follow the
    // same CDATA rule as strings.
    QTest::newRow("nil entry writes nothing") << ItemFactory([] {
        auto dict = std::make_shared<TransportableDictionary>();
        dict->Value(QStringLiteral("gone"), nullptr);
        dict->Value(QStringLiteral("k<"), make<TransportableInteger>(7));
        return dict;
    }) << "<dictionary><item><key><![CDATA[k<]]></key><integer>7</integer></item></dictionary>";
    QTest::newRow("nested") << ItemFactory([] {
        auto inner = std::make_shared<TransportableDictionary>();
        inner->Value(QStringLiteral("x"), make<TransportableArray>());
        auto array = std::make_shared<TransportableArray>();
        array->Append(inner);
        return array;
    }) << "<array><dictionary><item><key>x</key><array/></item></dictionary></array>";
}

void TestTransportableXML::writesEachKind()
{
    QFETCH(ItemFactory, item);
    QFETCH(QString, xml);
    QCOMPARE(TransportManager::AsString(*item()), xml);
}

void TestTransportableXML::roundTrips_data()
{
    QTest::addColumn<ItemFactory>("item");

    QTest::newRow("int64 max")
        << ItemFactory([] { return make<TransportableInteger>(std::numeric_limits<qint64>::max()); });
    QTest::newRow("int64 min")
        << ItemFactory([] { return make<TransportableInteger>(std::numeric_limits<qint64>::min()); });
    QTest::newRow("2^53+1") << ItemFactory([] { return make<TransportableInteger>((qint64(1) << 53) + 1); });
    QTest::newRow("double 0.1+0.2") << ItemFactory([] { return make<TransportableDouble>(0.1 + 0.2); });
    QTest::newRow("double 1e300") << ItemFactory([] { return make<TransportableDouble>(1e300); });
    // The smallest double above zero in size, here negative, so both the sign and the extreme
    // exponent must survive.
    QTest::newRow("double -5e-324") << ItemFactory([] { return make<TransportableDouble>(-5e-324); });
    QTest::newRow("infinity")
        << ItemFactory([] { return make<TransportableDouble>(std::numeric_limits<double>::infinity()); });
    // End markers at the start, in the middle and twice in a row at the end, which makes the split
    // sections follow each other directly.
    QTest::newRow("end marker") << ItemFactory([] { return make<TransportableString>(QStringLiteral("]]>a]]>]]>")); });
    // Text made only of blanks is easily dropped by a parser as layout between tags, but inside a
    // string element it is content.
    QTest::newRow("blanks only") << ItemFactory([] { return make<TransportableString>(QStringLiteral("   ")); });
    QTest::newRow("blank line") << ItemFactory([] { return make<TransportableString>(QStringLiteral("\n")); });
    QTest::newRow("markup and quotes")
        << ItemFactory([] { return make<TransportableString>(QStringLiteral("<a href=\"x\">it's & more</a>")); });
    QTest::newRow("non-ASCII") << ItemFactory([] { return make<TransportableString>(QStringLiteral("Grüße 日本")); });
    QTest::newRow("empty string") << ItemFactory([] { return make<TransportableString>(QString()); });
    QTest::newRow("carriage returns")
        << ItemFactory([] { return make<TransportableString>(QStringLiteral("\ra\r\nb\r\r")); });
    // Keys go through the same text writing as values, so the CR has to survive on both sides of
    // the item.
    QTest::newRow("carriage return in a key") << ItemFactory([] {
        auto dict = std::make_shared<TransportableDictionary>();
        dict->Value(QStringLiteral("x\ry"), make<TransportableString>(QStringLiteral("\r")));
        return TransportableItemPtr(dict);
    });
    // Covers each byte value from 0 to 255 once, including zero bytes, which must not end the data
    // early.
    QTest::newRow("binary all bytes") << ItemFactory([] {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        return make<TransportableBinary>(bytes);
    });
    QTest::newRow("tree") << ItemFactory([] {
        auto dict = workedExample();
        auto list = std::make_shared<TransportableArray>();
        list->Append(make<TransportableString>(QStringLiteral("  ")));
        list->Append(make<TransportableColor>(ColorValue::fromRgb(1, 2, 3)));
        list->Append(make<TransportableDouble>(-2.25));
        dict->Value(QStringLiteral("list"), list);
        // This key needs a split section because of its end marker and also ends in a blank that
        // must not be trimmed.
        dict->Value(QStringLiteral("key with ]]> & blanks "), make<TransportableInteger>(-1));
        return TransportableItemPtr(dict);
    });
}

void TestTransportableXML::roundTrips()
{
    QFETCH(ItemFactory, item);
    const TransportableItemPtr original = item();
    // The value is read back from both forms, with the TransportableItem wrapper from Save() and
    // as the bare element from AsString(). Both have to describe exactly like the original.
    const QString saved = TransportManager::Save(*original);
    QCOMPARE(decodeText(saved), describe(original));
    QCOMPARE(decodeText(TransportManager::AsString(*original)), describe(original));
}

// The boundary between a plain text node and a CDATA section. Tab stays plain, while line ends,
// quotes and ">" already call for a section even though XML would allow them in ordinary text.
void TestTransportableXML::newXMLTextChoosesNodeKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cdata");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    QTest::newRow("number") << QStringLiteral("-12.5") << false;
    QTest::newRow("LF") << QStringLiteral("\n") << true;
    QTest::newRow("CR") << QStringLiteral("\r") << true;
    QTest::newRow("apostrophe") << QStringLiteral("it's") << true;
    QTest::newRow("greater-than") << QStringLiteral("a>b") << true;
    QTest::newRow("quote") << QStringLiteral("\"") << true;
}

void TestTransportableXML::newXMLTextChoosesNodeKind()
{
    QFETCH(QString, text);
    QFETCH(bool, cdata);
    const QDomNode node = TransportManager::NewXMLText(text);
    QCOMPARE(node.isCDATASection(), cdata);
    // isText() holds for CDATA sections too, so this check is independent of the column. The node
    // comes back without a parent, and the caller has to append it where it belongs.
    QVERIFY(node.isText());
    QCOMPARE(node.nodeValue(), text);
    QVERIFY(node.parentNode().isNull());
}

void TestTransportableXML::reads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("value");

    // True is "1", or a text such as "t" or "True" in upper or lower case. The other rows show the
    // limits: "yes", "2" and " 1" with a leading blank are all false, not errors.
    QTest::newRow("t") << "<boolean>t</boolean>" << "boolean:1";
    QTest::newRow("True") << "<boolean>True</boolean>" << "boolean:1";
    QTest::newRow("TRUE") << "<boolean>TRUE</boolean>" << "boolean:1";
    QTest::newRow("bool 1") << "<boolean>1</boolean>" << "boolean:1";
    QTest::newRow("bool 0") << "<boolean>0</boolean>" << "boolean:0";
    QTest::newRow("yes") << "<boolean>yes</boolean>" << "boolean:0";
    QTest::newRow("bool 2") << "<boolean>2</boolean>" << "boolean:0";
    QTest::newRow("blank 1") << "<boolean> 1</boolean>" << "boolean:0";
    QTest::newRow("empty boolean") << "<boolean/>" << "boolean:0";
    // Integers are read leniently: the fraction is cut towards zero, trailing letters are ignored,
    // an exponent counts, and text without a number gives 0. Values beyond the range stop at the
    // nearest int64 limit instead of wrapping.
    QTest::newRow("12.9") << "<integer>12.9</integer>" << "integer:12";
    QTest::newRow("-12.9") << "<integer>-12.9</integer>" << "integer:-12";
    QTest::newRow("12abc") << "<integer>12abc</integer>" << "integer:12";
    QTest::newRow("1e3") << "<integer>1e3</integer>" << "integer:1000";
    QTest::newRow("no number") << "<integer>abc</integer>" << "integer:0";
    QTest::newRow("above int64") << "<integer>99999999999999999999</integer>" << "integer:9223372036854775807";
    QTest::newRow("below int64") << "<integer>-1e30</integer>" << "integer:-9223372036854775808";
    // Lenient reading must not mean reading through a double, which would turn the last digit from
    // 3 into 2.
    QTest::newRow("2^53+1") << "<integer>9007199254740993</integer>" << "integer:9007199254740993";
    QTest::newRow("double") << "<double>-2.5e3</double>" << "double:-2500";
    // Extra parts are ignored and an empty colour is black, but one or two parts throw, as the
    // failure table shows.
    QTest::newRow("four colour parts") << "<color>10,20,30,40</color>" << "color:10,20,30,0";
    QTest::newRow("empty colour") << "<color/>" << "color:0,0,0,0";
    // Each part is cut to a whole number and held within 0 to 255: 300 becomes 255, -5 becomes 0
    // and 7.9 becomes 7.
    QTest::newRow("colour clamped") << "<color>300,-5,7.9</color>" << "color:255,0,7,0";
    QTest::newRow("text then CDATA") << "<string>text<![CDATA[<more>]]></string>" << "string:text<more>";
    QTest::newRow("upper-case name") << "<STRING>x</STRING>" << "string:x";
    QTest::newRow("value is a string") << "<value>x</value>" << "string:x";
    QTest::newRow("blank string") << "<string>   </string>" << "string:   ";
    // The line break inside the base64 text is skipped, which the reader needs because long binary
    // values are written in several lines. "YWJj" is the bytes 61, 62 and 63 in hex.
    QTest::newRow("binary with line break") << "<binary>YW\nJj</binary>" << "binary:616263";
    QTest::newRow("mixed-case dictionary") << "<Dictionary><item><key>a</key><string>b</string></item></Dictionary>"
                                           << "dict{a=string:b}";
    QTest::newRow("wrapped dictionary") << "<TransportableItem><dictionary/></TransportableItem>" << "dict{}";
    // Only one wrapper is taken off. The inner TransportableItem is then looked up as a kind of
    // value, is not one, and gives nil.
    QTest::newRow("double wrapper")
        << "<TransportableItem><TransportableItem><boolean>1</boolean></TransportableItem></TransportableItem>"
        << "nil";
    // As a value, only "dictionary" is known. The same content under "dict" is read by the
    // dictionary's own constructor, tested further down.
    QTest::newRow("dict is no kind") << "<dict><item><key>a</key><string>b</string></item></dict>" << "nil";
    QTest::newRow("unknown element") << "<widget/>" << "nil";
    // An unknown child keeps its place as nil, so the entries after it do not shift. Stray text
    // also takes a slot, but a comment does not.
    QTest::newRow("array with unknown child")
        << "<array><string>a</string><unknown/><integer>1</integer></array>" << "array[string:a,nil,integer:1]";
    QTest::newRow("array with stray text") << "<array><string>a</string>stray</array>" << "array[string:a,nil]";
    QTest::newRow("array with comment") << "<array><!--c--><string>a</string></array>" << "array[string:a]";
    // An item without a usable key is dropped, while a key without a value makes an entry holding
    // nil.
    QTest::newRow("item without key") << "<dictionary><item><string>v</string></item></dictionary>" << "dict{}";
    QTest::newRow("empty key") << "<dictionary><item><key/><string>v</string></item></dictionary>" << "dict{}";
    QTest::newRow("key without value") << "<dictionary><item><key>k</key></item></dictionary>" << "dict{k=nil}";
    // When an item repeats its key or its value, the last one counts. The "a" read first leaves no
    // entry behind.
    QTest::newRow("two keys") << "<dictionary><item><key>a</key><key>b</key><integer>1</integer></item></dictionary>"
                              << "dict{b=integer:1}";
    QTest::newRow("two values")
        << "<dictionary><item><key>a</key><integer>1</integer><integer>2</integer></item></dictionary>"
        << "dict{a=integer:2}";
    QTest::newRow("text after value") << "<dictionary><item><key>k</key><string>v</string>tail</item></dictionary>"
                                      << "dict{k=string:v}";
    QTest::newRow("comment after value")
        << "<dictionary><item><key>k</key><string>v</string><!-- c --></item></dictionary>" << "dict{k=string:v}";
    // The name of the element around a pair does not matter, and "KEY" is accepted in capitals.
    QTest::newRow("entry element") << "<dictionary><entry><KEY>k</KEY><string>v</string></entry></dictionary>"
                                   << "dict{k=string:v}";
    // Keys that differ only in case are one entry: the first spelling, "Soft", stays and the later
    // value, 2, wins.
    QTest::newRow("keys differing in case")
        << "<dictionary><item><key>Soft</key><integer>1</integer></item><item><key>SOFT</key><integer>2</integer>"
           "</item></dictionary>"
        << "dict{Soft=integer:2}";
    // Line breaks and indentation between elements must not turn into array slots, yet the single
    // blank inside the string element must be kept.
    QTest::newRow("indented by hand") << "<?xml version=\"1.0\"?>\n<TransportableItem>\n  <dictionary>\n    <item>\n"
                                         "      <key>k</key>\n      <array>\n        <string> </string>\n"
                                         "      </array>\n    </item>\n  </dictionary>\n</TransportableItem>\n"
                                      << "dict{k=array[string: ]}";
    QTest::newRow("not XML") << "<dictionary><item>" << "malformed";
}

void TestTransportableXML::reads()
{
    QFETCH(QString, xml);
    QFETCH(QString, value);
    QCOMPARE(decodeText(xml), value);
}

// These texts are well-formed XML, so the failure comes from decoding and not from parsing.
void TestTransportableXML::readFailures_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("exception");

    QTest::newRow("colour of two parts") << "<color>10,20</color>" << "OutOfBoundsException";
    QTest::newRow("colour inside a dictionary")
        << "<dictionary><item><key>c</key><color>1</color></item></dictionary>" << "OutOfBoundsException";
    QTest::newRow("empty wrapper") << "<TransportableItem/>" << "NilObjectException";
}

// The parse is checked on its own first, outside the try block. Catching the base exception and
// comparing typeName() lets one table cover different exception types.
void TestTransportableXML::readFailures()
{
    QFETCH(QString, xml);
    QFETCH(QString, exception);
    QDomDocument document;
    QVERIFY(TransportManager::parseDocument(xml, document));
    try {
        TransportManager::DecodeTransportableItem(document);
        QFAIL("no exception");
    } catch (const RuntimeException &e) {
        QCOMPARE(e.typeName(), exception);
    }
}

void TestTransportableXML::saveWrapsInTransportableItem()
{
    QCOMPARE(TransportManager::Save(TransportableBoolean(true)),
             QStringLiteral("<TransportableItem><boolean>1</boolean></TransportableItem>"));
    QCOMPARE(TransportManager::Save(*workedExample()),
             QStringLiteral("<TransportableItem><dictionary><item><key>softwrap_editor</key><boolean>1</boolean>"
                            "</item><item><key>note</key><string><![CDATA[A & B]]></string></item></dictionary>"
                            "</TransportableItem>"));
    // A null node simply gives nil, unlike an empty TransportableItem element, which throws.
    QVERIFY(TransportManager::DecodeTransportableItem(QDomNode()) == nullptr);
}

// The constructor is handed the element itself and reads its children without caring that it is
// called "dict". Entry order and nested arrays have to come through as well.
void TestTransportableXML::dictConstructorReadsDictElement()
{
    // The settings block of "info.xml" is a dictionary under another name.
    const QDomNode dict = parsedRoot(QStringLiteral(
        "<dict><item><key>Width</key><integer>300</integer></item><item><key>files</key><array><string>a.js"
        "</string></array></item></dict>"));
    QVERIFY(!dict.isNull());
    auto read = std::make_shared<TransportableDictionary>(dict);
    QCOMPARE(describe(read), QStringLiteral("dict{Width=integer:300,files=array[string:a.js]}"));
}

void TestTransportableXML::fileValueRoundTripsAndNilWritesNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Only the path is needed here. No file is created under it, so the value has to come back
    // without the file existing.
    const QString path = folder.filePath(QStringLiteral("a file with a long name so that its reference needs "
                                                        "more than one line of base64 text.txt"));
    auto array = std::make_shared<TransportableArray>();
    array->Append(make<TransportableFolderItem>(QFileInfo(path)));
    const QString xml = TransportManager::AsString(*array);
    // The reference runs over more than one line, and the line break forces a CDATA section.
    QVERIFY(xml.contains(QLatin1String("<file><![CDATA[")));
    QCOMPARE(decodeText(xml), QStringLiteral("array[file:") + path + u']');

    TransportableFolderItem nil{QFileInfo()};
    QCOMPARE(nil.Type(), eTransportableType::FolderItem);
    // A file value without a file has a null element instead of an empty one, and both writing
    // calls turn that into an exception.
    QVERIFY(nil.AsXMLElement().isNull());
    QVERIFY_THROWS_EXCEPTION(NilObjectException, TransportManager::AsString(nil));
    QVERIFY_THROWS_EXCEPTION(NilObjectException, TransportManager::Save(nil));

    // An empty slot cannot be written without shifting the entries behind it.
    auto withHole = std::make_shared<TransportableArray>();
    // Arrays differ from dictionaries here: a nil dictionary entry can be left out because the
    // others are found by key, but array entries are found by position.
    withHole->Append(make<TransportableString>(QStringLiteral("a")));
    withHole->Append(nullptr);
    QVERIFY_THROWS_EXCEPTION(NilObjectException, TransportManager::AsString(*withHole));
    // Reading accepts the unknown child and leaves a nil slot, so this value can be read but not
    // written again.
    auto unread = TransportManager::DecodeTransportableItem(parsedRoot(QStringLiteral("<array><x/></array>")));
    QVERIFY_THROWS_EXCEPTION(NilObjectException, TransportManager::AsString(*unread));
}

void TestTransportableXML::longBinaryIsOneCDATASectionOfLines()
{
    // The product is cut to one byte, which gives varied data. One hundred bytes make 136 base64
    // characters: a first line of 76 and a second of 60.
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes += char(i * 7);
    const QDomElement element = TransportableBinary(bytes).AsXMLElement();
    QCOMPARE(element.childNodes().count(), 1);
    QVERIFY(element.firstChild().isCDATASection());
    const QStringList lines = element.firstChild().nodeValue().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).size(), 76);
    // Joining the lines without a separator must give exactly the unbroken base64 text, so the
    // line break is the only addition.
    QCOMPARE((lines.at(0) + lines.at(1)).toLatin1(), bytes.toBase64());

    // 57 bytes make exactly 76 characters: one line, a plain text node.
    const QDomElement oneLine = TransportableBinary(bytes.left(57)).AsXMLElement();
    QVERIFY(!oneLine.firstChild().isCDATASection());
    QCOMPARE(oneLine.firstChild().nodeValue().size(), 76);
}

// Each row gives a number of arrays, and the wrapper and the string add two levels: 254 arrays
// make 256 levels and are read, 255 make 257 and are refused.
void TestTransportableXML::deepValues_data()
{
    QTest::addColumn<int>("arrays");
    QTest::addColumn<bool>("read");
    QTest::newRow("256 levels") << 254 << true;
    QTest::newRow("257 levels") << 255 << false;
    // Overflowed the stack of the recursive reader: 10,000 under AddressSanitizer, 31,000 without.
    QTest::newRow("31,002 levels") << 31000 << false;
}

void TestTransportableXML::deepValues()
{
    QFETCH(int, arrays);
    QFETCH(bool, read);
    const QString text = nestedArrays(arrays);
    QDomDocument document;
    QString why;
    // The limit belongs to parseDocument(), so text that is too deep is refused before any
    // decoding starts. The optional third argument receives the reason.
    QCOMPARE(TransportManager::parseDocument(text, document, &why), read);
    if (!read) {
        QVERIFY2(why.contains(QLatin1String("nested deeper than 256 levels")), qPrintable(why));
        QCOMPARE(decodeText(text), QStringLiteral("malformed"));
        return;
    }
    // Read at the limit, it is written back the same and reads again.
    const TransportableItemPtr item = TransportManager::DecodeTransportableItem(document);
    QVERIFY(item);
    QCOMPARE(TransportManager::Save(*item), text);
    // Counting the opening brackets in the description shows that no level was lost on the way.
    QCOMPARE(describe(item).count(QLatin1String("array[")), arrays);
}

QTEST_MAIN(TestTransportableXML)
#include "tst_transportablexml.moc"
