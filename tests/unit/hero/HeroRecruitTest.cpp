// Summon payability and the summon dot, over the shipped prices.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/hero/HeroRecruit.h"
#include "game/hero/HeroRedDots.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// What the player owns in one case. Each field starts at zero, so a case names only what matters
// to it, and since designated initializers must follow declaration order, a new field has to go
// where the existing cases still compile.
struct Holdings {
    int64_t tickets = 0, cards = 0, choose = 0, diamonds = 0, friendPoints = 0, points = 0;
    int heroes = 0;
};

// Writes a whole Holdings into the stores the rules read: bag rows under "items", diamonds under
// "user", summon points under "recruit", and friend points through a callback on the context.
void hold(RuleWorld& w, const Holdings& h) {
    // The id serves both as the row key and as the gid inside the row. A count of 0 still writes a
    // row, so "none held" is tested here as a zero count, not as an absent item.
    const auto item = [&w](int64_t id, int64_t count) {
        w.set("items", id, fmt::format(R"({{"gid": {}, "cur": {}}})", id, count));
    };
    item(1004, h.tickets);
    item(1005, h.cards);
    item(1006, h.choose);
    w.set("user", "diamond", std::to_string(h.diamonds));
    w.set("recruit", "recruit_point", std::to_string(h.points));
    const int64_t fp = h.friendPoints;
    // The callback runs after hold has returned and h may be a temporary, so the number is
    // captured by value and not through h.
    w.ctx.friendPoint = [fp] { return fp; };
    // The table is put in place first, so a case with no heroes has an empty hero list rather than
    // none. The loop then fills seqnos 1 to heroes.
    w.store.setDataByField("my_hero", Value::newTable());
    for (int i = 1; i <= h.heroes; ++i)
        w.set("my_hero", i, fmt::format(R"({{"seqno": {}, "gid": 110011, "level": 1}})", i));
}

TEST(HeroRecruit, EveryTypeAndMethod) {
    using T = RecruitType;
    using E = KdError;
    // The methods become plain integers because isCanRecruit takes a number, and some cases below
    // pass raw values such as 8, 4 and 0.
    const int64_t free = num(RecruitMethod::RecruitMethodFree);
    const int64_t item = num(RecruitMethod::RecruitMethodItem);
    const int64_t diamond = num(RecruitMethod::RecruitMethodDiamond);
    const Gift diamonds300{.category = 2, .id = 0, .count = 300, .extra = {}};
    const Gift friend10{.category = 17, .id = 0, .count = 10, .extra = {}};
    // costs defaults to an empty list and is compared too. A case that leaves it out therefore
    // asserts that no costs are reported, as with nine tickets for ten draws, while 299 diamonds
    // must report the missing price of 300.
    struct Case {
        const char* name;
        Holdings h;
        T type;
        int64_t method, counts;
        bool capacity;
        E code;
        GiftList costs = {};
    };
    // The limits are tried from both sides. Ten diamond draws pass with 2700, less than ten times
    // the single price of 300. The store counts as full at 80 heroes, and only a place before the
    // draw is asked for: 79 heroes pass for ten draws although that would make 89.
    const std::vector<Case> cases = {
        {"basic ticket", {.tickets = 1}, T::RecruitTypeBas, item, 1, true, E::KD_ERROR_NONE},
        {"nine tickets for ten", {.tickets = 9}, T::RecruitTypeBas, item, 10, true, E::KD_ERROR_COUNTS},
        {"free basic is never payable",
         {.tickets = 10},
         T::RecruitTypeBas,
         free,
         1,
         true,
         E::KD_ERROR_NOT_ENOUGH_TIME},
        {"299 diamonds",
         {.diamonds = 299},
         T::RecruitTypeBas,
         diamond,
         1,
         true,
         E::KD_ERROR_NOT_ENOUGH_DIAMOND,
         {diamonds300}},
        {"2700 diamonds for ten", {.diamonds = 2700}, T::RecruitTypeBas, diamond, 10, true, E::KD_ERROR_NONE},
        {"diamonds for five draws: no rule",
         {.diamonds = 9999},
         T::RecruitTypeBas,
         diamond,
         5,
         true,
         E::KD_ERROR_DEFAULT},
        {"faction card", {.cards = 1}, T::RecruitTypeAdv, item, 1, true, E::KD_ERROR_NONE},
        {"faction by diamonds never",
         {.diamonds = 9999},
         T::RecruitTypeAdv,
         diamond,
         1,
         true,
         E::KD_ERROR_DEFAULT},
        {"free faction never", {.cards = 9}, T::RecruitTypeAdv, free, 1, true, E::KD_ERROR_NOT_ENOUGH_TIME},
        {"9 friend points",
         {.friendPoints = 9},
         T::RecruitTypeFriendPoint,
         free,
         1,
         true,
         E::KD_ERROR_COUNTS,
         {friend10}},
        {"100 friend points for ten",
         {.friendPoints = 100},
         T::RecruitTypeFriendPoint,
         8,
         10,
         true,
         E::KD_ERROR_NONE},
        {"99 summon points", {.points = 99}, T::RecruitTypeExtra, 4, 1, true, E::KD_ERROR_COUNTS},
        {"100 summon points", {.points = 100}, T::RecruitTypeExtra, 4, 1, true, E::KD_ERROR_NONE},
        {"a point draw of ten never", {.points = 9999}, T::RecruitTypeExtra, 4, 10, true, E::KD_ERROR_COUNTS},
        {"choose-one card", {.choose = 1}, T::RecruitType4Choose1, 0, 1, true, E::KD_ERROR_NONE},
        {"no choose-one card", {}, T::RecruitType4Choose1, 0, 1, true, E::KD_ERROR_COUNTS},
        {"unknown type", {.tickets = 99}, static_cast<T>(77), item, 1, true, E::KD_ERROR_DEFAULT},
        {"full store: capacity first, no costs",
         {.diamonds = 9999, .heroes = 80},
         T::RecruitTypeBas,
         diamond,
         1,
         true,
         E::KD_ERROR_NOT_ENOUGH_HERO_SLOT},
        {"full store, capacity not tested",
         {.diamonds = 9999, .heroes = 80},
         T::RecruitTypeBas,
         diamond,
         1,
         false,
         E::KD_ERROR_NONE},
        {"one free place takes a ten-draw",
         {.tickets = 10, .heroes = 79},
         T::RecruitTypeBas,
         item,
         10,
         true,
         E::KD_ERROR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the items and heroes of one case out of the next.
        RuleWorld w(true);
        hold(w, c.h);
        const RecruitCheck got = isCanRecruit(w.ctx, c.type, c.method, c.counts, c.capacity);
        EXPECT_EQ(got.code, c.code);
        // allowed must agree with code: true for KD_ERROR_NONE and false for every other code in
        // the table.
        EXPECT_EQ(got.allowed, c.code == E::KD_ERROR_NONE);
        EXPECT_EQ(got.costs, c.costs);
    }
}

TEST(HeroRecruit, AnUnreadablePriceIsNeverFree) {
    RuleWorld w;  // no price rows at all
    // The holdings are far above the prices used in the cases above, so a refusal here comes from
    // the absent price and not from a lack of funds.
    hold(w, {.diamonds = 99999, .friendPoints = 99999, .points = 99999});
    for (const RecruitType t :
         {RecruitType::RecruitTypeBas, RecruitType::RecruitTypeFriendPoint, RecruitType::RecruitTypeExtra}) {
        const RecruitCheck got = isCanRecruit(w.ctx, t, num(RecruitMethod::RecruitMethodDiamond));
        EXPECT_FALSE(got.allowed) << num(t);
        // The general error is expected, not the counts or diamond error, which keeps "no price
        // known" apart from "cannot afford it".
        EXPECT_EQ(got.code, KdError::KD_ERROR_DEFAULT) << num(t);
    }
    EXPECT_FALSE(isShowRecruPoint(w.ctx)) << "friend points against no price do not light the dot";
}

TEST(HeroRecruit, SummonDotUsesTheBagOnlyAndWaitsForADrop) {
    struct Case {
        const char* name;
        Holdings h;
        bool alreadyShown, dot;
    };
    // With 80 heroes a summon that tests capacity is refused, yet the ticket still lights the dot,
    // so the dot does not depend on free places. Five tickets would light it too, but alreadyShown
    // overrules them.
    const std::vector<Case> cases = {
        {"nothing held", {}, false, false},
        {"diamonds never light it", {.diamonds = 99999}, false, false},
        {"a faction card", {.cards = 1}, false, true},
        {"ten friend points", {.friendPoints = 10}, false, true},
        {"a basic ticket, even with a full store", {.tickets = 1, .heroes = 80}, false, true},
        {"after the summon screen opened", {.tickets = 5}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleWorld w(true);
        hold(w, c.h);
        EXPECT_EQ(isShowRecruPoint(w.ctx, c.alreadyShown), c.dot);
    }
}

}  // namespace
}  // namespace zq
