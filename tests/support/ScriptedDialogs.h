#pragma once
#include <QList>
#include <QQueue>
#include <QString>

#include "platform/Dialogs.h"

// Test doubles for the dialog services. Each installs itself for its
// lifetime, records every call and answers from a queue of scripted answers.

struct MessageBoxCall
{
    QString text;
    QString caption;          // as passed
    QString resolvedCaption;  // as the box would show it
    int flags = 0;
};

class ScriptedMessageBoxes final : public MessageBoxService
{
public:
    ScriptedMessageBoxes();

    // Answers the next box; a test fails if the box has no such button.
    void Answer(int result) { answers_.enqueue(result); }
    // The answer to boxes with Yes and No when nothing is queued (IDYES, the
    // default button, unless set). Boxes without them get IDOK.
    void SetUnscriptedYesNoAnswer(int result) { unscriptedYesNo_ = result; }

    const QList<MessageBoxCall> &Calls() const { return calls_; }
    qsizetype PendingAnswers() const { return answers_.size(); }

    int Show(const QString &text, const QString &caption, int flags) override;

private:
    MessageBoxServiceScope scope_;
    QQueue<int> answers_;
    int unscriptedYesNo_ = IDYES;
    QList<MessageBoxCall> calls_;
};

struct InputBoxCall
{
    QString caption;
    QString prompt;
    QString defaultText;
};

class ScriptedInputBoxes final : public InputBoxService
{
public:
    ScriptedInputBoxes();

    // The text the next box returns; an empty text is a cancel.
    void Answer(const QString &text) { answers_.enqueue(text); }

    const QList<InputBoxCall> &Calls() const { return calls_; }
    qsizetype PendingAnswers() const { return answers_.size(); }

    // Cancelled when nothing is queued.
    QString Ask(const QString &caption, const QString &prompt, const QString &defaultText) override;

private:
    InputBoxServiceScope scope_;
    QQueue<QString> answers_;
    QList<InputBoxCall> calls_;
};
