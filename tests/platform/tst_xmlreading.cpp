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
    }
    void piecesReadAsTheWhole()
    {
        QFETCH(QString, text);
        const QStringList whole = tokens(Platform::LimitedXmlReader(text, text.size() + 2));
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
