/*
 * Drives real main windows with synthetic keys, clicks and drops, then checks control states,
 * drawn pixels and the window's modified flag. A test takes its window from newWindow(), which
 * waits until it is exposed and lets its first events run out, and cleanup() deletes it
 * afterwards. Questions to the user go to the shared recorder m_user, so a test queues its answers
 * there before it clicks; with nothing queued a dialog counts as cancelled. Files are written to
 * one temporary directory that lasts for the whole run. Pixel checks work on grabbed images
 * through the small counting helpers.
 */
#include "wndmainfixture.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/textarea.h"
#include "model/droptypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <functional>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // As an event filter the counter sees an event before the widget does. Qt drops the filter by
    // itself when the counter is destroyed, so a counter on the stack needs no removal.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints while it is being counted.
        return false;
    }
};

// Three rounds, because handling one event can post another, such as the repaint that follows a
// layout change. Nothing here waits for a timer that has yet to run out.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The channels are compared one by one, with the tolerance included: at 24, black accepts (24, 24,
// 24) but not (25, 0, 0). Alpha is ignored.
bool nearColour(QRgb pixel, const QColor &colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The band is clipped to the image first, so pixel() is never asked for a point outside. A band
// wholly outside gives 0.
int countNear(const QImage &image, const QRect &band, const QColor &colour, int tolerance)
{
    int count = 0;
    const QRect r = band.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (nearColour(image.pixel(x, y), colour, tolerance))
                ++count;
    return count;
}

// The darkest channel value in the band.
int darkest(const QImage &image, const QRect &band)
{
    // Starts from the lightest value, so an empty band answers 255 and meets any lower bound.
    int low = 255;
    const QRect r = band.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The smallest of the three channels decides, so a saturated colour counts as dark:
            // pure red gives 0.
            low = qMin(low, qMin(qRed(p), qMin(qGreen(p), qBlue(p))));
        }
    return low;
}

// Gives the first column from top to bottom, so that one comparison covers both the order and the
// number of rows.
QStringList rowTexts(MegaListbox *list)
{
    QStringList texts;
    for (int row = 0; row < list->ListCount(); ++row)
        texts << list->Cell(row, 0);
    return texts;
}

// setColor() without a group writes the active, inactive and disabled groups alike, so the colours
// hold whether or not the test window has the focus.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    return p;
}

} // namespace

// The Main Settings tab's behaviour: the help area, the extra files, the icon settings and the
// save button's menu rows.
class TestWNDMainSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once before the tests, and init() and cleanup() around every
    // test function, or around every row when the function has a data table.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending. Qt
    // Test pairs them by name, so the two must be renamed together.
    void helpAreaFollowsTheKind_data();
    void helpAreaFollowsTheKind();
    void helpKindSetByCodeIsNoEdit();

    void extraFileRowsShowNameAndPath_data();
    void extraFileRowsShowNameAndPath();
    void goneFileIsDrawnByTheList();
    void deleteKeysRemoveTheSelectedRow_data();
    void deleteKeysRemoveTheSelectedRow();

    void enabledStatesFollowTheCheckBoxes();
    void renderingReadsTheControls_data();
    void renderingReadsTheControls();
    void handlersRepaintAndMark_data();
    void handlersRepaintAndMark();
    void selectIconCancelled();
    void selectIconNotAPicture();
    void selectIconTakesThePicture_data();
    void selectIconTakesThePicture();

    void saveMenuRows();

private:
    WNDMain *newWindow();
    QString writePicture(const QString &name, const QSize &size);

    // The address is handed out once in initTestCase(), so init() assigns over this object and
    // never replaces it.
    RecordingInteraction m_user;
    // Deleted with its contents when the test object goes. Until then a file written by one test
    // is still there for the next.
    QTemporaryDir m_dir;
};

void TestWNDMainSettings::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    DropTypes::_Initialize();
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // without a directory.
    QVERIFY(m_dir.isValid());
}

void TestWNDMainSettings::init()
{
    // Drops the calls, requests and queued answers of the previous test or row, on whose absence
    // checks such as the comparison of m_user.calls depend.
    m_user = RecordingInteraction();
}

void TestWNDMainSettings::cleanup()
{
    // Also runs when a check has failed and the test function returned early, so the tests need
    // not delete their windows themselves.
    deleteMainWindows();
}

// Gives null when the window is not exposed in time, so a caller checks the result before using
// it. QVERIFY cannot stand in here, because on failure it returns without a value.
WNDMain *TestWNDMainSettings::newWindow()
{
    auto *window = new WNDMain;
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    // The paints and posted events of opening are over when the caller gets the window, so they do
    // not mix with what the test sets off.
    settle();
    return window;
}

// Gives the path, or an empty string when the picture could not be saved. The fill colour is the
// one selectIconTakesThePicture() looks for later.
QString TestWNDMainSettings::writePicture(const QString &name, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x80, 0x40));
    const QString path = m_dir.filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

// ---- The help area

void TestWNDMainSettings::helpAreaFollowsTheKind_data()
{
    QTest::addColumn<QList<int>>("keys"); // Qt::Key_Down / Key_Up pressed on the pop-up in turn
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("multiline");

    QTest::newRow("YouTube Video") << QList<int>{Qt::Key_Down} << 1 << false;
    QTest::newRow("Help Text") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << true;
    // The pop-up starts at 0 (URL), followed by 1 (YouTube Video) and 2 (Help Text). Down, Down,
    // Up therefore runs 0, 1, 2, 1 and shows that the area turns back to a single line.
    QTest::newRow("Help Text, then YouTube Video") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1
                                                   << false;
    QTest::newRow("Help Text, then URL") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 0
                                         << false;
}

void TestWNDMainSettings::helpAreaFollowsTheKind()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, kind);
    QFETCH(bool, multiline);
    WNDMain *window = newWindow();
    QVERIFY(window);
    QVERIFY(!window->txtExtraHelp()->Multiline());
    // Outer blanks, a line break, an ampersand and "]]>" are what trimming, a change to a single
    // line or escaping would alter. The text has to come through every change of kind untouched.
    const QString text = QStringLiteral("  first line\nsecond line & more ]]> ");
    window->txtExtraHelp()->setPlainText(text);
    QComboBox *popup = window->popExtraHelp();
    for (int key : keys) {
        // Cleared before each key, so each step has to set the flag again and not just the first
        // one.
        window->setWindowModified(false);
        QTest::keyClick(popup, Qt::Key(key));
        // The designer's choice changes what a save writes.
        QVERIFY(window->isWindowModified());
    }
    QCOMPARE(popup->currentIndex(), kind);
    QCOMPARE(window->txtExtraHelp()->Multiline(), multiline);
    QCOMPARE(window->txtExtraHelp()->toPlainText(), text);
}

// Setting the index by code emits currentIndexChanged() but not activated(), which only a user's
// choice emits. The help area has to follow both, the modified flag only the second.
void TestWNDMainSettings::helpKindSetByCodeIsNoEdit()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    QComboBox *popup = window->popExtraHelp();
    // A bundle being read selects the kind by code.
    popup->setCurrentIndex(2);
    QVERIFY(window->txtExtraHelp()->Multiline());
    QVERIFY(!window->isWindowModified());
    // Goes back to a single-line kind, so both directions of the change are covered without a
    // user's choice.
    popup->setCurrentIndex(1);
    QVERIFY(!window->txtExtraHelp()->Multiline());
    QVERIFY(!window->isWindowModified());
    // Picking the kind that is already selected changes nothing.
    QTest::keyClick(popup, Qt::Key_Shift);
    // A combo box also emits activated() when the user picks the entry that is already current, so
    // the signal alone does not prove a change. It is emitted by hand here with the index left at
    // 1.
    emit popup->activated(popup->currentIndex());
    QVERIFY(!window->isWindowModified());
}

// ---- The extra files

void TestWNDMainSettings::extraFileRowsShowNameAndPath_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("nameColour");

    // Only an unselected row on the light palette has a black name. The path's grey has no column
    // because it is the same in all four rows.
    QTest::newRow("light") << false << false << QColor(0, 0, 0);
    QTest::newRow("light, selected") << true << false << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("dark") << false << true << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("dark, selected") << true << true << QColor(0xFF, 0xFF, 0xFF);
}

void TestWNDMainSettings::extraFileRowsShowNameAndPath()
{
    QFETCH(bool, selected);
    QFETCH(bool, dark);
    QFETCH(QColor, nameColour);
    WNDMain *window = newWindow();
    QVERIFY(window);
    MegaListbox *list = window->LSTExtraFiles();
    if (dark)
        list->setPalette(darkPalette());
    const QString path = m_dir.filePath(QStringLiteral("HIWMHIWM.js"));
    QFile file(path);
    // The file must exist, though it may be empty: goneFileIsDrawnByTheList() shows that the
    // handler declines a row whose file has been removed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    list->AddRow(QStringLiteral("HIWMHIWM.js"));
    // The cell's text is only the name, so the path that gets drawn can come only from the file
    // info kept as the row's tag.
    list->setRowTag(0, QVariant::fromValue(QFileInfo(path)));
    // An index of -1 leaves no row selected.
    list->setListIndex(selected ? 0 : -1);
    settle();

    const QImage image = list->grab().toImage();
    const QRect cell = list->cellRect(0, 0);
    const QFontMetrics metrics(list->font());
    // The name stands on the first line, the path below it.
    const QRect nameBand(cell.left() + 5, cell.top() + 5, cell.width() - 10, metrics.height());
    // The bands meet without overlapping. With the cell's top at 0 and a font height of 16, the
    // name covers rows 5 to 20 and the path starts at row 21.
    const QRect pathBand(cell.left() + 5, cell.top() + 5 + metrics.height(), cell.width() - 10,
                         cell.height() - 5 - metrics.height());
    // A minimum of pixels is asked for, not an exact number, since the glyphs and their smoothed
    // edges depend on the font in use.
    QVERIFY2(countNear(image, nameBand, nameColour, 24) > 20, "the name in its colour");
    // The tolerance keeps the two colours apart: white less 24 reaches down to 231, well above the
    // path's grey of 192, so the path is not taken for the name.
    QCOMPARE(countNear(image, pathBand, nameColour, 24), 0);
    QVERIFY2(countNear(image, pathBand, QColor(0xC0, 0xC0, 0xC0), 6) > 20, "the path in light grey");
    // The limit of 0xB0 lies 16 steps below the grey 0xC0. The check holds only where the ground
    // is lighter than the text, hence the condition.
    if (!selected && !dark)
        // Grey text on white only lightens: nothing in the path's line is darker than its grey.
        QVERIFY(darkest(image, pathBand) >= 0xB0);

    // The path drawn is the file's native absolute path, in the small font below the name.
    QImage expected(cell.size(), QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground only the handler's own drawing is left, so the two images can be
    // compared pixel by pixel with no cell background in them.
    expected.fill(Qt::transparent);
    {
        // The block ends the painter before the image is copied below.
        QPainter g(&expected);
        QVERIFY(list->onCellTextPaint(g, 0, 0, 4, 20));
    }
    QImage alone(cell.size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    {
        QPainter g(&alone);
        g.setPen(QColor(0xC0, 0xC0, 0xC0));
        g.setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QFontMetrics small(g.font());
        // The line is placed by the list's font but drawn in the small one. With a list font of
        // height 16 and ascent 13 the baseline is 16 + 5 + 13 = 34, and a small ascent of 10 puts
        // the top of the text at 24.
        const int baseline = metrics.height() + 5 + metrics.ascent();
        // A path may have no blanks to break at, so it may wrap anywhere, and the rectangle leaves
        // room for 16 lines.
        g.drawText(QRectF(5, baseline - small.ascent(), cell.width(), 16 * small.height()),
                   QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), option);
    }
    // These are cell coordinates, unlike pathBand, which is in the list's. The name's line is left
    // out because the second image holds no name.
    const QRect localPath(0, 5 + metrics.height(), cell.width(), cell.height() - 5 - metrics.height());
    QCOMPARE(expected.copy(localPath), alone.copy(localPath));
}

// Row 0 is tagged with a file that is then removed, and row 2 has the same text without a tag.
// When the handler declines both, the list must draw them alike.
void TestWNDMainSettings::goneFileIsDrawnByTheList()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    MegaListbox *list = window->LSTExtraFiles();
    const QString path = m_dir.filePath(QStringLiteral("gone.css"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    list->AddRow(QStringLiteral("gone.css"));
    // Made while the file still exists. QFileInfo can cache what it has read, so a stale answer
    // about the file would show up in the checks below.
    list->setRowTag(0, QVariant::fromValue(QFileInfo(path)));
    list->AddRow(QStringLiteral("spacer"));
    list->AddRow(QStringLiteral("gone.css")); // the list's own drawing of the same text
    QVERIFY(QFile::remove(path));
    settle();

    QImage surface(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&surface);
    QVERIFY(!list->onCellTextPaint(g, 0, 0, 4, 20));
    QVERIFY(!list->onCellTextPaint(g, 2, 0, 4, 20)); // no file at all
    // The list has rows 0 to 2, so -1 and 3 are the nearest rows outside it on either side.
    QVERIFY(!list->onCellTextPaint(g, -1, 0, 4, 20));
    QVERIFY(!list->onCellTextPaint(g, 3, 0, 4, 20));
    g.end();

    const QImage image = list->grab().toImage();
    QCOMPARE(image.copy(list->cellRect(0, 0)), image.copy(list->cellRect(2, 0)));
}

void TestWNDMainSettings::deleteKeysRemoveTheSelectedRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("remaining");
    // The index stays where it was, so the row that moves up gets selected: removing 1 of 3 leaves
    // 1, now "c.js". Removing the last row steps back from 2 to 1, and removing the only row gives
    // -1.
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("middle, Delete") << 3 << 1 << int(Qt::Key_Delete) << QStringList{"a.js", "c.js"} << 1;
    QTest::newRow("middle, Backspace") << 3 << 1 << int(Qt::Key_Backspace) << QStringList{"a.js", "c.js"} << 1;
    QTest::newRow("last") << 3 << 2 << int(Qt::Key_Delete) << QStringList{"a.js", "b.js"} << 1;
    QTest::newRow("first") << 3 << 0 << int(Qt::Key_Backspace) << QStringList{"b.js", "c.js"} << 0;
    QTest::newRow("only") << 1 << 0 << int(Qt::Key_Delete) << QStringList{} << -1;
    QTest::newRow("none selected") << 3 << -1 << int(Qt::Key_Delete) << QStringList{"a.js", "b.js", "c.js"} << -1;
}

void TestWNDMainSettings::deleteKeysRemoveTheSelectedRow()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QStringList, remaining);
    QFETCH(int, selectedAfter);
    WNDMain *window = newWindow();
    QVERIFY(window);
    MegaListbox *list = window->LSTExtraFiles();
    QStringList paths;
    for (int row = 0; row < rows; ++row) {
        // Gives a.js, b.js and c.js for rows 0 to 2, the names the table expects.
        const QString name = QString(QChar(u'a' + row)) + QStringLiteral(".js");
        paths << m_dir.filePath(name);
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte is enough for the size check at the end to tell an untouched file from an
        // emptied or deleted one, both of which have size 0.
        file.write("x");
        file.close();
        list->AddRow(name);
        list->setRowTag(row, QVariant::fromValue(QFileInfo(paths.last())));
    }
    list->setListIndex(selected);
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key));

    QCOMPARE(rowTexts(list), remaining);
    QCOMPARE(list->ListIndex(), selectedAfter);
    // With nothing selected the key removes nothing, and so it must not count as an edit either.
    QCOMPARE(window->isWindowModified(), selected >= 0);
    // Removing a row takes the file off the list but leaves it on the disk. A new QFileInfo asks
    // the disk and not the copies held as row tags.
    for (const QString &path : std::as_const(paths))
        QVERIFY2(QFileInfo(path).size() == 1, qPrintable(path));
}

// ---- The icon settings

void TestWNDMainSettings::enabledStatesFollowTheCheckBoxes()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    // The controls fall into three groups: those that need the background, those that need
    // background and gradient together, and those that are enabled throughout. The gradient box
    // itself belongs to the first.
    const QList<QWidget *> needBackground = {window->chkUseGradient(), window->sldIconScale(),
                                             window->selColorBackground(), window->SldBorder(),
                                             window->selColorBorder()};
    const QList<QWidget *> needGradient = {window->selColorBackground2(), window->sldGradientAngle()};
    const QList<QWidget *> always = {window->chkUseBackground(), window->popBorderStyle(), window->PushButton2()};
    QCheckBox *background = window->chkUseBackground();
    QCheckBox *gradient = window->chkUseGradient();
    // Clicks near the left end, where the tick is drawn. The middle of a wide check box can lie
    // beyond its text, where a click does nothing.
    const auto click = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };

    struct Step
    {
        const char *name;
        QCheckBox *box; // nullptr: the window as it opened
        bool backgroundOn, gradientOn;
    };
    // The steps pass through the state with the gradient ticked and the background off. The
    // gradient's controls are disabled there and come back with the background, without another
    // click on the gradient box.
    const QList<Step> steps = {
        {"opened", nullptr, false, false},    {"background ticked", background, true, false},
        {"gradient ticked", gradient, true, true}, {"background unticked", background, false, true},
        {"background ticked again", background, true, true}, {"gradient unticked", gradient, true, false},
        {"background unticked, no gradient", background, false, false},
    };
    for (const Step &step : steps) {
        if (step.box) {
            click(step.box);
            // The values stay, whatever is enabled.
            window->sldIconScale()->setValue(window->sldIconScale()->value() + 1);
        }
        const QByteArray name(step.name);
        QCOMPARE(background->isChecked(), step.backgroundOn);
        QVERIFY2(gradient->isChecked() == step.gradientOn, name); // a disabled box keeps its tick
        for (QWidget *w : needBackground)
            QVERIFY2(w->isEnabled() == step.backgroundOn, name + " " + w->objectName().toUtf8());
        for (QWidget *w : needGradient)
            QVERIFY2(w->isEnabled() == (step.backgroundOn && step.gradientOn), name + " " + w->objectName().toUtf8());
        for (QWidget *w : always)
            QVERIFY2(w->isEnabled(), name + " " + w->objectName().toUtf8());
        // An enabled swatch shows its colour (black here), a disabled one its blank face.
        for (SelectColorBevel *swatch :
             {window->selColorBackground(), window->selColorBackground2(), window->selColorBorder()}) {
            const QImage face = swatch->grab().toImage();
            const QRgb middle = face.pixel(face.width() / 2, face.height() / 2);
            // The middle pixel's red must be below 0x40 on an enabled swatch and at least that on
            // a disabled one, so each swatch is checked in both directions.
            QVERIFY2((qRed(middle) < 0x40) == swatch->isEnabled(), name + " " + swatch->objectName().toUtf8());
        }
    }
    // Six of the seven steps click a box and add 1 to the starting 50. A total of 56 shows that no
    // change of the enabled state reset the slider.
    QCOMPARE(window->sldIconScale()->value(), 50 + 6);
}

void TestWNDMainSettings::renderingReadsTheControls_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("style");

    QTest::newRow("lowest values, boxes off") << false << false << 1 << 0 << 0 << 0;
    QTest::newRow("highest values, boxes on") << true << true << 100 << 20 << 360 << 2;
    // This state is reached by ticking both boxes and then clearing the background, and the
    // rendering has to report both settings as they are.
    QTest::newRow("gradient ticked without background") << false << true << 37 << 5 << 90 << 1;
}

void TestWNDMainSettings::renderingReadsTheControls()
{
    QFETCH(bool, background);
    QFETCH(bool, gradient);
    QFETCH(int, scale);
    QFETCH(int, border);
    QFETCH(int, angle);
    QFETCH(int, style);
    WNDMain *window = newWindow();
    QVERIFY(window);
    // Keeps to the order open to a user: the gradient box takes clicks only while the background
    // is ticked, so the background goes on first and gets its final value last.
    window->chkUseBackground()->setChecked(true);
    window->chkUseGradient()->setChecked(gradient);
    window->chkUseBackground()->setChecked(background);
    // The channels of each colour differ from one another and from the other swatches, so a mix-up
    // of channels or controls would show.
    window->selColorBackground()->SetColor(ColorValue::fromRgb(0x12, 0x34, 0x56));
    window->selColorBackground2()->SetColor(ColorValue::fromRgb(0xAB, 0xCD, 0xEF));
    window->selColorBorder()->SetColor(ColorValue::fromRgb(0x01, 0x02, 0x03));
    window->sldIconScale()->setValue(scale);
    window->SldBorder()->setValue(border);
    window->sldGradientAngle()->setValue(angle);
    window->popBorderStyle()->setCurrentIndex(style);

    cCVIcon *canvas = window->CVIconRetina();
    // Called directly, so the fields are up to date without waiting for a paint.
    canvas->MakeIcon(200, 200);
    QCOMPARE(canvas->UseBackground, background);
    QCOMPARE(canvas->UseGradientBackground, gradient);
    QCOMPARE(canvas->BackColor1, ColorValue::fromRgb(0x12, 0x34, 0x56));
    QCOMPARE(canvas->BackColor2, ColorValue::fromRgb(0xAB, 0xCD, 0xEF));
    QCOMPARE(canvas->IconScale, scale);
    QCOMPARE(canvas->borderSize, border);
    QCOMPARE(canvas->BorderColor, ColorValue::fromRgb(0x01, 0x02, 0x03));
    QCOMPARE(canvas->intGradientAngle, angle);
    QCOMPARE(canvas->borderStyle, style);

    // The hidden canvas has no one to ask: it keeps its own values.
    cCVIcon *small = window->CVIcon();
    small->MakeIcon(100, 100);
    QCOMPARE(small->UseBackground, false);
    // 50 is none of the scales in the table (1, 100 and 37), so a value taken from the slider
    // would be noticed in every row.
    QCOMPARE(small->IconScale, 50);
    QCOMPARE(small->borderSize, 0);
    QCOMPARE(small->BackColor1, ColorValue::fromRgb(0, 0, 0));
}

void TestWNDMainSettings::handlersRepaintAndMark_data()
{
    // Holds the control's object name, an underscore and the event. The test splits it to find
    // both the control and the way to set it off, so the spelling matters.
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("marks");

    // Changes to the background, its colours, the gradient box or the scale repaint both canvases.
    // Border, angle and style repaint the preview alone.
    QTest::newRow("chkUseBackground_Action") << "chkUseBackground_Action" << true << true << true;
    QTest::newRow("chkUseGradient_Action") << "chkUseGradient_Action" << true << true << true;
    // A click whose picker is cancelled repaints but is no edit. The border swatch does not even
    // repaint in that case.
    QTest::newRow("selColorBackground_Action") << "selColorBackground_Action" << true << true << false;
    QTest::newRow("selColorBackground_ColorChanged") << "selColorBackground_ColorChanged" << true << true << true;
    QTest::newRow("selColorBackground dropped") << "selColorBackground_drop" << true << true << true;
    QTest::newRow("selColorBackground2_Action") << "selColorBackground2_Action" << true << true << false;
    QTest::newRow("selColorBackground2_ColorChanged") << "selColorBackground2_ColorChanged" << true << true << true;
    QTest::newRow("selColorBorder_Action") << "selColorBorder_Action" << false << false << false;
    QTest::newRow("selColorBorder_ColorChanged") << "selColorBorder_ColorChanged" << true << false << true;
    QTest::newRow("sldIconScale_ValueChanged") << "sldIconScale_ValueChanged" << true << true << true;
    QTest::newRow("SldBorder_ValueChanged") << "SldBorder_ValueChanged" << true << false << true;
    QTest::newRow("sldGradientAngle_ValueChanged") << "sldGradientAngle_ValueChanged" << true << false << true;
    QTest::newRow("popBorderStyle_Change") << "popBorderStyle_Change" << true << false << true;
    QTest::newRow("picture dropped on the preview") << "CVIconRetina_drop" << true << false << true;
}

void TestWNDMainSettings::handlersRepaintAndMark()
{
    QFETCH(QString, handler);
    QFETCH(bool, preview);
    QFETCH(bool, hidden);
    QFETCH(bool, marks);
    WNDMain *window = newWindow();
    QVERIFY(window);
    // Every control enabled, and the hidden canvas brought into view so that its paints show.
    window->chkUseBackground()->setChecked(true);
    window->chkUseGradient()->setChecked(true);
    cCVIcon *small = window->CVIcon();
    // A hidden widget gets no paint events, so without this step the counter would stay at 0
    // whatever the handlers do.
    small->setGeometry(690, 700, 100, 100);
    small->show();
    small->raise();
    settle();
    // The flag is cleared and the counters are made only after the set-up has settled, so ticking
    // the boxes and showing the canvas do not count.
    window->setWindowModified(false);
    PaintCounter previewPaints(window->CVIconRetina());
    PaintCounter hiddenPaints(small);
    RouteRecorder recorder;

    const auto swatch = [&](const QString &name) { return window->findChild<SelectColorBevel *>(name); };
    // Sends the enter event before the drop, as a real drag does. sendEvent() returns only when
    // the event is handled, so the data may live on the caller's stack.
    const auto dropOn = [](QWidget *target, QMimeData *data) {
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
    };
    // Splits at the first underscore: "sldIconScale_ValueChanged" gives "sldIconScale" and
    // "ValueChanged".
    const QString control = handler.section(QLatin1Char('_'), 0, 0);
    const QString event = handler.section(QLatin1Char('_'), 1);
    if (control == QLatin1String("chkUseBackground") || control == QLatin1String("chkUseGradient")) {
        auto *box = window->findChild<QCheckBox *>(control);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    } else if (event == QLatin1String("Action")) {
        QTest::mouseClick(swatch(control), Qt::LeftButton); // the picker is cancelled
        QCOMPARE(m_user.calls, QStringList{"pickColor"});
    } else if (event == QLatin1String("ColorChanged")) {
        swatch(control)->SendMessage(QStringLiteral("ColorChanged"), QColor(Qt::red));
    } else if (handler == QLatin1String("selColorBackground_drop")) {
        QMimeData data;
        data.setColorData(QColor(Qt::green));
        dropOn(swatch(control), &data);
        QCOMPARE(swatch(control)->GetColor(), ColorValue::fromRgb(0, 0xFF, 0));
    } else if (event == QLatin1String("ValueChanged")) {
        auto *slider = window->findChild<QSlider *>(control);
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (handler == QLatin1String("popBorderStyle_Change")) {
        // The index has to differ from the current one, or no signal is emitted. Unlike the help
        // kind, a border style set by code is expected to mark the window.
        window->popBorderStyle()->setCurrentIndex(2);
    } else if (handler == QLatin1String("CVIconRetina_drop")) {
        QMimeData data;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        data.setImageData(picture);
        dropOn(window->CVIconRetina(), &data);
        QVERIFY(!window->CVIconRetina()->myIcon().isNull());
    } else {
        // Keeps a row added to the table without a way to set it off from passing unnoticed.
        QFAIL("no trigger for this row");
    }
    // The "_drop" rows name no handler to look up. Every other row must reach its handler exactly
    // once.
    if (!handler.endsWith(QLatin1String("_drop")))
        QCOMPARE(recorder.count(window, handler), 1);
    // Repaints asked for with update() are delivered through the event queue, so the counters are
    // read only after it has run.
    settle();
    QCOMPARE(previewPaints.paints > 0, preview);
    QCOMPARE(hiddenPaints.paints > 0, hidden);
    QCOMPARE(window->isWindowModified(), marks);
}

void TestWNDMainSettings::selectIconCancelled()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    QImage before(8, 8, QImage::Format_RGB32);
    before.fill(Qt::red);
    window->CVIconRetina()->setMyIcon(before);
    // No answer is queued, so the recorder plays a user who cancels the file dialog.
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QCOMPARE(m_user.calls, QStringList{"openFile"});
    const FileDialogRequest &request = m_user.fileRequests.first();
    QCOMPARE(request.filter, DropTypes::filterText(DropTypes::All()));
    QCOMPARE(request.parent.data(), window);
    QCOMPARE(window->CVIconRetina()->myIcon(), before);
    QVERIFY(!window->isWindowModified());
}

void TestWNDMainSettings::selectIconNotAPicture()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    QImage before(8, 8, QImage::Format_RGB32);
    before.fill(Qt::red);
    window->CVIconRetina()->setMyIcon(before);
    // One name has no picture suffix, while the other has one on content that is no picture. Both
    // must be refused, so the suffix cannot decide alone.
    for (const QString &name : {QStringLiteral("info.xml"), QStringLiteral("damaged.png")}) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<widget></widget>");
        file.close();
        // Runs with the flag off and on, because a refused file must neither set it nor clear it.
        for (const bool modified : {false, true}) {
            m_user.fileAnswers << file.fileName();
            window->setWindowModified(modified);
            QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
            QCOMPARE(m_user.messageTexts().last(), QStringLiteral("Can't open the file as a picture."));
            QCOMPARE(window->CVIconRetina()->myIcon(), before);
            QCOMPARE(window->isWindowModified(), modified);
        }
        m_user.fileAnswers.clear();
    }
}

void TestWNDMainSettings::selectIconTakesThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "photo.png";
    // When Qt reads a file whose name ends in "@2x" it sets a device pixel ratio of 2, which would
    // make 640 by 480 pixels count as 320 by 240. The ratio must come out as 1 all the same.
    QTest::newRow("name of a double-size picture") << "photo@2x.png";
}

void TestWNDMainSettings::selectIconTakesThePicture()
{
    QFETCH(QString, name);
    WNDMain *window = newWindow();
    QVERIFY(window);
    QImage small(5, 5, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    // A different picture in the hidden canvas shows that the choice replaces only the preview's.
    window->CVIcon()->setMyIcon(small);
    const QString path = writePicture(name, QSize(640, 480));
    QVERIFY(!path.isEmpty());
    m_user.fileAnswers << path;
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QVERIFY(m_user.messages.isEmpty());
    // Kept as it is, unscaled, in pixels.
    const QImage picture = window->CVIconRetina()->myIcon();
    QCOMPARE(picture.size(), QSize(640, 480));
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(QColor(picture.pixel(320, 240)), QColor(0x20, 0x80, 0x40));
    QCOMPARE(window->CVIcon()->myIcon(), small);
    QVERIFY(window->isWindowModified());
}

// ---- The save button's rows

void TestWNDMainSettings::saveMenuRows()
{
    WNDMain *window = newWindow();
    QVERIFY(window);
    BevelButton *button = window->BBSaveOptions();
    QCOMPARE(button->RowCount(), 3);
    QCOMPARE(button->List(0), QStringLiteral("Save"));
    QCOMPARE(button->List(1), QStringLiteral("Save As..."));
    QCOMPARE(button->List(2), QStringLiteral("Save To Quorvel Widget Directory..."));
    // No row has been chosen yet.
    QCOMPARE(button->MenuValue(), -1);
    QVERIFY(button->menu() != nullptr);
    // With InstantPopup a press opens the menu at once and the button triggers no action of its
    // own.
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
}

QTEST_MAIN(TestWNDMainSettings)
#include "tst_wndmainsettings.moc"
