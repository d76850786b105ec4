#pragma once

#include <QLineEdit>
#include <limits>

// A one-line text field of the quick windows: any length, any characters.
inline QLineEdit *makeTextField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    // A line edit cuts text at 32767 characters by default.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}
