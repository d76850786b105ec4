/*
 * Resolves the label of a record, falling back to its internal name.
 */
#include "cwidgetobjinfo.h"

cWidgetObjInfo::~cWidgetObjInfo() = default;

QString cWidgetObjInfo::displayName() const
{
    return mdisplayName.isEmpty() ? internalName : mdisplayName;
}

void cWidgetObjInfo::setDisplayName(const QString &name)
{
    mdisplayName = name;
}
