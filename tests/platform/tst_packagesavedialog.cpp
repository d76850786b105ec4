/*
 * Drives the save dialog for widget bundles, which are folders with the .qvwdgt suffix, through
 * its start folder, name field, lists, side bar and buttons. One temporary folder tree, built
 * before the first test, serves all the tests, so a test that alters it must put it back.
 * Questions and refusals go to a RecordingInteraction, which is installed for one test at a time,
 * gives the scripted answers and keeps the messages for checking. The tables write paths with "$",
 * which each test replaces with the temporary folder before use.
 */
#include "platform/packagesavedialog.h"
#include "platform/recordinginteraction.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString kSuffix = QStringLiteral(".qvwdgt");

// The dialog is owned by the caller and destroyed when the test function returns, which includes
// the early return of a failed check. Without a name the request carries an empty suggestion.
std::unique_ptr<PackageSaveDialog> dialogFor(const QString &folder, const QString &name = QString())
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Save");
    request.startFolder = folder;
    request.suggestedName = name;
    request.packageSuffix = kSuffix;
    return std::make_unique<PackageSaveDialog>(request);
}

QLineEdit *nameField(const QFileDialog &dialog)
{
    // This is the object name Qt's own widget-based file dialog gives its name field. A dialog
    // without such a child yields null, which callers check before typing.
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

QString shownFolder(const QFileDialog &dialog)
{
    // Links are resolved so that two spellings of one folder compare equal, for example when the
    // temporary folder is itself reached through a link. Expected paths must go through the same
    // call.
    return QFileInfo(dialog.directory().absolutePath()).canonicalFilePath();
}

// The view the dialog shows, once it lists the item of that name.
QAbstractItemView *viewListing(const QFileDialog &dialog, const QString &name, QModelIndex *item)
{
    // Qt's file dialog keeps a separate view for each mode, and only the one on show can take
    // clicks.
    const bool detail = dialog.viewMode() == QFileDialog::Detail;
    const QString viewName = detail ? QStringLiteral("treeView") : QStringLiteral("listView");
    auto *view = dialog.findChild<QAbstractItemView *>(viewName);
    if (!view)
        return nullptr;
    // QFileSystemModel reads folders in a background thread, so the rows may arrive after the
    // dialog is shown. The row count is read afresh on each try.
    const bool listed = QTest::qWaitFor([&] {
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            const QModelIndex index = view->model()->index(row, 0, root);
            // The file name role gives the name on disk, whatever text or column the view
            // displays. The index belongs to the view's own model, so callers can pass it straight
            // to visualRect() or setCurrentIndex().
            if (index.data(QFileSystemModel::FileNameRole).toString() == name) {
                *item = index;
                return true;
            }
        }
        return false;
    });
    // On a timeout the result is null and the index is left untouched, so callers must check the
    // view before using either.
    return listed ? view : nullptr;
}

} // namespace

// The save dialog that takes an existing widget bundle folder as the document to save into.
class tst_PackageSaveDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the other slots. If a check fails here, the remaining tests
    // are not run, so they can rely on the tree being complete.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir("Gallery.qvwdgt"));
        QVERIFY(QDir(m_dir.path()).mkdir("Plain folder"));
        // Inside the bundle, and ways into it from beside it.
        QVERIFY(QDir(m_dir.path()).mkpath("Gallery.qvwdgt/sub"));
        // An ordinary file inside the bundle, for the case where the user types a path to a
        // bundle's own content.
        QFile info(m_dir.filePath("Gallery.qvwdgt/info.xml"));
        QVERIFY(info.open(QIODevice::WriteOnly));
        QVERIFY(QDir(m_dir.path()).mkdir("Upper.QVWDGT"));
        // QFile::link() takes the target first and the new link second: "Into gallery" leads to
        // the folder sub within the bundle, "Gallery link" to the bundle itself. Neither name has
        // the suffix, so only following the link shows where it goes.
        QVERIFY(QFile::link(m_dir.filePath("Gallery.qvwdgt/sub"), m_dir.filePath("Into gallery")));
        QVERIFY(QFile::link(m_dir.filePath("Gallery.qvwdgt"), m_dir.filePath("Gallery link")));
        QVERIFY(QDir(m_dir.path()).mkpath("home/Documents"));
        // On Linux, Qt derives the home and documents folders from these variables. Pointing both
        // into the temporary folder keeps the results independent of the account that runs the
        // tests and of its configured folders.
        qputenv("HOME", QFile::encodeName(m_dir.filePath("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("home/.config")));
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("wanted"); // "$" stands for the test folder
        QTest::addColumn<QString>("opens");
        QTest::newRow("an existing folder") << "$/Plain folder" << "$/Plain folder";
        // Two levels are missing here, Quorvel and Widgets, so the search has to climb twice
        // before it meets a folder that exists.
        QTest::newRow("a missing folder: its nearest parent") << "$/Plain folder/Quorvel/Widgets" << "$/Plain folder";
        QTest::newRow("nothing wanted: the documents") << "" << "$/home/Documents";
        QTest::newRow("a relative path: the documents") << "Widgets" << "$/home/Documents";
    }
    // Never the folder the program happens to run in.
    void startFolder()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, opens);
        wanted.replace('$', m_dir.path());
        opens.replace('$', m_dir.path());
        QCOMPARE(saveDialogFolder(wanted), opens);
    }

    void startFolderWithoutDocuments()
    {
        QVERIFY(QDir(m_dir.filePath("home/Documents")).removeRecursively());
        // The guard puts the folder back even when the check below fails and returns early,
        // because the other tests share this tree.
        const auto restore = qScopeGuard([&] { QDir(m_dir.path()).mkpath("home/Documents"); });
        QCOMPARE(saveDialogFolder(QString()), m_dir.filePath("home"));
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("name");
        // Answers are given by button position: in these rows 0 agrees to save over the bundle and
        // 1 declines.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("directoryAfter"); // "" when the dialog stays where it was
        QTest::newRow("existing bundle, agreed") << "Gallery.qvwdgt" << QList<int>{0} << true << true << "";
        QTest::newRow("existing bundle, in other letter case") << "Gallery.QVWDGT" << QList<int>{0} << false << true << "";
        QTest::newRow("existing bundle, declined") << "Gallery.qvwdgt" << QList<int>{1} << true << false << "";
        QTest::newRow("new bundle") << "New.qvwdgt" << QList<int>{} << false << true << "";
        QTest::newRow("other folder is entered") << "Plain folder" << QList<int>{} << false << false << "Plain folder";
    }
    void choosing()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, accepted);
        QFETCH(QString, directoryAfter);
        // The recorder is declared before the scope that points to it, so it is destroyed after
        // that scope has ended.
        RecordingInteraction user;
        user.messageAnswers = answers;
        ScopedInteraction scope(&user);

        FileDialogRequest request;
        request.caption = "Save";
        request.startFolder = m_dir.path();
        request.packageSuffix = ".qvwdgt";
        PackageSaveDialog dialog(request);
        // The dialog is not shown: selecting a name and calling accept() directly tests the
        // decision without depending on views or focus.
        dialog.selectFile(name);
        dialog.accept();
        // A dialog's result starts as Rejected, so one that is still open, because the user
        // declined or a folder was entered, also counts as not accepted.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // The file system decides the letter case: only an existing folder of that name asks.
        const bool exists = QFileInfo(m_dir.filePath(name)).isDir();
        QCOMPARE(user.calls.contains("message"), asked && exists);
        if (accepted)
            QCOMPARE(QDir::cleanPath(dialog.chosenPath()), QDir::cleanPath(m_dir.filePath(name)));
        else
            QVERIFY(dialog.chosenPath().isEmpty());
        // Only a plain folder changes the directory. Choosing or declining a bundle must leave it
        // as it was.
        const QString expectedDirectory = directoryAfter.isEmpty() ? m_dir.path() : m_dir.filePath(directoryAfter);
        QCOMPARE(QDir::cleanPath(dialog.directory().absolutePath()), QDir::cleanPath(expectedDirectory));
    }

    // Every row must end in the test folder itself. Starting in Gallery.qvwdgt/sub, the dialog has
    // to climb two levels, past the bundle and not just to its top.
    void opening_data()
    {
        QTest::addColumn<QString>("start"); // "$" stands for the test folder
        QTest::addColumn<QString>("name");
        QTest::newRow("the suggested name is a bundle there") << "$" << "Gallery.qvwdgt";
        QTest::newRow("the suggested name is new") << "$" << "New.qvwdgt";
        QTest::newRow("starting in a bundle") << "$/Gallery.qvwdgt" << "New.qvwdgt";
        QTest::newRow("starting inside a bundle") << "$/Gallery.qvwdgt/sub" << "New.qvwdgt";
        QTest::newRow("starting in a bundle named in capitals") << "$/Upper.QVWDGT" << "New.qvwdgt";
        QTest::newRow("starting through a link into a bundle") << "$/Into gallery" << "New.qvwdgt";
        QTest::newRow("starting through a link to a bundle") << "$/Gallery link" << "New.qvwdgt";
    }
    // The dialog opens beside a bundle, never in it, with the suggested name filled in, ready to
    // save.
    void opening()
    {
        QFETCH(QString, start);
        QFETCH(QString, name);
        start.replace('$', m_dir.path());
        const auto dialog = dialogFor(start, name);
        QCOMPARE(shownFolder(*dialog), QFileInfo(m_dir.path()).canonicalFilePath());
        QVERIFY(nameField(*dialog));
        QCOMPARE(nameField(*dialog)->text(), name);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        // The label matters because the same button reads "&Open" when a folder is to be entered,
        // as acceptCaption() checks.
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Save"));
    }

    void activating_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("detailView");
        QTest::addColumn<bool>("byKey"); // Return on the current item instead of a double-click
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("told");   // "question", "refusal" or ""
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("folderAfter"); // "" when the dialog stays where it was
        QTest::newRow("bundle, agreed") << "Gallery.qvwdgt" << false << false << QList<int>{0} << "question" << true
                                        << "";
        QTest::newRow("bundle, declined") << "Gallery.qvwdgt" << false << false << QList<int>{1} << "question" << false
                                          << "";
        QTest::newRow("bundle, Return") << "Gallery.qvwdgt" << false << true << QList<int>{0} << "question" << true
                                        << "";
        QTest::newRow("bundle, detail view") << "Gallery.qvwdgt" << true << false << QList<int>{0} << "question" << true
                                             << "";
        QTest::newRow("bundle named in capitals") << "Upper.QVWDGT" << false << false << QList<int>{0} << "question"
                                                  << true << "";
        QTest::newRow("link to a bundle") << "Gallery link" << false << false << QList<int>{0} << "question" << true
                                          << "";
        QTest::newRow("link into a bundle") << "Into gallery" << false << false << QList<int>{} << "refusal" << false
                                            << "";
        QTest::newRow("plain folder") << "Plain folder" << false << false << QList<int>{} << "" << false
                                      << "Plain folder";
        QTest::newRow("plain folder, Return") << "Plain folder" << false << true << QList<int>{} << "" << false
                                              << "Plain folder";
    }
    // A double-click or Return on a bundle chooses it as the document to save over; nothing
    // steps into a bundle.
    void activating()
    {
        QFETCH(QString, item);
        QFETCH(bool, detailView);
        QFETCH(bool, byKey);
        QFETCH(QList<int>, answers);
        QFETCH(QString, told);
        QFETCH(bool, accepted);
        QFETCH(QString, folderAfter);
        RecordingInteraction user;
        user.messageAnswers = answers;
        ScopedInteraction scope(&user);

        // The suggested name is never the item acted on, so a chosen path that ends in the item's
        // name must come from the activation and not from the suggestion.
        const auto dialog = dialogFor(m_dir.path(), "New.qvwdgt");
        if (detailView)
            dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QModelIndex index;
        QAbstractItemView *view = viewListing(*dialog, item, &index);
        QVERIFY(view);
        if (byKey) {
            // The key goes to the view and not to the name field, where Return would save under
            // the suggested name instead.
            view->setFocus();
            view->setCurrentIndex(index);
            QTest::keyClick(view, Qt::Key_Return);
        } else {
            view->scrollTo(index);
            // A double-click as the window system delivers it: a click, then the second press.
            const QPoint at = view->visualRect(index).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        }

        QCOMPARE(user.messages.size(), told.isEmpty() ? 0 : 1);
        if (told == "question")
            QVERIFY(user.messages.first().message.contains("already exists"));
        // The message names the item as the user sees it and the bundle it leads into. For the
        // link the text is: "Into gallery" is inside the widget bundle "Gallery.qvwdgt".
        if (told == "refusal")
            QCOMPARE(user.messages.first().message,
                     QStringLiteral("\"%1\" is inside the widget bundle \"Gallery.qvwdgt\".").arg(item));
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        // A link to a bundle is returned under the link's own path, not that of its target.
        QCOMPARE(dialog->chosenPath(), accepted ? m_dir.filePath(item) : QString());
        const QString expected = folderAfter.isEmpty() ? m_dir.path() : m_dir.filePath(folderAfter);
        QCOMPARE(shownFolder(*dialog), QFileInfo(expected).canonicalFilePath());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed"); // "$" stands for the test folder
        QTest::addColumn<QString>("told");  // "question", "refusal" or ""
        QTest::addColumn<QString>("chosen"); // "" when the dialog stays open
        QTest::newRow("a bundle") << "Gallery.qvwdgt" << "question" << "$/Gallery.qvwdgt";
        QTest::newRow("a bundle with a slash after it") << "Gallery.qvwdgt/" << "question" << "$/Gallery.qvwdgt";
        QTest::newRow("a bundle's full path") << "$/Gallery.qvwdgt" << "question" << "$/Gallery.qvwdgt";
        QTest::newRow("a new bundle") << "New.qvwdgt" << "" << "$/New.qvwdgt";
        QTest::newRow("a new bundle in a plain folder") << "Plain folder/New.qvwdgt" << ""
                                                        << "$/Plain folder/New.qvwdgt";
        QTest::newRow("inside a bundle") << "Gallery.qvwdgt/New.qvwdgt" << "refusal" << "";
        QTest::newRow("deeper inside a bundle") << "Gallery.qvwdgt/sub/New.qvwdgt" << "refusal" << "";
        QTest::newRow("a bundle's own file") << "Gallery.qvwdgt/info.xml" << "refusal" << "";
        QTest::newRow("inside a bundle named in other letter case") << "GALLERY.QVWDGT/New.qvwdgt" << "refusal" << "";
        // No such folder exists, so the suffix of a parent in the typed path is enough for a
        // refusal.
        QTest::newRow("inside a bundle that is not there yet") << "Missing.qvwdgt/New.qvwdgt" << "refusal" << "";
        QTest::newRow("through a link into a bundle") << "Into gallery/New.qvwdgt" << "refusal" << "";
        QTest::newRow("through a link to a bundle") << "Gallery link/New.qvwdgt" << "refusal" << "";
        // Shortened as plain text, this path would be New.qvwdgt beside the bundle. Followed
        // through the link, it goes to Gallery.qvwdgt/sub and then up to Gallery.qvwdgt, so the
        // result lies inside the bundle.
        QTest::newRow("back out of a link into a bundle") << "Into gallery/../New.qvwdgt" << "refusal" << "";
        QTest::newRow("a name without the extension") << "Journey Copy" << "" << "$/Journey Copy.qvwdgt";
        // The suffix has to be added before the check for an existing bundle: "Gallery" becomes
        // "Gallery.qvwdgt", which is there, so the question is asked.
        QTest::newRow("a bundle's name without the extension") << "Gallery" << "question" << "$/Gallery.qvwdgt";
        QTest::newRow("without the extension inside a bundle") << "Into gallery/Journey Copy" << "refusal" << "";
    }
    // Typed into the name field: a bundle is chosen, never entered; a place inside a bundle is
    // refused and the dialog stays open where it was.
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, chosen);
        typed.replace('$', m_dir.path());
        chosen.replace('$', m_dir.path());
        // No answers are scripted here, yet the rows with a question expect a chosen path, so they
        // rely on the recorder's default answer being agreement.
        RecordingInteraction user;
        ScopedInteraction scope(&user);

        const auto dialog = dialogFor(m_dir.path(), "Suggested.qvwdgt");
        dialog->show();
        QLineEdit *field = nameField(*dialog);
        QVERIFY(field);
        field->setFocus();
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);

        QCOMPARE(user.messages.size(), told.isEmpty() ? 0 : 1);
        if (told == "question")
            QVERIFY(user.messages.first().message.contains("already exists"));
        if (told == "refusal") {
            QVERIFY(user.messages.first().message.contains("is inside the widget bundle"));
            // The refusal must be attached to this dialog as a sheet, since the dialog stays open
            // behind it.
            QVERIFY(user.messages.first().sheet);
            QCOMPARE(user.messages.first().parent.data(), dialog.get());
        }
        // Acceptance has no column of its own: a row with an empty chosen path expects the dialog
        // to stay open.
        QCOMPARE(dialog->result() == QDialog::Accepted, !chosen.isEmpty());
        QCOMPARE(QDir::cleanPath(dialog->chosenPath()), chosen);
        // This holds for accepted rows too: saving to "Plain folder/New.qvwdgt" chooses a path
        // there without moving the dialog.
        QCOMPARE(shownFolder(*dialog), QFileInfo(m_dir.path()).canonicalFilePath());
    }

    void acceptCaption_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("a bundle") << "Gallery.qvwdgt" << "Gallery.qvwdgt" << "&Save";
        QTest::newRow("a link to a bundle") << "Gallery link" << "Gallery link" << "&Save";
        // A plain folder leaves the suggested name in the field, so the name is still there once
        // the folder has been entered.
        QTest::newRow("a plain folder") << "Plain folder" << "New.qvwdgt" << "&Open";
    }
    // A bundle picked in the list is taken as a picked file is, to be saved over, not opened:
    // its name goes into the name field and the button says so.
    void acceptCaption()
    {
        QFETCH(QString, item);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        const auto dialog = dialogFor(m_dir.path(), "New.qvwdgt");
        dialog->show();
        QModelIndex index;
        QAbstractItemView *view = viewListing(*dialog, item, &index);
        QVERIFY(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCOMPARE(nameField(*dialog)->text(), field);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        // The button is found by its role, which stays Save even while its caption reads "&Open".
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), caption);
    }

    // A bundle kept in the side bar is not stepped into either: the dialog stays beside it with
    // its name filled in.
    void sidebarBundle()
    {
        // Starting in another folder makes the move visible: the click has to bring the dialog to
        // the folder that holds the bundle.
        const auto dialog = dialogFor(m_dir.filePath("Plain folder"), "New.qvwdgt");
        // This replaces the whole side bar list, so the bundle is the entry in row 0.
        dialog->setSidebarUrls({QUrl::fromLocalFile(m_dir.filePath("Gallery.qvwdgt"))});
        dialog->show();
        auto *sidebar = dialog->findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
        QVERIFY(sidebar);
        const QModelIndex entry = sidebar->model()->index(0, 0);
        QVERIFY(entry.isValid());
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(entry).center());
        QCOMPARE(shownFolder(*dialog), QFileInfo(m_dir.path()).canonicalFilePath());
        QCOMPARE(nameField(*dialog)->text(), QStringLiteral("Gallery.qvwdgt"));
    }

    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the application's own font
        QTest::newRow("application font") << 0;
        QTest::newRow("14 pt") << 14;
    }
    // Its buttons stay on a small or enlarged screen too.
    void fitsTheScreen()
    {
        QFETCH(int, pointSize);
        const QFont font = QApplication::font();
        // The font belongs to the whole application and would otherwise carry over into later rows
        // and tests.
        const auto restore = qScopeGuard([&] { QApplication::setFont(font); });
        if (pointSize > 0) {
            QFont larger = font;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        // The dialog is created after the font is set, so its size is worked out with the larger
        // text.
        const auto dialog = dialogFor(m_dir.path(), "New.qvwdgt");
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect area = dialog->screen()->availableGeometry();
        // The frame includes the window's title bar and borders, and the window system may place
        // or resize it after it is exposed, so the check is repeated until it holds or times out.
        // Both size and position must fit.
        QTRY_VERIFY2(area.contains(dialog->frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                    .arg(dialog->frameGeometry().width())
                                    .arg(dialog->frameGeometry().height())
                                    .arg(area.width())
                                    .arg(area.height())));
    }
};

QTEST_MAIN(tst_PackageSaveDialog)
#include "tst_packagesavedialog.moc"
