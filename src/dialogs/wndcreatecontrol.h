#pragma once

#include "lists/callbackref.h"
#include "model/cwidgetcontrol.h"
#include "model/mcallback.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Create Quick Control": a sheet on the window that asked (a value editor) in which the designer
// picks a control type and types a free variable name, a label and a default value; OK hands the
// new control to the opener as "QuickControlCreated".
class WNDCreateControl : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 379;
    static constexpr int kHeight = 210;

    // The open sheet, or a new empty one, on screen at once and modal to the asker's window (no
    // asker: the active window for a new one; an open one stays where it is).
    static WNDCreateControl *instance(QWidget *asker = nullptr);
    // The open sheet, or nullptr; never creates one.
    static WNDCreateControl *existing();

    ~WNDCreateControl() override;

    // Fills the sheet for one request: the opener, the types on offer (without "Assets List" when
    // one of the controls is one), the first free variable name, focused and selected, and
    // settings["defaultValue"].
    // A sheet still open from an earlier request is emptied first.
    void ShowMe(mCallBack *caller, const CallBackDictionary &settings,
                const QList<std::shared_ptr<cWidgetControl>> &controls);

    QComboBox *popControlType() const;
    QLineEdit *txtVarName() const;
    QLineEdit *txtDefaultValue() const;
    QPushButton *PushButton1() const;
    QPushButton *PushButton2() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLineEdit *txtLabel() const;
    QLabel *Label4() const;

    void PushButton1_Action(QPushButton *button);
    void PushButton2_Action(QPushButton *button);

    CallBackRef myCaller;
    QList<std::shared_ptr<cWidgetControl>> myControls;
    QStringList strUsedOptionNames;

    // Escape and a close by the window manager press Cancel.
    void reject() override;

protected:
    void done(int result) override;

private:
    explicit WNDCreateControl(QWidget *parent);
    void Layout();
    void CreateControls();
    void _CreateControls0();
    bool isUsedName(const QString &name) const;

    // The design scale of the window's rectangles.
    double m_scale = 1.0;
};
