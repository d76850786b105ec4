/*
 * Logs each call by name and returns the next queued answer without opening a dialog; a scope
 * guard swaps an interaction in and back out. openFile, saveFile and selectFolder share one
 * request list and one answer queue, so their answers must be queued in the order in which the
 * calls will come.
 */
#include "recordinginteraction.h"

int RecordingInteraction::showMessage(const MessageBoxRequest &request)
{
    calls << QStringLiteral("message");
    messages.append(request);
    // 0 is the index of the first button, so an unprepared test agrees to whatever that button
    // offers.
    return messageAnswers.isEmpty() ? 0 : messageAnswers.takeFirst();
}

void RecordingInteraction::beep()
{
    calls << QStringLiteral("beep");
    ++beeps;
}

QString RecordingInteraction::openFile(const FileDialogRequest &request)
{
    calls << QStringLiteral("openFile");
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList RecordingInteraction::openFiles(const FileDialogRequest &request)
{
    calls << QStringLiteral("openFiles");
    fileRequests.append(request);
    return fileListAnswers.isEmpty() ? QStringList() : fileListAnswers.takeFirst();
}

QString RecordingInteraction::saveFile(const FileDialogRequest &request)
{
    calls << QStringLiteral("saveFile");
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingInteraction::selectFolder(const FileDialogRequest &request)
{
    calls << QStringLiteral("selectFolder");
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

std::optional<QColor> RecordingInteraction::pickColor(const QColor &initial, const QString &, QWidget *)
{
    calls << QStringLiteral("pickColor");
    colourRequests.append(initial);
    // A queued nullopt also stands for a cancelled picker, which lets a test cancel one and answer
    // the next.
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

void RecordingInteraction::showToolTip(const QPoint &globalPos, const QString &text, QWidget *)
{
    calls << QStringLiteral("showToolTip");
    toolTips.append({globalPos, text});
}

void RecordingInteraction::hideToolTip()
{
    calls << QStringLiteral("hideToolTip");
}

QStringList RecordingInteraction::messageTexts() const
{
    QStringList out;
    for (const MessageBoxRequest &m : messages)
        out << m.message;
    return out;
}

// Takes the address of the interaction in force, which is the built-in one when none was
// installed. Neither pointer is owned, so both objects must outlive the scope, and nested scopes
// must end in reverse order.
ScopedInteraction::ScopedInteraction(UserInteraction *interaction)
    : m_previous(&userInteraction())
{
    setUserInteraction(interaction);
}

ScopedInteraction::~ScopedInteraction()
{
    setUserInteraction(m_previous);
}
