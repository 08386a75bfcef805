// The hero tab's lists: owned order and faction filter into four-card rows, gallery sections with their
// card rows and filler, story targets and their walk, the tutorial card, and the capacity branches.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/Define.h"
#include "game/hero/HeroTab.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Builds hero and gallery entries by hand and checks what the tab's sorting, filtering, layout and
// scrolling functions return for them. Most tests pass plain vectors, so they need no store or
// design tables. The test of the kept entries is the exception: it writes tables and heroes into a
// RuleWorld, then alternates store writes with fresh asks. Gallery tests go from a flat entry list
// through galleryLayout to rows, story targets and scroll offsets, all counted in rows that
// include the headers.
OwnedHeroEntry owned(int64_t seqno, int64_t level, int64_t star, int64_t power, int64_t order,
                     int64_t force = 1, int64_t gid = 0) {
    return {.seqno = seqno,
            .gid = gid,
            .level = level,
            .force = force,
            .star = star,
            .order = order,
            .power = power};
}

// Reduces entries to their seqnos, so a test compares the order alone and a failure prints short
// lists.
std::vector<int64_t> seqnos(const std::vector<OwnedHeroEntry>& v) {
    std::vector<int64_t> out;
    for (const auto& e : v) out.push_back(e.seqno);
    return out;
}

TEST(HeroTabOwned, SortsByLevelStarPowerThenOrder) {
    // Each key is decided by one pair whose later keys point the other way: hero 2 leads on level
    // 20 with the lowest star and power, and hero 3 beats hero 4 on star 4 against 3 despite power
    // 1 against 900. Heroes 1 and 5 tie down to order, where the lower value (2 before 9) comes
    // first.
    std::vector<OwnedHeroEntry> v = {owned(1, 10, 3, 500, 9), owned(2, 20, 1, 1, 9), owned(3, 10, 4, 1, 9),
                                     owned(4, 10, 3, 900, 9), owned(5, 10, 3, 500, 2)};
    sortOwnedHeroes(v);
    EXPECT_EQ(seqnos(v), (std::vector<int64_t>{2, 3, 4, 5, 1}));
}

TEST(HeroTabOwned, FactionFilterAndRows) {
    std::vector<OwnedHeroEntry> v;
    // Heroes 1 to 5 get faction 2 and heroes 6 to 8 get faction 4, so the filters leave 5 and 3
    // cards.
    for (int64_t i = 1; i <= 8; ++i) v.push_back(owned(i, 1, 1, 1, i, i <= 5 ? 2 : 4));
    struct Case {
        int64_t force;
        size_t cards;
        int64_t rows;
    };
    // Rows hold four cards and round up: 8 cards fill 2 rows, 5 also need 2, 3 need 1, and no
    // cards give no row.
    for (const Case& c :
         {Case{num(ForceType::ForceTypeAll), 8, 2}, Case{2, 5, 2}, Case{4, 3, 1}, Case{16, 0, 0}}) {
        const auto shown = filterOwnedHeroes(v, c.force);
        EXPECT_EQ(shown.size(), c.cards) << c.force;
        EXPECT_EQ(cardRowCount(static_cast<int64_t>(shown.size())), c.rows) << c.force;
    }
    // Positions are {row, column}, both counted from 1, so the fourth card still ends row 1 and
    // the fifth opens row 2.
    EXPECT_EQ(cardPosOf(5), (CardPos{2, 1}));
    EXPECT_EQ(cardPosOf(4), (CardPos{1, 4}));
}

// The sorted entries are kept between asks; every kind of write to the heroes must show in the next ask,
// and the dots are asked anew every time.
TEST(HeroTabOwned, TheKeptEntriesFollowEveryWriteAndTheDotsAreAskedEachTime) {
    test::RuleWorld w;
    w.rows("t_kd_cfg_hero", {{{"Id", 100}, {"Star", 3}, {"Order", 1}, {"Force", 2}},
                             {{"Id", 200}, {"Star", 5}, {"Order", 2}, {"Force", 4}}});
    w.index();
    w.set("my_hero", 1, R"({"seqno":1,"gid":100,"level":10,"hero_power":50})");
    w.set("my_hero", 2, R"({"seqno":2,"gid":200,"level":5,"hero_power":90})");
    std::vector<int64_t> dotted{2};
    // Captures dotted by reference, so changing that vector changes the next answer without
    // touching the store. The {1, 2} argument does not limit which heroes are listed: hero 3,
    // written later, shows up too.
    const auto ask = [&] {
        return ownedHeroEntries(w.ctx, {1, 2}, [&](int64_t seqno) {
            return std::find(dotted.begin(), dotted.end(), seqno) != dotted.end();
        });
    };
    const auto dots = [](const std::vector<OwnedHeroEntry>& v) {
        std::vector<int64_t> out;
        for (const auto& e : v)
            if (e.isShowRedPoint) out.push_back(e.seqno);
        return out;
    };
    EXPECT_EQ(seqnos(ask()), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(dots(ask()), (std::vector<int64_t>{2}));
    dotted = {1};
    EXPECT_EQ(dots(ask()), (std::vector<int64_t>{1})) << "no store write, yet the dots are new";

    // The writes build on one another. Level 11 lifts hero 2 over hero 1 at level 10, hero 3
    // enters at level 30, hero 2 is removed, and an empty table then clears the field.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"a level below the entry",
         [&] {
             w.store.setOneValue("my_hero", {KeyRef(2), KeyRef("level")}, Value(11));
         }},
        {"a new hero", [&] { w.set("my_hero", 3, R"({"seqno":3,"gid":100,"level":30})"); }},
        {"a removal", [&] { w.store.setType("my_hero", 2, Value(), true); }},
        {"the whole field", [&] { w.store.setDataByField("my_hero", Value::newTable()); }},
    };
    // Parallel to writes: expected[i] is the list after writes[0] to writes[i], so a write added
    // or moved there needs the same change here.
    const std::vector<std::vector<int64_t>> expected = {{2, 1}, {3, 2, 1}, {3, 1}, {}};
    for (size_t i = 0; i < std::size(writes); ++i) {
        writes[i].second();
        EXPECT_EQ(seqnos(ask()), expected[i]) << writes[i].first;
    }
}

TEST(HeroTabOwned, TutorialCardPosition) {
    std::vector<OwnedHeroEntry> v;
    for (int64_t i = 1; i <= 7; ++i)
        v.push_back(owned(i, 1, 1, 1, i, 1, i == 6 ? kTutorialHeroGid : 100 + i));
    EXPECT_EQ(tutorialCardPos(v), (CardPos{2, 2}));
    EXPECT_EQ(tutorialCardIndex(v), 6);
    // Removes the sixth entry, the one with the tutorial gid. The position then falls back to the
    // first card while the index turns empty, so only the index tells whether the hero is there.
    v.erase(v.begin() + 5);
    EXPECT_EQ(tutorialCardPos(v), (CardPos{1, 1}));
    EXPECT_EQ(tutorialCardIndex(v), std::nullopt);
}

// Gids run from 1 across all factions, so gid g sits at index g - 1, which is how openAt finds its
// entries; its values must lie within the entries built. Orders fall as gids rise within a
// faction: two cards get orders 2 and 1, so sorting has to reverse them.
std::vector<GalleryEntry> gallery(std::initializer_list<std::pair<int64_t, int64_t>> factionCounts,
                                  std::initializer_list<int64_t> openAt = {}) {
    std::vector<GalleryEntry> out;
    int64_t gid = 0;
    for (auto [force, count] : factionCounts)
        for (int64_t i = 0; i < count; ++i) {
            ++gid;
            out.push_back({.gid = gid, .order = count - i, .force = force});
        }
    for (int64_t g : openAt) out[static_cast<size_t>(g - 1)].storyOpen = true;
    return out;
}

TEST(HeroTabGallery, SectionsInFactionOrderByOrder) {
    // Gives gid 1 to faction 4, gids 2 and 3 to faction 1, gid 4 to faction 32 and gid 5 to the
    // unknown faction 7. Gids 4 and 5 both have order 1 and stay in the order they were built.
    auto v = gallery({{4, 1}, {1, 2}, {32, 1}, {7, 1}});
    sortGallery(v);
    std::vector<int64_t> forces, gids;
    for (const auto& e : v) forces.push_back(e.force), gids.push_back(e.gid);
    // An unknown faction ranks with 32; within a section the lower order comes first.
    EXPECT_EQ(forces, (std::vector<int64_t>{32, 7, 1, 1, 4}));
    EXPECT_EQ(gids, (std::vector<int64_t>{4, 5, 3, 2, 1}));
}

TEST(HeroTabGallery, RowsAndFiller) {
    using K = GalleryRowKind;
    struct Case {
        std::vector<GalleryEntry> entries;
        double tableHeight;
        std::vector<GalleryListRow> rows;
    };
    // A table height of 1275 needs 1225 before the filler comes, one more than the 1224 there is,
    // so it pins the boundary from the other side. With no entries there is no filler either,
    // although a height of 0 would be reached.
    const std::vector<Case> cases = {
        {gallery({{32, 12}}), 2000, {{K::Header, 32}, {K::Cards, 4}, {K::Cards, 4}, {K::Cards, 4}}},
        // 114 + 3 x 370 = 1224 reaches 1274 - 50: the filler follows.
        {gallery({{32, 12}}),
         1274,
         {{K::Header, 32}, {K::Cards, 4}, {K::Cards, 4}, {K::Cards, 4}, {K::Filler, 0}}},
        {gallery({{32, 12}}), 1275, {{K::Header, 32}, {K::Cards, 4}, {K::Cards, 4}, {K::Cards, 4}}},
        {gallery({{16, 2}, {1, 5}}),
         100,
         {{K::Header, 16}, {K::Cards, 2}, {K::Header, 1}, {K::Cards, 4}, {K::Cards, 1}, {K::Filler, 0}}},
        {{}, 0, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto layout = galleryLayout(cases[i].entries, cases[i].tableHeight);
        EXPECT_EQ(layout.rows, cases[i].rows) << i;
    }
    const auto two = galleryLayout(gallery({{16, 2}, {1, 5}}), 100);
    // Holds for each row the number of cards before it. A header shares its value with the card
    // row below, and the filler gets the total, 7.
    EXPECT_EQ(two.firstCard, (std::vector<int64_t>{0, 0, 2, 2, 6, 7}));
    EXPECT_EQ(two.contentHeight, 2 * 114 + 3 * 370 + 50);
}

TEST(HeroTabGallery, StoryTargetsAndTheirWalk) {
    // Cards 2 (row 2, column 2), 6 (row 4, column 4) and 7 (row 5, column 1) hold open rewards.
    const auto layout = galleryLayout(gallery({{16, 2}, {1, 5}}, {2, 6, 7}), 1000);
    EXPECT_EQ(layout.targets, (std::vector<StoryTarget>{{2, 2}, {4, 4}, {5, 1}}));

    int64_t at = 0;
    std::vector<int64_t> visited;
    // Starting from 0, before the first target, each step feeds the last result back in, and the
    // step after target 3 wraps to 1. With a single target the walk stays on it, and with none it
    // stays at 0.
    for (int i = 0; i < 4; ++i) visited.push_back(at = nextStoryTarget(at, 3));
    EXPECT_EQ(visited, (std::vector<int64_t>{1, 2, 3, 1}));
    EXPECT_EQ(nextStoryTarget(1, 1), 1);
    EXPECT_EQ(nextStoryTarget(0, 0), 0);

    // Content 114 + 370 + 114 + 740 + 50 = 1388 in a view of 1000: offsets end at 388.
    EXPECT_EQ(storyScrollY(layout, 1, 1000), 0);
    // Row 2 starts below one header, at 114. Row 4 starts at 114 + 370 + 114 = 598, past the last
    // offset, so it is held at 388. When the view is taller than the content the offset is 0, not
    // negative.
    EXPECT_EQ(storyScrollY(layout, 2, 1000), 114);
    EXPECT_EQ(storyScrollY(layout, 4, 1000), 388);
    EXPECT_EQ(storyScrollY(layout, 2, 5000), 0);
}

TEST(HeroTabCapacity, Branches) {
    struct Case {
        std::optional<int64_t> cost;
        int64_t diamonds;
        CapacityBuy want;
    };
    // No cost and a cost of 0 both mean Full, whatever the diamonds. Holding exactly the cost is
    // enough to reach Confirm; one diamond less is short.
    for (const Case& c : {Case{std::nullopt, 1000, CapacityBuy::Full}, Case{0, 1000, CapacityBuy::Full},
                          Case{100, 100, CapacityBuy::Confirm}, Case{100, 99, CapacityBuy::ShortOfDiamonds}})
        EXPECT_EQ(capacityBuyOf(c.cost, c.diamonds), c.want) << c.cost.value_or(-1) << " " << c.diamonds;
}

}  // namespace
}  // namespace zq
