#pragma once
#include <QList>
#include <QQueue>
#include <QString>

#include "platform/FileDialogs.h"

// A test double for the open and save dialogs: installs itself for its
// lifetime, records every request and answers from a queue of file names
// (an empty name, or an empty queue, is a cancel).
class ScriptedFileDialogs final : public FileDialogService
{
public:
    ScriptedFileDialogs() : scope_(this) {}

    void Answer(const QString &fileName) { answers_.enqueue(fileName); }
    const QList<FileDialogRequest> &Requests() const { return requests_; }
    qsizetype PendingAnswers() const { return answers_.size(); }

    QString Choose(const FileDialogRequest &request) override
    {
        requests_.append(request);
        return answers_.isEmpty() ? QString() : answers_.dequeue();
    }

private:
    FileDialogServiceScope scope_;
    QQueue<QString> answers_;
    QList<FileDialogRequest> requests_;
};
