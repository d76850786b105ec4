/*
 * Sends save requests to a real WNDMain, first as plain messages and then through QuickEditor
 * windows, and compares the dialogs asked for, the modified flags and what lies on disk. Each test
 * starts with a new, modified window and no bundle. A test that expects a save queues the dialog's
 * answer in m_user before it acts, since a window without a folder has to ask for one. The last
 * test nests one editor in another, where the save reaches the outer editor but not the disk.
 */
#include "wndmainfixture.h"
#include "quickeditordouble.h"

#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

// Saving the widget when a value editor or the control list asks for it.
class TestWNDMainSaveRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialogStillAnswersTrue();
    void settingValueThenSave_data();
    void settingValueThenSave();
    void fileSaveInASettingsEditor();
    void fileSaveInAControlListEditor();
    void fileSaveInAnEditorOfAnEditorsList();

private:
    QString bundle() const { return m_root.filePath(QStringLiteral("Saved.qvwdgt")); }
    QByteArray infoXml() const;
    static QVariant valueSet(const std::shared_ptr<cWidgetControl> &control,
                             const std::shared_ptr<cControlProperty> &property);

    // Registered once by address in initTestCase, so tests reset it by assignment and never
    // replace the object.
    RecordingInteraction m_user;
    QTemporaryDir m_root;
    QString m_documents;
    // Owned by the fixture: made in init and deleted in cleanup. The editors are locals of the
    // tests, so they are gone before the window is.
    WNDMain *m_window = nullptr;
};

void TestWNDMainSaveRequests::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    QVERIFY(m_root.isValid());
    m_documents = useOwnHome(m_root.filePath(QStringLiteral("home")));
}

// Runs before every test and every data row, so the three rows of settingValueThenSave don't share
// a window.
void TestWNDMainSaveRequests::init()
{
    m_user = RecordingInteraction();
    m_window = new WNDMain;
    m_window->txtPluginName()->setText(QStringLiteral("Saved"));
    // This is row 0 of the settings, whose value fileSaveInASettingsEditor reads back as Cell(0,
    // 1).
    m_window->LSTPluginProps()->AddStoredSetting(QStringLiteral("HTML Code"), QStringLiteral("<p>old</p>"),
                                                 std::nullopt, nullptr);
    // Starting out modified gives the flag meaning: false later shows that a save went through,
    // true that none did.
    m_window->setWindowModified(true);
}

void TestWNDMainSaveRequests::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // All tests use the same path. A bundle left behind would break the checks that none exists,
    // and its old info.xml could satisfy a search for new text.
    QDir(bundle()).removeRecursively();
}

QByteArray TestWNDMainSaveRequests::infoXml() const
{
    QFile file(bundle() + QStringLiteral("/info.xml"));
    // A missing file gives empty bytes, so a contains() check fails when nothing was saved.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Packs the two entries a "ValueSet" message carries. The control is null when the value belongs
// to a setting of the widget.
QVariant TestWNDMainSaveRequests::valueSet(const std::shared_ptr<cWidgetControl> &control,
                                           const std::shared_ptr<cControlProperty> &property)
{
    CallBackDictionary entries;
    entries.insert(QStringLiteral("Control"), QVariant::fromValue(control));
    entries.insert(QStringLiteral("Property"), QVariant::fromValue(property));
    return QVariant::fromValue(entries);
}

void TestWNDMainSaveRequests::cancelledDialogStillAnswersTrue()
{
    // No answer is queued, so the dialog counts as cancelled. True therefore doesn't mean that the
    // widget was saved; the modified flag and the disk tell that.
    QVERIFY(m_window->SendMessage(QStringLiteral("doSave"), QVariant(QString())));
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("saveFile")});
    QCOMPARE(m_user.fileRequests.first().suggestedName, QStringLiteral("Saved.qvwdgt"));
    QCOMPARE(m_user.fileRequests.first().startFolder, m_documents);
    QVERIFY(m_window->isWindowModified());
    QVERIFY(!QFileInfo::exists(bundle()));
}

void TestWNDMainSaveRequests::settingValueThenSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasFolder");
    // The three spellings show that the case of the message name doesn't matter.
    QTest::newRow("doSave, first save") << "doSave" << false;
    QTest::newRow("DOSAVE, into its folder") << "DOSAVE" << true;
    QTest::newRow("dosave, into its folder") << "dosave" << true;
}

// File > Save in the editor of a setting: "ValueSet", then "doSave".
void TestWNDMainSaveRequests::settingValueThenSave()
{
    QFETCH(QString, name);
    QFETCH(bool, hasFolder);
    if (hasFolder) {
        m_user.fileAnswers << bundle();
        QVERIFY(m_window->SendMessage(QStringLiteral("doSave"), QVariant(QString())));
        // Drops the "saveFile" call recorded by the first save, so the list checked below holds
        // only what the second save asked.
        m_user = RecordingInteraction();
    } else {
        m_user.fileAnswers << bundle();
    }
    auto property = std::make_shared<cControlProperty>();
    property->internalName = QStringLiteral("HTMLCode");
    property->setDisplayName(QStringLiteral("HTML Code"));
    property->Type = ePropertyType::Html;
    property->value = QStringLiteral("<p>fresh words</p>");

    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(nullptr, property)));
    // In the rows with a folder the first save has cleared the flag, so here it must come from
    // "ValueSet".
    QVERIFY(m_window->isWindowModified());
    QVERIFY(m_window->SendMessage(name, QVariant(QString())));

    QCOMPARE(m_user.calls, hasFolder ? QStringList() : QStringList{QStringLiteral("saveFile")});
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(QFileInfo(m_window->pFolderDir()).absoluteFilePath(), bundle());
    QVERIFY(infoXml().contains("fresh words"));
}

// File > Save in a setting's editor: the row takes the value, the bundle is saved, the editor
// stays open without unsaved changes.
void TestWNDMainSaveRequests::fileSaveInASettingsEditor()
{
    m_user.fileAnswers << bundle();
    QuickEditor editor(m_window, m_window, ePropertyType::Html, QStringLiteral("<p>old</p>"));
    editor.gseHTMLCode()->setContent(QStringLiteral("<p>from the editor</p>"));
    QVERIFY(editor.isWindowModified());

    QVERIFY(editor._FileSave_Action());
    QCOMPARE(m_window->LSTPluginProps()->Cell(0, 1), QStringLiteral("<p>from the editor</p>"));
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("saveFile")});
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(infoXml().contains("from the editor"));
    QVERIFY(editor.isVisible());
    QVERIFY(!editor.isWindowModified());
}

// File > Save in the editor of a property, opened from the window's control list.
void TestWNDMainSaveRequests::fileSaveInAControlListEditor()
{
    cLSTControlEditor *list = m_window->LSTControls();
    QVERIFY(list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1));
    const std::shared_ptr<cWidgetControl> control = list->GetAllControls().first();
    const auto property = control->GetPropertyByInternalName(QStringLiteral("defaultValue"));
    m_user.fileAnswers << bundle();
    QuickEditor editor(m_window, list, property, control);
    editor.TXTStringValue()->setFocus();
    QTest::keyClicks(editor.TXTStringValue(), QStringLiteral("typed in the editor"));
    QVERIFY(editor.isWindowModified());

    QVERIFY(editor._FileSave_Action());
    // Only the end is compared, which leaves room for text the field held before the typing.
    QVERIFY(property->value.endsWith(QStringLiteral("typed in the editor")));
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("saveFile")});
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(infoXml().contains("typed in the editor"));
    QVERIFY(editor.isVisible());
    QVERIFY(!editor.isWindowModified());
}

// A control list on an editor's page passes "doSave" on to nobody.
void TestWNDMainSaveRequests::fileSaveInAnEditorOfAnEditorsList()
{
    // No dialog is expected. With an answer ready, a request that did reach the window would write
    // the bundle and fail the checks below.
    m_user.fileAnswers << bundle();
    QuickEditor outer(m_window, m_window, ePropertyType::ControlList, QString());
    cLSTControlEditor *list = outer.LSTControls();
    QVERIFY(list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1));
    // Cleared after the control is added, so the flag checked below can only come from the inner
    // editor's save.
    outer.setWindowModified(false);
    const std::shared_ptr<cWidgetControl> control = list->GetAllControls().first();
    const auto property = control->GetPropertyByInternalName(QStringLiteral("defaultValue"));
    QuickEditor inner(&outer, list, property, control);
    QTest::keyClicks(inner.TXTStringValue(), QStringLiteral("inner value"));

    // True here means that the value was handed to the property, though no file is written.
    QVERIFY(inner._FileSave_Action());
    QVERIFY(property->value.endsWith(QStringLiteral("inner value")));
    QVERIFY(outer.isWindowModified());
    QCOMPARE(m_user.calls, QStringList());
    QVERIFY(!QFileInfo::exists(bundle()));
    QVERIFY(m_window->isWindowModified());
}

QTEST_MAIN(TestWNDMainSaveRequests)

#include "tst_wndmainsaverequests.moc"
