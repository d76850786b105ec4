#pragma once

class QDialog;
class QLineEdit;
class QWidget;

// The quick windows stand for sheets: each opens modal to the window that asked for it, so that it
// cannot get lost behind that window, yet is shown without waiting for the designer's answer.
namespace WindowModalSheet {

// Shows the dialog modal to the asker's window (no asker: the active window), moving it there when
// it stands on another window, and brings it to the front.
void showOn(QDialog *sheet, QWidget *asker);

// Gives the field the keyboard focus with its whole text selected, so that typing replaces it.
void focusField(QLineEdit *field);

} // namespace WindowModalSheet
