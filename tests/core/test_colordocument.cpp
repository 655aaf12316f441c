// The colour document without any window: the change signal of the current
// colour, recording the history, navigation, the followers and their order,
// and the custom code templates.
#include <gtest/gtest.h>

#include <memory>


#include "core/ColorCodes.h"
#include "core/ColorDocument.h"

namespace {

// Counts a document's signals.
struct Signals
{
    // Appends each colorChanged value in order and counts historyChanged. A test can then check
    // both how many signals came and which colours they carried.
    explicit Signals(TColorDocument &document)
    {
        QObject::connect(&document, &TColorDocument::colorChanged, [this](TColor color) { colors << color; });
        QObject::connect(&document, &TColorDocument::historyChanged, [this] { ++history; });
    }
    QList<TColor> colors;
    int history = 0;
};

// Records 1..n as ordinary changes: the history then reads n..1.
void Record(TColorDocument &document, int n)
{
    // The colours are plain TColor integers 1 to n. With the middle argument true each call
    // records a new entry, and the last argument true also refreshes the followers.
    for (int c = 1; c <= n; ++c)
        document.AddToHistory(c, true, true);
}

TEST(ColorDocument, EachEffectiveChangeOfTheColourIsSignalledOnce)
{
    TColorDocument document;
    Signals changes(document);
    document.Model().SetRGB(10, 20, 30);
    document.Model().SetR(10); // the value it holds
    document.Model().SetColor(document.Color()); // a whole colour always counts
    document.Model().SetG(21);
    const TColor first = TColorModel::MakeColor(10, 20, 30);
    // Three signals: setting RGB, the SetColor of the unchanged colour, and SetG. The SetR of the
    // value already held adds none.
    EXPECT_EQ(changes.colors, (QList<TColor>{first, first, TColorModel::MakeColor(10, 21, 30)}));
    EXPECT_TRUE(document.History().isEmpty()) << "recording is the views' choice";
}

TEST(ColorDocument, RecordsNewColoursOnceNewestFirst)
{
    TColorDocument document;
    Signals changes(document);
    int refreshes = 0;
    // Follow registers a callback under a kind and an owner pointer. This one counts refreshes,
    // which come only when an entry is really added.
    document.Follow(TFollowerKind::Blind, &refreshes, [&] { ++refreshes; });
    Record(document, 3);
    document.AddToHistory(3, true, true);
    EXPECT_EQ(document.History(), (QList<TColor>{3, 2, 1}));
    EXPECT_EQ(document.HistoryTexts(), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(changes.history, 3);
    EXPECT_EQ(refreshes, 3) << "a repeat refreshes nothing";
    // Position -1 means no entry has been walked to, yet ChosenEntry still reports the head, index
    // 0.
    EXPECT_EQ(document.HistoryPosition(), -1);
    EXPECT_EQ(document.ChosenEntry(), 0);

    // Navigation: the followers follow, the entries stay.
    document.AddToHistory(7, false, true);
    EXPECT_EQ(document.History(), (QList<TColor>{3, 2, 1}));
    EXPECT_EQ(refreshes, 4);
    EXPECT_EQ(changes.history, 3);
}

// Each row sets the maximum after filling the history, then adds one colour. A full or over-full
// history loses only its oldest entry, so a maximum of 10 over 20 entries still leaves 20. A
// history below the maximum just grows: 3 entries under 50 become 4.
TEST(ColorDocument, MaximumDropsTheOldestOnePerEntry)
{
    const struct
    {
        int maximum, entries, lengthAfter;
    } cases[] = {{20, 20, 20}, {20, 19, 20}, {10, 20, 20}, {1, 3, 3}, {50, 3, 4}};
    for (const auto &c : cases) {
        TColorDocument document;
        // Raised first so that recording up to 20 entries drops nothing before the maximum under
        // test is set.
        document.SetHistoryMaxCount(50);
        Record(document, c.entries);
        document.SetHistoryMaxCount(c.maximum);
        document.AddToHistory(100, true, false);
        EXPECT_EQ(document.History().size(), c.lengthAfter) << c.maximum << " " << c.entries;
        EXPECT_EQ(document.History().first(), 100);
        EXPECT_EQ(document.History().contains(1), c.lengthAfter > c.entries) << "the oldest";
    }
}

// After walking to a position, recording drops every entry newer than it. With 5,4,3,2,1 at
// position 3, the entries 5, 4 and 3 go and 9 is put in front of 2,1. A colour equal to the new
// head still changes the entries, but it is not added and no follower is refreshed.
TEST(ColorDocument, ANewColourAfterWalkingBackDropsTheNewerEntries)
{
    const struct
    {
        int position;
        TColor color;
        QList<TColor> after;
        bool signalled, refreshed;
    } cases[] = {
        {3, 9, {9, 2, 1}, true, true},
        {3, 2, {2, 1}, true, false},     // a repeat of the new head: dropped, not added
        {0, 5, {5, 4, 3, 2, 1}, false, false}, // position 0: a repeat, nothing at all
        {10, 9, {9}, true, true},        // more than there are: all go
    };
    for (const auto &c : cases) {
        TColorDocument document;
        Record(document, 5);
        document.SetHistoryPosition(c.position);
        // Attached only after the setup, so that just the one AddToHistory call is counted.
        Signals changes(document);
        int refreshes = 0;
        document.Follow(TFollowerKind::Related, &refreshes, [&] { ++refreshes; });
        document.AddToHistory(c.color, true, true);
        EXPECT_EQ(document.History(), c.after) << c.position;
        EXPECT_EQ(changes.history, c.signalled ? 1 : 0) << c.position;
        EXPECT_EQ(refreshes, c.refreshed ? 1 : 0) << c.position;
        EXPECT_EQ(document.HistoryPosition(), 0) << c.position;
        EXPECT_EQ(document.ChosenEntry(), 0);
    }
}

TEST(ColorDocument, HistoryEditsReplaceEntriesAndPosition)
{
    TColorDocument document;
    Record(document, 4);
    Signals changes(document);
    // The revision moves only when the entries themselves change, not when the position does.
    const quint64 revision = document.HistoryRevision();

    document.SetHistoryPosition(2);
    EXPECT_EQ(document.ChosenEntry(), 2);
    EXPECT_EQ(document.HistoryRevision(), revision) << "the entries did not change";

    document.SetHistory({4, 2, 1}, 1);
    EXPECT_EQ(document.History(), (QList<TColor>{4, 2, 1}));
    EXPECT_EQ(document.HistoryPosition(), 1);
    EXPECT_GT(document.HistoryRevision(), revision);
    // Both the position change and the replacement emitted historyChanged.
    EXPECT_EQ(changes.history, 2);

    document.SetHistory({}, -1);
    // An emptied history with position -1 leaves no chosen entry, and the next colour starts a
    // fresh list.
    EXPECT_EQ(document.ChosenEntry(), -1);
    document.AddToHistory(8, true, true);
    EXPECT_EQ(document.History(), QList<TColor>{8});
}

TEST(ColorDocument, FollowersAreRefreshedInTheirOrderOnePerKind)
{
    TColorDocument document;
    QStringList calls;
    int owner = 0, other = 0;
    document.Follow(TFollowerKind::Scrollbars, &owner, [&] { calls << "scrollbars"; });
    document.Follow(TFollowerKind::Related, &owner, [&] { calls << "related"; });
    document.Follow(TFollowerKind::PageMatch, &owner, [&] { calls << "old page match"; });
    document.Follow(TFollowerKind::PageMatch, &other, [&] { calls << "page match"; });
    document.Follow(TFollowerKind::Blind, &owner, [&] { calls << "blind"; });
    document.Follow(TFollowerKind::ColorInfo, &owner, [&] { calls << "info"; });
    document.AddToHistory(5, true, true);
    // The refresh order is set by kind, not by the order of registration. A second Follow of a
    // kind replaces the first, so the old page match callback is never called.
    EXPECT_EQ(calls, (QStringList{"blind", "page match", "info", "related", "scrollbars"}));

    calls.clear();
    document.Unfollow(TFollowerKind::PageMatch, &owner); // not the one registered
    document.Unfollow(TFollowerKind::Related, &owner);
    EXPECT_TRUE(document.IsFollowed(TFollowerKind::PageMatch));
    EXPECT_FALSE(document.IsFollowed(TFollowerKind::Related));
    // RefreshFollower calls one kind's callback directly and does nothing for a kind no longer
    // followed. The AddToHistory that follows passes false and refreshes none.
    document.RefreshFollower(TFollowerKind::ColorInfo);
    document.RefreshFollower(TFollowerKind::Related);
    document.AddToHistory(6, true, false);
    EXPECT_EQ(calls, QStringList{"info"});

    // A refresh that takes its own window off the followers.
    document.Follow(TFollowerKind::Blind, &owner, [&] {
        calls << "closing";
        document.Unfollow(TFollowerKind::Blind, &owner);
    });
    calls.clear();
    document.AddToHistory(7, true, true);
    document.AddToHistory(8, true, true);
    // The follower takes itself off during its first refresh, so the second change does not reach
    // it.
    EXPECT_EQ(calls.count(QStringLiteral("closing")), 1);
}

TEST(ColorDocument, AFollowingEndsWithItsHolder)
{
    auto document = std::make_unique<TColorDocument>();
    int refreshes = 0;
    {
        // TFollowing registers on construction and unfollows on destruction, so leaving the block
        // ends the refreshes.
        TFollowing following(*document, TFollowerKind::ColorInfo, [&] { ++refreshes; });
        document->AddToHistory(1, true, true);
        EXPECT_EQ(refreshes, 1);
    }
    EXPECT_FALSE(document->IsFollowed(TFollowerKind::ColorInfo));
    // A holder that outlives the document lets it go quietly.
    auto outliving = std::make_unique<TFollowing>(*document, TFollowerKind::Blind, [] {});
    document.reset();
    outliving.reset();
}

TEST(ColorDocument, RandomColoursKeepEachComponentFrom10To255)
{
    TColorDocument document;
    Signals changes(document);
    // Starting at the opposite ends lets any draw move them. Each end of the 246 values is missed
    // by 6000 draws with chance (245/246)^6000, about 3 in 100 billion.
    int low = 255, high = 0;
    for (int i = 0; i < 2000; ++i) {
        document.SetRandomColor();
        for (int v : {document.Model().GetR(), document.Model().GetG(), document.Model().GetB()}) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // Each of the 2000 calls is signalled once.
    EXPECT_EQ(changes.colors.size(), 2000);
    // 6000 draws reach both ends (a miss is below one in a billion).
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 255);
}

TEST(ColorDocument, TemplatesStartAsTheSettingsDefaultsAndExpandForAnyColour)
{
    TColorDocument document;
    // By default slots 1 to 3 hold the CMYK, RGB and HSB templates.
    EXPECT_EQ(document.CustomCode(1), QStringLiteral("C{C} , M{M} , Y{Y} , K{K}"));
    EXPECT_EQ(document.CustomCode(2), QStringLiteral("R{R} , G{G} , B{B}"));
    EXPECT_EQ(document.CustomCode(3), QStringLiteral("H{h} , S{s} , B{b}"));
    // SetCustomCode stores the pattern as given, and CustomCode returns it unexpanded.
    document.SetCustomCode(2, QStringLiteral("#{hR}{hG}{hB}"));
    EXPECT_EQ(document.CustomCode(2), QStringLiteral("#{hR}{hG}{hB}"));

    const TColor orange = TColorModel::MakeColor(255, 128, 0);
    const struct
    {
        TColor color;
        const char *pattern, *expanded;
    } cases[] = {
        {orange, "C{C} , M{M} , Y{Y} , K{K}", "C0 , M50 , Y100 , K0"},
        {orange, "H{h} , S{s} , B{b}", "H30 , S100 , B100"},
        {orange, "rgb({R%}%,{G%}%,{B%}%)", "rgb(100%,50%,0%)"},
        {orange, "#{hR}{hG}{hB}", "#FF8000"},
        {0x000000, "C{C} , M{M} , Y{Y} , K{K}", "C0 , M0 , Y0 , K100"},
        {orange, "{r}{H}{S}", "{r}{H}{S}"},
        {orange, "", ""},
    };
    // Placeholders are case-sensitive: {C}{M}{Y}{K}, {h}{s}{b}, {R%} and {hR} expand, while {r},
    // {H} and {S} stay as written. Black gives K100, and an empty pattern stays empty.
    for (const auto &c : cases)
        EXPECT_EQ(ExpandCustomCode(c.color, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expanded)) << c.pattern;
}

} // namespace
