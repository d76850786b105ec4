/*
 * Shows a modal sheet that collects a type, a variable name, a label and a default value, builds a
 * widget control from them and sends it to the opener. At most one sheet is on offer at a time:
 * g_open refers to it until it finishes. A caller first obtains it from instance() and then calls
 * ShowMe(), which supplies the opener, the type rows and the names already taken. OK checks those
 * names and sends the control, while Cancel, Escape and a window close end without sending. The
 * input widgets are not kept in members but found again by object name.
 */
#include "wndcreatecontrol.h"

#include "catalogue/controltypes.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "dialogs/textfield.h"
#include "dialogs/windowmodalsheet.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/screenfit.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// A guarded pointer, so it also turns null when the sheet is destroyed without passing through
// done(), for example together with its parent window.
QPointer<WNDCreateControl> g_open;

const int kLocks = EdgeLocks::LockLeft | EdgeLocks::LockTop;
// ShowMe() reads the taken names from this property and PushButton1_Action() writes the new name
// to it, so both must use the same key.
const QString kOptionName = QStringLiteral("optionName");

// The label ends at 110, which leaves a gap of 12 before the inputs at 122. Beside a text field
// the top is one more than the field's, because the label is 20 high and the field 22: tops 63 and
// 62 both put the middle at 73.
QLabel *makeLabel(QWidget *parent, EdgeLocks *locks, const QString &name, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    locks->add(label, QRect(10, top, 100, 20), kLocks);
    return label;
}

// The field ends at 122 + 237 = 359, in line with the right edge of the OK button (279 + 80) and
// 20 short of the design width of 379.
QLineEdit *makeField(QWidget *parent, EdgeLocks *locks, const QString &name, int top)
{
    QLineEdit *field = makeTextField(parent, name);
    locks->add(field, QRect(122, top, 237, 22), kLocks);
    return field;
}

} // namespace

// A new sheet starts without a parent; showOn() puts it on the asker's window. It has no opener
// and no type rows until ShowMe() is called.
WNDCreateControl *WNDCreateControl::instance(QWidget *asker)
{
    WNDCreateControl *sheet = existing();
    if (!sheet) {
        sheet = new WNDCreateControl(nullptr);
        g_open = sheet;
    } else if (!asker) {
        return sheet;
    }
    // The sheet belongs to the window whose button asked for it; it blocks that window, so the
    // keys must come to the sheet.
    WindowModalSheet::showOn(sheet, asker);
    return sheet;
}

WNDCreateControl *WNDCreateControl::existing()
{
    return g_open.data();
}

// Layout() must come first: it works out m_scale, which CreateControls() passes on to the edge
// locks.
WNDCreateControl::WNDCreateControl(QWidget *parent) : QDialog(parent)
{
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
}

WNDCreateControl::~WNDCreateControl() = default;

void WNDCreateControl::Layout()
{
    setObjectName(QStringLiteral("WNDCreateControl"));
    // Closing destroys the sheet, so a pointer to it must not be kept past that point without a
    // guard.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Create Quick Control"));
    // Larger with a larger application font, as far as the screen has room.
    m_scale = DesignScale::factorWithin(QSize(kWidth, kHeight), ScreenFit::availableSize(this), font());
    setFixedSize(DesignScale::scaled(QSize(kWidth, kHeight), m_scale));
    ScreenFit::whenFramed(this, {});
}

void WNDCreateControl::CreateControls()
{
    _CreateControls0();
}

void WNDCreateControl::_CreateControls0()
{
    auto *locks = new EdgeLocks(this, QSize(kWidth, kHeight), m_scale);

    auto *types = new QComboBox(this);
    types->setObjectName(QStringLiteral("popControlType"));
    // Filled later: sized by its items as they come, not once when first shown.
    types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    locks->add(types, QRect(122, 30, 237, 20), kLocks | EdgeLocks::GrowToHint);

    QLineEdit *varName = makeField(this, locks, QStringLiteral("txtVarName"), 62);
    QLineEdit *defaultValue = makeField(this, locks, QStringLiteral("txtDefaultValue"), 128);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton1"));
    // Return always means OK, whichever control has the focus.
    ok->setAutoDefault(false);
    ok->setDefault(true);
    locks->add(ok, QRect(279, 170, 80, 20), kLocks | EdgeLocks::GrowToHint);
    connect(ok, &QPushButton::clicked, this, [this, ok] { PushButton1_Action(ok); });

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PushButton2"));
    cancel->setAutoDefault(false);
    locks->add(cancel, QRect(187, 170, 80, 20), kLocks | EdgeLocks::GrowToHint);
    connect(cancel, &QPushButton::clicked, this, [this, cancel] { PushButton2_Action(cancel); });

    makeLabel(this, locks, QStringLiteral("Label1"), QStringLiteral("Control Type:"), 31);
    makeLabel(this, locks, QStringLiteral("Label2"), QStringLiteral("Variable Name:"), 63);
    makeLabel(this, locks, QStringLiteral("Label3"), QStringLiteral("Default Value:"), 129);
    QLineEdit *label = makeField(this, locks, QStringLiteral("txtLabel"), 95);
    makeLabel(this, locks, QStringLiteral("Label4"), QStringLiteral("Label:"), 96);

    // The rows' order, not the creation order: the label comes before the default value.
    setTabOrder(types, varName);
    setTabOrder(varName, label);
    setTabOrder(label, defaultValue);
    setTabOrder(defaultValue, cancel);
    setTabOrder(cancel, ok);
}

// This getter and those below depend on the object names set in _CreateControls0(). A name changed
// in only one place gives nullptr here, and ShowMe() uses the results without testing them.
QComboBox *WNDCreateControl::popControlType() const
{
    return findChild<QComboBox *>(QStringLiteral("popControlType"), Qt::FindDirectChildrenOnly);
}

QLineEdit *WNDCreateControl::txtVarName() const
{
    return findChild<QLineEdit *>(QStringLiteral("txtVarName"), Qt::FindDirectChildrenOnly);
}

QLineEdit *WNDCreateControl::txtDefaultValue() const
{
    return findChild<QLineEdit *>(QStringLiteral("txtDefaultValue"), Qt::FindDirectChildrenOnly);
}

QPushButton *WNDCreateControl::PushButton1() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton1"), Qt::FindDirectChildrenOnly);
}

QPushButton *WNDCreateControl::PushButton2() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton2"), Qt::FindDirectChildrenOnly);
}

QLabel *WNDCreateControl::Label1() const
{
    return findChild<QLabel *>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
}

QLabel *WNDCreateControl::Label2() const
{
    return findChild<QLabel *>(QStringLiteral("Label2"), Qt::FindDirectChildrenOnly);
}

QLabel *WNDCreateControl::Label3() const
{
    return findChild<QLabel *>(QStringLiteral("Label3"), Qt::FindDirectChildrenOnly);
}

QLineEdit *WNDCreateControl::txtLabel() const
{
    return findChild<QLineEdit *>(QStringLiteral("txtLabel"), Qt::FindDirectChildrenOnly);
}

QLabel *WNDCreateControl::Label4() const
{
    return findChild<QLabel *>(QStringLiteral("Label4"), Qt::FindDirectChildrenOnly);
}

// Everything that belongs to an earlier request is replaced here. The name and default value
// fields need no clearing, since both are overwritten further down.
void WNDCreateControl::ShowMe(mCallBack *caller, const CallBackDictionary &settings,
                              const QList<std::shared_ptr<cWidgetControl>> &controls)
{
    // A sheet still open from an earlier request starts empty, so that every row carries the id of
    // its type and the used names are those of this request's widget.
    popControlType()->clear();
    strUsedOptionNames.clear();
    txtLabel()->clear();

    myCaller = CallBackRef(caller);
    myControls = controls;

    bool hasAssetsList = false;
    for (const std::shared_ptr<cWidgetControl> &control : controls) {
        // Empty entries in the list are tolerated and count neither as an assets list nor as a
        // used name.
        if (!control)
            continue;
        if (control->internalID == eControlType::AssetsList)
            hasAssetsList = true;
        const std::shared_ptr<cControlProperty> optionName = control->GetPropertyByInternalName(kOptionName);
        strUsedOptionNames.append(optionName ? optionName->value : QString());
    }

    QComboBox *types = popControlType();
    for (const std::shared_ptr<cWidgetControl> &prototype : std::as_const(mWidgetControlHelper::pControlTypes)) {
        // A widget has one assets list at most.
        if (hasAssetsList && prototype->internalID == eControlType::AssetsList)
            continue;
        // The id travels with the row because a skipped type shifts the rows after it, so the row
        // number cannot stand for the type. It is stored as qint64 and read back with toLongLong()
        // on OK.
        types->addItem(prototype->displayName, QVariant::fromValue<qint64>(prototype->internalID));
    }
    // With no rows the index stays at -1, currentData() is then invalid and OK only beeps.
    types->setCurrentIndex(0);

    // Tries the plain name first, then numbered ones until one is free. With "NewControl" and
    // "newControl-1" taken, the first two candidates fail and the field gets "newControl-2".
    QString candidate = QStringLiteral("newControl");
    for (qint64 counter = 1; isUsedName(candidate); ++counter)
        candidate = QStringLiteral("newControl-") + QString::number(counter);
    txtVarName()->setText(candidate);

    txtDefaultValue()->setText(settings.lookup(QStringLiteral("defaultValue"), QVariant(QString())).toString());
    // Comes after the text is set, because setText() would drop the selection.
    WindowModalSheet::focusField(txtVarName());
}

// Compares whole names without regard to case: "Title" is taken when "title" exists, "Title2" is
// not.
bool WNDCreateControl::isUsedName(const QString &name) const
{
    return strUsedOptionNames.contains(name, Qt::CaseInsensitive);
}

// Each failed check returns with the sheet still open and the entries kept, so the designer can
// correct them. Only a vanished opener or a sent control closes it.
void WNDCreateControl::PushButton1_Action(QPushButton *)
{
    // The opener has closed: there is no widget left to take the control.
    if (!myCaller) {
        done(QDialog::Rejected);
        return;
    }
    const QString name = txtVarName()->text();
    if (isUsedName(name)) {
        userInteraction().message(
            QStringLiteral("The variable name '") + name + QStringLiteral("' is already in use."),
            QStringLiteral("Please choose a different name as all variable names must be unique."), QStringList(),
            this);
        return;
    }
    if (name.isEmpty()) {
        userInteraction().message(
            QStringLiteral("Please enter a unique variable name for this control."),
            QStringLiteral("All controls must have a unique name so they can be referenced in the HTML, CSS or other code."),
            QStringList(), this);
        txtVarName()->setFocus(Qt::OtherFocusReason);
        return;
    }

    const QVariant tag = popControlType()->currentData();
    const std::shared_ptr<cWidgetControl> control =
        tag.isValid() ? mWidgetControlHelper::CreateControl(tag.toLongLong()) : nullptr;
    if (!control) {
        // No type chosen that the catalogue knows: nothing to create.
        userInteraction().beep();
        return;
    }
    // The properties are filled in before sending, so the opener receives a finished control.
    control->SetPropertyValue(kOptionName, name);
    control->SetPropertyValue(QStringLiteral("defaultValue"), txtDefaultValue()->text());
    control->SetPropertyValue(QStringLiteral("displayName"), txtLabel()->text());

    // The opener's handler may destroy this sheet, for example by deleting the window that owns
    // it. The guard is then null and accept() must not run on the dead object.
    QPointer<WNDCreateControl> self(this);
    // The answer is not read: the opener takes the control over whatever it says.
    myCaller.SendMessage(QStringLiteral("QuickControlCreated"), QVariant::fromValue(control));
    if (self)
        accept();
}

// Calls the base class on purpose: this class's own reject() clicks Cancel, which would lead back
// here without end.
void WNDCreateControl::PushButton2_Action(QPushButton *)
{
    QDialog::reject();
}

// Goes through the button so that there is one path for cancelling. click() does nothing on a
// disabled button, so disabling Cancel would block Escape as well.
void WNDCreateControl::reject()
{
    if (QPushButton *cancel = PushButton2())
        cancel->click();
    else
        QDialog::reject();
}

// accept() and reject() both end up here, which makes it the one place to give up g_open. That
// happens before the base call, so an instance() call made while the sheet is finishing creates a
// new sheet instead of returning this one.
void WNDCreateControl::done(int result)
{
    if (g_open == this)
        g_open = nullptr;
    QDialog::done(result);
}
