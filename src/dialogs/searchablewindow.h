#pragma once

#include <QString>

// A window whose content the Find window can search.
class searchableWindow
{
public:
    virtual ~searchableWindow() = default;

    // Looks for the text (exactly as typed: possibly empty, with its blanks and letter case) after
    // the current selection, selects a match in place and answers true; false when nothing
    // matches. Shows no message and neither raises the window nor moves the focus.
    virtual bool Search(const QString &text) = 0;
};
