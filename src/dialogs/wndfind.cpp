#include "wndfind.h"

#include "dialogs/searchablewindow.h"
#include "dialogs/textfield.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/screenfit.h"
#include "platform/scrolledcanvas.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<WNDFind> g_open;

// Resizing neither moves nor stretches a control.
const int kLocks = EdgeLocks::LockLeft | EdgeLocks::LockTop;

} // namespace

WNDFind *WNDFind::instance()
{
    if (WNDFind *open = existing())
        return open;
    auto *window = new WNDFind;
    g_open = window;
    window->show();
    return window;
}

WNDFind *WNDFind::existing()
{
    return g_open.data();
}

WNDFind::WNDFind()
{
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
    AddMenuHandlers();
}

WNDFind::~WNDFind() = default;

void WNDFind::Layout()
{
    setObjectName(QStringLiteral("WNDFind"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Find"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // Larger with a larger application font, as far as the screen has room.
    m_scale = DesignScale::factorWithin(QSize(kWidth, kHeight), ScreenFit::availableSize(this), font());
    resize(DesignScale::scaled(QSize(kWidth, kHeight), m_scale));
    ScreenFit::whenFramed(this, {});
}

void WNDFind::CreateControls()
{
    _CreateControls0();
}

void WNDFind::_CreateControls0()
{
    // The controls lie on a canvas that scrolls where the window is made smaller than they need.
    m_scroll = new ScrolledCanvas(this);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    QWidget *canvas = m_scroll->canvas();
    auto *locks = new EdgeLocks(canvas, QSize(kWidth, kHeight), m_scale);
    m_scroll->setLocks(locks);

    QLineEdit *field = makeTextField(canvas, QStringLiteral("txtSearch"));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    locks->add(field, QRect(120, 29, 343, 22), kLocks);

    auto *label = new QLabel(QStringLiteral("Search"), canvas);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    locks->add(label, QRect(8, 29, 100, 20), kLocks);

    auto *search = new QPushButton(QStringLiteral("Search"), canvas);
    search->setObjectName(QStringLiteral("PBSearch"));
    search->setAutoDefault(false);
    search->setDefault(true);
    locks->add(search, QRect(475, 30, 80, 20), kLocks | EdgeLocks::GrowToHint);
    connect(search, &QPushButton::clicked, this, [this, search] { PBSearch_Action(search); });

    setTabOrder(field, search);
    m_scroll->fitTo(size());
}

void WNDFind::AddMenuHandlers()
{
    MenuRouter::addHandler(this, QStringLiteral("EditFindAgain"), [this] { return _EditFindAgain_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    // This window shows no menu bar of its own, and an action's shortcut fires only while the action
    // sits in a visible widget: carrying the shared items keeps Cmd+G and Cmd+W working also when no
    // main window is open.
    MenuBar1 *bar = MenuBar1::shared();
    for (const char *name : {"EditFindAgain", "FileClose"})
        if (QAction *action = bar->lookup(QString::fromLatin1(name)))
            addAction(action);
}

QLineEdit *WNDFind::txtSearch() const
{
    return m_scroll->canvas()->findChild<QLineEdit *>(QStringLiteral("txtSearch"), Qt::FindDirectChildrenOnly);
}

QLabel *WNDFind::Label1() const
{
    return m_scroll->canvas()->findChild<QLabel *>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
}

QPushButton *WNDFind::PBSearch() const
{
    return m_scroll->canvas()->findChild<QPushButton *>(QStringLiteral("PBSearch"), Qt::FindDirectChildrenOnly);
}

void WNDFind::PBSearch_Action(QPushButton *)
{
    // Only the frontmost searchable window is asked; the ones behind it never are.
    for (QWidget *window : WindowRegistry::frontToBack()) {
        if (auto *searchable = dynamic_cast<searchableWindow *>(window)) {
            if (!searchable->Search(txtSearch()->text()))
                userInteraction().beep();
            return;
        }
    }
}

bool WNDFind::_EditFindAgain_Action()
{
    PBSearch()->click();
    return true;
}

bool WNDFind::_FileClose_Action()
{
    close();
    return true;
}

void WNDFind::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as its close box does (QDialog's reject() would only hide it);
    // Return still presses "Search".
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WNDFind::done(int result)
{
    if (g_open == this)
        g_open = nullptr;
    QDialog::done(result);
}
