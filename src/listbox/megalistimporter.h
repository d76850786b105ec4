#pragma once

#include <QDomDocument>
#include <QString>

class MegaListbox;

// Fills a MegaListbox again from a "list" document: headings, cell texts, selection and checks.
class MegaListImporter
{
public:
    explicit MegaListImporter(MegaListbox &list) : m_list(list) {}

    // Throws UnsupportedFormatException for text that is not well-formed XML or beyond the limits
    // of outside text; the list is then left as it was. An empty text empties the list.
    void fromText(const QString &text);
    // Reads the whole document before touching the list: a root other than "list" throws
    // UnsupportedFormatException, a cell or caption past the list's columns OutOfBoundsException,
    // and either leaves the list as it was.
    void fromDocument(const QDomDocument &document);

private:
    MegaListbox &m_list;
};
