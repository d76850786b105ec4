#include "megalistboxdelegate.h"

#include "celltext.h"
#include "megalistbox.h"
#include "platform/digitfieldvalidator.h"
#include "platform/longlineedit.h"

#include <QKeyEvent>
#include <QStyle>

MegaListboxDelegate::MegaListboxDelegate(MegaListbox *list) : QStyledItemDelegate(list), m_list(list) {}

void MegaListboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_list->paintCell(painter, option, index);
}

void MegaListboxDelegate::basePaint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QSize MegaListboxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // The style would lay out all of a long value, at every layout, for a width no wider than the
    // list could show; rows of the list's height take the text only for the width.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text = opt.text.left(CellText::shownLength(opt.text, opt.fontMetrics, m_list->viewport()->width()));
    const QWidget *widget = option.widget ? option.widget : m_list;
    QSize size = widget->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    if (m_list->DefaultRowHeight() > 0)
        size.setHeight(m_list->DefaultRowHeight());
    return size;
}

QString MegaListboxDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Qt copies the whole text of a cell to turn its line breaks, whenever a cell is measured or its
    // editor placed: a long value goes only as far as the widest row could show it.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const qsizetype shown = CellText::shownLength(text, QFontMetrics(m_list->font()), 2 * m_list->viewport()->width());
        if (shown < text.size())
            return QStyledItemDelegate::displayText(text.left(shown), locale);
    }
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *MegaListboxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &index) const
{
    // Qt's own cell editor cuts a value at 32,767 characters and lays all of it out at every key.
    auto *editor = new LongLineEdit(parent);
    editor->setFrame(editor->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, editor));
    if (m_list->isNumberCell(m_list->rowOfIndex(index), index.column()))
        editor->setInputRule([](const QString &before, qsizetype from, qsizetype removed, const QString &inserted) {
            return DigitFieldValidator::acceptsEdit(before, from, removed, inserted, DigitFieldValidator::kNumberDigits);
        });
    activeEditor = editor;
    activeIndex = index;
    return editor;
}

void MegaListboxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = qobject_cast<LongLineEdit *>(editor);
    if (!field)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QString text = index.data(Qt::EditRole).toString();
    if (text == field->text())
        return;
    field->setText(text);
    field->selectAll(); // as an item view opens Qt's own line editor
}

void MegaListboxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // The style lays out the cell's text to place the editor: only what the cell can show counts.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text = opt.text.left(CellText::shownLength(opt.text, opt.fontMetrics, opt.rect.width()));
    opt.showDecorationSelected = editor->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, editor);
    const QWidget *widget = option.widget ? option.widget : m_list;
    editor->setGeometry(widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget));
}

void MegaListboxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QVariant before = index.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    committedChange = index.data(Qt::EditRole) != before;
    committedBefore = before.toString();
    // Announced once the editor has closed, so that the owner may open the cell again.
    committedEditor = editor;
    committedIndex = index;
}

bool MegaListboxDelegate::isCheckboxCell(const QModelIndex &index) const
{
    const QTreeWidgetItem *item = m_list->itemFromIndex(index);
    if (!item)
        return false;
    int type = item->data(index.column(), MegaListbox::CellTypeRole).toInt();
    if (type == MegaListbox::TypeDefault)
        type = m_list->ColumnType(index.column());
    return type == MegaListbox::TypeCheckbox;
}

void MegaListboxDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A check state kept on a cell that is not a check-box cell stays invisible.
    if (!isCheckboxCell(index))
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

bool MegaListboxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (!isCheckboxCell(index))
        return false;
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && index.isValid() && index.data(Qt::CheckStateRole) != before)
        m_list->cellActionHandler(m_list->rowOfIndex(index), index.column());
    return handled;
}

bool MegaListboxDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && object == activeEditor.data() && activeIndex.isValid()) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QString key = MegaListbox::keyText(keyEvent);
        m_list->m_keyModifiers = keyEvent->modifiers();
        m_list->m_keyIsBacktab = keyEvent->key() == Qt::Key_Backtab;
        if (!key.isEmpty()) {
            QPointer<QWidget> editor = activeEditor;
            if (m_list->cellKeyDownHandler(m_list->rowOfIndex(activeIndex), activeIndex.column(), key))
                return true;
            if (key == QString(QChar(MegaListbox::KeyReturn)) && editor && editor == activeEditor.data()) {
                // Committed at once (Qt would queue it), so that CellAction follows the key directly.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
            if (key == QString(QChar(MegaListbox::KeyTab))) {
                // Tab that nobody took ends the edit here; Qt would move on to the next item.
                if (editor && editor == activeEditor.data()) {
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                }
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
