#pragma once
#include <QStringList>
#include <array>
#include <functional>

#include "core/ColorTypes.h"
#include "tools/ToolHost.h"

class TColorComboBox;
class TColorList;

// The colours the current colour has passed through, newest first, and the
// point from which a change of the current colour reaches the tool windows
// that follow it.
class TColorHistory
{
public:
    TColorHistory();

    // Records a colour (updateLists) and refreshes the following windows
    // (notify). A repeat of the newest entry does neither.
    void Add(TColor color, bool updateLists, bool notify);

    // Moves the entries into the history window's list (it holds them while
    // it is open) and empties the own list.
    void CopyToWindow();

    // The entries wherever they live now (decimal colour texts, newest first).
    QStringList Entries() const;
    // Takes the entries back from the history window as it closes.
    void TakeBackFromWindow(const QStringList &entries);
    // Mirrors the entries into the history box with `selected` chosen (-1:
    // none), after the history window has edited or trimmed them.
    void ShowInBox(int selected);

    // Tool windows that follow the current colour register their refresh
    // while they are open, refreshed in the order of TFollowerKind (the
    // refresh itself checks the window's own "automatic" choice where it has
    // one). Clearing with another owner than the registered one does
    // nothing, so a window going away never takes a newer one's place.
    void SetFollower(TFollowerKind which, const void *owner, std::function<void()> refresh);
    void ClearFollower(TFollowerKind which, const void *owner);
    // Runs one follower's refresh when its window is open.
    void Refresh(TFollowerKind which);

    // The maximum count (the settings' "HistoryCount").
    int MaxCount = 20;
    // Index in the history box of the entry navigation made current; -1 at
    // start, 0 after a new entry.
    int Position = -1;
    // The history box that mirrors the entries (the main window's).
    TColorComboBox *Box = nullptr;
    // The history window's list while that window is open.
    TColorList *WindowList = nullptr;

private:
    void SetEntries(const QStringList &entries);
    void Mirror(const QStringList &entries, int selected = 0);
    void NotifyFollowers();

    QStringList FList;
    struct Registration
    {
        const void *owner = nullptr;
        std::function<void()> refresh;
    };
    std::array<Registration, kFollowerKinds> FFollowers;
};
