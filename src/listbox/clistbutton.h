#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// A button drawn in the button column of every row of a MegaListbox. One object stands for its
// button in every row, so the list and the owner share it.
class cListButton
{
public:
    bool Beveled = false;
    QString Caption;
    QVariant Tag; // kept for the owner; the list never reads it
};

using cListButtonRef = std::shared_ptr<cListButton>;
