#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

// A message box of one to three buttons: buttons[0] is the default action, buttons[1] the cancel
// button, buttons[2] the alternate action. No buttons means a single "OK".
struct MessageBoxRequest
{
    enum class Icon { Note, Caution, Stop };

    QString message;     // the problem, shown in bold
    QString explanation; // what to do; may be empty
    QStringList buttons;
    Icon icon = Icon::Caution;
    bool sheet = false;  // attached to the parent window instead of application-modal
    QPointer<QWidget> parent;
};

struct FileDialogRequest
{
    QString caption;
    QString startFolder;
    QString suggestedName; // save dialogs only
    QString filter;        // Qt name filter, e.g. "Widgets (info.xml);;All files (*)"
    // Save dialogs only: an existing folder whose name ends so (".qvwdgt") is a document that can
    // be chosen, after asking, instead of a folder to step into; a place inside one is refused.
    QString packageSuffix;
    QPointer<QWidget> parent;
};

// Everything that talks to the user goes through here, so that tests can answer for the user
// and no test ever blocks on a modal window.
class UserInteraction
{
public:
    virtual ~UserInteraction();

    // Returns the index of the pressed button in request.buttons (0 for a lone "OK").
    virtual int showMessage(const MessageBoxRequest &request) = 0;
    virtual void beep() = 0;
    // The chosen path(s), or empty when the user cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QStringList openFiles(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    virtual QString selectFolder(const FileDialogRequest &request) = 0;
    // The picked colour, or nothing when the user cancelled.
    virtual std::optional<QColor> pickColor(const QColor &initial, const QString &title, QWidget *parent) = 0;
    virtual void showToolTip(const QPoint &globalPos, const QString &text, QWidget *widget) = 0;
    virtual void hideToolTip() = 0;

    // Convenience for the common two-paragraph box.
    int message(const QString &message, const QString &explanation = QString(),
                const QStringList &buttons = QStringList(), QWidget *parent = nullptr,
                MessageBoxRequest::Icon icon = MessageBoxRequest::Icon::Caution, bool sheet = false);
};

// The folder a save dialog opens in when asked for the wanted one: that folder, or its nearest
// existing parent when it is missing, else the user's documents folder (the home folder when there
// is none). Never the working folder, where an empty or relative start would open it.
QString saveDialogFolder(const QString &wanted);

// A window that shows a widget bundle, or edits a value of one: the file dialogs opened from it
// start beside that bundle.
class BundleWindow
{
public:
    virtual ~BundleWindow();
    // The bundle folder; empty while there is none.
    virtual QString bundleFolder() const = 0;
};

// The folder a file dialog opened from the window starts in: the folder that holds the window's
// bundle where it really lies (links to it, or to a folder above it, followed), else the user's
// documents folder, else the home folder; never the working folder. The window may be nullptr, or
// one without a bundle.
QString dialogFolderFor(const QWidget *window);

// The interaction in force: the Qt one unless a test installed another.
UserInteraction &userInteraction();
// Installs an interaction (not owned); nullptr goes back to the Qt one.
void setUserInteraction(UserInteraction *interaction);

// The real implementation over Qt's dialogs.
class QtUserInteraction : public UserInteraction
{
public:
    int showMessage(const MessageBoxRequest &request) override;
    void beep() override;
    QString openFile(const FileDialogRequest &request) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString selectFolder(const FileDialogRequest &request) override;
    std::optional<QColor> pickColor(const QColor &initial, const QString &title, QWidget *parent) override;
    void showToolTip(const QPoint &globalPos, const QString &text, QWidget *widget) override;
    void hideToolTip() override;
};
