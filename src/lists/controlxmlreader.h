#pragma once

#include "model/cwidgetcontrol.h"
#include "platform/xmlreading.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Control XML read into plain values before any row is added: the controls and "windowOption"
// elements in document order, and how many parts could not be read.
struct ReadControls
{
    struct Entry
    {
        std::shared_ptr<cWidgetControl> control; // nullptr for a window option
        QDomElement windowOption;                // the "windowOption" element, in `document`
    };
    QList<Entry> entries;
    // Options skipped (each logged), or 1 for a text that was not read at all.
    int unreadParts = 0;
    // Holds the window option elements: a node does not keep its document alive.
    QDomDocument document;
};

// The control list's reader of control XML, in one pass over the text: an "options" element
// whose "option" children become controls (each a copy of its catalogue prototype with the values
// of the other children) and whose "windowOption" children are kept for the list's owner.
namespace ControlXmlReader {

// Text as the control list's FromCode takes it: an "options" element, or a single "option"
// element; text that begins with "<option>" is read inside an "options" element. Nothing is kept
// of text that is not well-formed.
ReadControls read(const QString &text);
// The texts read one after another as one text, without joining them (a paste's wrapping tags
// around the clipboard's text).
ReadControls read(const QStringList &texts);

// The "options" element whose start tag the reader has just read; the reader ends at its end tag.
// When the reader fails inside, what was read so far is returned and the reader shows the error.
ReadControls readOptions(Platform::LimitedXmlReader &reader);

} // namespace ControlXmlReader
