#pragma once
#include <QList>
#include <QQueue>

#include "app/SwatchNameDialog.h"

// Test double of the swatch name dialog: installs itself for its lifetime,
// records every request and answers from a queue; unscripted requests are
// cancelled.
class ScriptedNameDialog final : public SwatchNameDialogService
{
public:
    ScriptedNameDialog();

    // The next dialog accepts `name` (`overwrite`: the user agreed to replace
    // an existing list of that name).
    void Answer(const QString &name, bool overwrite = false);
    // The next dialog is cancelled.
    void Cancel();

    const QList<SwatchNameRequest> &Calls() const { return calls_; }
    qsizetype PendingAnswers() const { return answers_.size(); }

    SwatchNameAnswer Ask(const SwatchNameRequest &request) override;

private:
    SwatchNameDialogServiceScope scope_;
    QQueue<SwatchNameAnswer> answers_;
    QList<SwatchNameRequest> calls_;
};
