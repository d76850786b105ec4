#include "platform/xmlreading.h"

#include <QtTest>

// Text from outside read as XML: refused beyond the depth and size limits like text that is not
// well-formed, built without recursion, and whitespace kept or dropped as each reader needs.
class TestXmlReading : public QObject
{
    Q_OBJECT

    // `levels` elements, each inside the one before, the innermost holding "x".
    static QString nested(int levels)
    {
        QString text;
        text.reserve(levels * 7 + 1);
        for (int i = 0; i < levels; ++i)
            text += QLatin1String("<a>");
        text += QLatin1Char('x');
        for (int i = 0; i < levels; ++i)
            text += QLatin1String("</a>");
        return text;
    }

    // Every token the reader gives, with its name, text and attributes, then how the reading ended
    // (the error with its place).
    static QStringList tokens(Platform::LimitedXmlReader &&reader)
    {
        QStringList out;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            const QXmlStreamReader &s = reader.stream();
            QString line = s.tokenString() + QLatin1Char('|') + s.qualifiedName().toString() + QLatin1Char('|')
                + s.text().toString() + QLatin1Char('|') + QString::number(reader.depth());
            if (token == QXmlStreamReader::StartElement)
                for (const QXmlStreamAttribute &attribute : s.attributes())
                    line += QLatin1Char('|') + attribute.qualifiedName().toString() + QLatin1Char('=')
                        + attribute.value().toString();
            if (token == QXmlStreamReader::ProcessingInstruction)
                line += QLatin1Char('|') + s.processingInstructionTarget().toString() + QLatin1Char(' ')
                    + s.processingInstructionData().toString();
            out << line;
        }
        out << (reader.hasError() ? reader.errorText() : QStringLiteral("read"));
        return out;
    }

    static int depthOf(const QDomDocument &document)
    {
        int depth = 0;
        for (QDomElement e = document.documentElement(); !e.isNull(); e = e.firstChildElement())
            ++depth;
        return depth;
    }

    // A start tag of `count` attributes, each holding `value` in the quote given.
    static QString tagWithAttributes(int count, const QString &value = QStringLiteral("v"), QChar quote = u'"')
    {
        QString tag = QStringLiteral("<a");
        tag.reserve(count * (value.size() + 12) + 4);
        for (int i = 0; i < count; ++i)
            tag += QStringLiteral(" x%1=").arg(i) + quote + value + quote;
        return tag + QStringLiteral("/>");
    }

    // One attribute whose value fills the tag to `size` characters from "<" to ">".
    static QString tagOfSize(qsizetype size)
    {
        const QString head = QStringLiteral("<a x=\"");
        const QString tail = QStringLiteral("\"/>");
        return head + QString(size - head.size() - tail.size(), u'y') + tail;
    }

    // What a reader made of a text: "read" with the number of elements, or the reason it failed.
    struct Outcome
    {
        bool read = false;
        int elements = 0;
        QString error;
    };

    // Reads until the end, adding the next piece whenever the reader has used up what it has.
    template <typename Piece>
    static Outcome readPieces(const QList<Piece> &pieces)
    {
        Platform::LimitedXmlReader reader;
        Outcome outcome;
        for (const Piece &piece : pieces) {
            reader.addData(piece);
            do {
                if (reader.readNext() == QXmlStreamReader::StartElement)
                    ++outcome.elements;
            } while (!reader.atEnd());
            if (reader.stream().error() != QXmlStreamReader::PrematureEndOfDocumentError)
                break;
        }
        outcome.read = !reader.hasError();
        outcome.error = reader.hasError() ? reader.errorText() : QString();
        return outcome;
    }

    // Reads a reader that is handed its text as it reads on, until the end.
    static Outcome readToEnd(Platform::LimitedXmlReader &&reader)
    {
        Outcome outcome;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++outcome.elements;
        outcome.read = !reader.hasError();
        outcome.error = reader.hasError() ? reader.errorText() : QString();
        return outcome;
    }

    template <typename Piece>
    static QList<Piece> split(const Piece &whole, qsizetype pieceSize)
    {
        QList<Piece> pieces;
        for (qsizetype at = 0; at < whole.size(); at += pieceSize)
            pieces.append(whole.mid(at, pieceSize));
        return pieces;
    }

private slots:
    void depthLimit_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << Platform::kMaxXmlDepth << true;
        QTest::newRow("one above") << Platform::kMaxXmlDepth + 1 << false;
        // Deep enough to overflow the stack of any recursive reader, even outside AddressSanitizer.
        QTest::newRow("31,000 levels") << 31000 << false;
    }
    void depthLimit()
    {
        QFETCH(int, levels);
        QFETCH(bool, read);
        const QString text = nested(levels);
        for (const auto whitespace : {Platform::XmlWhitespace::KeepInLeaves, Platform::XmlWhitespace::DropEverywhere}) {
            QDomDocument document;
            QString why;
            QCOMPARE(Platform::readXmlDocument(text, document, whitespace, &why), read);
            if (read) {
                QCOMPARE(depthOf(document), levels);
                QVERIFY(why.isEmpty());
            } else {
                QVERIFY(document.isNull());
                QVERIFY2(why.contains(QLatin1String("deeper than 256 levels")), qPrintable(why));
            }
            QDomDocument fromBytes;
            QCOMPARE(Platform::readXmlDocument(text.toUtf8(), fromBytes, whitespace), read);
        }
    }

    void sizeLimit()
    {
        // A single element of text that just fills the limit is read; one character more is not.
        QString text = QStringLiteral("<a></a>");
        text.insert(3, QString(Platform::kMaxXmlTextSize - text.size(), QLatin1Char('y')));
        QDomDocument document;
        QVERIFY(Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves));
        QCOMPARE(document.documentElement().text().size(), Platform::kMaxXmlTextSize - 7);

        text.insert(3, QLatin1Char('y'));
        QString why;
        QVERIFY(!Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves, &why));
        QVERIFY(document.isNull());
        QCOMPARE(why, QStringLiteral("The text is larger than 16 MB"));
        QVERIFY(!Platform::readXmlDocument(text.toLatin1(), document, Platform::XmlWhitespace::KeepInLeaves));
        QCOMPARE(Platform::xmlSizeError(Platform::kMaxXmlTextSize), QString());
    }

    void markupBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("elements"); // read before the reader stops
        QTest::addColumn<QString>("refusal"); // "" when the text is read
        QTest::addColumn<QString>("place");   // where the refused markup begins
        const QString tooMany = QStringLiteral("A start tag holds more than 1000 attributes");
        const QString tooLong = QStringLiteral("A start tag is longer than 256 KB");
        const int bound = Platform::kMaxXmlAttributes;
        QTest::newRow("attributes at the bound") << "<r>" + tagWithAttributes(bound) + "</r>" << 2 << QString() << QString();
        QTest::newRow("one attribute more") << "<r><b/>" + tagWithAttributes(bound + 1) + "</r>" << 2 << tooMany << "line 1, column 7";
        // Qt alone would check this tag for a minute and a half.
        QTest::newRow("200,000 attributes") << tagWithAttributes(200000) << 0 << tooMany << "line 1, column 0";
        QTest::newRow("'=' and '>' inside values")
            << "<r>" + tagWithAttributes(bound, QStringLiteral("a=b>c=d")) + "</r>" << 2 << QString() << QString();
        QTest::newRow("'>' inside values hides no attribute")
            << tagWithAttributes(bound + 1, QStringLiteral(">"), u'\'') << 0 << tooMany << "line 1, column 0";
        QTest::newRow("the other quote inside values")
            << "<r>" + tagWithAttributes(bound, QStringLiteral("it's"), u'"') + tagWithAttributes(2, "\"=\"", u'\'')
                   + "</r>"
            << 3 << QString() << QString();
        QTest::newRow("tag at the size bound") << tagOfSize(Platform::kMaxXmlStartTagSize) << 1 << QString() << QString();
        QTest::newRow("tag one character longer")
            << "<r>\n<b/>\n" + tagOfSize(Platform::kMaxXmlStartTagSize + 1) + "</r>" << 2 << tooLong << "line 3, column 0";
        QTest::newRow("a long name") << "<" + QString(Platform::kMaxXmlStartTagSize, u'n') + "/>" << 0 << tooLong << "line 1, column 0";
        const QString manyEquals = QString(QStringLiteral(" x=1")).repeated(bound + 1);
        QTest::newRow("comment, CDATA, instruction and text are no tags")
            << "<?pi" + manyEquals + "?><!--<a" + manyEquals + "--><r><![CDATA[<a" + manyEquals + "]]>" + manyEquals
                   + "</r><!-- - -->"
            << 1 << QString() << QString();
        QTest::newRow("document type without declarations")
            << "<!DOCTYPE r SYSTEM 'a\"[b]'><r/>" << 1 << QString() << QString();
        QTest::newRow("document type declaring default attributes")
            << "<!DOCTYPE r [<!ATTLIST r x CDATA 'd'>]><r/>" << 0
            << "A document type declaration with declarations of its own is not read" << "line 1, column 0";
    }
    void markupBounds()
    {
        QFETCH(QString, text);
        QFETCH(int, elements);
        QFETCH(QString, refusal);
        QFETCH(QString, place);
        const auto check = [&](const Outcome &outcome, const char *form) {
            const QByteArray where = QByteArray(form) + ": " + outcome.error.toUtf8();
            QVERIFY2(outcome.read == refusal.isEmpty(), where.constData());
            QVERIFY2(outcome.elements == elements, where.constData());
            // The reader stops where the refused markup begins.
            if (!refusal.isEmpty())
                QVERIFY2(outcome.error == refusal + QStringLiteral(" (%1)").arg(place), where.constData());
        };
        check(readPieces(QList<QString>{text}), "text");
        const QByteArray utf8 = text.toUtf8();
        check(readPieces(QList<QByteArray>{utf8}), "UTF-8");
        check(readPieces(QList<QByteArray>{QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text)}),
              "UTF-16 with byte-order mark");
        check(readPieces(QList<QByteArray>{QStringEncoder(QStringConverter::Utf16BE)(text)}), "UTF-16 without mark");
        // Pieces whose ends fall inside the tags, inside quotes and between "<" and "!".
        for (const qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(4093)}) {
            if (size < 4093 && text.size() > 20000)
                continue;
            check(readPieces(split(text, size)), "text in pieces");
            check(readPieces(split(utf8, size)), "UTF-8 in pieces");
            check(readToEnd(Platform::LimitedXmlReader(text, size)), "text handed over as read");
            check(readToEnd(Platform::LimitedXmlReader(split(text, size))), "texts read as one");
        }
        // Every reader of outside text builds its document through the same reader.
        QDomDocument document;
        QString why;
        QCOMPARE(Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves, &why), refusal.isEmpty());
        QVERIFY2(why.startsWith(refusal), qPrintable(why));
    }

    void refusedMarkupAfterTheRootElement()
    {
        // Qt would end the document with the root element; the text as a whole is still refused.
        const QString text = "<r/>\n" + tagWithAttributes(Platform::kMaxXmlAttributes + 1);
        const Outcome outcome = readPieces(QList<QString>{text});
        QCOMPARE(outcome.elements, 1);
        QVERIFY2(outcome.error.startsWith(QLatin1String("A start tag holds more than 1000 attributes (line 2, ")),
                 qPrintable(outcome.error));
        QDomDocument document;
        QVERIFY(!Platform::readXmlDocument(text.toUtf8(), document, Platform::XmlWhitespace::DropEverywhere));
    }

    void whitespace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keepInLeaves"); // the text of each child of the root
        QTest::addColumn<QStringList>("dropEverywhere");
        QTest::newRow("layout between elements") << "<r>\n\t<a>1</a>\n\t<b>2</b>\n</r>" << QStringList{"1", "2"}
                                                 << QStringList{"1", "2"};
        QTest::newRow("blanks of a leaf") << "<r><a>   </a><b/></r>" << QStringList{"   ", ""} << QStringList{"", ""};
        QTest::newRow("CDATA blanks") << "<r><a><![CDATA[  ]]></a></r>" << QStringList{"  "} << QStringList{"  "};
        QTest::newRow("a CR between CDATA sections")
            << "<r><a><![CDATA[x]]>&#13;<![CDATA[y]]></a></r>" << QStringList{"x\ry"} << QStringList{"xy"};
        QTest::newRow("a lone CR") << "<r><a>&#13;</a></r>" << QStringList{"\r"} << QStringList{""};
        QTest::newRow("raw line ends") << "<r><a>p\r\nq\rr</a></r>" << QStringList{"p\nq\nr"} << QStringList{"p\nq\nr"};
    }
    void whitespace()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keepInLeaves);
        QFETCH(QStringList, dropEverywhere);
        const auto texts = [&text](Platform::XmlWhitespace whitespace) {
            QDomDocument document;
            if (!Platform::readXmlDocument(text, document, whitespace))
                return QStringList{QStringLiteral("<not read>")};
            QStringList out;
            const QDomElement root = document.documentElement();
            for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
                out << child.toElement().text();
            return out;
        };
        QCOMPARE(texts(Platform::XmlWhitespace::KeepInLeaves), keepInLeaves);
        QCOMPARE(texts(Platform::XmlWhitespace::DropEverywhere), dropEverywhere);
    }

    void namesKeepTheirPrefixes()
    {
        // As QDomDocument::setContent reads them: a prefix without a declaration is part of the name.
        QDomDocument document;
        QVERIFY(Platform::readXmlDocument(QStringLiteral("<x:list a:b=\"1\"><y/></x:list>"), document,
                                          Platform::XmlWhitespace::KeepInLeaves));
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("x:list"));
        QCOMPARE(document.documentElement().attribute(QStringLiteral("a:b")), QStringLiteral("1"));
    }

    // The text reaches Qt's parser a piece at a time; what the reader gives is what the whole text
    // handed over at once gives, wherever the pieces end.
    void piecesReadAsTheWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text, references and CDATA") << "<a>  x &amp; y<![CDATA[ <b> ]]>z&#13;&#32;</a>";
        QTest::newRow("declaration, comments, instructions, attributes")
            << "<?xml version=\"1.0\"?><!-- c --><root a='1' bb=\"two\"><?pi some data?><child/>"
               "<x:y z:w='3'>t</x:y><!-- d --></root><!-- after -->";
        QTest::newRow("characters beyond the basic plane") << QString::fromUtf8("<a>é😀😀x😀<b>😀</b></a>");
        QTest::newRow("layout around the root") << "  \n<a>\n\t<b/>\n</a>\n  ";
        QTest::newRow("a document type with an entity") << "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;&e;</a>";
        QTest::newRow("junk after the root") << "<a/>" + QString(40, QLatin1Char(' ')) + "junk";
        QTest::newRow("a second root") << "<a></a>\n<b/>";
        QTest::newRow("text cut off") << "<a><b>text";
        QTest::newRow("an end tag that does not match") << "<a><b>t</a></b>";
        QTest::newRow("an entity never declared") << "<a>x&nope;y</a>";
        QTest::newRow("a forbidden character") << QStringLiteral("<a>x") + QChar(1) + QStringLiteral("</a>");
        QTest::newRow("nothing") << "";
        QTest::newRow("nested beyond the limit") << nested(Platform::kMaxXmlDepth + 1);
        QTest::newRow("a start tag beyond the attribute bound")
            << "<r><b/>" + tagWithAttributes(Platform::kMaxXmlAttributes + 1) + "</r>";
        QTest::newRow("refused markup after the root") << "<r/>\n<!DOCTYPE r [<!ATTLIST r x CDATA 'd'>]>";
    }
    void piecesReadAsTheWhole()
    {
        QFETCH(QString, text);
        Platform::LimitedXmlReader atOnce;
        atOnce.addData(text);
        const QStringList whole = tokens(std::move(atOnce));
        QCOMPARE(tokens(Platform::LimitedXmlReader(text, text.size() + 2)), whole);
        for (qsizetype size = 2; size <= 9; ++size)
            QCOMPARE(tokens(Platform::LimitedXmlReader(text, size)), whole);
        // Texts read one after another are one text, wherever one ends and the next begins.
        for (qsizetype cut = 0; cut <= text.size(); cut += qMax<qsizetype>(1, text.size() / 25))
            QCOMPARE(tokens(Platform::LimitedXmlReader(QStringList{text.left(cut), text.mid(cut)}, 3)), whole);
    }

    void sizeLimitCountsEveryText()
    {
        const QString half(Platform::kMaxXmlTextSize / 2, QLatin1Char('y'));
        Platform::LimitedXmlReader within({QStringLiteral("<a>"), half.left(half.size() - 7), half, QStringLiteral("</a>")});
        QCOMPARE(tokens(std::move(within)).constLast(), QStringLiteral("read"));
        Platform::LimitedXmlReader beyond({QStringLiteral("<a>"), half.left(half.size() - 6), half, QStringLiteral("</a>")});
        QCOMPARE(tokens(std::move(beyond)), QStringList{QStringLiteral("The text is larger than 16 MB")});
    }

    void elementOfAStream()
    {
        Platform::LimitedXmlReader reader(QStringLiteral("<r><w a=\"1\">\n <b>t</b>\n</w><after/></r>"));
        reader.readNext(); // StartDocument
        reader.readNext(); // r
        QCOMPARE(reader.readNext(), QXmlStreamReader::StartElement);
        QDomDocument document;
        const QDomElement w = Platform::readXmlElement(reader, document, Platform::XmlWhitespace::DropEverywhere);
        QCOMPARE(w.tagName(), QStringLiteral("w"));
        QCOMPARE(w.attribute(QStringLiteral("a")), QStringLiteral("1"));
        QCOMPARE(w.childNodes().count(), 1);
        QCOMPARE(w.firstChildElement().text(), QStringLiteral("t"));
        QCOMPARE(reader.depth(), 1);
        QCOMPARE(reader.readNext(), QXmlStreamReader::StartElement);
        QCOMPARE(reader.stream().qualifiedName(), QStringLiteral("after"));

        // The depth limit holds inside the element as well.
        Platform::LimitedXmlReader deep(QStringLiteral("<w>") + nested(Platform::kMaxXmlDepth) + QStringLiteral("</w>"));
        deep.readNext();
        QCOMPARE(deep.readNext(), QXmlStreamReader::StartElement);
        QVERIFY(Platform::readXmlElement(deep, document, Platform::XmlWhitespace::DropEverywhere).isNull());
        QVERIFY(deep.hasError());
    }
};

QTEST_MAIN(TestXmlReading)
#include "tst_xmlreading.moc"
