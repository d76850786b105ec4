#pragma once

#include "lists/windowoptions.h"
#include "model/cwidgetcontrol.h"
#include "platform/xmlreading.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Control XML read into plain values before any row is added: the controls and what the
// "windowOption" elements set, in document order, and how many parts could not be read.
struct ReadControls
{
    struct Entry
    {
        std::shared_ptr<cWidgetControl> control; // nullptr for window options
        // What the "windowOption" elements at this place set, one after another: elements with no
        // control between them make one entry, as applying them in turn leaves the same options.
        WindowOptions windowOption;
    };
    QList<Entry> entries;
    // Options skipped (each logged), or 1 for a text that was not read at all.
    int unreadParts = 0;
};

// The control list's reader of control XML, in one pass over the text: an "options" element
// whose "option" children become controls (each a copy of its catalogue prototype with the values
// of the other children) and whose "windowOption" children are read into the options they set,
// for the list's owner.
namespace ControlXmlReader {

// Text as the control list's FromCode takes it: "option" elements and "options" elements (whose
// entries are read), in any number and order, with comments, text and other elements beside them
// skipped; or a whole document whose root is one of them. Text of layout alone holds no control.
// Nothing is kept of text that is not well-formed, nor of text that holds other content but no
// such element.
ReadControls read(const QString &text);
// The texts read one after another as one text, without joining them (a paste's wrapping tags
// around the clipboard's text).
ReadControls read(const QStringList &texts);

// The "options" element whose start tag the reader has just read, added to what `read` holds (so
// that many blocks make one result); the reader ends at its end tag. When the reader fails
// inside, what was read so far is kept and the reader shows the error.
void readOptions(Platform::LimitedXmlReader &reader, ReadControls &read);

// The "windowOption" element whose start tag the reader has just read: an "ApplyButton" with
// content sets the Apply option, a "help" whose first element has content sets the kind (a known
// name only) and the trimmed text. Later elements win; nothing else is set. Text of blanks alone
// is no content; a comment, an element or a CDATA section is. The reader ends at its end tag.
WindowOptions readWindowOption(Platform::LimitedXmlReader &reader);

} // namespace ControlXmlReader
