/*
 * A text-only tool button that works either as a push button or as a menu opener, emitting Action
 * in both cases. The menu's rows are kept whichever mode is set; choosing one stores its index
 * before Action goes out, so handlers can read it.
 */
#include "bevelbutton.h"

#include <QMenu>
#include <QMouseEvent>

BevelButton::BevelButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::triggered, this, &BevelButton::onRowChosen);
    connect(this, &QToolButton::clicked, this, [this] {
        // With a menu set, Action comes from onRowChosen() instead, once a row is picked.
        if (m_hasMenu == 0)
            emit Action();
    });
}

void BevelButton::setHasMenu(int kind)
{
    m_hasMenu = kind;
    if (kind == 0) {
        // Only detaches the menu: the button still owns it, and its rows return with the next
        // non-zero kind.
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    } else {
        setMenu(m_menu);
        // A press opens the menu at once; the arrow tells that there is one.
        setPopupMode(QToolButton::InstantPopup);
    }
}

void BevelButton::AddRow(const QString &text)
{
    // A single ampersand would mark a shortcut letter, so "A&B" is stored as "A&&B"; List() turns
    // it back.
    QAction *row = m_menu->addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    // The row is known by its index, never by its (mnemonic-mangled) text.
    row->setData(m_menu->actions().size() - 1);
}

void BevelButton::DeleteAllRows()
{
    m_menu->clear();
}

int BevelButton::RowCount() const
{
    return int(m_menu->actions().size());
}

QString BevelButton::List(int row) const
{
    const QList<QAction *> rows = m_menu->actions();
    if (row < 0 || row >= rows.size())
        return QString();
    return rows.at(row)->text().replace(QLatin1String("&&"), QLatin1String("&"));
}

void BevelButton::openControl()
{
    if (m_opened)
        return;
    m_opened = true;
    emit Open();
}

void BevelButton::closeControl()
{
    if (m_closed)
        return;
    m_closed = true;
    emit Close();
}

void BevelButton::mousePressEvent(QMouseEvent *event)
{
    if (onMouseDown) {
        const QPoint p = event->position().toPoint();
        // A handler that returns true consumes the press: QToolButton never sees it, so neither
        // menu nor click follows.
        if (onMouseDown(p.x(), p.y())) {
            event->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

void BevelButton::onRowChosen(QAction *action)
{
    m_menuValue = int(m_menu->actions().indexOf(action));
    emit Action();
}
