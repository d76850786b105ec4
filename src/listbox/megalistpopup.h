#pragma once

#include "megalistoptions.h"

#include <QMenu>

// The pop-up menu of a column's options.
class MegaListPopup : public QMenu
{
    Q_OBJECT
public:
    explicit MegaListPopup(QWidget *parent = nullptr);

    // Pops the options up at the pointer; returns the chosen index, or -1 when dismissed.
    // Throws NilObjectException for no options.
    virtual int Show(const MegaListOptionsRef &options);

    MegaListOptionsRef mOptions;
    int mSelection = -1;
};
