/*
 * Fills a combo box once with a prompt, a separator and the catalogue's control types, and finds
 * or removes rows by the prototype each carries. Showing the box triggers the filling unless the
 * holder has already called handleOpen().
 */
#include "popcontrollist.h"

#include "model/mwidgetcontrolhelper.h"

#include <QSignalBlocker>

popControlList::popControlList(QWidget *parent) : QComboBox(parent) {}

void popControlList::handleOpen()
{
    if (m_opened)
        return;
    // Set before any signal goes out, so a handler that calls back in here cannot fill the rows
    // twice.
    m_opened = true;
    {
        // Filling moves the selection by itself; the holder is told once, when row 0 is selected.
        const QSignalBlocker blocker(this);
        addItem(QStringLiteral("Select Control"));
        insertSeparator(count());
        const auto &types = mWidgetControlHelper::pControlTypes;
        for (qsizetype k = 0; k < types.size(); ++k) {
            const std::shared_ptr<cWidgetControl> &prototype = types.at(k);
            addItem(prototype ? prototype->displayName : QString());
            // Prompt and separator take rows 0 and 1, so prototype 0 lands on row 2.
            setItemData(int(k) + 2, QVariant::fromValue(prototype), Qt::UserRole);
        }
        // Adding the first item selected row 0; clearing that while signals are blocked makes the
        // next call a real change that is signalled.
        setCurrentIndex(-1);
    }
    setCurrentIndex(0);
    emit Open();
}

std::shared_ptr<cWidgetControl> popControlList::RowTag(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    const QVariant tag = itemData(row, Qt::UserRole);
    if (!tag.canConvert<std::shared_ptr<cWidgetControl>>())
        return nullptr;
    return tag.value<std::shared_ptr<cWidgetControl>>();
}

bool popControlList::removeControlType(qint64 id)
{
    for (int row = 0; row < count(); ++row) {
        const std::shared_ptr<cWidgetControl> prototype = RowTag(row);
        if (prototype && prototype->internalID == id) {
            removeItem(row);
            return true;
        }
    }
    return false;
}

void popControlList::showEvent(QShowEvent *event)
{
    handleOpen();
    QComboBox::showEvent(event);
}
