/*
 * Pins down the XML that serialize::serialize writes for the properties of an object, and what
 * DecodeStringNode and ParseDateNode make of such elements. Most cases put typed values in a
 * PropertyBag, serialize it and compare the result with literal text, so a change in the written
 * form shows up as a changed string. Where the form is Base64, the tests mostly decode it again
 * and look at the bytes. Failure cases mostly go through trailOf, which turns a raised exception
 * into the trail it carries.
 */
#include "propertybag.h"

#include "fontstyle/objectdictionary.h"
#include "fontstyle/serialize.h"
#include "fontstyle/stylerun.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Serializes the bag under a fixed root and returns the markup of the first child element alone,
// so the bag should hold one property. A property for which nothing is written leaves the root
// without children; the marker keeps that apart from an element that is written but empty, such as
// <p/>.
QString childText(PropertyBag &bag)
{
    const QDomElement root = serialize::serialize(&bag, QStringLiteral("root"), QStringLiteral("d"));
    const QDomElement child = root.firstChildElement();
    return child.isNull() ? QStringLiteral("<absent>") : serialize::ElementText(child);
}

// The element stays usable after doc is gone, because QDom nodes are reference-counted handles.
QDomElement parse(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement();
}

// E is named by the caller and F deduced from the lambda. An exception that is not an E passes
// through and fails the test, so each use checks the type as well as the trail. The marker for a
// normal return differs from an empty trail, which parseDateNode expects in one case.
template <typename E, typename F>
QString trailOf(F call)
{
    try {
        call();
    } catch (const E &e) {
        return e.trail();
    }
    return QStringLiteral("<nothing raised>");
}

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot ending in _data
// first to fill the rows of the slot it is named after.
class TestSerialize : public QObject
{
    Q_OBJECT
private slots:
    void rootAndSkippedNames();
    void forms_data();
    void forms();
    void base64Lines();
    void dictionaries();
    void pictures();
    void fileReferences();
    void styleRunRecord();
    void failuresCarryTheTrail();
    void decodeStringNode_data();
    void decodeStringNode();
    void decodeStringNodeFailures();
    void parseDateNode();
};

void TestSerialize::rootAndSkippedNames()
{
    // Without properties the root is still written, and its description attribute too, even for a
    // null text.
    PropertyBag empty;
    const QDomElement bare = serialize::serialize(&empty, QStringLiteral("Thing"), QString());
    QCOMPARE(serialize::ElementText(bare), QStringLiteral("<Thing description=\"\"/>"));

    PropertyBag bag;
    // The first six names must be missing from the output and the last three present. M_Cache and
    // CACHE_x show that prefixes also match in capitals, ISEDITING that a whole name does. The
    // three that are written only come close: isEditingNow is longer than the skipped name,
    // Temporary and mName lack the underscore of temp_ and m_.
    for (const char *name : {"m_cache", "M_Cache", "dep_x", "CACHE_x", "temp_x", "ISEDITING", "isEditingNow",
                             "Temporary", "mName"})
        bag.add(QLatin1String(name), QStringLiteral("Boolean"), true);
    const QDomElement root = serialize::serialize(&bag, QStringLiteral("Thing"), QStringLiteral("Style Info"));
    QCOMPARE(serialize::ElementText(root),
             QStringLiteral("<Thing description=\"Style Info\"><isEditingNow>T</isEditingNow><Temporary>T</Temporary>"
                            "<mName>T</mName></Thing>"));
}

void TestSerialize::forms_data()
{
    // The type name as the property declares it, the value it returns, and the markup expected for
    // the child p, or the marker of childText if there must be none.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Text goes out as the Base64 of its UTF-8 bytes, and e="T" tells the reader to decode it.
    QTest::newRow("text") << "string" << QVariant(QStringLiteral("hello")) << "<p e=\"T\">aGVsbG8=</p>";
    // The type name is matched in any case. The one character é becomes the two UTF-8 bytes C3 A9,
    // hence w6k=.
    QTest::newRow("text in any case") << "STRING" << QVariant(QStringLiteral("é")) << "<p e=\"T\">w6k=</p>";
    QTest::newRow("empty text") << "string" << QVariant(QString()) << "<absent>";
    QTest::newRow("true") << "Boolean" << QVariant(true) << "<p>T</p>";
    QTest::newRow("false") << "boolean" << QVariant(false) << "<p>F</p>";
    QTest::newRow("negative") << "Integer" << QVariant(-5) << "<p>-5</p>";
    QTest::newRow("int32") << "Int32" << QVariant(qint32(7)) << "<p>7</p>";
    // This is 2^53 + 1, which a double cannot hold: a detour through one would end in 992 instead
    // of 993.
    QTest::newRow("beyond 2^53") << "Int64" << QVariant(qint64(9007199254740993)) << "<p>9007199254740993</p>";
    // The fourth component, 99, leaves no trace: 10, 11 and 12 become 0A, 0B and 0C, and nothing
    // follows them.
    QTest::newRow("colour with transparency") << "Color" << QVariant::fromValue(ColorValue::fromRgb(10, 11, 12, 99))
                                              << "<p>#0A0B0C</p>";
    QTest::newRow("double") << "Double" << QVariant(2.5) << "<p>2.5</p>";
    // Widened to a double, 0.1f is about 0.10000000149, so digits beyond single precision must not
    // reach the text.
    QTest::newRow("single") << "single" << QVariant(0.1f) << "<p>0.1</p>";
    // A type that is not known drops the property quietly; nothing is raised.
    QTest::newRow("unknown type") << "Currency" << QVariant(3) << "<absent>";
    QTest::newRow("no date") << "Date" << QVariant() << "<absent>";
    // The time is written as it reads in its own zone, not converted to UTC. The zone goes into
    // tmz in hours: 7200 / 3600 = 2.
    QTest::newRow("date") << "Date"
                          << QVariant(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8), Qt::OffsetFromUTC, 7200))
                          << "<p tmz=\"2\">2024-03-05 06:07:08</p>";
    // The colours are joined without a separator, each taking seven characters.
    QTest::newRow("colour list") << "color()"
                                 << QVariant::fromValue(QList<ColorValue>{ColorValue::fromRgb(255, 0, 0), ColorValue::fromRgb(0, 0, 255)})
                                 << "<p><colors>#FF0000#0000FF</colors></p>";
    // An empty list still gets its element and the inner one, unlike empty text, which leaves no
    // element.
    QTest::newRow("empty colour list") << "color()" << QVariant::fromValue(QList<ColorValue>()) << "<p><colors/></p>";
    // Strings inside a list are written plain, without Base64 and without the e attribute that a
    // single text has.
    QTest::newRow("text list") << "string()" << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b c")})
                               << "<p><strings><string>a</string><string>b c</string></strings></p>";
    QTest::newRow("empty text list") << "string()" << QVariant(QStringList()) << "<p><strings/></p>";
    QTest::newRow("no node") << "xmlNode" << QVariant() << "<absent>";
    QTest::newRow("node copied") << "xmlNode" << QVariant::fromValue(parse(QStringLiteral("<a><b>x</b></a>")))
                                 << "<p><a><b>x</b></a></p>";
    QTest::newRow("no run") << "StyleRun" << QVariant() << "<absent>";
    QTest::newRow("no picture") << "picture" << QVariant() << "<absent>";
    QTest::newRow("no dictionary") << "Dictionary" << QVariant() << "<absent>";
    // An empty dictionary is a value and gives a bare element; the null one in the row above it
    // leaves nothing.
    QTest::newRow("empty dictionary") << "Dictionary" << QVariant::fromValue(ObjectDictionary()) << "<p/>";
    QTest::newRow("no file") << "Folderitem" << QVariant() << "<absent>";
    // The path is given as text here, not as a QFileInfo. With nothing at that place, the property
    // is left out just as a null one is.
    QTest::newRow("missing file") << "Folderitem" << QVariant(QStringLiteral("/no/such/file.txt")) << "<absent>";
}

void TestSerialize::forms()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    PropertyBag bag;
    bag.add(QStringLiteral("p"), type, value);
    QCOMPARE(childText(bag), expected);
}

void TestSerialize::base64Lines()
{
    PropertyBag bag;
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, exactly one full line. The
    // 58th byte in b starts another group, so its 80 characters break into 76 and 4.
    bag.add(QStringLiteral("a"), QStringLiteral("string"), QString(57, QLatin1Char('x')));
    bag.add(QStringLiteral("b"), QStringLiteral("string"), QString(58, QLatin1Char('x')));
    bag.add(QStringLiteral("myCustomOptions"), QStringLiteral("xmlNode"), QVariant::fromValue(parse(QStringLiteral("<o k=\"v\"/>"))));
    const QDomElement root = serialize::serialize(&bag, QStringLiteral("r"), QString());
    const QString a = root.firstChildElement(QStringLiteral("a")).text();
    QCOMPARE(a.size(), 76);
    // A line that is exactly full must not be followed by a break.
    QVERIFY(!a.contains(QLatin1Char('\n')));
    const QStringList b = root.firstChildElement(QStringLiteral("b")).text().split(QLatin1Char('\n'));
    QCOMPARE(b.size(), 2);
    QCOMPARE(b.at(0).size(), 76);
    // Reading has to skip the line break that writing put in.
    QCOMPARE(serialize::DecodeStringNode(root.firstChildElement(QStringLiteral("b"))), QString(58, QLatin1Char('x')));
    // Under this name a node is not copied in as a child, as the node p in forms_data is. Its
    // markup becomes Base64 text, and no e attribute marks it as encoded.
    const QDomElement custom = root.firstChildElement(QStringLiteral("myCustomOptions"));
    QVERIFY(!custom.hasAttributes());
    QCOMPARE(QByteArray::fromBase64(custom.text().toLatin1()), QByteArray("<o k=\"v\"/>"));
}

void TestSerialize::dictionaries()
{
    ObjectDictionary d;
    // The order matters, since the loop below walks the written items in step with the expected
    // rows. The entry with the integer key 42 has no row: it must vanish without raising and
    // without leaving an empty item behind.
    d.entries = {{QStringLiteral("n"), 3},
                 {QStringLiteral("big"), QVariant(Q_INT64_C(9007199254740993))},
                 {QStringLiteral("neg"), QVariant(Q_INT64_C(-1234567890123456789))},
                 {QStringLiteral("d"), 2.5},
                 {42, QStringLiteral("skipped: integer key")},
                 {QStringLiteral("t"), QStringLiteral("12")},
                 {QStringLiteral("long"), QStringLiteral("12345678901234567")},
                 {QStringLiteral("s"), QStringLiteral("hello")},
                 {QStringLiteral("b"), true},
                 {QStringLiteral("c"), QVariant::fromValue(ColorValue::fromRgb(1, 2, 3, 50))}};
    PropertyBag bag;
    bag.add(QStringLiteral("dict"), QStringLiteral("Dictionary"), QVariant::fromValue(d));
    const QDomElement dict = serialize::serialize(&bag, QStringLiteral("r"), QString()).firstChildElement();
    struct Row { QString key, type, text, e; };
    // Text holding a short number, "12", is written plain as "Number" with a capital N, while real
    // numbers get "number". The 17 digits of "long" stay an encoded string, so being all digits is
    // not enough. A boolean is TRUE here, not the T of a property, and the colour loses its fourth
    // component, 50.
    const QList<Row> expected = {{"n", "number", "3", ""},
                                 {"big", "number", "9007199254740993", ""},
                                 {"neg", "number", "-1234567890123456789", ""},
                                 {"d", "number", "2.5", ""},
                                 {"t", "Number", "12", ""},
                                 {"long", "string", "MTIzNDU2Nzg5MDEyMzQ1Njc=", "T"},
                                 {"s", "string", "aGVsbG8=", "T"},
                                 {"b", "boolean", "TRUE", ""},
                                 {"c", "color", "#010203", ""}};
    QDomElement item = dict.firstChildElement();
    for (const Row &row : expected) {
        QCOMPARE(item.tagName(), QStringLiteral("item"));
        // The key has to come first in the item, before the value.
        QCOMPARE(item.firstChildElement().tagName(), QStringLiteral("key"));
        QCOMPARE(item.firstChildElement(QStringLiteral("key")).text(), row.key);
        const QDomElement value = item.firstChildElement(QStringLiteral("value"));
        QCOMPARE(value.attribute(QStringLiteral("type")), row.type);
        QCOMPARE(value.text(), row.text);
        // QDom returns an empty string for a missing attribute, so an empty e in a row means the
        // value is not marked as encoded.
        QCOMPARE(value.attribute(QStringLiteral("e")), row.e);
        item = item.nextSiblingElement();
    }
    // Catches items beyond the last row. A missing item fails earlier, at the tag name, because a
    // null element has an empty one.
    QVERIFY(item.isNull());
}

void TestSerialize::pictures()
{
    // Width and height differ so that a swap of the two would be noticed.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    PropertyBag bag;
    bag.add(QStringLiteral("a"), QStringLiteral("Boolean"), true);
    bag.add(QStringLiteral("m_skip"), QStringLiteral("picture"), picture);
    bag.add(QStringLiteral("icon"), QStringLiteral("picture"), picture);
    bag.add(QStringLiteral("PageThumbnail"), QStringLiteral("picture"), picture);

    // The list already holds an entry of the caller's, which has to survive both calls.
    serialize::PictureList list{{QStringLiteral("earlier"), QImage()}};
    // With the flag off, the list is left as it is and the markup equals that of the call without
    // a list.
    const QDomElement without = serialize::serialize(&bag, QStringLiteral("r"), QString(), false, list);
    QCOMPARE(list.size(), 1);
    QCOMPARE(serialize::ElementText(without),
             serialize::ElementText(serialize::serialize(&bag, QStringLiteral("r"), QString())));

    // With the flag on, the two pictures that are written are appended behind the caller's entry,
    // in the order of the properties. m_skip is left out by its name, so it adds no entry either.
    const QDomElement root = serialize::serialize(&bag, QStringLiteral("r"), QString(), true, list);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).first, QStringLiteral("earlier"));
    QCOMPARE(list.at(1).first, QStringLiteral("image_2"));
    QCOMPARE(list.at(2).first, QStringLiteral("image_3"));
    const QDomElement icon = root.firstChildElement(QStringLiteral("icon"));
    QCOMPARE(icon.attribute(QStringLiteral("type")), QStringLiteral("Picture"));
    // The name in the element is the one in the list, which ties the two together.
    QCOMPARE(icon.attribute(QStringLiteral("name")), QStringLiteral("image_2"));
    // fromBase64 ignores characters outside the alphabet by default, so line breaks in the text do
    // no harm.
    const QByteArray png = QByteArray::fromBase64(icon.text().toLatin1());
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(png).size(), QSize(4, 3));
    // Of the two pictures, PageThumbnail is the one written as JPEG, whose data starts with FF D8;
    // icon is a PNG.
    const QByteArray jpeg = QByteArray::fromBase64(root.firstChildElement(QStringLiteral("PageThumbnail")).text().toLatin1());
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
}

void TestSerialize::fileReferences()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.js"));
    QFile file(path);
    // Opening for writing creates the file. It has to exist, since a path with nothing there
    // yields no element.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PropertyBag bag;
    bag.add(QStringLiteral("f"), QStringLiteral("Folderitem"), QVariant::fromValue(QFileInfo(path)));
    const QDomElement f = serialize::serialize(&bag, QStringLiteral("r"), QString()).firstChildElement();
    const QDomElement copy = f.firstChildElement();
    QCOMPARE(copy.tagName(), QStringLiteral("file"));
    // What is stored is the absolute path, encoded as Base64, not the content of the file.
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(copy.text().toLatin1())), QFileInfo(path).absoluteFilePath());
}

void TestSerialize::styleRunRecord()
{
    StyleRun run;
    run.Font = QStringLiteral("Arial");
    run.Text = QStringLiteral("Hi");
    // Chosen so that cutting and rounding differ: the record must hold 12, not 13.
    run.Size = 12.9f;
    run.Bold = true;
    run.Underline = true;
    run.TextColor = ColorValue::fromRgb(1, 2, 3);
    PropertyBag bag;
    bag.add(QStringLiteral("run"), QStringLiteral("StyleRun"), QVariant::fromValue(run));
    const QDomElement element = serialize::serialize(&bag, QStringLiteral("r"), QString()).firstChildElement();
    QCOMPARE(element.attribute(QStringLiteral("e")), QStringLiteral("T"));
    const QByteArray record = QByteArray::fromBase64(element.text().toLatin1());
    // The layout is 3 bytes of flags, 2 for the size, 4 for the colour, then the font and the
    // text, each closed by a zero byte: 3 + 2 + 4 + 6 + 3 = 18.
    QCOMPARE(record.size(), 18);
    // The length is passed because the literal contains a zero byte, at which a plain C string
    // would end.
    QCOMPARE(record.left(3), QByteArray("\x01\x00\x01", 3));
    // The numbers are little-endian at offsets that are not aligned, so they are read from raw
    // bytes and not through a cast pointer.
    QCOMPARE(qFromLittleEndian<qint16>(record.constData() + 3), qint16(12));
    QCOMPARE(qFromLittleEndian<quint32>(record.constData() + 5), ColorValue::fromRgb(1, 2, 3).value);
    QCOMPARE(record.mid(9, 6), QByteArray("Arial\0", 6));
    QCOMPARE(record.mid(15, 3), QByteArray("Hi\0", 3));

    run.Text.clear();
    // The bag holds its own copy of the run, so the changed one has to be put in again.
    bag.entries[0].value = QVariant::fromValue(run);
    const QDomElement empty = serialize::serialize(&bag, QStringLiteral("r"), QString()).firstChildElement();
    // Empty text keeps its closing zero byte: 3 + 2 + 4 + 6 + 1 = 16.
    QCOMPARE(QByteArray::fromBase64(empty.text().toLatin1()).size(), 16);
}

void TestSerialize::failuresCarryTheTrail()
{
    // Compared whole, line breaks included: this trail ends in a newline, the one of
    // DecodeStringNode does not.
    const QString trail = QStringLiteral("\nserialize.serialize\n");
    QCOMPARE(trailOf<NilObjectException>([] { serialize::serialize(nullptr, QStringLiteral("r"), QString()); }), trail);
    PropertyBag list;
    // Added without a value. A null list raises, whereas a null picture, date or dictionary is
    // merely left out.
    list.add(QStringLiteral("l"), QStringLiteral("color()"));
    QCOMPARE(trailOf<NilObjectException>([&] { serialize::serialize(&list, QStringLiteral("r"), QString()); }), trail);
    PropertyBag mismatch;
    // Text that is no number must raise; QVariant's own conversion would quietly give 0.
    mismatch.add(QStringLiteral("i"), QStringLiteral("Integer"), QStringLiteral("abc"));
    QCOMPARE(trailOf<TypeMismatchException>([&] { serialize::serialize(&mismatch, QStringLiteral("r"), QString()); }), trail);

    // A failure inside a property's read access keeps its own type.
    class Failing : public SerializableObject
    {
    public:
        QList<PropertyDescription> propertyDescriptions() override
        {
            // The exception comes when the property is read, not when this list is built. The
            // lambda states its return type because a body with only a throw would be deduced as
            // void.
            return {{QStringLiteral("x"), QStringLiteral("string"), []() -> QVariant { throw IOException(QStringLiteral("gone")); }, {}}};
        }
    } failing;
    QCOMPARE(trailOf<IOException>([&] { serialize::serialize(&failing, QStringLiteral("r"), QString()); }), trail);
}

void TestSerialize::decodeStringNode_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    // No text at all is read as an empty string, even with the mark set, and is not a failure.
    QTest::newRow("no child") << "<p e=\"T\"/>" << "";
    // The break stands between two groups of four characters and is skipped.
    QTest::newRow("encoded") << "<p e=\"T\">aGVs\nbG8=</p>" << "hello";
    QTest::newRow("lower-case t") << "<p e=\"t\">aGVsbG8=</p>" << "hello";
    // The name of the attribute is matched in any case, as its value is in the row above.
    QTest::newRow("upper-case attribute") << "<p E=\"T\">aGVsbG8=</p>" << "hello";
    // With a value other than T, the text is returned as it stands, even if it would decode.
    QTest::newRow("not encoded") << "<p e=\"F\">aGVsbG8=</p>" << "aGVsbG8=";
    QTest::newRow("no attribute") << "<p>plain text</p>" << "plain text";
    QTest::newRow("utf-8") << "<p e=\"T\">w6nDqA==</p>" << "éè";
}

void TestSerialize::decodeStringNode()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    QCOMPARE(serialize::DecodeStringNode(parse(xml)), expected);
}

void TestSerialize::decodeStringNodeFailures()
{
    const QString trail = QStringLiteral("\nserialize.DecodeStringNode");
    QCOMPARE(trailOf<NilObjectException>([] { serialize::DecodeStringNode(QDomElement()); }), trail);
    // The characters lie outside the Base64 alphabet; they must raise, not be skipped.
    QCOMPARE(trailOf<UnsupportedFormatException>([] { serialize::DecodeStringNode(parse(QStringLiteral("<p e=\"T\">@@@@</p>"))); }),
             trail);
    // Written out instead of using trailOf because the message is checked here. It names the tag
    // of the element. QFAIL leaves the test, so a call that returns normally cannot pass.
    try {
        serialize::DecodeStringNode(parse(QStringLiteral("<p e=\"T\">a=b</p>")));
        QFAIL("malformed Base64 was read");
    } catch (const UnsupportedFormatException &e) {
        QCOMPARE(e.Message, QStringLiteral("The text of \"p\" is not valid Base64."));
    }
}

void TestSerialize::parseDateNode()
{
    // The text "0" is accepted though it is no date, and gives 1970-01-01 00:00:00 UTC.
    const QDateTime zero = serialize::ParseDateNode(parse(QStringLiteral("<d>0</d>")));
    QCOMPARE(zero.toSecsSinceEpoch(), qint64(0));

    const QDateTime sql = serialize::ParseDateNode(parse(QStringLiteral("<d>2024-03-05 06:07:08</d>")));
    // Without tmz the time counts as UTC, not as the local time of the machine.
    QCOMPARE(sql.offsetFromUtc(), 0);
    QCOMPARE(sql.date(), QDate(2024, 3, 5));
    QCOMPARE(sql.time(), QTime(6, 7, 8));

    const QDateTime zoned = serialize::ParseDateNode(parse(QStringLiteral("<d tmz=\"-3.5\">2024-03-05 06:07:08</d>")));
    // -3.5 hours * 3600 = -12600 seconds. The offset is attached and the time is not shifted by
    // it, so the clock still reads 06:07:08.
    QCOMPARE(zoned.offsetFromUtc(), -12600);
    QCOMPARE(zoned.time(), QTime(6, 7, 8));

    const QDateTime emptyZone = serialize::ParseDateNode(parse(QStringLiteral("<d tmz=\"\">2024-03-05 06:07:08</d>")));
    // An empty tmz counts like a missing one.
    QCOMPARE(emptyZone.offsetFromUtc(), 0);

    // The form with a T between date and time is read as well.
    const QDateTime general = serialize::ParseDateNode(parse(QStringLiteral("<d>2024-01-02T03:04:05</d>")));
    QCOMPARE(general.date(), QDate(2024, 1, 2));
    QCOMPARE(general.time(), QTime(3, 4, 5));

    // Written and read back.
    PropertyBag bag;
    const QDateTime when(QDate(2023, 12, 31), QTime(23, 59, 58), Qt::OffsetFromUTC, 3600);
    bag.add(QStringLiteral("when"), QStringLiteral("Date"), when);
    const QDomElement written = serialize::serialize(&bag, QStringLiteral("r"), QString()).firstChildElement();
    // QDateTime compares moments: 23:59:58 at one hour ahead is 22:59:58 UTC, and the element has
    // to lead back to that.
    QCOMPARE(serialize::ParseDateNode(written), when);

    // An element without text raises even though it has a zone, and here the trail is empty.
    QCOMPARE(trailOf<NilObjectException>([] { serialize::ParseDateNode(parse(QStringLiteral("<d tmz=\"1\"/>"))); }), QString());
    QVERIFY_THROWS_EXCEPTION(NilObjectException, serialize::ParseDateNode(QDomElement()));
}

QTEST_MAIN(TestSerialize)
#include "tst_serialize.moc"
