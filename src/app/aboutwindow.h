#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTextEdit;
class cAppIconAnySize;
struct AppIdentity;

// The About window: the application's icon, the process name, the version line and the copyright
// line, and on request a credits text whose tags become bold, italic and sized runs. At most one
// exists; it is built on first use and deleted when closed.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    // The open About window, or a new one built now (its labels filled, not yet shown).
    static AboutWindow *instance();
    // The About... command: shows the one window without credits. Answers true (handled).
    static bool showAbout();

    // Arranges the window with or without its credits area and brings it to the front.
    void Show(bool useCredits);

    // The window's controls, looked up by name on every call.
    QTextEdit *EditAppCredits() const;
    QLabel *StatAppName() const;
    QLabel *StatAppVersion() const;
    QLabel *StatAppCopyright() const;
    cAppIconAnySize *cAppIconNew1() const;

    // Fill the three labels; run once, when the window is built.
    void StatAppName_Open(QLabel *label);
    void StatAppVersion_Open(QLabel *label);
    void StatAppCopyright_Open(QLabel *label);

    // "FileClose": closes the window, asking nothing.
    bool _FileClose_Action();

    // The copyright line; "[^0]" stands where the current year goes.
    static QString kAppCopyright(const QString &language);

    // "Version <version text> Build: <build number>"; only the two words are translated.
    static QString versionLine(const AppIdentity &identity);
    // The package information, or when that is empty the copyright line with the year put in.
    static QString copyrightLine(const QString &packageInfo, int year);

    static constexpr int kWidth = 284;
    static constexpr int kBuiltHeight = 365;
    static constexpr int kHeightWithCredits = 326;
    static constexpr int kHeightWithoutCredits = 200;

protected:
    // Tests may look at a window before its labels are filled.
    enum class LabelOpening { Run, Skip };
    explicit AboutWindow(LabelOpening opening = LabelOpening::Run);

    void closeEvent(QCloseEvent *event) override;

    // Puts the text into the credits area; with processTags its tags are removed and applied.
    void SetCreditsFieldText(const QString &text, bool processTags);
    void SetupWindow();

    bool UseCredits = false;

private:
    void Layout();
    void _CreateControls0();
    void AddMenuHandlers();
    template<typename T>
    T *control(const char *name) const;

    static QPointer<AboutWindow> s_instance;
};
