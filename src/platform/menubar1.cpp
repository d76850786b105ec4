/*
 * Builds one shared set of menus from a table and carries out the items chosen from them. The
 * first call to shared() makes the menus and then their items, and createMenuBar() puts those same
 * menus into a bar for each window. A triggered item reaches dispatchItem() by name, which chooses
 * between the focused text field and MenuRouter. Object names tie it together: items find their
 * menu by them, and lookups and dispatch use them too.
 */
#include "menubar1.h"

#include "exceptions.h"
#include "longlineedit.h"
#include "menurouter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Set only after build() has succeeded, so existing() returns null until then and never a
// half-filled bar.
MenuBar1 *g_shared = nullptr;
// Called with the name of each menu or item just before it is made. An exception thrown here
// leaves build() and makes shared() discard what was built so far.
std::function<void(const QString &)> g_buildHook;

const QString kSeparator = QStringLiteral("-");

struct ItemRow
{
    // Must be a name build() has already passed to addMenu(), or addItem() throws.
    const char *menu;
    const char *name;
    const char *caption;
    const char *shortcut; // "" none; the modifier "Cmd" is Ctrl here
};

// Menus and items in menu order; separators have the caption "-".
const ItemRow kItems[] = {
    {"FileMenu", "FileNewWidget", "New Widget", "Ctrl+N"},
    {"FileMenu", "FileOpen", "Open...", "Ctrl+O"},
    {"FileMenu", "UntitledSeparator", "-", ""},
    {"FileMenu", "FileSave", "Save", "Ctrl+S"},
    {"FileMenu", "FileSaveAs", "Save As...", "Ctrl+Shift+S"},
    {"FileMenu", "UntitledSeparator0", "-", ""},
    {"FileMenu", "FileClose", "Close", "Ctrl+W"},
    {"FileMenu", "UntitledSeparator1", "-", ""},
    {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
    {"EditMenu", "EditSeparator1", "-", ""},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
    {"EditMenu", "EditClear", "&Delete", ""},
    {"EditMenu", "UntitledSeparator2", "-", ""},
    {"EditMenu", "EditDuplicate", "Duplicate", "Ctrl+D"},
    {"EditMenu", "UntitledSeparator3", "-", ""},
    {"EditMenu", "EditFind", "Find", "Ctrl+F"},
    {"EditMenu", "EditFindAgain", "Find Again", "Ctrl+G"},
    {"EditMenu", "EditSeparator2", "-", ""},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
    {"HelpMenu", "HelpAbout", "About...", ""},
};

// Depth first: an action is tested before the contents of its own menu, and the first match wins.
// The comparison is case-sensitive, unlike the one used for commands below.
QAction *findIn(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *action : actions) {
        if (action->objectName() == name)
            return action;
        if (QMenu *menu = action->menu())
            if (QAction *found = findIn(menu->actions(), name))
                return found;
    }
    return nullptr;
}

// The editing commands a focused Qt text field answers by itself when no handler of the program
// does: a user expects Edit > Copy to copy from any field.
bool textFieldCommand(const QString &name, QWidget *focus)
{
    const auto is = [&name](const char *item) { return name.compare(QLatin1String(item), Qt::CaseInsensitive) == 0; };
    // One generic body serves both line-edit classes. The result says whether the command was
    // taken, not whether anything changed: Copy without a selection returns true, while Cut on a
    // read-only field fails its condition, falls through to the end and returns false.
    const auto onField = [&](auto *field) {
        const bool editable = !field->isReadOnly();
        if (is("EditUndo") && editable)
            field->undo();
        else if (is("EditCut") && editable)
            field->cut();
        else if (is("EditCopy"))
            field->copy();
        else if (is("EditPaste") && editable)
            field->paste();
        else if (is("EditClear") && editable)
            field->del();
        else if (is("EditSelectAll"))
            field->selectAll();
        else
            return false;
        return true;
    };
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        return onField(field);
    if (auto *field = qobject_cast<LongLineEdit *>(focus))
        return onField(field);
    // Text areas have no del(), so Delete goes through the cursor. textCursor() returns a copy,
    // but removing text through it still edits the area's document. Without a selection this
    // removes nothing, whereas del() on a QLineEdit takes the character after the caret.
    const auto onArea = [&](auto *area) {
        const bool editable = !area->isReadOnly();
        if (is("EditUndo") && editable)
            area->undo();
        else if (is("EditCut") && editable)
            area->cut();
        else if (is("EditCopy"))
            area->copy();
        else if (is("EditPaste") && editable)
            area->paste();
        else if (is("EditClear") && editable)
            area->textCursor().removeSelectedText();
        else if (is("EditSelectAll"))
            area->selectAll();
        else
            return false;
        return true;
    };
    if (auto *area = qobject_cast<QPlainTextEdit *>(focus))
        return onArea(area);
    if (auto *area = qobject_cast<QTextEdit *>(focus))
        return onArea(area);
    return false;
}

// Whether the focused text field has something for a clipboard command: a selection to copy or
// cut, text on the clipboard to paste.
bool fieldHasClipboardWork(const QString &name, QWidget *focus)
{
    const auto is = [&name](const char *item) { return name.compare(QLatin1String(item), Qt::CaseInsensitive) == 0; };
    // Undo, Delete and Select All give false here, so dispatchItem() offers those to MenuRouter
    // before the field.
    const auto work = [&](bool editable, bool selected) {
        if (is("EditCopy"))
            return selected;
        if (is("EditCut"))
            return editable && selected;
        if (is("EditPaste")) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            // mimeData() can return null, so the pointer is tested before it is asked for text.
            return editable && data && data->hasText();
        }
        return false;
    };
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        return work(!field->isReadOnly(), field->hasSelectedText());
    if (auto *field = qobject_cast<LongLineEdit *>(focus))
        return work(!field->isReadOnly(), field->hasSelectedText());
    if (auto *area = qobject_cast<QPlainTextEdit *>(focus))
        return work(!area->isReadOnly(), area->textCursor().hasSelection());
    if (auto *area = qobject_cast<QTextEdit *>(focus))
        return work(!area->isReadOnly(), area->textCursor().hasSelection());
    return false;
}

} // namespace

bool MenuBar1::dispatchItem(const QString &name)
{
    // The focused field's own clipboard command comes first, as the keys' do: a list around an
    // open cell would otherwise copy its whole value, or paste controls, past what was selected.
    QWidget *focus = QApplication::focusWidget();
    // With text selected in a QLineEdit, EditCopy ends here and MenuRouter is not asked. With
    // nothing selected, the router gets it first, and the field's copy() runs only if the router
    // declines.
    if (fieldHasClipboardWork(name, focus))
        return textFieldCommand(name, focus);
    if (MenuRouter::dispatch(name))
        return true;
    return textFieldCommand(name, focus);
}

MenuBar1::MenuBar1() = default;

MenuBar1 *MenuBar1::shared()
{
    if (g_shared)
        return g_shared;
    auto *bar = new MenuBar1;
    // The menus have no parent, so they are deleted by hand before the bar that lists them.
    // g_shared is still null at that point, so the next call to shared() starts a fresh build.
    try {
        bar->build();
    } catch (...) {
        qDeleteAll(bar->m_menus);
        delete bar;
        throw;
    }
    // Lives for the whole run: the windows' bars only borrow its menus.
    g_shared = bar;
    return g_shared;
}

MenuBar1 *MenuBar1::existing() { return g_shared; }

void MenuBar1::setBuildHook(std::function<void(const QString &)> hook) { g_buildHook = std::move(hook); }

void MenuBar1::build()
{
    // Menus come before the items because addItem() looks its menu up by name. The order of these
    // calls is also the order of titles in every bar.
    addMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    addMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    addMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"));
    for (const ItemRow &row : kItems)
        addItem(QString::fromLatin1(row.menu), QString::fromLatin1(row.name), QString::fromLatin1(row.caption),
                QString::fromLatin1(row.shortcut));
}

QMenu *MenuBar1::addMenu(const QString &name, const QString &caption)
{
    if (g_buildHook)
        g_buildHook(name);
    auto *menu = new QMenu(caption);
    menu->setObjectName(name);
    // child() and findIn() compare the name of the menu's action, not that of the QMenu, so the
    // action needs it as well.
    menu->menuAction()->setObjectName(name);
    m_menus.append(menu);
    return menu;
}

void MenuBar1::addItem(const QString &menuName, const QString &name, const QString &caption,
                       const QString &shortcut)
{
    if (g_buildHook)
        g_buildHook(name);
    QAction *title = child(menuName);
    if (!title || !title->menu())
        throw NilObjectException(QStringLiteral("No menu named %1").arg(menuName));
    QMenu *menu = title->menu();
    QAction *action = nullptr;
    // A separator gets its object name below, so lookup() can find it, but no shortcut, role or
    // connection.
    if (caption == kSeparator) {
        action = menu->addSeparator();
    } else {
        action = menu->addAction(caption);
        if (!shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(shortcut));
            // Windows without a bar of their own (dialogs, About) keep Close and Quit.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // On macOS Qt moves items with the About and Quit roles into the application menu. NoRole
        // stops it from moving other items because of their caption.
        if (name == QLatin1String("HelpAbout"))
            action->setMenuRole(QAction::AboutRole);
        else if (name == QLatin1String("FileQuit"))
            action->setMenuRole(QAction::QuitRole);
        else
            action->setMenuRole(QAction::NoRole);
        // The name is captured by value because the reference parameter is gone by the time the
        // item is triggered. With the action as context, the connection ends when the action is
        // destroyed.
        connect(action, &QAction::triggered, action, [name] { dispatchItem(name); });
    }
    action->setObjectName(name);
}

QList<QMenu *> MenuBar1::menus() const { return m_menus; }

// Searches the top-level titles only; lookup() also goes down into the items. Both return null for
// an unknown name.
QAction *MenuBar1::child(const QString &name) const
{
    for (QMenu *menu : m_menus)
        if (menu->menuAction()->objectName() == name)
            return menu->menuAction();
    return nullptr;
}

QAction *MenuBar1::lookup(const QString &name) const
{
    QList<QAction *> titles;
    for (QMenu *menu : m_menus)
        titles.append(menu->menuAction());
    return findIn(titles, name);
}

QMenuBar *MenuBar1::createMenuBar(QWidget *window) const
{
    auto *bar = new QMenuBar(window);
    // QMenuBar::addMenu() does not take ownership, so destroying a window and its bar leaves the
    // shared menus intact for the others.
    for (QMenu *menu : m_menus)
        bar->addMenu(menu);
    // Only a QMainWindow has a slot for the bar. For another widget the bar is just a child, and
    // the caller has to place it using the returned pointer.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->setMenuBar(bar);
    return bar;
}
