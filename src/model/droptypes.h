#pragma once

#include "filetype.h"

#include <QList>
#include <QString>
#include <memory>

// The four file types the program opens and accepts by drag and drop.
namespace DropTypes {

using FileTypePtr = std::shared_ptr<const FileType>;

// The widget bundle's own type identifier.
inline constexpr char kWidgetUTI[] = "app.gizmora.widget";

// Creates and registers the four types; once, at start-up.
void _Initialize();

// nil before _Initialize.
FileTypePtr XMLDoc();
FileTypePtr Jpeg();
FileTypePtr Png();
FileTypePtr Widget();
// The registered types in registration order; empty before _Initialize.
const QList<FileTypePtr> &pAllFileTypes();

// "XMLDocument;image/jpeg;image/png;Widget;", the filter of every open dialog and drop target.
QString All();

// The registered type of that name (compared without regard to letter case), or nil.
FileTypePtr typeNamed(const QString &name);
// The Qt dialog filter for a list of type names such as All(): one entry for all the types,
// then one per type. A bundle folder is opened by choosing its "info.xml", which the XML entry
// offers, because a Qt file dialog cannot offer files and folders at once.
QString filterText(const QString &typeNames);
// The registered type among the named ones that the file or folder belongs to, or nil.
FileTypePtr typeOf(const QString &typeNames, const QFileInfo &file);
// Whether a dropped file or folder belongs to one of the named types.
bool accepts(const QString &typeNames, const QFileInfo &file);

} // namespace DropTypes
