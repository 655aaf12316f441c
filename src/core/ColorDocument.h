#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/ColorTypes.h"
#include "core/Unit_maincolor.h"
#include "platform/core/SettingsKeys.h"

// The windows that follow the current colour, in the order a change reaches
// them.
enum class TFollowerKind
{
    Blind,
    PageMatch,
    ColorInfo,
    Related,
    Scrollbars,
};
inline constexpr int kFollowerKinds = 5;

// The three custom colour-code templates in the settings file, with the
// templates a new document starts with.
inline constexpr TextKey kCustomCodeKeys[3] = {
    {"config", "CustomCode1", "C{C} , M{M} , Y{Y} , K{K}"},
    {"config", "CustomCode2", "R{R} , G{G} , B{B}"},
    {"config", "CustomCode3", "H{h} , S{s} , B{b}"},
};

// The current colour and what belongs to it: the colours it has passed
// through (newest first, with the maximum count and the entry navigation
// stands on), the marks its views share, the windows that follow it and the
// custom code templates. The main window, the colour controls and the tool
// windows are its views: they are handed the document and listen to its
// signals, and they change the colour through its model's setters.
class TColorDocument : public QObject
{
    Q_OBJECT
public:
    explicit TColorDocument(QObject *parent = nullptr);

    // ---- the current colour ----------------------------------------------
    // Every effective change through the model's setters emits colorChanged
    // once.
    TColorModel &Model() { return FModel; }
    const TColorModel &Model() const { return FModel; }
    TColor Color() const { return FModel.GetColor(); }
    // A colour of three random components, each 10..255.
    void SetRandomColor();

    // ---- the marks (plain flags, each set and cleared within one action) --
    // A slider or ring drag holds it from press to release, so that the
    // colours in between are not recorded.
    bool FSuppressHistory = false;
    // Together with FSuppressHistory: the colour comes from the history
    // itself (undo, redo, a pick of an entry); the followers follow, nothing
    // is recorded.
    bool FHistoryNavigating = false;
    // Cleared while the views are being refreshed from the colour, or while
    // a view writes the colour into its own fields: the views' change
    // handlers then leave the colour alone.
    bool FColorChangeDone = true;

    // ---- the history ------------------------------------------------------
    const QList<TColor> &History() const { return FHistory; }
    // The entries as decimal texts, as lists and boxes show them.
    QStringList HistoryTexts() const;
    int HistoryMaxCount() const { return FMaxCount; }
    void SetHistoryMaxCount(int count) { FMaxCount = count; }
    // The entry that navigation made current: -1 at start, 0 after a new
    // entry, k after walking back k entries.
    int HistoryPosition() const { return FPosition; }
    void SetHistoryPosition(int position);
    // The entry the views show as chosen: the navigated one, the newest
    // before any navigation, -1 with no entries.
    int ChosenEntry() const;
    // Grows with every change of the entries (also to the same entries).
    quint64 HistoryRevision() const { return FRevision; }

    // Records `color` (updateLists): the entries newer than the navigated
    // one go, then the colour is put at the head unless it repeats the
    // newest entry, the oldest going when the maximum is reached. Then
    // (notify) the followers are refreshed. A repeat does neither.
    void AddToHistory(TColor color, bool updateLists, bool notify);
    // Replaces the entries and the navigation position (the history
    // window's edits).
    void SetHistory(const QList<TColor> &entries, int position);

    // ---- the windows that follow the colour -------------------------------
    // `refresh` runs each time a colour is recorded or navigated to, the
    // followers in the order of TFollowerKind, one per kind. Unfollowing
    // with another owner than the registered one does nothing, so a window
    // going away never takes a newer one's place.
    void Follow(TFollowerKind kind, const void *owner, std::function<void()> refresh);
    void Unfollow(TFollowerKind kind, const void *owner);
    bool IsFollowed(TFollowerKind kind) const;
    // Runs one follower's refresh, when there is one.
    void RefreshFollower(TFollowerKind kind);

    // ---- the custom code templates (1..3) ---------------------------------
    QString CustomCode(int number) const { return FCustomCode[number - 1]; }
    void SetCustomCode(int number, const QString &code) { FCustomCode[number - 1] = code; }

Q_SIGNALS:
    // The current colour changed (each effective setter call of the model).
    void colorChanged(TColor color);
    // The entries or the navigation position changed.
    void historyChanged();

private:
    void ReplaceHistory(const QList<TColor> &entries);
    void NotifyFollowers();

    TColorModel FModel;
    QList<TColor> FHistory;
    int FMaxCount = 20;
    int FPosition = -1;
    quint64 FRevision = 0;
    struct Registration
    {
        const void *owner = nullptr;
        std::function<void()> refresh;
    };
    std::array<Registration, kFollowerKinds> FFollowers;
    QString FCustomCode[3];
};

// A follower registration that ends with the object holding it: a window
// keeps one as a member, so closing the window (which deletes it) takes it
// off the document's followers. A document gone first is left alone.
class TFollowing
{
public:
    TFollowing(TColorDocument &document, TFollowerKind kind, std::function<void()> refresh);
    ~TFollowing();
    TFollowing(const TFollowing &) = delete;
    TFollowing &operator=(const TFollowing &) = delete;

private:
    QPointer<TColorDocument> FDocument;
    TFollowerKind FKind;
};
