#pragma once

#include "transportabledictionary.h"

#include <QFileInfo>
#include <QString>
#include <memory>

// The user's preferences, kept between runs in one TransportableXML file.
namespace Preferences {

// The preferences; nil until loaded or first used.
extern std::shared_ptr<TransportableDictionary> MyDict;
// -1 after a failed load or save, 0 after a save that wrote the file.
extern qint64 pLastError;

QString FileName();
// The file in the user's preferences folder when it is there, else in the program's folder of
// the application-data folder (created when missing).
QFileInfo GetPreferencesFile();
// Never stops start-up: a bad file leaves the defaults in force and is logged.
void Load();
// Never raises: a failure is logged and leaves pLastError at -1.
void Save();
void TestSetup();
bool BooleanValue(const QString &key, bool defaultValue);
void setBooleanValue(const QString &key, bool value);

} // namespace Preferences
