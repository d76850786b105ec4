#pragma once

#include "lists/callbackref.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

// "Enter": names a new custom property of the control selected in the opener, in a sheet on the
// window that asked. The opener decides whether it takes the name ("New Property"); the dialog
// closes on yes and beeps on no.
class WNDEnterText : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 332;
    static constexpr int kHeight = 110;

    // The open dialog, or a new one with an empty field, on screen at once and modal to the
    // asker's window (no asker: the active window for a new one; an open one stays where it is).
    static WNDEnterText *instance(QWidget *asker = nullptr);
    // The open dialog, or nullptr; never creates one.
    static WNDEnterText *existing();

    ~WNDEnterText() override;

    // Takes the opener (replacing any earlier one) and the text (replacing the field's whole
    // content), brings the dialog to the front and selects the text in the focused field.
    void ShowMe(mCallBack *caller, const QString &text);

    QPushButton *PBOk() const;
    QPushButton *PBCancel() const;
    QLineEdit *TXTValue() const;

    void PBOk_Action(QPushButton *button);
    void PBCancel_Action(QPushButton *button);

    // Whether the text can stand as a custom property's name: an XML element name that is not
    // "controlType" (that element holds the control's type).
    static bool isAcceptableName(const QString &text);

    CallBackRef inCaller;

    // Escape and the close box act as Cancel.
    void reject() override;

protected:
    void done(int result) override;

private:
    WNDEnterText();
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // The design scale of the window's rectangles.
    double m_scale = 1.0;
};
