#pragma once

#include "listbox/megalistbox.h"
#include "lists/controlxmlreader.h"
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/mcallback.h"

#include <QList>
#include <memory>
#include <optional>

// The hierarchical list of a widget's inspector controls: one collapsed folder row per control
// (row tag: the list's own cWidgetControl) and, while it is expanded, one child row per property
// (row tag: that control's own cControlProperty object).
class cLSTControlEditor : public MegaListbox, public mCallBack
{
    Q_OBJECT
public:
    explicit cLSTControlEditor(QWidget *parent = nullptr);
    ~cLSTControlEditor() override;

    // The allowed characters of an option name, matched without regard to letter case.
    static const QString kOptionNameCharacters;
    // Tells the designer that a required property cannot be left without a value (empty, or a
    // sign without digits); the value editor's number field says the same.
    static void tellValueRequired(QWidget *parent);

    // Row queries; none changes the list. A row outside the list is neither kind.
    bool isControl(int row) const;
    bool isControlProperty(int row) const;
    std::shared_ptr<cWidgetControl> controlAt(int row) const;  // nullptr unless a control row
    std::shared_ptr<cControlProperty> propertyAt(int row) const; // nullptr unless a property row
    QList<std::shared_ptr<cWidgetControl>> GetAllControls() const;
    int GetControlNumberOfType(const std::shared_ptr<cWidgetControl> &control) const;
    // The row holding this very control (same type, name in any case, same "optionName" object).
    int GetRowByControl(const std::shared_ptr<cWidgetControl> &control) const;
    // Looks at no row: always -1 (nothing found).
    int GetRowByInternalName(const QString &name) const;
    QString GetRowDescription(int row) const;
    bool HasOptionName(const QString &name) const;

    // Control XML: the controls of all control rows joined by LF; reading appends control rows.
    QString AsCode() const;
    // False when the text was not read whole: not well-formed, or options had to be skipped
    // (each logged); what could be read is appended all the same.
    bool FromCode(const QString &text);
    // The same with the text already read (the bundle reader reads the definition file's controls
    // in its one pass over the file).
    bool FromCode(const ReadControls &read);

    // Adds a copy of the control, numbered and uniquely named, at the index (-1: the end). False
    // when the list refused it (a second Assets List, or no free option name), with a message.
    bool AddControl(const std::shared_ptr<cWidgetControl> &control, int index);
    bool DuplicateControl();

    // Also false when the entry was refused as a duplicate option name or an empty required value.
    bool commitEditing() override;

    // Menu handlers, registered on the list under "Editcopy", "EditPaste", "EditDuplicate" and
    // "EditSelectAll"; true when handled.
    // Copy puts the selected control's XML or property's value on the clipboard; with nothing to
    // copy (no row, or an empty value) it declines and leaves the clipboard alone.
    bool _Editcopy_Action();
    bool _EditDuplicate_Action();
    bool _EditPaste_Action();

    // mCallBack: "ValueSet" and "doSave" from the value editors opened here. True exactly when a
    // "ValueSet" value landed in its row.
    bool SendMessage(const QString &message, const QVariant &payload) override;

    // Forces the painting's dark-mode judgement; unset, it is read from the palette.
    std::optional<bool> forcedDarkMode;
    bool isDarkMode() const;

signals:
    // What the "windowOption" elements met by FromCode set, at their place among the controls.
    void ParseWindowOption(const WindowOptions &options);
    // A value editor opened from this list asked to save the document.
    void SaveContent();

protected:
    bool DeleteKey() override;
    // The value of an integer property.
    bool isNumberCell(int row, int column) const override;
    bool DragReorderRows(int newPosition, int parentRow) override;
    bool CellBackgroundPaint(QPainter &g, int row, int column) override;
    bool CellTextPaint(QPainter &g, int row, int column, int x, int y) override;
    QString GetButtonCaption(int row) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class ReadMode { Load, Paste };
    // Appends what was read; returns the number of rows appended plus window options met.
    int addReadControls(const ReadControls &read, ReadMode mode);
    // Parts of the last text read that were skipped, or the whole text when it was unreadable.
    int m_unreadParts = 0;
    // What the last paste did with the controls it read, told in one message.
    struct PasteOutcome
    {
        int pasted = 0;
        int renamed = 0;           // given a free option name in place of one in use
        int unnamed = 0;           // left out: no free option name
        int secondAssetsLists = 0; // left out: the widget has its Assets List
    };
    PasteOutcome m_pasteOutcome;
    void tellPasteOutcome();
    // The first free name of base, base1 .. base99 (base filtered to the option-name characters);
    // "" when all are taken.
    QString uniqueOptionName(const QString &base) const;
    void markChanged();
    // Columns, headings, row height, dragging and Tab editing as the list opens with them.
    void applyListSettings();
    bool m_shownOnce = false;
    // Opens a cell again after its entry was refused; counts the refusals.
    void reopenCell(int row, int column);
    int m_refusedEntries = 0;
    // Refused entries whose cells are queued to open again.
    int m_reopensPending = 0;

    void onOpen();
    void onExpandRow(int row);
    void onCellAction(int row, int column);
    void onListButtonAction(const cListButtonRef &button, int row);
};
