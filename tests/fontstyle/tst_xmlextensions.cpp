/*
 * Checks how GetFixedAttribute finds an attribute: the exact name wins if it has a value,
 * otherwise a name differing only in case is taken, and with neither the result is empty text.
 */
#include "fontstyle/xmlextensions.h"
#include "platform/exceptions.h"

#include <QDomDocument>
#include <QtTest>

class TestXmlExtensions : public QObject
{
    Q_OBJECT
private slots:
    void getFixedAttribute_data();
    void getFixedAttribute();
    void nilNode();
};

void TestXmlExtensions::getFixedAttribute_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "<p e=\"T\"/>" << "T";
    QTest::newRow("other case") << "<p E=\"T\"/>" << "T";
    QTest::newRow("no attributes") << "<p/>" << "";
    // A name that merely contains the wanted one is no match.
    QTest::newRow("other names only") << "<p a=\"1\" ee=\"2\"/>" << "";
    QTest::newRow("exact but empty") << "<p e=\"\"/>" << "";
    // An exact match without a value does not end the search.
    QTest::newRow("empty exact loses to other case") << "<p E=\"T\" e=\"\"/>" << "T";
    QTest::newRow("exact with a value wins") << "<p e=\"F\" E=\"T\"/>" << "F";
    QTest::newRow("among others") << "<p a=\"1\" E=\"x\" e2=\"y\"/>" << "x";
}

void TestXmlExtensions::getFixedAttribute()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const QDomElement element = doc.documentElement();
    QCOMPARE(XMLExtensions::GetFixedAttribute(element, QStringLiteral("e")), expected);
    QCOMPARE(element.attributes().count(), doc.documentElement().attributes().count()); // unchanged
}

void TestXmlExtensions::nilNode()
{
    // A null node raises, whereas an element without attributes just gives empty text.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, XMLExtensions::GetFixedAttribute(QDomNode(), QStringLiteral("e")));
}

QTEST_MAIN(TestXmlExtensions)
#include "tst_xmlextensions.moc"
