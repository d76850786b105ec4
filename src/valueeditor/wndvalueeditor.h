#pragma once

#include "lists/callbackref.h"
#include "lists/ifvalueeditor.h"
#include "platform/userinteraction.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>

class cLSTControlEditor;
class EdgeLocks;
class FontPanelStyle;
class GraffitiSyntaxEditor;
class MegaListbox;
class popControlList;
class QCheckBox;
class QComboBox;
class QFileInfo;
class QLabel;
class LongLineEdit;
class QLineEdit;
class QMenuBar;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class ScrolledCanvas;
class SelectColorBevel;

// The window in which one property or widget-setting value is edited, on the page of its type.
// Its layout builds the window and its 28 controls in a fixed order; each control is named, given
// its settings and bound to the window's handlers before the next one is made. Sizes and
// coordinates are those of the content area below the window's own menu bar.
class WNDValueEditor : public QDialog, public ifValueEditor, public BundleWindow
{
    Q_OBJECT
public:
    explicit WNDValueEditor(QWidget *parent = nullptr);
    ~WNDValueEditor() override;

    // The content area at the size the layout was drawn for.
    static constexpr QSize kDesignSize{600, 394};
    static constexpr QSize kMinimumSize{250, 160};
    static constexpr QSize kMaximumSize{32000, 32000};
    static constexpr int kPageCount = 10;

    // The controls, in the order the layout creates them; every call returns the same control.
    QPushButton *PBOk() const { return m_PBOk; }
    QLabel *LBLLabel() const { return m_LBLLabel; }
    QStackedWidget *PagePanel1() const { return m_PagePanel1; }
    LongLineEdit *TXTStringValue() const { return m_TXTStringValue; }
    QLineEdit *txtIntValue() const { return m_txtIntValue; }
    QCheckBox *chkBooleanValue() const { return m_chkBooleanValue; }
    cLSTControlEditor *LSTControls() const { return m_LSTControls; }
    popControlList *popControls() const { return m_popControls; }
    QPushButton *PBAddControl() const { return m_PBAddControl; }
    GraffitiSyntaxEditor *gseScriptCode() const { return m_gseScriptCode; }
    GraffitiSyntaxEditor *gseHTMLCode() const { return m_gseHTMLCode; }
    GraffitiSyntaxEditor *gseCSSCode() const { return m_gseCSSCode; }
    MegaListbox *LSTArrayValues() const { return m_LSTArrayValues; }
    QPushButton *PBAddURL() const { return m_PBAddURL; }
    QPushButton *PBAddFile() const { return m_PBAddFile; }
    QComboBox *popFontName() const { return m_popFontName; }
    QLineEdit *txtFontSize() const { return m_txtFontSize; }
    QCheckBox *chkFontBold() const { return m_chkFontBold; }
    QCheckBox *chkFontItalic() const { return m_chkFontItalic; }
    QCheckBox *chkFontunderline() const { return m_chkFontunderline; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *Label2() const { return m_Label2; }
    SelectColorBevel *BBColor() const { return m_BBColor; }
    QLabel *Label3() const { return m_Label3; }
    SelectColorBevel *BBFontColor() const { return m_BBFontColor; }
    QTreeWidget *LSTVariables() const { return m_LSTVariables; }
    QPushButton *PBCreateQuickControl() const { return m_PBCreateQuickControl; }
    QCheckBox *chkSoftWrap() const { return m_chkSoftWrap; }

    // The page of PagePanel1 that holds page n's controls.
    QWidget *page(int n) const;

    // The window's own menu bar and, below it, the canvas that holds the controls. The canvas has
    // the size of the window below the menu bar, or more where that is too small for the shown
    // controls: then it scrolls.
    QMenuBar *menuBarWidget() const { return m_menuBar; }
    QWidget *contentArea() const { return m_content; }
    ScrolledCanvas *contentScroll() const { return m_scroll; }
    QSize contentSize() const;
    // Resizes the window so that the area below the menu bar gets this size (kept within the
    // minimum and maximum, and within the screen) and places every control at once, also while
    // the window is hidden.
    void setContentSize(const QSize &size);
    // The same for the height a page asks for, in design points: it grows with the design scale.
    void setContentHeight(int designHeight);
    // The locked-edge layout of the controls, in content coordinates.
    EdgeLocks *edgeLocks() const { return m_locks; }

    // ---- Opening, saving and what the openers ask (wndvalueeditorvalue.cpp, wndvalueeditorclose.cpp) ----

    // Makes the lists' "Edit..." buttons open this window; called once at start-up.
    static void install();
    void ShowMe(mCallBack *caller, QWidget *parent, const std::shared_ptr<cControlProperty> &property,
                const std::shared_ptr<cWidgetControl> &control, const QStringList &variables) override;
    bool isEditing(const QWidget *parent, const std::shared_ptr<cWidgetControl> &control,
                   const std::shared_ptr<cControlProperty> &property) const override;
    QWidget *editorWindow() override { return this; }
    std::optional<QString> valueBeforeSave() const override { return m_valueBeforeSave; }
    // True when the editor was opened from that window (which is still open).
    bool CalledMyWindow(const QWidget *window) const override;
    // The bundle of the window the editor was opened from, through the editors between.
    QString bundleFolder() const override;
    // Stores the page's text form into the property and sends "ValueSet"; true only when the
    // opener took the value over. Otherwise the window keeps its changes and says so.
    bool DoSave();
    // Ends an open cell edit of the window's lists as Return does, so that saving and closing take
    // what the designer typed. False when a list refused the entry (it has said why).
    bool commitCellEdits();
    // The page's contents as stored text, without storing them.
    QString pageValueText() const;

    void setVisible(bool visible) override;
    // Escape: closes the window through its close guard, which asks while there are unsaved
    // changes; QDialog's own reject() would hide it without asking.
    void reject() override;

    // ---- Variables and quick controls (the main window calls these) ----
    // Appends the name to the variables list, on every page.
    void AddVariable(const QString &name);
    // Makes the variables list these names, in this order (a name that stays keeps its selection);
    // the opener calls it whenever its controls change.
    void setVariables(const QStringList &names);
    // Puts the placeholder of the name over the selection of the HTML or CSS editor and ends the wait.
    void SetSelectionOfEditorWithVariable(const QString &name);
    // True from a "Create Quick Control" request until a new control's placeholder has been placed.
    bool WaitingForNewControl = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Return presses OK only from outside the lists and code editors, which keep it.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Handlers of the controls' events; the control that raised the event comes first.
    virtual void PBOk_Action(QPushButton *sender);
    virtual void TXTStringValue_TextChange(LongLineEdit *sender);
    virtual void txtIntValue_TextChange(QLineEdit *sender);
    virtual void chkBooleanValue_Action(QCheckBox *sender);
    virtual void popControls_Change(popControlList *sender);
    virtual void popControls_Open(popControlList *sender);
    virtual void PBAddControl_Action(QPushButton *sender);

    virtual void gseScriptCode_GotFocus(GraffitiSyntaxEditor *sender);
    virtual void gseScriptCode_LostFocus(GraffitiSyntaxEditor *sender);
    virtual void gseScriptCode_Change(GraffitiSyntaxEditor *sender);
    virtual void gseScriptCode_BreakpointAdded(GraffitiSyntaxEditor *sender, int line);
    virtual void gseScriptCode_BreakpointRemoved(GraffitiSyntaxEditor *sender, int line);
    virtual void gseScriptCode_SelChange(GraffitiSyntaxEditor *sender);
    virtual void gseScriptCode_FileDropped(GraffitiSyntaxEditor *sender, const QString &path);
    virtual void gseScriptCode_Open(GraffitiSyntaxEditor *sender);
    virtual void gseScriptCode_ControlLoaded(GraffitiSyntaxEditor *sender);

    virtual void gseHTMLCode_GotFocus(GraffitiSyntaxEditor *sender);
    virtual void gseHTMLCode_LostFocus(GraffitiSyntaxEditor *sender);
    virtual void gseHTMLCode_Change(GraffitiSyntaxEditor *sender);
    virtual void gseHTMLCode_BreakpointAdded(GraffitiSyntaxEditor *sender, int line);
    virtual void gseHTMLCode_BreakpointRemoved(GraffitiSyntaxEditor *sender, int line);
    virtual void gseHTMLCode_SelChange(GraffitiSyntaxEditor *sender);
    virtual void gseHTMLCode_FileDropped(GraffitiSyntaxEditor *sender, const QString &path);
    virtual void gseHTMLCode_Open(GraffitiSyntaxEditor *sender);
    virtual void gseHTMLCode_ControlLoaded(GraffitiSyntaxEditor *sender);

    virtual void gseCSSCode_GotFocus(GraffitiSyntaxEditor *sender);
    virtual void gseCSSCode_LostFocus(GraffitiSyntaxEditor *sender);
    virtual void gseCSSCode_Change(GraffitiSyntaxEditor *sender);
    virtual void gseCSSCode_BreakpointAdded(GraffitiSyntaxEditor *sender, int line);
    virtual void gseCSSCode_BreakpointRemoved(GraffitiSyntaxEditor *sender, int line);
    virtual void gseCSSCode_SelChange(GraffitiSyntaxEditor *sender);
    virtual void gseCSSCode_FileDropped(GraffitiSyntaxEditor *sender, const QString &path);
    virtual void gseCSSCode_Open(GraffitiSyntaxEditor *sender);
    virtual void gseCSSCode_ControlLoaded(GraffitiSyntaxEditor *sender);

    virtual void LSTArrayValues_Open(MegaListbox *sender);
    virtual void LSTArrayValues_DoubleClick(MegaListbox *sender, int row);
    virtual bool LSTArrayValues_DeleteKey(MegaListbox *sender);
    virtual bool LSTArrayValues_KeyDown(MegaListbox *sender, const QString &key);
    virtual void LSTArrayValues_CellAction(MegaListbox *sender, int row, int column);
    // item: the dropped data; row: the row it was dropped on, -1 for none.
    virtual void LSTArrayValues_DropObject(MegaListbox *sender, const QMimeData *item, int row);
    virtual void PBAddURL_Action(QPushButton *sender);
    virtual void PBAddFile_Action(QPushButton *sender);
    virtual void popFontName_Open(QComboBox *sender);
    virtual void popFontName_Change(QComboBox *sender);
    virtual void chkFontBold_Action(QCheckBox *sender);
    virtual void chkFontItalic_Action(QCheckBox *sender);
    virtual void chkFontunderline_Action(QCheckBox *sender);
    virtual void BBColor_ColorChanged(SelectColorBevel *sender);
    virtual void BBFontColor_ColorChanged(SelectColorBevel *sender);

    virtual void LSTVariables_DoubleClick(QTreeWidget *sender);
    virtual void PBCreateQuickControl_Action(QPushButton *sender);
    virtual void chkSoftWrap_Action(QCheckBox *sender);
    virtual void chkSoftWrap_Open(QCheckBox *sender);

    // ---- Loading and change tracking of the code and file-list pages ----
    // Loads a stored code value into an editor; the Change the load raises is no edit, and every
    // later Change is.
    void loadCodeText(GraffitiSyntaxEditor *editor, const QString &text);
    // Appends a file row: the file's name, with the file as the row tag.
    void appendFileRow(const QFileInfo &file);
    // Whether the row of LSTArrayValues holds a file (its row tag), not a typed address.
    bool isFileRow(int row) const;
    // Sets the window's unsaved-changes state.
    void markChanged();
    // The code editor that takes variables on the shown page (HTML or CSS), else nullptr.
    GraffitiSyntaxEditor *variableEditor() const;

    // True while the Change that echoes a loaded code value is still to come.
    bool JustOpened = false;
    // The opener: receives every message of the editor.
    CallBackRef mcaller;

    // Menu items the window answers itself; true when handled.
    void AddMenuHandlers();
    bool _FIleClose_Action();
    bool _FileSave_Action();

private:
    // ---- Opening and saving ----
    // Loads the value into the page; false when the page cannot read it.
    bool loadPage(int page, const QString &value);
    void loadFileList(const QString &value);
    void loadFontNames(const QString &selected);
    void placeVariablesBeside(QWidget *editor);
    // Widens the control list's name column to the longest name its rows show.
    void fitControlNameColumn();
    QString fontStyleValue() const;
    // The editors opened from this editor's control list, the last opened first.
    QList<WNDValueEditor *> editorsOpenedHere() const;

    std::shared_ptr<cWidgetControl> myControl;
    std::shared_ptr<cControlProperty> mycProp;
    QPointer<QWidget> myWindowHandle;
    // The font style as loaded: saving starts from it, so fields the page does not show survive.
    std::shared_ptr<FontPanelStyle> m_loadedFont;
    // Opening order among all editors, for closing children the last opened first.
    quint64 m_openedSequence = 0;
    // Set only while "ValueSet" is being sent.
    std::optional<QString> m_valueBeforeSave;

    // The window's own settings.
    void Layout();
    // Builds every control; _CreateControls0 does the whole work.
    void CreateControls();
    void _CreateControls0();
    // Gives the control its name, its place on the window or a page and its locked edges.
    void place(QWidget *control, const char *name, const QRect &designRect, int locks);
    void setUpCodeEditor(GraffitiSyntaxEditor *editor, int mode);
    void setUpTabOrder();
    // The controls of page n that Tab stops at, as the page is read.
    QList<QWidget *> pageInputs(int n) const;
    // The controls' opening steps, once, as the window is first shown.
    void openControls();
    void placeContent(const QSize &windowSize);
    // The code pages' shared steps: focus for the shown page's editor once loaded; an edit.
    void focusLoadedEditor(GraffitiSyntaxEditor *editor);
    void chooseTheme(GraffitiSyntaxEditor *editor);
    void codeChanged();
    int menuBarHeight() const;
    void centreOnParentScreen();

    QMenuBar *m_menuBar = nullptr;
    ScrolledCanvas *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    EdgeLocks *m_locks = nullptr;
    double m_scale = 1.0;
    bool m_controlsOpened = false;

    QPushButton *m_PBOk = nullptr;
    QLabel *m_LBLLabel = nullptr;
    QStackedWidget *m_PagePanel1 = nullptr;
    LongLineEdit *m_TXTStringValue = nullptr;
    QLineEdit *m_txtIntValue = nullptr;
    QCheckBox *m_chkBooleanValue = nullptr;
    cLSTControlEditor *m_LSTControls = nullptr;
    popControlList *m_popControls = nullptr;
    QPushButton *m_PBAddControl = nullptr;
    GraffitiSyntaxEditor *m_gseScriptCode = nullptr;
    GraffitiSyntaxEditor *m_gseHTMLCode = nullptr;
    GraffitiSyntaxEditor *m_gseCSSCode = nullptr;
    MegaListbox *m_LSTArrayValues = nullptr;
    QPushButton *m_PBAddURL = nullptr;
    QPushButton *m_PBAddFile = nullptr;
    QComboBox *m_popFontName = nullptr;
    QLineEdit *m_txtFontSize = nullptr;
    QCheckBox *m_chkFontBold = nullptr;
    QCheckBox *m_chkFontItalic = nullptr;
    QCheckBox *m_chkFontunderline = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    SelectColorBevel *m_BBColor = nullptr;
    QLabel *m_Label3 = nullptr;
    SelectColorBevel *m_BBFontColor = nullptr;
    QTreeWidget *m_LSTVariables = nullptr;
    QPushButton *m_PBCreateQuickControl = nullptr;
    QCheckBox *m_chkSoftWrap = nullptr;
};
