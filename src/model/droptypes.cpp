/*
 * Holds the program's file types in one process-wide registry and tells which of them a file
 * belongs to. _Initialize has to run first: until then the accessors return null pointers and
 * lookups find nothing. Callers name types in one text separated by semicolons, which namedTypes
 * turns into registered types for filterText and typeOf, and accepts builds on typeOf.
 */
#include "droptypes.h"

#include <QStringList>

namespace DropTypes {

namespace {

struct Registry
{
    FileTypePtr xmlDoc;
    FileTypePtr jpeg;
    FileTypePtr png;
    FileTypePtr widget;
    // Shares the objects held above, and being non-empty marks the registry as filled.
    QList<FileTypePtr> all;
};

Registry &registry()
{
    static Registry r;
    return r;
}

FileTypePtr makeType(const QString &name, const QString &extensions, const QString &macType,
                     const QString &macCreator, bool imported, const QString &conformsTo,
                     const QString &uti, bool folderType)
{
    auto type = std::make_shared<FileType>();
    type->Name = name;
    type->Extensions = extensions;
    type->MacType = macType;
    type->MacCreator = macCreator;
    type->MimeType = QString();
    type->Imported = imported;
    type->ConformsTo = conformsTo;
    type->UTI = uti;
    type->isFolderType = folderType;
    return type;
}

// Keeps the order of the text and drops unknown names silently. "image/png; Foo;" gives the PNG
// type alone: the blank is trimmed, Foo is not registered, and the empty part after the last
// semicolon is skipped.
QList<FileTypePtr> namedTypes(const QString &typeNames)
{
    QList<FileTypePtr> out;
    for (const QString &name : typeNames.split(u';', Qt::SkipEmptyParts))
        if (FileTypePtr type = typeNamed(name.trimmed()))
            out << type;
    return out;
}

} // namespace

void _Initialize()
{
    Registry &r = registry();
    // A second call changes nothing, so pointers handed out earlier remain the registered objects.
    if (!r.all.isEmpty())
        return;
    r.xmlDoc = makeType(QStringLiteral("XMLDocument"), QStringLiteral(".xml"), QString(), QString(), true,
                        QString(), QString(), false);
    r.all << r.xmlDoc;
    r.jpeg = makeType(QStringLiteral("image/jpeg"), QStringLiteral(".jfif;.jpe;.jpeg;.jpg"), QStringLiteral("JPEG"),
                      QStringLiteral("prvw"), true, QStringLiteral("public.image"), QStringLiteral("public.jpeg"),
                      false);
    r.all << r.jpeg;
    r.png = makeType(QStringLiteral("image/png"), QStringLiteral(".png"), QStringLiteral("PNGf"),
                     QStringLiteral("ogle"), true, QStringLiteral("public.image"), QStringLiteral("public.png"), false);
    r.all << r.png;
    r.widget = makeType(QStringLiteral("Widget"), QStringLiteral(".qvwdgt"), QString(), QStringLiteral("????"), false,
                        QString(), QString::fromLatin1(kWidgetUTI), true);
    r.all << r.widget;
}

FileTypePtr XMLDoc() { return registry().xmlDoc; }
FileTypePtr Jpeg() { return registry().jpeg; }
FileTypePtr Png() { return registry().png; }
FileTypePtr Widget() { return registry().widget; }

const QList<FileTypePtr> &pAllFileTypes()
{
    return registry().all;
}

QString All()
{
    return QStringLiteral("XMLDocument;image/jpeg;image/png;Widget;");
}

FileTypePtr typeNamed(const QString &name)
{
    for (const FileTypePtr &type : registry().all)
        if (type->Name.compare(name, Qt::CaseInsensitive) == 0)
            return type;
    return nullptr;
}

QString filterText(const QString &typeNames)
{
    const QList<FileTypePtr> types = namedTypes(typeNames);
    // Without one known type the dialog still gets a usable entry instead of an empty filter.
    if (types.isEmpty())
        return QStringLiteral("All files (*)");
    QStringList patterns;
    QStringList entries;
    for (const FileTypePtr &type : types) {
        patterns << type->namePatterns();
        entries << QStringLiteral("%1 (%2)").arg(type->Name, type->namePatterns());
    }
    // Added last because it needs the patterns of all the types. Types A and B with patterns *.a
    // and *.b give "All supported files (*.a *.b);;A (*.a);;B (*.b)".
    entries.prepend(QStringLiteral("All supported files (%1)").arg(patterns.join(u' ')));
    return entries.join(QStringLiteral(";;"));
}

FileTypePtr typeOf(const QString &typeNames, const QFileInfo &file)
{
    // When several types match, the order of the names in the text decides.
    for (const FileTypePtr &type : namedTypes(typeNames))
        if (type->matches(file))
            return type;
    return nullptr;
}

bool accepts(const QString &typeNames, const QFileInfo &file)
{
    return typeOf(typeNames, file) != nullptr;
}

} // namespace DropTypes
