#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

// The rows of the help-kind pop-up and the element each one is stored as.
enum eHelpKind : int {
    kHelpURL = 0,      // "URL", element "helpurl"
    kHelpVideoURL = 1, // "YouTube Video", element "videoURL"
    kHelpText = 2,     // "Help Text", element "helpText"
};

// What "windowOption" elements set. A value that no element set stays empty, and the control
// then keeps its own value.
struct WindowOptions
{
    std::optional<bool> includeApplyButton;
    std::optional<int> helpKind; // set only by a kind element of a known name
    std::optional<QString> helpText;

    // What a later element sets wins.
    void apply(WindowOptions later)
    {
        if (later.includeApplyButton)
            includeApplyButton = later.includeApplyButton;
        if (later.helpKind)
            helpKind = later.helpKind;
        if (later.helpText)
            helpText = std::move(later.helpText);
    }
};
Q_DECLARE_METATYPE(WindowOptions)
