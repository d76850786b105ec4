#include "appfixture.h"

#include "model/ccontrolproperty.h"
#include "model/epropertytype.h"
#include "model/mcallback.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <QPushButton>
#include <memory>

namespace {

class Opener : public mCallBack
{
public:
    bool SendMessage(const QString &, const QVariant &) override { return false; }
};

} // namespace

// Where the file pickers open: beside the bundle of the widget they work for, else in the user's
// documents folder, else in the home folder; never in the folder the program was started from.
class TestPickerFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void startFolder_data();
    void startFolder();
    void openWithoutAWindow();

private:
    // Opens the picker as the designer does, from the window; answers nothing (cancelled).
    void openPicker(const QString &picker, WNDMain *window);
    QString home() const { return m_home.filePath(QStringLiteral("home")); }

    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
    Opener m_opener;
    QTemporaryDir m_home;
    QTemporaryDir m_work; // where the bundles lie
};

void TestPickerFolders::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(home() + QStringLiteral("/Documents")));
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + QStringLiteral("/.config")));
    App::setQuitWithLastMainWindow(false);
    App::instance()->Event_Open();
    WNDValueEditor::install();
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
}

void TestPickerFolders::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<WNDValueEditor *>(window))
            editor->setWindowModified(false);
    for (WNDMain *window : App::mainWindows())
        window->setWindowModified(false);
    AppFixture::closeAllWindows();
    m_user = RecordingInteraction();
    QDir().mkpath(home() + QStringLiteral("/Documents"));
}

void TestPickerFolders::openPicker(const QString &picker, WNDMain *window)
{
    if (picker == QLatin1String("File > Open")) {
        QVERIFY(App::instance()->_FileOpen_Action());
        return;
    }
    if (picker == QLatin1String("Select Icon...")) {
        QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
        return;
    }
    // "Add File..." of a file-list value, in an editor opened from the window, or from an editor
    // opened from it.
    auto files = std::make_shared<cControlProperty>();
    files->internalName = QStringLiteral("jsFiles");
    files->Type = ePropertyType::FileList;
    QWidget *from = window;
    if (picker == QLatin1String("Add File... in a nested editor")) {
        auto controls = std::make_shared<cControlProperty>();
        controls->internalName = QStringLiteral("rowTags");
        controls->Type = ePropertyType::ControlList;
        auto *outer = new WNDValueEditor;
        outer->setAttribute(Qt::WA_DeleteOnClose);
        outer->ShowMe(&m_opener, window, controls, nullptr, {});
        from = outer;
    }
    auto *editor = new WNDValueEditor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowMe(&m_opener, from, files, nullptr, {});
    QTest::mouseClick(editor->PBAddFile(), Qt::LeftButton);
}

void TestPickerFolders::startFolder_data()
{
    QTest::addColumn<QString>("picker");
    // "saved", "new", "saved, bundle gone" (the folder that held it stands), "saved, folder gone",
    // or saved and opened through a link: "linked folder" (a link to the folder that holds the
    // bundle) or "linked bundle" (a link to the bundle itself)
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("documents");   // the home folder has a documents folder
    // "beside" (the folder that holds the bundle), "really beside" (the one that holds the bundle a
    // link leads to), "documents" or "home"
    QTest::addColumn<QString>("expected");
    for (const char *picker : {"Add File...", "Add File... in a nested editor", "Select Icon...", "File > Open"}) {
        QTest::addRow("%s, saved widget", picker) << picker << "saved" << true << "beside";
        QTest::addRow("%s, new widget", picker) << picker << "new" << true << "documents";
        QTest::addRow("%s, new widget, no documents", picker) << picker << "new" << false << "home";
        QTest::addRow("%s, bundle gone, its folder there", picker)
            << picker << "saved, bundle gone" << true << "beside";
        QTest::addRow("%s, bundle's folder gone", picker) << picker << "saved, folder gone" << true << "documents";
        QTest::addRow("%s, linked folder", picker) << picker << "linked folder" << true << "really beside";
        QTest::addRow("%s, linked bundle", picker) << picker << "linked bundle" << true << "really beside";
    }
}

void TestPickerFolders::startFolder()
{
    QFETCH(QString, picker);
    QFETCH(QString, widget);
    QFETCH(bool, documents);
    QFETCH(QString, expected);
    if (!documents)
        QVERIFY(QDir(home() + QStringLiteral("/Documents")).removeRecursively());
    // Named as it really lies, so that a link above the temporary folder changes nothing.
    const QString beside = QFileInfo(m_work.path()).canonicalFilePath() + QLatin1Char('/')
                           + QString::fromLatin1(QTest::currentDataTag()).replace('>', '-');
    const QString bundle = beside + QStringLiteral("/Gallery.qvwdgt");
    const QString realBeside = beside + QStringLiteral(" real");
    if (widget == QLatin1String("linked folder")) {
        QVERIFY(QDir().mkpath(realBeside + QStringLiteral("/Gallery.qvwdgt")));
        QVERIFY(QFile::link(realBeside, beside));
    } else if (widget == QLatin1String("linked bundle")) {
        QVERIFY(QDir().mkpath(realBeside + QStringLiteral("/Gallery.qvwdgt")));
        QVERIFY(QDir().mkpath(beside));
        QVERIFY(QFile::link(realBeside + QStringLiteral("/Gallery.qvwdgt"), bundle));
    } else {
        QVERIFY(QDir().mkpath(bundle));
    }

    // Behind it, a main window of another widget: only the front one counts.
    auto *behind = new WNDMain;
    behind->NewWidget();
    auto *window = new WNDMain;
    window->NewWidget();
    if (widget != QLatin1String("new"))
        window->setpFolderDir(QFileInfo(bundle));
    if (widget == QLatin1String("saved, bundle gone"))
        QVERIFY(QDir(bundle).removeRecursively());
    if (widget == QLatin1String("saved, folder gone"))
        QVERIFY(QDir(beside).removeRecursively());
    WindowRegistry::bringToFront(window);
    QCOMPARE(App::mainWindows().value(0), window);

    openPicker(picker, window);
    QCOMPARE(m_user.fileRequests.size(), 1);
    const QString start = m_user.fileRequests.constFirst().startFolder;
    if (expected == QLatin1String("beside"))
        QCOMPARE(start, beside);
    else if (expected == QLatin1String("really beside"))
        QCOMPARE(start, realBeside);
    else if (expected == QLatin1String("documents"))
        QCOMPARE(start, home() + QStringLiteral("/Documents"));
    else
        QCOMPARE(start, home());
}

// With no main window open, File > Open starts among the user's documents.
void TestPickerFolders::openWithoutAWindow()
{
    QVERIFY(App::mainWindows().isEmpty());
    QVERIFY(App::instance()->_FileOpen_Action());
    QCOMPARE(m_user.fileRequests.size(), 1);
    QCOMPARE(m_user.fileRequests.constFirst().startFolder, home() + QStringLiteral("/Documents"));
}

GIZMORA_APP_TEST_MAIN(TestPickerFolders)
#include "tst_pickerfolders.moc"
