/*
 * Scripted swatch name dialog; Ask records each request, and a default answer, the one Cancel
 * queues, answers it when nothing is queued.
 */
#include "ScriptedNameDialog.h"

ScriptedNameDialog::ScriptedNameDialog() : scope_(this) {}

void ScriptedNameDialog::Answer(const QString &name, bool overwrite)
{
    answers_.enqueue({false, name, overwrite});
}

void ScriptedNameDialog::Cancel()
{
    answers_.enqueue(SwatchNameAnswer{});
}

SwatchNameAnswer ScriptedNameDialog::Ask(const SwatchNameRequest &request)
{
    calls_.append(request);
    return answers_.isEmpty() ? SwatchNameAnswer{} : answers_.dequeue();
}
