#pragma once

#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"

#include <QColor>
#include <QString>

// What the control list shows in the value column of a row: a short readable form of the value
// instead of its raw text. Kept apart from the painting so that the choice can be tested alone.
struct ControlValueForm
{
    enum class Kind {
        Blank,       // nothing drawn; the cell counts as painted
        CheckBox,    // the list draws the cell's check box, ticked as `checked`
        Nothing,     // nothing drawn; the list goes on as usual
        Text,        // `text` in the text colour at the size handed over
        Placeholder, // `text` in the placeholder colour at size 10
        Swatch,      // a rounded swatch in `swatch` with `text` on it
        TypeName,    // `text` in the text colour at the default size
    };

    Kind kind = Kind::Blank;
    QString text;
    QColor swatch;
    bool checked = false;

    // True when the handler reports the cell as painted (everything but CheckBox and Nothing).
    bool painted() const { return kind != Kind::CheckBox && kind != Kind::Nothing; }

    // A control row: the name of its type.
    static ControlValueForm forControl(const cWidgetControl &control);
    // A property row: the control's property of the row property's internal name; Blank when the
    // control has none.
    static ControlValueForm forProperty(cWidgetControl &control, const cControlProperty &rowProperty);

    // The number of "<option>" start tags in a nested control list.
    static int controlCount(const QString &value);
    // The lines of a code value once trimmed; 0 for a value of white space only.
    static int lineCount(const QString &value);
};
