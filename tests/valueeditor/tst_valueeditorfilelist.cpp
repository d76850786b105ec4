/*
 * Tests page 7 of the value editor, whose list mixes rows for files with rows for typed addresses.
 * A file row carries a QFileInfo in its tag next to its text, so results are read in two ways, by
 * rowTexts for what is shown and by rowFiles for what is stored. Drags and drops are built as
 * events and sent straight to the list's viewport, while buttons and keys go through QTest. The
 * sample files are created once in a temporary directory, and requests for the file dialog are
 * answered by the recorder m_user, which is emptied before each test.
 */
#include "valueeditorpagefixture.h"

#include "model/droptypes.h"
#include "platform/recordinginteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QString kPlaceholderAddress = QStringLiteral("https://www.example.com/script.js");

// Events sent to the viewport need its own coordinates, so its offset within the list is taken
// off: with a viewport at (1, 1), the point (40, 10) becomes (39, 9).
QPoint viewportPoint(const MegaListbox &list, const QPoint &listPoint)
{
    return listPoint - list.viewport()->pos();
}

// Drags the data over the list's first row; answers whether the list would take the drop.
bool dragOver(MegaListbox &list, const QMimeData &data)
{
    const QPoint at = viewportPoint(list, QPoint(40, 10));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Both events start out ignored, so an accepted state has to come from their handling by the
    // list.
    enter.ignore();
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QApplication::sendEvent(list.viewport(), &move);
    return enter.isAccepted() && move.isAccepted();
}

// Sends the drop without asking whether a drag was accepted, which lets the refusal test check the
// drop handling by itself.
void drop(MegaListbox &list, const QMimeData &data)
{
    const QPoint at = viewportPoint(list, QPoint(40, 10));
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

QStringList rowTexts(const MegaListbox &list)
{
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        texts << list.Cell(row, 0);
    return texts;
}

// The file of each row, "" for an address row.
QStringList rowFiles(const PageEditor &w)
{
    // The path is read from the tag, not from the cell, so a file row whose text was retyped still
    // shows its file here.
    QStringList files;
    for (int row = 0; row < w.LSTArrayValues()->ListCount(); ++row)
        files << (w.isFileRow(row) ? w.LSTArrayValues()->RowTag(row).value<QFileInfo>().absoluteFilePath() : QString());
    return files;
}

void doubleClickRow(MegaListbox &list, int row)
{
    const QPoint at = viewportPoint(list, list.cellRect(row, 0).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// The file-list page: files dropped and chosen, addresses typed in place, deleting rows.
class tst_ValueEditorFileList : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;

    QString path(const QString &name) const { return QDir(m_dir.path()).absoluteFilePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }

    // An editor on the file page holding a web address, a file and another address.
    std::unique_ptr<PageEditor> withRows()
    {
        auto w = openOnPage(7);
        w->LSTArrayValues()->AddRow(QStringLiteral("https://a.example/x.js"));
        w->appendFileRow(QFileInfo(path("pic.png")));
        w->LSTArrayValues()->AddRow(QStringLiteral("https://c.example/z.js"));
        // Filling the list may have set the flag; it is cleared here so that a test sees only its
        // own changes.
        w->setWindowModified(false);
        return w;
    }

private slots:
    void initTestCase()
    {
        DropTypes::_Initialize();
        QVERIFY(m_dir.isValid());
        for (const char *name : {"pic.png", "photo.jpg", "data.xml", "notes.txt", "script.js"}) {
            QFile file(path(QString::fromLatin1(name)));
            // Opening for writing creates an empty file, so nothing but the name can tell the
            // types apart.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A directory, not a file; the drop test below expects it to be taken like one.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("card.qvwdgt")));
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }

    void init() { m_user = RecordingInteraction(); }

    // ---- Dropping files ----

    void dropOfAcceptedFilesAppendsOneRowEach()
    {
        auto w = openOnPage(7);
        MegaListbox *list = w->LSTArrayValues();
        QMimeData data;
        data.setUrls({url("pic.png"), url("data.xml"), url("pic.png"), url("photo.jpg"), url("card.qvwdgt")});
        QVERIFY(dragOver(*list, data));
        drop(*list, data);
        QCOMPARE(rowTexts(*list), (QStringList{"pic.png", "data.xml", "pic.png", "photo.jpg", "card.qvwdgt"}));
        QCOMPARE(rowFiles(*w), (QStringList{path("pic.png"), path("data.xml"), path("pic.png"), path("photo.jpg"),
                                            path("card.qvwdgt")}));
        QVERIFY(w->isWindowModified());
    }

    void dropAppendsBehindTheRowsThere()
    {
        auto w = withRows();
        QMimeData data;
        data.setUrls({url("data.xml")});
        QVERIFY(dragOver(*w->LSTArrayValues(), data));
        drop(*w->LSTArrayValues(), data); // dropped onto the first row
        // The drop point lies over row 0, yet it does not decide the place: the three rows stay in
        // front and the new one becomes row 3.
        QCOMPARE(rowTexts(*w->LSTArrayValues()).last(), QStringLiteral("data.xml"));
        QCOMPARE(w->LSTArrayValues()->ListCount(), 4);
    }

    void dragsWithoutAcceptedFilesAreRefused_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        // Each case misses one condition. notes.txt and script.js exist but have the wrong type,
        // gone.png has an accepted ending but no file behind it, the web address is not local, and
        // the plain text names a path without offering a URL.
        QTest::newRow("file of another type") << QList<QUrl>{url("notes.txt")} << QString();
        QTest::newRow("script file") << QList<QUrl>{url("script.js")} << QString();
        QTest::newRow("missing file") << QList<QUrl>{url("gone.png")} << QString();
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.com/a.png")} << QString();
        QTest::newRow("text") << QList<QUrl>{} << QStringLiteral("/tmp/pic.png");
    }

    void dragsWithoutAcceptedFilesAreRefused()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        auto w = openOnPage(7);
        MegaListbox *list = w->LSTArrayValues();
        QMimeData data;
        // Only what the case supplies is set, so the text case carries no URL list at all.
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        QVERIFY(!dragOver(*list, data));
        drop(*list, data);
        QCOMPARE(list->ListCount(), 0);
        QVERIFY(!w->isWindowModified());
    }

    void aMixedDropTakesItsAcceptedFilesOnly()
    {
        auto w = openOnPage(7);
        MegaListbox *list = w->LSTArrayValues();
        QMimeData data;
        data.setUrls({url("notes.txt"), QUrl("https://example.com/b.png"), url("pic.png"), url("script.js")});
        // One accepted file among the four URLs is enough for the drag to be taken; the drop then
        // leaves out the other three.
        QVERIFY(dragOver(*list, data));
        drop(*list, data);
        QCOMPARE(rowTexts(*list), QStringList{"pic.png"});
        QVERIFY(w->isWindowModified());
    }

    // ---- Buttons ----

    void addFileAppendsTheChosenFiles()
    {
        auto w = withRows();
        m_user.fileListAnswers = {{path("notes.txt"), path("pic.png"), path("notes.txt")}};
        QTest::mouseClick(w->PBAddFile(), Qt::LeftButton);
        QCOMPARE(m_user.calls, QStringList{"openFiles"});
        QCOMPARE(m_user.fileRequests.size(), 1);
        QCOMPARE(m_user.fileRequests.at(0).parent.data(), static_cast<QWidget *>(w.get()));
        // No filter is passed, so notes.txt, which a drop refuses, can be added this way.
        QVERIFY(m_user.fileRequests.at(0).filter.isEmpty());
        // Any type, in the dialog's order, duplicates too, behind the rows there.
        QCOMPARE(rowTexts(*w->LSTArrayValues()).mid(3), (QStringList{"notes.txt", "pic.png", "notes.txt"}));
        QCOMPARE(rowFiles(*w).mid(3), (QStringList{path("notes.txt"), path("pic.png"), path("notes.txt")}));
        QVERIFY(w->isWindowModified());
    }

    void cancelledAddFileChangesNothing()
    {
        auto w = withRows();
        QTest::mouseClick(w->PBAddFile(), Qt::LeftButton); // no answer: cancelled
        // The dialog was asked for, so the unchanged list is the result of cancelling and not of a
        // dead button.
        QCOMPARE(m_user.calls, QStringList{"openFiles"});
        QCOMPARE(w->LSTArrayValues()->ListCount(), 3);
        QVERIFY(!w->isWindowModified());
    }

    void addURLAppendsThePlaceholderOpenForEditing()
    {
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        QTest::mouseClick(w->PBAddURL(), Qt::LeftButton);
        QCOMPARE(list->ListCount(), 4);
        QCOMPARE(list->Cell(3, 0), kPlaceholderAddress);
        QVERIFY(!w->isFileRow(3));
        QVERIFY(list->isEditing());
        QCOMPARE(list->editingRow(), 3);
        QCOMPARE(list->editingColumn(), 0);
        QVERIFY(w->isWindowModified()); // before the edit is finished

        // Cancelling the edit keeps the placeholder row.
        QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
        // Escape ends the edit without taking back the row or the modified flag, both of which
        // came from the button press.
        QVERIFY(!list->isEditing());
        QCOMPARE(list->Cell(3, 0), kPlaceholderAddress);
        QVERIFY(w->isWindowModified());
    }

    // ---- Editing rows ----

    void doubleClickOpensAnAddressOnly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        QTest::newRow("address") << 0 << true;
        QTest::newRow("file") << 1 << false;
        QTest::newRow("last address") << 2 << true;
    }

    void doubleClickOpensAnAddressOnly()
    {
        QFETCH(int, row);
        QFETCH(bool, opens);
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        doubleClickRow(*list, row);
        QCOMPARE(list->ListIndex(), row);
        QCOMPARE(list->isEditing(), opens);
        if (opens)
            QCOMPARE(list->editingRow(), row);
        QVERIFY(!w->isWindowModified());
    }

    void doubleClickWithoutASelectedRowDoesNothing()
    {
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        list->setListIndex(-1);
        // Emitted by hand, because a double-click on a row would also select it.
        emit list->DoubleClick(-1);
        QVERIFY(!list->isEditing());
        QVERIFY(!w->isWindowModified());
    }

    void returnOpensTheSelectedRowAndGoesNoFurther_data()
    {
        // Unlike a double-click, Return opens a file row as well, so both kinds expect the same
        // result.
        QTest::addColumn<int>("row");
        QTest::newRow("address") << 0;
        QTest::newRow("file") << 1;
    }

    void returnOpensTheSelectedRowAndGoesNoFurther()
    {
        QFETCH(int, row);
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        // Watches for the Return key passing through the list and pressing OK as well; the count
        // is checked after opening the edit and again after finishing it.
        QSignalSpy ok(w->PBOk(), &QPushButton::clicked);
        list->setListIndex(row);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(ok.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(list->isEditing());
        QCOMPARE(list->editingRow(), row);
        QVERIFY(!w->isWindowModified());

        // The finished edit marks the window changed; a file row keeps its file.
        LongLineEdit *cell = list->ActiveCell();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("typed"));
        QTest::keyClick(cell, Qt::Key_Return);
        QVERIFY(!list->isEditing());
        QCOMPARE(ok.count(), 0);
        QCOMPARE(list->Cell(row, 0), QStringLiteral("typed"));
        QVERIFY(w->isWindowModified());
        // The expected files are the same for both cases: with row 1 edited, the cell reads
        // "typed" while its tag still names pic.png.
        QCOMPARE(rowFiles(*w), (QStringList{QString(), path("pic.png"), QString()}));
    }

    void returnWithoutASelectedRowOpensNothing()
    {
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        list->setListIndex(-1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isEditing());
        QCOMPARE(list->ListCount(), 3);
    }

    void anEmptiedAddressStaysAsAnEmptyRow()
    {
        auto w = withRows();
        MegaListbox *list = w->LSTArrayValues();
        list->EditCell(2, 0);
        list->ActiveCell()->clear();
        QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
        // The row is kept with an empty text instead of being removed, so the list still has three
        // rows.
        QCOMPARE(rowTexts(*list), (QStringList{"https://a.example/x.js", "pic.png", ""}));
        QVERIFY(w->isWindowModified());
    }

    void deleteKeyRemovesTheSelectedRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedAfter");
        // The selection keeps its index, so the next row moves under it: removing row 1 of three
        // leaves 1, now r2. Past the end it falls back to the new last row, so removing row 2 also
        // leaves 1. An emptied list gives -1.
        QTest::newRow("middle row") << 3 << 1 << QStringList{"r0", "r2"} << 1;
        QTest::newRow("first row") << 3 << 0 << QStringList{"r1", "r2"} << 0;
        QTest::newRow("last row") << 3 << 2 << QStringList{"r0", "r1"} << 1;
        QTest::newRow("only row") << 1 << 0 << QStringList{} << -1;
        QTest::newRow("nothing selected") << 3 << -1 << QStringList{"r0", "r1", "r2"} << -1;
        QTest::newRow("empty list") << 0 << -1 << QStringList{} << -1;
    }

    void deleteKeyRemovesTheSelectedRow()
    {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QStringList, left);
        QFETCH(int, selectedAfter);
        auto w = openOnPage(7);
        MegaListbox *list = w->LSTArrayValues();
        for (int row = 0; row < rows; ++row)
            list->AddRow(QStringLiteral("r%1").arg(row));
        list->setListIndex(selected);
        // Cleared after the rows are filled in, so the flag checked below comes from the key
        // press.
        w->setWindowModified(false);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(rowTexts(*list), left);
        QCOMPARE(list->ListIndex(), selectedAfter);
        QCOMPARE(list->SelCount(), selectedAfter < 0 ? 0 : 1);
        QVERIFY(w->isWindowModified()); // also when nothing was removed
    }
};

QTEST_MAIN(tst_ValueEditorFileList)
#include "tst_valueeditorfilelist.moc"
