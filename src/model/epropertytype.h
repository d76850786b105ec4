#pragma once

#include <QtGlobal>

// Type code of a property or setting, held in cWidgetObjInfo::Type; also the page of the value
// editor. Font and Color are editor pages only and never a stored type.
namespace ePropertyType {
enum Code : qint64 {
    Text = 0,
    Integer = 1,
    Boolean = 2,
    ControlList = 3,
    Script = 4,
    Html = 5,
    Css = 6,
    FileList = 7,
    Font = 8,
    Color = 9
};
} // namespace ePropertyType
