#pragma once

#include <QDomDocument>
#include <QString>

class MegaListbox;

// The text and XML forms of a MegaListbox's contents.
class MegaListExporter
{
public:
    explicit MegaListExporter(MegaListbox &list) : m_list(list) {}

    // Comma-separated text: every field quoted, quotes doubled, CRLF line ends.
    QString asCSV() const;
    QString asTabDelimited() const;
    // The list as a "list" document; a null document after an XML failure (the user is told).
    QDomDocument asXMLData();
    // The list as a "results" document; a null document after an XML failure.
    QDomDocument asResultsXML();

    // Serialises a document with its attributes in a fixed order (QDom writes them in hash order)
    // and whitespace-only texts as CDATA (a parser would drop them).
    static QString serialise(const QDomDocument &document);
    // An XML element name made from a heading: lower case, no spaces, invalid characters as "_".
    static QString elementName(const QString &heading);

private:
    MegaListbox &m_list;
};
