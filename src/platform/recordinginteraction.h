#pragma once

#include "userinteraction.h"

#include <QList>
#include <QStringList>

// The test double of the user: records everything the program tells or asks, and answers from
// queues filled by the test (message boxes answer 0, dialogs cancel, when a queue is empty).
class RecordingInteraction : public UserInteraction
{
public:
    struct ToolTip
    {
        QPoint pos;
        QString text;
    };

    int showMessage(const MessageBoxRequest &request) override;
    void beep() override;
    QString openFile(const FileDialogRequest &request) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString selectFolder(const FileDialogRequest &request) override;
    std::optional<QColor> pickColor(const QColor &initial, const QString &title, QWidget *parent) override;
    void showToolTip(const QPoint &globalPos, const QString &text, QWidget *widget) override;
    void hideToolTip() override;

    // Every call in order: "message", "beep", "openFile", "openFiles", "saveFile", "selectFolder",
    // "pickColor", "showToolTip", "hideToolTip".
    QStringList calls;
    QList<MessageBoxRequest> messages;
    QList<FileDialogRequest> fileRequests;
    QList<QColor> colourRequests; // the initial colour of each picker shown
    QList<ToolTip> toolTips;
    int beeps = 0;

    // Answers, taken from the front.
    QList<int> messageAnswers;
    QStringList fileAnswers;
    QList<QStringList> fileListAnswers;
    QList<std::optional<QColor>> colourAnswers;

    // The texts of the message boxes shown, for short assertions.
    QStringList messageTexts() const;
};

// Installs an interaction for the lifetime of a scope and restores the previous one.
class ScopedInteraction
{
public:
    explicit ScopedInteraction(UserInteraction *interaction);
    ~ScopedInteraction();
    ScopedInteraction(const ScopedInteraction &) = delete;
    ScopedInteraction &operator=(const ScopedInteraction &) = delete;

private:
    UserInteraction *m_previous;
};
