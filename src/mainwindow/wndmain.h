#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class BevelButton;
class cCVIcon;
class EdgeLocks;
class PathLabel;
class QAction;
class QLabel;
class QPushButton;
class TabPanel;
class TextArea;
struct WNDMainWiring;

// The main document window, one per open widget. Its content area holds the tab panel with the
// pages "Main Settings", "Widget Settings" and "Controls", the save bar above it and a few controls
// that are never seen. The window is built once, in its constructor: the shared menu bar and the
// window's own settings, then its controls in two passes from one creation table, then the
// controls' opening steps; it then shows itself.
class WNDMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit WNDMain(QWidget *parent = nullptr);
    ~WNDMain() override;

    // The content area and its sizes, in points.
    static QSize designContentSize() { return QSize(812, 854); }
    static QSize minimumContentSize() { return QSize(400, 500); }
    static QSize maximumContentSize() { return QSize(32000, 32000); }
    QWidget *contentArea() const;
    // Resizes the window so that its content area gets that size, and places the controls at once
    // (also while the window is hidden).
    void resizeContent(const QSize &size);

    // The control registry: every control under its name, in the order of creation.
    QWidget *_ControlByName(const QString &name) const; // nullptr for a name never registered
    QStringList controlNames() const { return m_order; }

    // ---- Control accessors: the window's own control of that name, the same object on every call.
    TabPanel *TabPanel1() const;
    TextArea *TextArea1() const;
    QPushButton *PushButton3() const;
    QPushButton *PushButton1() const;
    PathLabel *lBlSavedPath() const;
    BevelButton *BBSaveOptions() const;
    cCVIcon *CVIcon() const;

    // ---- Menu-item accessors: the items of the shared menu bar, found by name in the window's bar.
    QAction *HelpMenu() const;
    QAction *HelpAbout() const;
    QAction *EditMenu() const;
    QAction *EditSelectAll() const;
    QAction *EditSeparator2() const;
    QAction *EditFindAgain() const;
    QAction *EditFind() const;
    QAction *UntitledSeparator3() const;
    QAction *EditDuplicate() const;
    QAction *UntitledSeparator2() const;
    QAction *EditClear() const;
    QAction *EditPaste() const;
    QAction *EditCopy() const;
    QAction *EditCut() const;
    QAction *EditSeparator1() const;
    QAction *EditUndo() const;
    QAction *FileMenu() const;
    QAction *FileQuit() const;
    QAction *UntitledSeparator1() const;
    QAction *FileClose() const;
    QAction *UntitledSeparator0() const;
    QAction *FileSaveAs() const;
    QAction *FileSave() const;
    QAction *UntitledSeparator() const;
    QAction *FileOpen() const;
    QAction *FileNewWidget() const;

    // Told the handler name of every routed event of every window, before the handler runs.
    using RouteObserver = std::function<void(const WNDMain *window, const QString &handler)>;
    static void setRouteObserver(RouteObserver observer);
    // Test hook: called with each control's name before the control is created; may throw.
    static void setBuildHook(std::function<void(const QString &controlName)> hook);

protected:
    // ---- Handlers of the routed events, named control_event; each receives the control.
    virtual void PushButton3_Action(QPushButton *button);
    virtual void PushButton1_Action(QPushButton *button);
    virtual void BBSaveOptions_Action(BevelButton *button);
    virtual void BBSaveOptions_Open(BevelButton *button);

    bool event(QEvent *event) override;

private:
    friend struct WNDMainWiring;

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void createPass(int pass);
    void _AddControl(const QString &name, QWidget *control);
    void chainFocus();
    void placeStaggered();
    void runOpeningSteps();
    void runClosingSteps();
    // User edits of controls that route no event still change the document.
    void markChangedByUser();
    void routed(const QString &handler) const;

    template <typename T>
    T *control(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    QWidget *m_content = nullptr;
    EdgeLocks *m_locks = nullptr;
    QHash<QString, QPointer<QWidget>> m_controls;
    QStringList m_order;
    bool m_closed = false;
};

#include "platform/exceptions.h"

template <typename T>
T *WNDMain::control(const QString &name) const
{
    QWidget *found = _ControlByName(name);
    if (!found)
        throw NilObjectException(QStringLiteral("The window has no control named %1.").arg(name));
    T *typed = dynamic_cast<T *>(found);
    if (!typed)
        throw TypeMismatchException(QStringLiteral("The control %1 is of another class.").arg(name));
    return typed;
}
