// The main window's side of the history window: while that window is open
// the history's entries live in its list.
#include "app/Unit1.h"

void TMainForm::AttachHistoryWindow(TColorList *list)
{
    FHistory.WindowList = list;
    FHistory.CopyToWindow();
}

void TMainForm::DetachHistoryWindow(const TColorList *list, const QStringList &entries)
{
    // A window that never held this history's entries hands nothing back.
    if (!list || FHistory.WindowList != list)
        return;
    FHistory.TakeBackFromWindow(entries);
    FHistory.WindowList = nullptr;
}
