#pragma once

#include <QtGlobal>

// Control type id, held in cWidgetControl::internalID and written as the controlType element.
namespace eControlType {
enum Code : qint64 {
    TextField = 1,
    Slider = 2,
    DropDownMenu = 3,
    Checkbox = 4,
    SelectColor = 5,
    TextArea = 6,
    ControlLabel = 7,
    AssetsList = 8,
    SingleAssetSelection = 9,
    ListBox = 10,
    PushButton = 11,
    Separator = 12,
    PageSelectionDropDownMenu = 13,
    BlogSelectionDropDownMenu = 14,
    SelectFont = 15,
    StyledTextEditor = 16,
    LinkWindow = 17,
    SelectDate = 18,
    SelectTime = 19
};

constexpr qint64 First = TextField;
constexpr qint64 Last = SelectTime;

// Whether the number names one of the 19 control types.
constexpr bool isValid(qint64 id) { return id >= First && id <= Last; }
} // namespace eControlType
