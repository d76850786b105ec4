// The extra help and the extra files of the Main Settings tab: the help area follows the help
// kind, each extra file is drawn as its name over its path, and Delete takes rows off the list.

#include "wndmain.h"

#include "textarea.h"

#include "listbox/megalistbox.h"
#include "model/filecommands.h"
#include "platform/darkmode.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <functional>

namespace {

// Only "Help Text" takes several lines.
constexpr int kHelpTextKind = 2;

// Margin of both lines of an extra-file row, and the gap above the name, in pixels.
constexpr int kRowMargin = 5;

const QColor kNameBlack(0x00, 0x00, 0x00);
const QColor kNameWhite(0xFF, 0xFF, 0xFF);
const QColor kPathGrey(0xC0, 0xC0, 0xC0);

// Looked up once: the font database is asked anew on every call, which is too slow per cell.
const QFont &smallFont()
{
    static const QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    return font;
}

// Draws text whose first line stands on the baseline, wrapped at the width; a path without
// blanks wraps anywhere rather than running out of the cell.
void drawWrapped(QPainter &g, const QString &text, int x, int baseline, int width)
{
    const QFontMetrics metrics(g.font());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF box(x, baseline - metrics.ascent(), width, 16 * metrics.height());
    g.drawText(box, text, option);
}

// Tells a help kind that the designer picks from one set by code (a loading bundle fills the
// pop-up too, and that must not count as an edit): the kind at the start of the designer's
// press or key is compared with the one the pop-up reports as activated.
class HelpKindChoice : public QObject
{
public:
    HelpKindChoice(QComboBox *popup, std::function<void()> changed)
        : QObject(popup), m_changed(std::move(changed))
    {
        popup->installEventFilter(this);
        connect(popup, &QComboBox::activated, this, [this](int index) {
            if (index != m_before)
                m_changed();
            m_before = index;
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_before = static_cast<QComboBox *>(watched)->currentIndex();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> m_changed;
    int m_before = -1;
};

} // namespace

void WNDMain::startHelpAndFiles()
{
    // "URL" is selected when the window opens, and a URL takes one line.
    txtExtraHelp()->setMultiline(popExtraHelp()->currentIndex() == kHelpTextKind);
    new HelpKindChoice(popExtraHelp(), [this] { setWindowModified(true); });
}

void WNDMain::popExtraHelp_Change(QComboBox *popup)
{
    txtExtraHelp()->setMultiline(popup->currentIndex() == kHelpTextKind);
}

bool WNDMain::LSTExtraFiles_DeleteKey(MegaListbox *list)
{
    const int before = list->ListCount();
    // Only rows go: the files stay where they are on disk.
    list->RemoveSelectedRows();
    // A removed row's file is no longer copied by the next save.
    if (list->ListCount() != before)
        setWindowModified(true);
    return false;
}

bool WNDMain::LSTExtraFiles_CellTextPaint(MegaListbox *list, QPainter &g, int row, int column, int, int)
{
    if (row < 0 || row >= list->ListCount())
        return false;
    const QFileInfo file = list->RowTag(row).value<QFileInfo>();
    // A file that has gone is shown by the list itself, as its name.
    if (!FileCommands::FileIsOK(file))
        return false;
    const int width = list->cellRect(row, column).width();

    const bool light = list->Selected(row) || Platform::isDarkMode(*list);
    g.setPen(light ? kNameWhite : kNameBlack);
    g.setFont(list->font());
    const QFontMetrics metrics(g.font());
    drawWrapped(g, file.fileName(), kRowMargin, metrics.ascent() + kRowMargin, width);

    // The path's baseline lies one line of the name's font below the name's.
    const int pathBaseline = int(metrics.height() + kRowMargin + metrics.ascent());
    g.setPen(kPathGrey);
    g.setFont(smallFont());
    drawWrapped(g, QDir::toNativeSeparators(file.absoluteFilePath()), kRowMargin, pathBaseline, width);
    return true;
}
