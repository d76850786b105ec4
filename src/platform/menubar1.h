#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: the File, Edit and Help menus with their named items. Linux has no
// global menu bar, so every window that shows menus gets a QMenuBar of its own holding these same
// QMenus and QActions: enabling an item shows in every window. Items carry no behaviour of their
// own; each dispatches its name through the menu router (dispatchItem).
class MenuBar1 : public QObject
{
    Q_OBJECT
public:
    // The shared bar, built on the first call. A build that fails leaves none and passes the
    // exception on; the next call builds it whole.
    static MenuBar1 *shared();
    // The shared bar if it has been built, without building it.
    static MenuBar1 *existing();

    // File, Edit and Help, in this order.
    QList<QMenu *> menus() const;
    // A menu's title item ("FileMenu", "EditMenu", "HelpMenu"), or nullptr.
    QAction *child(const QString &name) const;
    // Any item by name at any depth (titles, commands and separators), or nullptr.
    QAction *lookup(const QString &name) const;

    // A new QMenuBar under the window showing the shared menus. A QMainWindow takes it as its menu
    // bar; other windows place it themselves (a layout's setMenuBar).
    QMenuBar *createMenuBar(QWidget *window) const;

    // What choosing an item does: the handlers registered under its name (see MenuRouter), and when
    // none handles an editing command, the focused text field's own command. Copy and Cut with text
    // selected in that field, and Paste into it, are the field's before any handler. True when handled.
    static bool dispatchItem(const QString &name);

    // Test hook: called with each item's name before it is added; may throw.
    static void setBuildHook(std::function<void(const QString &itemName)> hook);

private:
    MenuBar1();
    void build();
    QMenu *addMenu(const QString &name, const QString &caption);
    void addItem(const QString &menuName, const QString &name, const QString &caption,
                 const QString &shortcut);

    QList<QMenu *> m_menus;
};
