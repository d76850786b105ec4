/*
 * Asks for a property name in a modal dialog and offers it to the opener, which may refuse it. A
 * caller gets the single open dialog from instance() and then calls ShowMe() to set the opener and
 * the starting text. OK tests the name locally before sending it, and the opener's answer decides
 * whether the dialog closes. Every ending through accept() or reject() passes done(), which
 * releases g_open.
 */
#include "wndentertext.h"

#include "model/optionxml.h"
#include "dialogs/textfield.h"
#include "dialogs/windowmodalsheet.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/screenfit.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Becomes null by itself if the dialog is destroyed without reaching done().
QPointer<WNDEnterText> g_open;

const int kLocks = EdgeLocks::LockLeft | EdgeLocks::LockTop;

// A pasted page of text would make a message box wider than the screen.
QString shortened(const QString &text)
{
    // Texts of up to 80 UTF-16 units pass unchanged; one of 81 becomes its first 80 and an
    // ellipsis.
    qsizetype most = 80;
    if (text.size() <= most)
        return text;
    // When unit 80 is the first half of a surrogate pair, the cut moves to 79 so that no half
    // character is left at the end.
    if (text.at(most - 1).isHighSurrogate())
        --most;
    return text.left(most) + QChar(0x2026);
}

} // namespace

WNDEnterText *WNDEnterText::instance(QWidget *asker)
{
    WNDEnterText *dialog = existing();
    if (!dialog) {
        dialog = new WNDEnterText;
        g_open = dialog;
    } else if (!asker) {
        return dialog;
    }
    WindowModalSheet::showOn(dialog, asker);
    return dialog;
}

WNDEnterText *WNDEnterText::existing()
{
    return g_open.data();
}

// Layout() sets m_scale, which CreateControls() needs for the edge locks, so the order matters.
WNDEnterText::WNDEnterText()
{
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
}

WNDEnterText::~WNDEnterText() = default;

void WNDEnterText::Layout()
{
    setObjectName(QStringLiteral("WNDEnterText"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Enter"));
    // Larger with a larger application font, as far as the screen has room.
    m_scale = DesignScale::factorWithin(QSize(kWidth, kHeight), ScreenFit::availableSize(this), font());
    setFixedSize(DesignScale::scaled(QSize(kWidth, kHeight), m_scale));
    ScreenFit::whenFramed(this, {});
}

void WNDEnterText::CreateControls()
{
    _CreateControls0();
}

void WNDEnterText::_CreateControls0()
{
    auto *locks = new EdgeLocks(this, QSize(kWidth, kHeight), m_scale);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PBOk"));
    // Return always means OK, whichever button has the focus.
    ok->setAutoDefault(false);
    ok->setDefault(true);
    locks->add(ok, QRect(232, 70, 80, 20), kLocks | EdgeLocks::GrowToHint);
    connect(ok, &QPushButton::clicked, this, [this, ok] { PBOk_Action(ok); });

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PBCancel"));
    cancel->setAutoDefault(false);
    locks->add(cancel, QRect(140, 70, 80, 20), kLocks | EdgeLocks::GrowToHint);
    connect(cancel, &QPushButton::clicked, this, [this, cancel] { PBCancel_Action(cancel); });

    QLineEdit *value = makeTextField(this, QStringLiteral("TXTValue"));
    locks->add(value, QRect(20, 28, 292, 22), kLocks);

    setTabOrder(ok, cancel);
    setTabOrder(cancel, value);
}

QPushButton *WNDEnterText::PBOk() const
{
    return findChild<QPushButton *>(QStringLiteral("PBOk"), Qt::FindDirectChildrenOnly);
}

QPushButton *WNDEnterText::PBCancel() const
{
    return findChild<QPushButton *>(QStringLiteral("PBCancel"), Qt::FindDirectChildrenOnly);
}

QLineEdit *WNDEnterText::TXTValue() const
{
    return findChild<QLineEdit *>(QStringLiteral("TXTValue"), Qt::FindDirectChildrenOnly);
}

// Only raises the dialog; placing it on the asker's window is the work of instance(), which has to
// come first.
void WNDEnterText::ShowMe(mCallBack *caller, const QString &text)
{
    inCaller = CallBackRef(caller);
    TXTValue()->setText(text);
    WindowRegistry::bringToFront(this);
    WindowModalSheet::focusField(TXTValue());
}

// The reserved name is refused in any letter case, so "ControlType" fails too.
bool WNDEnterText::isAcceptableName(const QString &text)
{
    return OptionXML::isValidElementName(text)
        && text.compare(QLatin1String("controlType"), Qt::CaseInsensitive) != 0;
}

// Works in three steps: opener still there, name usable, opener agrees. A refusal at either of the
// last two leaves the dialog open with the typed text, ready for another try.
void WNDEnterText::PBOk_Action(QPushButton *)
{
    // An opener that has closed can take no property: there is nobody left to ask.
    if (!inCaller) {
        done(QDialog::Rejected);
        return;
    }
    const QString text = TXTValue()->text();
    // The name becomes an element of the widget's file; one that XML cannot carry would break it.
    if (!isAcceptableName(text)) {
        userInteraction().message(
            QStringLiteral("The name '%1' cannot be used for a property.").arg(shortened(text)),
            QStringLiteral("A property name begins with a letter or an underscore and holds only letters, "
                           "digits, hyphens, underscores and full stops, without blanks. "
                           "\"controlType\" is taken by the control itself."),
            QStringList(), this);
        return;
    }
    // The opener's handler may destroy the dialog. The guard is tested before either outcome,
    // because accept() and the rest of this method belong to a live dialog.
    QPointer<WNDEnterText> self(this);
    const bool accepted = inCaller.SendMessage(QStringLiteral("New Property"), QVariant(text));
    if (!self)
        return;
    if (accepted)
        accept();
    else
        userInteraction().beep();
}

// Uses the base class version, since the override below clicks this same button and would recurse.
void WNDEnterText::PBCancel_Action(QPushButton *)
{
    QDialog::reject();
}

// Escape and the close box arrive here and are turned into a click on Cancel; the direct call
// serves only when that button cannot be found.
void WNDEnterText::reject()
{
    if (QPushButton *cancel = PBCancel())
        cancel->click();
    else
        QDialog::reject();
}

void WNDEnterText::done(int result)
{
    // Clears the pointer only if it still refers to this dialog, so a late ending cannot drop a
    // newer one. Doing it before the base call keeps existing() from handing out a dialog that is
    // closing.
    if (g_open == this)
        g_open = nullptr;
    QDialog::done(result);
}
