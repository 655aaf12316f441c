/*
 * Test doubles for message and input boxes: each constructor installs its object through scope_
 * for the object's lifetime. Show records every call with its caption resolved and answers from
 * the queue, failing the test when the answer is not a button of the box; Ask records the call and
 * answers from its own queue.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

bool HasButton(int flags, int result)
{
    // Only the button bits of the flags pick the set; any other layout is taken as a box with OK
    // alone, so for example IDCANCEL to an MB_OK box is a failure.
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return result == IDOK || result == IDCANCEL;
    case MB_YESNOCANCEL: return result == IDYES || result == IDNO || result == IDCANCEL;
    case MB_YESNO: return result == IDYES || result == IDNO;
    default: return result == IDOK;
    }
}

} // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes() : scope_(this) {}

int ScriptedMessageBoxes::Show(const QString &text, const QString &caption, int flags)
{
    calls_.append({text, caption, MessageBoxCaption(caption), flags});
    // A box counts as yes/no when IDYES is one of its buttons, which holds for MB_YESNO and
    // MB_YESNOCANCEL.
    const bool yesNo = HasButton(flags, IDYES);
    const int result = !answers_.isEmpty() ? answers_.dequeue() : yesNo ? unscriptedYesNo_ : IDOK;
    // The failure is non-fatal: the test goes on and the box still gets the answer.
    if (!HasButton(flags, result))
        ADD_FAILURE() << "scripted answer " << result << " to a box without that button (flags 0x"
                      << std::hex << flags << "): " << text.toStdString();
    return result;
}

ScriptedInputBoxes::ScriptedInputBoxes() : scope_(this) {}

QString ScriptedInputBoxes::Ask(const QString &caption, const QString &prompt, const QString &defaultText)
{
    calls_.append({caption, prompt, defaultText});
    // An empty queue returns a null text, which callers read as a cancel.
    return answers_.isEmpty() ? QString() : answers_.dequeue();
}
