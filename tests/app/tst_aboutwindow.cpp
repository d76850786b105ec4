#include "aboutfixture.h"
#include "app/aboutwinconstants.h"
#include "model/cappiconanysize.h"
#include "platform/appidentity.h"
#include "platform/mbs.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <memory>

namespace {

// Finds hidden windows too, as well as closed ones still waiting for deletion, because
// topLevelWidgets() isn't limited to visible widgets. The result is a list of its own, so a caller
// may delete the windows while walking through it.
QList<AboutWindow *> aboutWindows()
{
    QList<AboutWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<AboutWindow *>(w))
            found.append(about);
    return found;
}

// Places of the controls that no arrangement moves.
QList<QRect> fixedPlaces(const AboutWindow &w)
{
    return {w.cAppIconNew1()->geometry(), w.StatAppName()->geometry(), w.StatAppVersion()->geometry(),
            w.EditAppCredits()->geometry()};
}

} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void builtFrame();
    void builtControls_data();
    void builtControls();
    void accessorsReturnTheSameControl();
    void labelsFilledOnceAtConstruction();
    void versionLine_data();
    void versionLine();
    void versionLineTranslatesOnlyTheWords();
    void copyrightLine_data();
    void copyrightLine();
    void copyrightConstantNeedsNoWindow();
    void arrangements_data();
    void arrangements();
    void aboutAgainShowsTheSameWindow();
    void closedWindowIsBuiltAfresh();
    void ctrlWClosesOnlyTheAboutWindow();
    void closeItemReachesTheAboutWindow();
};

void TestAboutWindow::cleanup()
{
    // Also catches windows a test couldn't delete itself, since a failed QVERIFY or QCOMPARE
    // returns from the test function at once.
    for (AboutWindow *w : aboutWindows())
        delete w;
    // Carries out deletions still queued by deleteLater(), so that none is left over for the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAboutWindow::builtFrame()
{
    // Lives on the stack although it has WA_DeleteOnClose, as checked below. It must not be closed
    // in this test, because closing would schedule the deletion of an object that was never
    // allocated with new.
    TestableAboutWindow w;
    // The construction size fits neither arrangement; Show() later sets the height to 326 or 200.
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(w.size(), QSize(284, 365));
    QCOMPARE(w.minimumSize(), QSize(284, 365));
    QCOMPARE(w.maximumSize(), QSize(284, 365));
    QVERIFY(w.windowTitle().isEmpty());
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(w.isWindow());
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!w.findChild<QMenuBar *>());
    QVERIFY(!w.UseCredits);
    // Centred on the main screen at the size it is built with.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of slack, summed over both axes, allow for the rounding of centres when a width
    // or height is even.
    QVERIFY2((w.geometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(w.geometry().center().x()).arg(w.geometry().center().y())));

    // Exactly five controls, in the order of creation.
    QStringList names;
    // children() lists objects in order of creation, which for sibling widgets is also the initial
    // stacking and tab order. Children that aren't widgets are skipped.
    for (QObject *child : w.children())
        if (child->isWidgetType())
            names << child->objectName();
    QCOMPARE(names, (QStringList{"EditAppCredits", "StatAppName", "StatAppVersion", "StatAppCopyright",
                                 "cAppIconNew1"}));

    QTextEdit *credits = w.EditAppCredits();
    // Construction leaves the credits empty; the text arrives only with Show(true).
    QVERIFY(credits->toPlainText().isEmpty());
    QVERIFY(!credits->isReadOnly());
    QVERIFY(!credits->acceptRichText());
    // Tab leaves the area instead of typing a tab character into it, so the editable field doesn't
    // trap the keyboard focus.
    QVERIFY(credits->tabChangesFocus());
    QCOMPARE(credits->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(credits->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(credits->font(), w.font());

    cAppIconAnySize *icon = w.cAppIconNew1();
    QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
    QVERIFY(!icon->DrawReflection);
    QVERIFY(!icon->autoFillBackground());
}

// Point size, bold, wraps and placeholder are compared only for the three labels. In the credits
// and icon rows these columns are mere fillers, such as the 0 for the point size.
void TestAboutWindow::builtControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QString>("placeholder");

    // With the label filling skipped, the labels show their raw placeholder texts, and these are
    // what the last column holds.
    QTest::newRow("name") << "StatAppName"
                          << "QLabel" << QRect(20, 86, 244, 23) << 14 << true << false << "kAppName";
    QTest::newRow("version") << "StatAppVersion"
                             << "QLabel" << QRect(20, 112, 244, 17) << 10 << false << false << "kAppVersion";
    QTest::newRow("copyright") << "StatAppCopyright"
                               << "QLabel" << QRect(20, 280, 244, 42) << 10 << false << true
                               << "#kVedudConstants.kAppCopyright";
    QTest::newRow("credits") << "EditAppCredits"
                             << "QTextEdit" << QRect(0, 132, 284, 136) << 0 << false << true << "";
    QTest::newRow("icon") << "cAppIconNew1"
                          << "cAppIconAnySize" << QRect(110, 10, 64, 64) << 0 << false << false << "";
}

void TestAboutWindow::builtControls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, place);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, wraps);
    QFETCH(QString, placeholder);

    TestableAboutWindow w;
    // Restricted to direct children, because a QTextEdit brings inner widgets of its own that
    // should not be searched.
    auto *control = w.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QVERIFY(control->inherits(qPrintable(className)));
    QCOMPARE(control->geometry(), place);
    // The window is never shown here, so isVisible() would be false for each control. isHidden()
    // tells whether the control itself was hidden.
    QVERIFY(!control->isHidden());
    QVERIFY(control->isEnabled());
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), placeholder);
        QCOMPARE(label->font().pointSize(), pointSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->wordWrap(), wraps);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(!(label->textInteractionFlags() & Qt::TextSelectableByMouse));
    }
}

void TestAboutWindow::accessorsReturnTheSameControl()
{
    TestableAboutWindow w;
    QLabel *first = w.StatAppCopyright();
    // Moves and hides the label through the first pointer. An accessor that built or placed the
    // control anew on each call would lose one of these changes.
    first->move(20, 140);
    first->hide();
    QLabel *second = w.StatAppCopyright();
    QCOMPARE(second, first);
    QCOMPARE(second->y(), 140);
    QVERIFY(second->isHidden());
}

void TestAboutWindow::labelsFilledOnceAtConstruction()
{
    // Builds the window without showing it. The labels are already filled at this point, so that
    // work belongs to construction and not to Show().
    AboutWindow *w = AboutWindow::instance();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->StatAppName()->text(), Mbs::processName());
    QVERIFY(!Mbs::processName().isEmpty());
    QCOMPARE(w->StatAppVersion()->text(), QStringLiteral("Version 1.0.0b Build: 17"));
    QCOMPARE(w->StatAppCopyright()->text(), QStringLiteral("Gizmora for Quorvel"));
    // Asking again builds nothing and fills nothing.
    w->StatAppVersion()->setText(QStringLiteral("marker"));
    QCOMPARE(AboutWindow::instance(), w);
    QCOMPARE(w->StatAppVersion()->text(), QStringLiteral("marker"));
    QCOMPARE(aboutWindows().size(), 1);
}

// The stage selects the letter after the version number: 1 gives a, 2 gives b and 3 gives none. So
// stage 2 with build 17 reads "1.0.0b Build: 17".
void TestAboutWindow::versionLine_data()
{
    QTest::addColumn<qint64>("stage");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program's data") << qint64(2) << qint64(17) << "Version 1.0.0b Build: 17";
    QTest::newRow("alpha") << qint64(1) << qint64(17) << "Version 1.0.0a Build: 17";
    QTest::newRow("release, no extra blank") << qint64(3) << qint64(17) << "Version 1.0.0 Build: 17";
    QTest::newRow("build 0 still shown") << qint64(2) << qint64(0) << "Version 1.0.0b Build: 0";
    // 5000000000 doesn't fit into 32 bits, so this row fails if the build number is narrowed
    // anywhere on its way into the text.
    QTest::newRow("wide build number") << qint64(2) << qint64(5000000000LL) << "Version 1.0.0b Build: 5000000000";
}

void TestAboutWindow::versionLine()
{
    QFETCH(qint64, stage);
    QFETCH(qint64, build);
    QFETCH(QString, expected);
    // Only stage and build are set; the 1.0.0 in the expected texts comes from the defaults of
    // AppIdentity.
    AppIdentity identity;
    identity.StageCode = stage;
    identity.NonReleaseVersion = build;
    QCOMPARE(AboutWindow::versionLine(identity), expected);
}

void TestAboutWindow::versionLineTranslatesOnlyTheWords()
{
    KeyTranslator translator;
    translator.texts.insert(QStringLiteral("kVedudConstants.Version"), QStringLiteral("Versi\u00F3n"));
    // The colon is part of the translated word, so a translation has to bring its own. Number,
    // stage letter and order stay as they are.
    translator.texts.insert(QStringLiteral("kVedudConstants.Build"), QStringLiteral("Compilaci\u00F3n:"));
    QCoreApplication::installTranslator(&translator);
    // Must be the call that builds the window, since the labels are filled only once. With a
    // window left over from an earlier test, the translator would come too late.
    AboutWindow *w = AboutWindow::instance();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(w->StatAppVersion()->text(), QStringLiteral("Versi\u00F3n 1.0.0b Compilaci\u00F3n: 17"));
}

void TestAboutWindow::copyrightLine_data()
{
    QTest::addColumn<QString>("packageInfo");
    QTest::addColumn<QString>("translation"); // of the copyright constant; empty for none
    QTest::addColumn<QString>("expected");

    QTest::newRow("package information") << "Gizmora for Quorvel"
                                         << "" << "Gizmora for Quorvel";
    QTest::newRow("blanks are shown as they are") << "   "
                                                  << "" << "   ";
    QTest::newRow("none: the constant with the year") << ""
                                                      << ""
                                                      << "Copyright \u00A9 2025-2031 Gizmora. All rights reserved.";
    // Only the first [^0] is replaced: with 2031, "[^0], [^0]" becomes "2031, [^0]".
    QTest::newRow("the year goes in the first place only") << ""
                                                           << "\u00A9 [^0], [^0] Gizmora"
                                                           << "\u00A9 2031, [^0] Gizmora";
    QTest::newRow("a constant without the place") << ""
                                                  << "Gizmora" << "Gizmora";
}

void TestAboutWindow::copyrightLine()
{
    QFETCH(QString, packageInfo);
    QFETCH(QString, translation);
    QFETCH(QString, expected);
    KeyTranslator translator;
    // For a missing key the translator returns a null string, and Qt then falls back to the source
    // text. An inserted empty text could pass for a translation and blank the line.
    if (!translation.isEmpty())
        translator.texts.insert(QStringLiteral("AboutWindow.kAppCopyright"), translation);
    QCoreApplication::installTranslator(&translator);
    // The year is passed in, so the expected texts don't depend on the current date.
    const QString line = AboutWindow::copyrightLine(packageInfo, 2031);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(line, expected);
}

void TestAboutWindow::copyrightConstantNeedsNoWindow()
{
    const QString text = AboutWindow::kAppCopyright(QString());
    // Reading the constant must not create a window as a side effect; cleanup() has left none from
    // earlier tests.
    QVERIFY(aboutWindows().isEmpty());
    QCOMPARE(text.count(QStringLiteral("[^0]")), 1);
    QVERIFY(text.contains(QStringLiteral("Gizmora")));
    QVERIFY(!text.contains(u'\n'));
    // The year stands at the end of a range whose start is fixed.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b\\d{4}-\\[\\^0\\]"))));
}

// Each row is a series of Show() calls on one window, and the last value decides the expected
// state. The mixed rows make sure that each arrangement fully undoes the other.
void TestAboutWindow::arrangements_data()
{
    QTest::addColumn<QList<bool>>("shows");
    QTest::newRow("without") << QList<bool>{false};
    QTest::newRow("with") << QList<bool>{true};
    QTest::newRow("without twice") << QList<bool>{false, false};
    QTest::newRow("with, then without") << QList<bool>{true, false};
    QTest::newRow("without, then with") << QList<bool>{false, true};
    QTest::newRow("with, without, with") << QList<bool>{true, false, true};
}

void TestAboutWindow::arrangements()
{
    QFETCH(QList<bool>, shows);
    // Run fills the labels as in normal use, which the comparison with PackageInfo below needs.
    auto *w = new TestableAboutWindow(TestableAboutWindow::LabelOpening::Run);
    // Taken before the first Show(), so the later comparison shows that no arrangement has moved
    // these controls.
    const QList<QRect> places = fixedPlaces(*w);
    for (bool withCredits : shows)
        w->Show(withCredits);
    const bool credits = shows.constLast();

    QVERIFY(w->isVisible());
    QCOMPARE(w->UseCredits, credits);
    QCOMPARE(w->size(), QSize(284, credits ? 326 : 200));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->EditAppCredits()->isVisible(), credits);
    // Without credits the label moves up to 132, the top of the hidden credits area. Its lower
    // edge is then 132 + 42 = 174 within a height of 200; with credits it is 280 + 42 = 322 within
    // 326.
    QCOMPARE(w->StatAppCopyright()->geometry(), QRect(20, credits ? 280 : 132, 244, 42));
    QCOMPARE(fixedPlaces(*w), places);
    // The copyright line lies wholly inside the window in both arrangements.
    QVERIFY(w->rect().contains(w->StatAppCopyright()->geometry()));
    if (credits)
        QCOMPARE(w->EditAppCredits()->toPlainText(), AboutWinConstants::kAppCredits(QString()));
    // The labels keep what they were given at construction.
    QCOMPARE(w->StatAppCopyright()->text(), App().PackageInfo);
    delete w;
}

void TestAboutWindow::aboutAgainShowsTheSameWindow()
{
    QVERIFY(AboutWindow::showAbout());
    AboutWindow *w = AboutWindow::instance();
    QVERIFY(w->isVisible());
    QCOMPARE(w->size(), QSize(284, 200));
    w->StatAppName()->setText(QStringLiteral("marker"));
    // Switches to the taller arrangement, so that the next showAbout() has something to undo: it
    // must bring the height back from 326 to 200 and hide the credits. The marker text shows that
    // the labels aren't filled again.
    w->Show(true);

    QVERIFY(AboutWindow::showAbout());
    QCOMPARE(AboutWindow::instance(), w);
    QCOMPARE(aboutWindows().size(), 1);
    QCOMPARE(w->StatAppName()->text(), QStringLiteral("marker"));
    QCOMPARE(w->size(), QSize(284, 200));
    QVERIFY(!w->EditAppCredits()->isVisible());
    QCOMPARE(w->StatAppCopyright()->y(), 132);
}

void TestAboutWindow::closedWindowIsBuiltAfresh()
{
    QVERIFY(AboutWindow::showAbout());
    QPointer<AboutWindow> old = AboutWindow::instance();
    old->StatAppName()->setText(QStringLiteral("marker"));
    // WA_DeleteOnClose deletes by way of deleteLater(), so the old window still exists until
    // events are processed. That makes the address comparison below meaningful, as both windows
    // are alive at once.
    QVERIFY(old->close());
    // Not yet deleted, but never handed out again.
    AboutWindow *fresh = AboutWindow::instance();
    QVERIFY(fresh != old.data());
    QVERIFY(!fresh->isVisible());
    QCOMPARE(fresh->StatAppName()->text(), Mbs::processName());
    QTRY_VERIFY(old.isNull());
    // Asked again after the old window is gone, because its late destruction must not make
    // instance() forget the fresh one.
    QCOMPARE(AboutWindow::instance(), fresh);
    QVERIFY(AboutWindow::showAbout());
    QCOMPARE(fresh->size(), QSize(284, 200));
}

void TestAboutWindow::ctrlWClosesOnlyTheAboutWindow()
{
    // Declared before the scope that points to it, so it is destroyed after that scope has ended.
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    // A document window behind it, whose own Close would ask.
    QMainWindow main;
    MenuBar1::shared()->createMenuBar(&main);
    int mainCloses = 0;
    // Leaves two traces if the close request ever reaches the document window: the counter and the
    // recorded question. Both are checked at the end.
    MenuRouter::addHandler(&main, QStringLiteral("FileClose"), [&] {
        ++mainCloses;
        userInteraction().message(QStringLiteral("Save changes?"));
        return true;
    });
    main.resize(400, 300);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    QVERIFY(AboutWindow::showAbout());
    QPointer<AboutWindow> about = AboutWindow::instance();
    // Shortcuts depend on which window is active, so the key is sent only once the About window
    // has become active in front of the main one.
    QVERIFY(QTest::qWaitForWindowActive(about.data()));
    QTest::keyClick(about.data(), Qt::Key_W, Qt::ControlModifier);
    // Deletion follows the close through the event loop, so this waits for the pointer to clear
    // instead of testing it at once.
    QTRY_VERIFY(about.isNull());
    QVERIFY(main.isVisible());
    QCOMPARE(mainCloses, 0);
    QVERIFY(user.calls.isEmpty());
}

void TestAboutWindow::closeItemReachesTheAboutWindow()
{
    QVERIFY(AboutWindow::showAbout());
    QPointer<AboutWindow> about = AboutWindow::instance();
    // Asked in lower case but dispatched below as "FileClose": the router matches handler names
    // without regard to case.
    QVERIFY(MenuRouter::hasHandler(about.data(), QStringLiteral("fileclose")));
    QVERIFY(!MenuRouter::hasHandler(about.data(), QStringLiteral("FileCloseWindow")));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("FileClose"), about.data()));
    // The window may already be deleted or only closed and waiting for deletion, and either counts
    // as closed. The null test has to come first, since the second half uses the pointer.
    QVERIFY(about.isNull() || !about->isVisible());
    // Holds in both cases: a deleted window leaves a null pointer, which instance() doesn't
    // return, and a closed one must not be handed out again. The window built by this call is
    // removed in cleanup().
    QVERIFY(AboutWindow::instance() != about.data());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
