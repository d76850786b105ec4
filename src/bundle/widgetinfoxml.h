#pragma once

#include "widgetinfo.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

// The definition file "info.xml" of a widget bundle: written by hand from plain values, read
// back into plain values. Element names are read without regard to letter case; whitespace
// between elements carries no meaning.
namespace WidgetInfoXML {

// Whether the settings block takes the form of hosts before version 3: true when the minimum
// version's leading number is below 3 or there is none ("", "2.9", "abc"); "3.0", "10", "12.1"
// are newer hosts.
bool isOldHost(const QString &minimumVersion);

// The whole text of "info.xml": lines joined by LF, no line end after "</widget>". The three
// identity texts and a video address are escaped (only &, < and >), the other help kinds go into
// CDATA; a carriage return anywhere is written so that it reads back as one. Characters that XML
// 1.0 forbids are left out, so no value can make the file unreadable.
QString write(const WidgetInfo &info);

// Character data as written in the file: "&", "<" and ">" escaped, a CR as a reference.
QString escapeText(const QString &text);

// How a reading hands on the "options" elements.
enum class OptionsReading {
    // Each as XML text in optionsBlocks, for cLSTControlEditor::FromCode.
    AsText,
    // Read into controls in the same pass over the file, in `controls`; nothing of the element
    // is kept as text.
    AsControls,
};

// The values of a definition file's text, read in one pass. Throws UnsupportedFormatException,
// with the parser's reason, when the text is not well-formed XML; never for content it does not
// know. Settings are read item by item in file order: each either read whole or kept as the file
// held it (see WidgetSettingEntry); none is left out, and no reading of one fails another.
WidgetInfoContent parse(const QString &text, OptionsReading options = OptionsReading::AsText);

// Reads the file at the path (bytes decoded by its byte-order mark or XML declaration, UTF-8 by
// default) and parses it. Throws IOException for a missing or unreadable file, and for a pipe,
// device or socket without opening it; UnsupportedFormatException for a file over the size
// limit of outside text, before reading it, and for one that is not well-formed XML. Every
// message names the file; nothing is read half.
WidgetInfoContent read(const QString &infoXmlPath, OptionsReading options = OptionsReading::AsText);

// What the designer is told of the settings that were not read whole: a sentence naming them,
// then what saving does with them; nothing when every setting was read whole.
QStringList unreadSettingsMessage(const QList<WidgetSettingEntry> &settings);

} // namespace WidgetInfoXML
