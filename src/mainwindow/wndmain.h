#pragma once

#include "bundle/bundleentry.h"
#include "bundle/widgetinforeading.h"
#include "model/mcallback.h"
#include "platform/userinteraction.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "dialogs/searchablewindow.h"
#include <memory>

class cListButton;
using cListButtonRef = std::shared_ptr<cListButton>;

class BevelButton;
class cCVIcon;
class cLSTControlEditor;
class cLSTMainProperties;
class EdgeLocks;
class MegaListbox;
class PathLabel;
class popControlList;
class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSlider;
class SelectColorBevel;
class TabPanel;
class TextArea;
struct WNDMainWiring;
struct WidgetSettingEntry;
struct ReadControls;

// The main document window, one per open widget. Its content area holds the tab panel with the
// pages "Main Settings", "Widget Settings" and "Controls", the save bar above it and a few controls
// that are never seen. The window is built once, in its constructor: the shared menu bar and the
// window's own settings, then its controls in two passes from one creation table, then the
// controls' opening steps; it then shows itself.
class WNDMain : public QMainWindow, public searchableWindow, public mCallBack, public BundleWindow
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
    // The factor by which the design rectangles grow with the application font (1 at the design
    // font), and the content size for which a page (counted from 0) places its controls: the
    // content area's own, or more where the page scrolls.
    double designScale() const { return m_scale; }
    QSize pageLayoutSize(int page) const;

    // The control registry: every control under its name, in the order of creation.
    QWidget *_ControlByName(const QString &name) const; // nullptr for a name never registered
    QStringList controlNames() const { return m_order; }

    // ---- Control accessors: the window's own control of that name, the same object on every call.
    TabPanel *TabPanel1() const;
    QLineEdit *txtAppMinVersion() const;
    QLineEdit *txtPluginVersion() const;
    QLineEdit *txtPluginName() const;
    BevelButton *BBAddPluginOption() const;
    cLSTMainProperties *LSTPluginProps() const;
    cLSTControlEditor *LSTControls() const;
    BevelButton *BBAddProperty() const;
    popControlList *popControls() const;
    QPushButton *PBAddControl() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLabel *Label4() const;
    QLabel *Label5() const;
    QLabel *Label6() const;
    QLabel *Label7() const;
    TextArea *txtExtraHelp() const;
    QComboBox *popExtraHelp() const;
    MegaListbox *LSTExtraFiles() const;
    QLabel *Label8() const;
    QLabel *LBLMainDescription() const;
    QLabel *LBLPropDescription() const;
    cCVIcon *CVIconRetina() const;
    QCheckBox *chkUseGradient() const;
    SelectColorBevel *selColorBackground() const;
    SelectColorBevel *selColorBackground2() const;
    QCheckBox *chkUseBackground() const;
    QPushButton *PushButton2() const;
    QSlider *sldIconScale() const;
    QLabel *Label9() const;
    QLabel *Label10() const;
    QLabel *Label11() const;
    QPushButton *PBDuplicateControl() const;
    QCheckBox *chkIncludeApplyButton() const;
    QSlider *SldBorder() const;
    SelectColorBevel *selColorBorder() const;
    QSlider *sldGradientAngle() const;
    QLabel *Label12() const;
    QLabel *Label13() const;
    QComboBox *popBorderStyle() const;
    TextArea *TextArea1() const;
    QPushButton *PushButton3() const;
    QPushButton *PushButton1() const;
    PathLabel *lBlSavedPath() const;
    BevelButton *BBSaveOptions() const;
    cCVIcon *CVIcon() const;

    // ---- The widget document: "info.xml" and the bundle folder.

    // The whole "info.xml" text of the widget as the window holds it; changes nothing.
    QString AsCode() const;
    // Fills this new window from a bundle's "info.xml" and its folder, sets the bundle folder and
    // shows the window; filling is no edit. A missing, unreadable or malformed file raises
    // IOException or UnsupportedFormatException before anything in the window changes.
    void LoadXMLFile(const QFileInfo &file);
    // The same for a reading started before the window was built (the opener starts it first, so
    // that the file is read while the window is made).
    void LoadXMLFile(WidgetInfoReading reading);
    // A new window for the bundle of this info.xml, deleted when closed: the file is read while
    // the window is built and paints itself, then the window is filled (LoadXMLFile). Input waits
    // until then. Throws as LoadXMLFile does, the window deleted.
    static WNDMain *OpenBundle(const QFileInfo &definition);
    // Appends the controls of one "options" element (as XML text) to the control list; its window
    // block reaches LSTControls_ParseWindowOption. False when some of it could not be read.
    bool loadMainPluginControls(const QString &optionsBlock);
    // The same for the "options" elements already read in the reader's pass over the file.
    bool loadMainPluginControls(const ReadControls &optionsBlock);
    // Appends one settings row per stored setting, its value cell by the kind stored.
    void loadMainPluginProperties(const QList<WidgetSettingEntry> &settings);
    // Whether the folder is this window's bundle folder (one folder however it is spelt).
    bool IsFile(const QFileInfo &folder) const;
    // Starts this window as a new widget: the default identity and the four starting settings.
    void NewWidget();

    // The bundle folder of the widget; an empty QFileInfo until it was saved or loaded. Setting an
    // existing folder shows its full path in the saved-path label and its name as the title.
    QFileInfo pFolderDir() const { return mpFolderDir; }
    void setpFolderDir(const QFileInfo &folder);
    QString bundleFolder() const override { return mpFolderDir.filePath(); }

    // Saves the widget into the bundle folder, or, without one, into the folder the save dialog
    // gives (opened in initialDirectory). True when everything was written: the window is then
    // unchanged and the folder its bundle folder. Otherwise every failure is reported in one
    // message and the window stays changed; a cancelled dialog changes nothing.
    bool Save(const QString &folder, const QString &initialDirectory);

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

    // ---- Searching, the menu commands and the close guard.
    // Searches the list of the tab shown from after its selection, wrapping once, and selects the hit.
    bool Search(const QString &text) override;
    // The menu handlers, registered on the window under their item names; true when handled.
    bool _EditFind_Action();
    bool _EditFindAgain_Action();
    bool _FIleClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();

    // ---- mCallBack: the messages of the dialogs and value editors this window opened.
    bool SendMessage(const QString &message, const QVariant &payload) override;

    // Told the handler name of every routed event of every window, before the handler runs.
    using RouteObserver = std::function<void(const WNDMain *window, const QString &handler)>;
    static void setRouteObserver(RouteObserver observer);
    // Test hook: called with each control's name before the control is created; may throw.
    static void setBuildHook(std::function<void(const QString &controlName)> hook);

protected:
    // ---- Handlers of the routed events, named control_event; each receives the control, then the
    // event's own arguments, and returns the event's result where it has one.
    virtual void BBAddPluginOption_Close(BevelButton *button);
    virtual void BBAddPluginOption_Action(BevelButton *button);
    virtual void BBAddPluginOption_Open(BevelButton *button);
    virtual bool BBAddPluginOption_MouseDown(BevelButton *button, int x, int y);
    virtual void LSTPluginProps_Open(cLSTMainProperties *list);
    virtual void LSTPluginProps_Change(cLSTMainProperties *list);
    virtual void LSTPluginProps_ListButtonAction(cLSTMainProperties *list, const cListButtonRef &button, int row);
    virtual bool LSTPluginProps_CellTextPaint(cLSTMainProperties *list, QPainter &g, int row, int column, int x, int y);
    virtual void LSTControls_Change(cLSTControlEditor *list);
    virtual void LSTControls_ParseWindowOption(cLSTControlEditor *list, const WindowOptions &options);
    virtual void LSTControls_SaveContent(cLSTControlEditor *list);
    virtual void BBAddProperty_Close(BevelButton *button);
    virtual void BBAddProperty_Action(BevelButton *button);
    virtual void popControls_Change(popControlList *chooser);
    virtual void PBAddControl_Action(QPushButton *button);
    virtual void popExtraHelp_Change(QComboBox *popup);
    virtual bool LSTExtraFiles_DeleteKey(MegaListbox *list);
    virtual bool LSTExtraFiles_CellTextPaint(MegaListbox *list, QPainter &g, int row, int column, int x, int y);
    virtual void CVIconRetina_GetImageSettings(cCVIcon *canvas);
    virtual void chkUseGradient_Action(QCheckBox *box);
    virtual void selColorBackground_Action(SelectColorBevel *swatch);
    virtual void selColorBackground_ColorChanged(SelectColorBevel *swatch);
    virtual void selColorBackground2_Action(SelectColorBevel *swatch);
    virtual void selColorBackground2_ColorChanged(SelectColorBevel *swatch);
    virtual void chkUseBackground_Action(QCheckBox *box);
    virtual void PushButton2_Action(QPushButton *button);
    virtual void sldIconScale_ValueChanged(QSlider *slider);
    virtual void PBDuplicateControl_Action(QPushButton *button);
    virtual void SldBorder_ValueChanged(QSlider *slider);
    virtual void selColorBorder_Action(SelectColorBevel *swatch);
    virtual void selColorBorder_ColorChanged(SelectColorBevel *swatch);
    virtual void sldGradientAngle_ValueChanged(QSlider *slider);
    virtual void popBorderStyle_Change(QComboBox *popup);
    virtual void PushButton3_Action(QPushButton *button);
    virtual void PushButton1_Action(QPushButton *button);
    virtual void BBSaveOptions_Action(BevelButton *button);
    virtual void BBSaveOptions_Open(BevelButton *button);

    bool event(QEvent *event) override;
    // The close guard: true keeps the window open (and stops a quit).
    virtual bool Event_CancelClose(bool appQuitting);
    void closeEvent(QCloseEvent *event) override;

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
    // Places the window's own controls for a content area of that size, and sizes each page's
    // canvas for the page the tab panel then has.
    void placeControls(const QSize &contentSize);
    // Opening at most as large as the screen's available area, the minimum size too.
    void fitToScreen();
    void runOpeningSteps();
    void runClosingSteps();
    // User edits of controls that route no event still change the document.
    void markChangedByUser();
    // ---- Main Settings behaviour set up after the controls are made (their own files).
    void startHelpAndFiles(); // wndmainhelpfiles.cpp
    void startIconSettings(); // wndmainicon.cpp
    void routed(const QString &handler) const;
    void AddMenuHandlers();
    bool searchSettings(const QString &text);
    bool searchControls(const QString &text);
    // Ends an open cell edit of the window's lists as Return does, so that saving, closing and
    // reading the lists take what the designer typed. False when a list refused the entry (it
    // has said why).
    bool commitCellEdits();
    // Closes this window's value editors from the back; false when one of them stayed open.
    bool closeValueEditors();
    // The handlers of the messages; each answers whether the request took effect.
    bool doSaveMessage();
    bool NewPropertyMessage(const QVariant &payload);
    bool CreateQuickControlMessage(const QVariant &payload);
    bool QuickControlCreatedMessage(const QVariant &payload);
    bool ValueSetMessage(const QVariant &payload);
    // Adds the listed local files the extra files lack; true when it added any. A row whose file
    // was a symbolic link when added has the cell tag true in column 0.
    bool addExtraFiles(const QString &fileList);
    // The value editor whose quick-control request the sheet answers for this window.
    QPointer<QObject> m_quickControlRequester;
    // The sheet was cancelled: the editor that asked stops waiting for a control.
    void quickControlSheetCancelled();
    // The option names the value editors offer: the non-empty ones of the controls, in list order.
    QStringList variableNames() const;
    // The value editors opened from this window list the controls' option names as they are now:
    // any change of the control list brings their lists up to date once the change is complete.
    void startEditorVariables();
    void updateEditorVariables();
    bool m_editorVariablesQueued = false;

    template <typename T>
    T *control(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    QWidget *m_content = nullptr;
    EdgeLocks *m_locks = nullptr;
    double m_scale = 1.0;
    QHash<QString, QPointer<QWidget>> m_controls;
    QStringList m_order;
    bool m_closed = false;
    QFileInfo mpFolderDir;
    // The bundle folder as this window last read or wrote it: its "info.xml", to tell another
    // program's save, and the entries listed as extra files, to tell those taken off the list.
    std::optional<BundleEntry::Stamp> m_infoXmlStamp;
    QStringList m_bundleEntries;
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
