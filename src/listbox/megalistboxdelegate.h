#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class MegaListbox;

// The one delegate of a MegaListbox: painting goes to the list's paintCell(); check boxes show only in
// check-box cells; keys typed into a cell editor reach the list's cell key handling first.
class MegaListboxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MegaListboxDelegate(MegaListbox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // The platform's own look of a cell.
    void basePaint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    // The open cell editor and its cell.
    mutable QPointer<QWidget> activeEditor;
    mutable QPersistentModelIndex activeIndex;
    // The editor whose value was committed and is waiting for its close to be announced.
    mutable QPointer<QWidget> committedEditor;
    mutable QPersistentModelIndex committedIndex;
    // Whether that commit changed the cell's text, and the text it held before.
    mutable bool committedChange = true;
    mutable QString committedBefore;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool isCheckboxCell(const QModelIndex &index) const;
    MegaListbox *m_list;
};
