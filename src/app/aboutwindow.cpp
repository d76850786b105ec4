#include "aboutwindow.h"

#include "aboutwinconstants.h"
#include "model/cappiconanysize.h"
#include "model/kvedudconstants.h"
#include "platform/appidentity.h"
#include "platform/exceptions.h"
#include "platform/localizedtext.h"
#include "platform/mbs.h"
#include "platform/menurouter.h"
#include "platform/numbers.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

QPointer<AboutWindow> AboutWindow::s_instance;

namespace {

const char kCreditsName[] = "EditAppCredits";
const char kNameLabel[] = "StatAppName";
const char kVersionLabel[] = "StatAppVersion";
const char kCopyrightLabel[] = "StatAppCopyright";
const char kIconName[] = "cAppIconNew1";

const int kCopyrightTopWithCredits = 280;
const int kCopyrightTopWithoutCredits = 132; // where the credits area begins

template<typename T>
T *required(T *control, const char *name)
{
    if (!control)
        throw NilObjectException(QStringLiteral("The About window has no control %1").arg(QLatin1String(name)));
    return control;
}

QLabel *makeLabel(QWidget *window, const char *name, const QRect &place, int pointSize, bool bold,
                  bool wraps, const QString &placeholder)
{
    auto *label = new QLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    label->setText(placeholder);
    return label;
}

// One tag of the credits markup: its name (the inner text up to the first blank) and its size
// value (the text between the first two double quotes).
struct CreditsTag
{
    QString name;
    QString sizeValue;

    explicit CreditsTag(const QString &inner)
    {
        const qsizetype blank = inner.indexOf(u' ');
        name = blank < 0 ? inner : inner.left(blank);
        const qsizetype open = inner.indexOf(u'"');
        if (open >= 0) {
            const qsizetype close = inner.indexOf(u'"', open + 1);
            sizeValue = close < 0 ? inner.mid(open + 1) : inner.mid(open + 1, close - open - 1);
        }
    }
};

// The size as the text area keeps it: a whole number of points, 0 for the area's base size.
int pointSizeOf(const QTextCharFormat &format)
{
    return Platform::truncToInt(format.fontPointSize());
}

// Every tag's change runs to the end of the text, so the run from a tag's place onwards has one
// format throughout: the format of its first character stands for all of it.
QTextCharFormat formatAt(QTextDocument *document, int position)
{
    QTextCursor cursor(document);
    const int end = document->characterCount() - 1;
    if (position < end) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(end);
    }
    return cursor.charFormat();
}

void setPointSize(QTextCursor &selection, int size)
{
    if (size > 0) {
        QTextCharFormat change;
        change.setFontPointSize(size);
        selection.mergeCharFormat(change);
        return;
    }
    // A size of 0 (or below) means the area's base size: the size is taken off the run, since a
    // zero point size is no size a font can have.
    QTextCharFormat format = formatAt(selection.document(), selection.selectionStart());
    format.clearProperty(QTextFormat::FontPointSize);
    selection.setCharFormat(format);
}

} // namespace

AboutWindow::AboutWindow(LabelOpening opening)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    WindowRegistry::ensureInstalled();
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    _CreateControls0();
    AddMenuHandlers();
    if (opening == LabelOpening::Run) {
        StatAppName_Open(StatAppName());
        StatAppVersion_Open(StatAppVersion());
        StatAppCopyright_Open(StatAppCopyright());
    }
}

AboutWindow *AboutWindow::instance()
{
    if (!s_instance)
        s_instance = new AboutWindow;
    return s_instance;
}

bool AboutWindow::showAbout()
{
    instance()->Show(false);
    return true;
}

void AboutWindow::Layout()
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QString());
    setFixedSize(kWidth, kBuiltHeight);
    // Centred on the main screen at the size it is built with.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(0, 0), QSize(kWidth, kBuiltHeight));
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

void AboutWindow::_CreateControls0()
{
    auto *credits = new QTextEdit(this);
    credits->setObjectName(QLatin1String(kCreditsName));
    credits->setGeometry(0, 132, kWidth, 136);
    credits->setAcceptRichText(false);
    credits->setReadOnly(false);
    credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    credits->setLineWrapMode(QTextEdit::WidgetWidth);
    credits->setTabChangesFocus(true);

    QLabel *name = makeLabel(this, kNameLabel, QRect(20, 86, 244, 23), 14, true, false, QStringLiteral("kAppName"));
    QLabel *version =
        makeLabel(this, kVersionLabel, QRect(20, 112, 244, 17), 10, false, false, QStringLiteral("kAppVersion"));
    QLabel *copyright = makeLabel(this, kCopyrightLabel, QRect(20, 280, 244, 42), 10, false, true,
                                  QStringLiteral("#kVedudConstants.kAppCopyright"));

    auto *icon = new cAppIconAnySize(this);
    icon->setObjectName(QLatin1String(kIconName));
    icon->setGeometry(110, 10, 64, 64);
    icon->setFocusPolicy(Qt::NoFocus);
    icon->DrawReflection = false;

    setTabOrder(credits, name);
    setTabOrder(name, version);
    setTabOrder(version, copyright);
    setTabOrder(copyright, icon);
}

void AboutWindow::AddMenuHandlers()
{
    MenuRouter::addHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

template<typename T>
T *AboutWindow::control(const char *name) const
{
    return findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

QTextEdit *AboutWindow::EditAppCredits() const { return control<QTextEdit>(kCreditsName); }
QLabel *AboutWindow::StatAppName() const { return control<QLabel>(kNameLabel); }
QLabel *AboutWindow::StatAppVersion() const { return control<QLabel>(kVersionLabel); }
QLabel *AboutWindow::StatAppCopyright() const { return control<QLabel>(kCopyrightLabel); }
cAppIconAnySize *AboutWindow::cAppIconNew1() const { return control<cAppIconAnySize>(kIconName); }

void AboutWindow::StatAppName_Open(QLabel *label)
{
    // The process name exactly as reported, an empty one too.
    required(label, kNameLabel)->setText(Mbs::processName());
}

void AboutWindow::StatAppVersion_Open(QLabel *label)
{
    required(label, kVersionLabel)->setText(versionLine(App()));
}

void AboutWindow::StatAppCopyright_Open(QLabel *label)
{
    required(label, kCopyrightLabel)->setText(copyrightLine(App().PackageInfo, QDate::currentDate().year()));
}

QString AboutWindow::versionLine(const AppIdentity &identity)
{
    // The blanks stay outside the translated words, so translations cannot change the spacing.
    return kVedudConstants::Version(QString()) + u' ' + identity.VersionString() + u' '
           + kVedudConstants::Build(QString()) + u' ' + QString::number(identity.NonReleaseVersion);
}

QString AboutWindow::copyrightLine(const QString &packageInfo, int year)
{
    // Only an empty text counts as none; blanks are shown as they are.
    if (!packageInfo.isEmpty())
        return packageInfo;
    QString line = kAppCopyright(QString());
    const QString placeholder = QStringLiteral("[^0]");
    const qsizetype at = line.indexOf(placeholder);
    if (at >= 0)
        line.replace(at, placeholder.size(), QString::number(year));
    return line;
}

QString AboutWindow::kAppCopyright(const QString &language)
{
    return Platform::localizedText(QStringLiteral("AboutWindow.kAppCopyright"),
                                   QStringLiteral("Copyright \u00A9 2025-[^0] Gizmora. All rights reserved."),
                                   language);
}

bool AboutWindow::_FileClose_Action()
{
    close();
    return true;
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    // Nothing can keep the window open. It is deleted later; until then it must not be found.
    event->accept();
    if (s_instance == this)
        s_instance = nullptr;
    QWidget::closeEvent(event);
}

void AboutWindow::Show(bool useCredits)
{
    UseCredits = useCredits;
    SetupWindow();
    WindowRegistry::bringToFront(this);
}

void AboutWindow::SetupWindow()
{
    if (UseCredits) {
        SetCreditsFieldText(AboutWinConstants::kAppCredits(QString()), true);
        required(StatAppCopyright(), kCopyrightLabel)->move(20, kCopyrightTopWithCredits);
        required(EditAppCredits(), kCreditsName)->setVisible(true);
        setFixedSize(kWidth, kHeightWithCredits);
    } else {
        required(EditAppCredits(), kCreditsName)->setVisible(false);
        required(StatAppCopyright(), kCopyrightLabel)->move(20, kCopyrightTopWithoutCredits);
        setFixedSize(kWidth, kHeightWithoutCredits);
    }
}

void AboutWindow::SetCreditsFieldText(const QString &text, bool processTags)
{
    // A fresh text starts in the area's plain style, whatever the last one ended with: Qt applies
    // the cursor's current format to text set as plain text.
    QTextEdit *area = required(EditAppCredits(), kCreditsName);
    area->setCurrentCharFormat(QTextCharFormat());
    area->setPlainText(text);
    if (!processTags)
        return;

    int savedSize = 0; // one saved size, not a stack
    for (;;) {
        area = required(EditAppCredits(), kCreditsName);
        const QString working = area->toPlainText();
        const qsizetype open = working.indexOf(u'<');
        if (open < 0)
            break;
        const qsizetype close = working.indexOf(u'>', open + 1);
        // A "<" that no ">" follows cannot be removed; the rest of the text stays as it is.
        if (close < 0)
            break;
        const CreditsTag tag(working.mid(open + 1, close - open - 1));
        const int at = int(open);

        QTextCursor cursor(area->document());
        cursor.setPosition(at);
        cursor.setPosition(int(close) + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(at);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);

        const QString name = tag.name.toLower();
        if (name == QLatin1String("b")) {
            QTextCharFormat change;
            change.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(change);
        } else if (name == QLatin1String("/b")) {
            QTextCharFormat change;
            change.setFontWeight(QFont::Normal);
            cursor.mergeCharFormat(change);
        } else if (name == QLatin1String("i")) {
            QTextCharFormat change;
            change.setFontItalic(true);
            cursor.mergeCharFormat(change);
        } else if (name == QLatin1String("/i")) {
            QTextCharFormat change;
            change.setFontItalic(false);
            cursor.mergeCharFormat(change);
        } else if (name == QLatin1String("font")) {
            const int size = Platform::truncToInt(Platform::leadingNumber(tag.sizeValue));
            const int before = pointSizeOf(formatAt(area->document(), at));
            setPointSize(cursor, size);
            savedSize = before;
        } else if (name == QLatin1String("/font")) {
            setPointSize(cursor, savedSize);
        }
    }

    area = required(EditAppCredits(), kCreditsName);
    QTextCursor start(area->document());
    area->setTextCursor(start);
    area->verticalScrollBar()->setValue(0);
}
