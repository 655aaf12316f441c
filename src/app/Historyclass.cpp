#include "app/Historyclass.h"

#include <QComboBox>
#include <algorithm>

#include "controls/ColorComboBox_Frame.h"
#include "controls/ColorList_Frame.h"

TColorHistory::TColorHistory() = default;

void TColorHistory::Add(TColor color, bool updateLists, bool notify)
{
    if (updateLists) {
        const QString text = QString::number(color);
        QStringList entries = Entries();
        // Walking back and then changing the colour discards the newer
        // entries; never more than there are.
        bool dropped = false;
        if (Position > 0) {
            const qsizetype n = std::min<qsizetype>(Position, entries.size());
            entries.erase(entries.begin(), entries.begin() + n);
            dropped = n > 0;
            Position = 0;
        }
        if (!entries.isEmpty() && entries.first() == text) {
            // A repeat is not recorded, but the box must not go on showing
            // entries that were just discarded.
            if (dropped) {
                SetEntries(entries);
                Mirror(entries);
            }
            return;
        }
        if (!entries.isEmpty() && entries.size() >= MaxCount)
            entries.removeLast();
        entries.prepend(text);
        SetEntries(entries);
        Mirror(entries);
    }
    if (notify)
        NotifyFollowers();
}

void TColorHistory::CopyToWindow()
{
    if (!WindowList)
        return;
    WindowList->SetLines(FList);
    FList.clear();
}

QStringList TColorHistory::Entries() const
{
    return WindowList ? WindowList->Lines() : FList;
}

void TColorHistory::TakeBackFromWindow(const QStringList &entries)
{
    FList = entries;
}

void TColorHistory::ShowInBox(int selected)
{
    Mirror(Entries(), selected);
}

void TColorHistory::SetFollower(TFollowerKind which, const void *owner, std::function<void()> refresh)
{
    FFollowers[size_t(which)] = {owner, std::move(refresh)};
}

void TColorHistory::ClearFollower(TFollowerKind which, const void *owner)
{
    Registration &registration = FFollowers[size_t(which)];
    if (registration.owner == owner)
        registration = {};
}

void TColorHistory::Refresh(TFollowerKind which)
{
    if (const auto refresh = FFollowers[size_t(which)].refresh)
        refresh();
}

void TColorHistory::SetEntries(const QStringList &entries)
{
    if (WindowList) {
        WindowList->SetLines(entries);
        WindowList->ClearSelection();
    } else {
        FList = entries;
    }
}

void TColorHistory::Mirror(const QStringList &entries, int selected)
{
    if (!Box)
        return;
    QComboBox *box = Box->cmbBox;
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // The usual change is one new entry at the head, perhaps with the oldest
    // gone: the box is then updated in place instead of refilled.
    const qsizetype kept = entries.size() - 1;
    if (!entries.isEmpty() && shown.size() >= kept && shown.first(kept) == entries.sliced(1)) {
        box->insertItem(0, entries.first());
        while (box->count() > entries.size())
            box->removeItem(box->count() - 1);
    } else {
        box->clear();
        box->addItems(entries);
    }
    box->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
}

void TColorHistory::NotifyFollowers()
{
    // Copies: a refresh may close its window, which unregisters it.
    const auto followers = FFollowers;
    for (const Registration &registration : followers)
        if (registration.refresh)
            registration.refresh();
}
