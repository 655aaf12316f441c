#include "core/ColorDocument.h"

#include <QRandomGenerator>
#include <algorithm>

TColorDocument::TColorDocument(QObject *parent)
    : QObject(parent)
{
    FModel.OnChange = [this](TColorModel *model) { Q_EMIT colorChanged(model->GetColor()); };
    for (int i = 0; i < 3; ++i)
        FCustomCode[i] = QString::fromUtf8(kCustomCodeKeys[i].fallback);
}

void TColorDocument::SetRandomColor()
{
    auto *random = QRandomGenerator::global();
    FModel.SetRGB(random->bounded(10, 256), random->bounded(10, 256), random->bounded(10, 256));
}

QStringList TColorDocument::HistoryTexts() const
{
    QStringList texts;
    texts.reserve(FHistory.size());
    for (TColor color : FHistory)
        texts << QString::number(color);
    return texts;
}

void TColorDocument::SetHistoryPosition(int position)
{
    FPosition = position;
    Q_EMIT historyChanged();
}

int TColorDocument::ChosenEntry() const
{
    const int chosen = std::max(FPosition, 0);
    return chosen < FHistory.size() ? chosen : -1;
}

void TColorDocument::AddToHistory(TColor color, bool updateLists, bool notify)
{
    if (updateLists) {
        QList<TColor> entries = FHistory;
        // Walking back and then changing the colour discards the newer
        // entries; never more than there are.
        bool dropped = false;
        if (FPosition > 0) {
            const qsizetype n = std::min<qsizetype>(FPosition, entries.size());
            entries.erase(entries.begin(), entries.begin() + n);
            dropped = n > 0;
            FPosition = 0;
        }
        if (!entries.isEmpty() && entries.first() == color) {
            // A repeat is not recorded, but no view may go on showing
            // entries that were just discarded.
            if (dropped)
                ReplaceHistory(entries);
            return;
        }
        if (!entries.isEmpty() && entries.size() >= FMaxCount)
            entries.removeLast();
        entries.prepend(color);
        ReplaceHistory(entries);
    }
    if (notify)
        NotifyFollowers();
}

void TColorDocument::SetHistory(const QList<TColor> &entries, int position)
{
    FPosition = position;
    ReplaceHistory(entries);
}

void TColorDocument::ReplaceHistory(const QList<TColor> &entries)
{
    FHistory = entries;
    ++FRevision;
    Q_EMIT historyChanged();
}

void TColorDocument::Follow(TFollowerKind kind, const void *owner, std::function<void()> refresh)
{
    FFollowers[size_t(kind)] = {owner, std::move(refresh)};
}

void TColorDocument::Unfollow(TFollowerKind kind, const void *owner)
{
    Registration &registration = FFollowers[size_t(kind)];
    if (registration.owner == owner)
        registration = {};
}

bool TColorDocument::IsFollowed(TFollowerKind kind) const
{
    return bool(FFollowers[size_t(kind)].refresh);
}

void TColorDocument::RefreshFollower(TFollowerKind kind)
{
    // A copy: the refresh may close its window, which unfollows.
    if (const auto refresh = FFollowers[size_t(kind)].refresh)
        refresh();
}

void TColorDocument::NotifyFollowers()
{
    // Copies: a refresh may close its window, which unfollows.
    const auto followers = FFollowers;
    for (const Registration &registration : followers)
        if (registration.refresh)
            registration.refresh();
}

TFollowing::TFollowing(TColorDocument &document, TFollowerKind kind, std::function<void()> refresh)
    : FDocument(&document)
    , FKind(kind)
{
    document.Follow(kind, this, std::move(refresh));
}

TFollowing::~TFollowing()
{
    // A window may outlive the main window and its document at shut-down.
    if (FDocument)
        FDocument->Unfollow(FKind, this);
}
