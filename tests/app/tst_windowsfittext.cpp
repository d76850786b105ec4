/*
 * Measures captions against the room their controls leave for them, at six font settings. Each row
 * sets the application font, opens the windows plus further value editor pages, and passes their
 * named child controls to cutCaption. That returns a reason for text that does not fit, and an
 * empty string otherwise. The reasons are gathered over all windows before the test fails, so one
 * run reports every control found too small.
 */
#include "windowsfitfixture.h"

using namespace WindowsFit;

namespace {

// Why a caption does not fit its control, or an empty text.
QString cutCaption(QWidget *control)
{
    const QFontMetrics metrics(control->font());
    // Text exactly as wide as its room still fits: 80 in 80 gives an empty string, 81 in 80 gives
    // the message.
    const auto tooWide = [&](const QString &text, int width) {
        return metrics.horizontalAdvance(text) > width
                   ? QStringLiteral("%1: \"%2\" needs %3, has %4")
                         .arg(control->objectName(), text)
                         .arg(metrics.horizontalAdvance(text))
                         .arg(width)
                   : QString();
    };
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->text().isEmpty())
            return {};
        const QRect inside = label->contentsRect();
        // Wrapped text can always take another line, so its height at the label's present width
        // decides, not the width of the text.
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height()
                       ? QStringLiteral("%1: wrapped text needs %2, has %3")
                             .arg(label->objectName())
                             .arg(label->heightForWidth(label->width()))
                             .arg(label->height())
                       : QString();
        if (metrics.height() > inside.height())
            return QStringLiteral("%1: line needs %2, has %3").arg(label->objectName()).arg(metrics.height()).arg(inside.height());
        return tooWide(label->text(), inside.width());
    }
    // A check box's or push button's text against the part the style gives the text.
    const auto buttonContents = [](QAbstractButton *button, QStyle::SubElement contents) {
        QStyleOptionButton option;
        // initFrom copies the widget's general state such as its rectangle and font metrics but
        // not the caption, which is why the text is set separately.
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(contents, &option, button).width();
    };
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->text().isEmpty() ? QString() : tooWide(box->text(), buttonContents(box, QStyle::SE_CheckBoxContents));
    if (auto *button = qobject_cast<QPushButton *>(control))
        return button->text().isEmpty() ? QString()
                                        : tooWide(button->text(), buttonContents(button, QStyle::SE_PushButtonContents));
    if (auto *button = qobject_cast<QToolButton *>(control)) {
        // The room is worked out by hand here: a button 100 wide with a margin of 6 and a menu
        // indicator of 12 leaves 82. Without a menu nothing is taken off for the indicator.
        const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int menu = button->menu() ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button) : 0;
        return tooWide(button->text(), button->width() - frame - menu);
    }
    if (auto *popup = qobject_cast<QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = popup->isEditable();
        const QRect field =
            popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        // Each item is measured, not just the current one, because any of them can be chosen
        // later; the first that is too wide is reported.
        for (int k = 0; k < popup->count(); ++k)
            if (const QString why = tooWide(popup->itemText(k), field.width()); !why.isEmpty())
                return why;
    }
    // Reached by combo boxes whose items all fit and by kinds of control not handled above, which
    // therefore count as fitting.
    return {};
}

} // namespace

// Captions keep their text at larger fonts, in every window. The About window shows this program's
// file name in a label of its design width, so the name stays short enough to fit there.
class TestWindowsFitText : public QObject, WindowsFitFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void captionsKeepTheirText_data();
    void captionsKeepTheirText();
};

void TestWindowsFitText::captionsKeepTheirText_data()
{
    QTest::addColumn<int>("pointSize"); // 0: the application's own
    QTest::newRow("application font") << 0;
    for (int size : {10, 11, 12, 13, 14})
        QTest::addRow("%d pt", size) << size;
}

void TestWindowsFitText::captionsKeepTheirText()
{
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    // Must come before the windows are opened, so that they are built and laid out at this size.
    QApplication::setFont(font);
    QList<QWidget *> windows = openEveryWindow();
    // openEveryWindow already opened page 5; these add separate editors for more pages.
    for (int page : {0, 3, 7, 8, 9})
        windows << openEditor(page);
    QStringList cut;
    for (QWidget *window : std::as_const(windows)) {
        // Guards the measurements: a window that kept another font size would have its captions
        // judged at the wrong size.
        QCOMPARE(window->font().pointSize(), font.pointSize());
        // isHidden is true only for a control hidden itself, not for one whose parent page is
        // hidden, so controls on pages not in front are still measured.
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Every page's controls, shown or not; the main window's hidden code view aside.
            if (control->isHidden() || control->objectName().isEmpty() || control->y() < 0)
                continue;
            if (const QString why = cutCaption(control); !why.isEmpty())
                cut << QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ") + why;
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
}

GIZMORA_APP_TEST_MAIN(TestWindowsFitText)
#include "tst_windowsfittext.moc"
