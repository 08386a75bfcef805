// The player's union as the screens read it: the accessors' defaults, war-god slots and appointments, rank
// titles, the level seen last, the boss pages and the boss red point, the union list's search and the
// entries and cost of founding a union.

#include <gtest/gtest.h>

#include "game/rules/UnionRules.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;
using test::V;

// Boss records by slot, under integer keys as the union state holds them ("null": none at all).
Value bossesOf(std::string_view json) {
    const Value parsed = V(json);
    // The "null" fixture does not parse to a table, so the function hands back a nil Value. That
    // keeps a union state without boss records apart from an empty table of records.
    if (!parsed.isTable()) return Value();
    Value out = Value::newTable();
    // Each key goes through text to an integer, so the JSON key "2" ends up as integer key 2.
    // std::stoll throws on a key that does not begin with a number, which would fail the test
    // using it.
    for (auto [key, record] : *parsed.table()) out.set(std::stoll(key.toString()), record);
    return out;
}

// The defaults are not uniformly zero. Level, avatar and language fall back to 1, and the table
// accessors give an empty table rather than nil, so a caller can count or index the result without
// testing it first.
TEST(UnionStanding, EveryAccessorHasItsDefaultWithNoUnionStored) {
    RuleWorld w;
    dataMgr& s = w.store;
    EXPECT_EQ(getUnionRank(s), 0);
    EXPECT_FALSE(isJoinUnion(s));
    EXPECT_EQ(getJoinUnionTime(s), 0);
    EXPECT_EQ(getUserUnionPoint(s), 0);
    EXPECT_EQ(getUnionID(s), 0);
    EXPECT_EQ(getUnionLevel(s), 1);
    EXPECT_EQ(getUnionName(s), "");
    EXPECT_EQ(getUnionFlag(s), "");
    // The tag brackets stay even when flag and name are both empty, so the full name is never an
    // empty string here.
    EXPECT_EQ(getUnionFullName(s), "[]");
    EXPECT_EQ(getUnionPower(s), 0);
    EXPECT_EQ(getUnionAvatar(s), 1);
    EXPECT_EQ(getUnionLanguage(s), 1);
    EXPECT_EQ(getUnionBbs(s), "");
    EXPECT_EQ(getUnionDeclaration(s), "");
    EXPECT_EQ(getUnionActivity(s), 0);
    EXPECT_EQ(getUnionPoint(s), 0);
    EXPECT_EQ(getUnionFunds(s), 0);
    EXPECT_EQ(getUnionManor(s), 0);
    EXPECT_TRUE(getUnionQualification(s).isTable());
    EXPECT_EQ(getUnionQualification(s).size(), 0U);
    EXPECT_TRUE(getAllyHelp(s).isTable());
    // Three slots is what union level 1 gives, and 1 is the default level checked above.
    EXPECT_EQ(getGodOfWarNums(s), 3);
}

// Membership comes from the user's ally_rank and not from the my_ally record. Leftover union data
// therefore must not make the player look like a member.
TEST(UnionStanding, StoredValuesAreReadAndMembershipIsTheRankAlone) {
    RuleWorld w;
    w.set("my_ally", "ally_id", "77");
    // The JSON inside the raw literal holds an escaped backslash, so the stored name ends in a
    // backslash followed by the letter n, two characters and no line break. The expected text
    // below spells the same two characters.
    w.set("my_ally", "name", R"("Crew\\n")");
    w.set("my_ally", "flag", R"("ABC")");
    w.set("my_ally", "activity", "1200");
    EXPECT_FALSE(isJoinUnion(w.store)) << "a union id is left, but the rank is 0";
    EXPECT_EQ(getUnionFullName(w.store), "[ABC]Crew\\n") << "player text, kept as typed";
    EXPECT_EQ(getUnionActivity(w.store), 1200);
    w.set("user", "ally_rank", "1");
    EXPECT_TRUE(isJoinUnion(w.store));
    // Only the first element names std::pair. The list type is deduced from it and the later
    // braces convert to that pair. Badges 1 to 20 are kept, while 0, 21 and -3 fall back to 1.
    for (auto [badge, shown] : {std::pair{0, 1}, {1, 1}, {20, 20}, {21, 1}, {-3, 1}}) {
        w.set("my_ally", "avatar", std::to_string(badge));
        EXPECT_EQ(getUnionAvatar(w.store), shown) << "badge " << badge;
    }
}

TEST(UnionWarGods, SlotsGrowEveryTwoLevels) {
    RuleWorld w;
    // The pairs fit 3 + (level - 1) / 2 in whole-number division: level 8 gives 3 + 7 / 2 = 6 and
    // level 9 gives 3 + 8 / 2 = 7.
    for (auto [level, slots] : {std::pair{1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 5}, {8, 6}, {9, 7}, {10, 7}}) {
        w.set("my_ally", "level", std::to_string(level));
        EXPECT_EQ(getGodOfWarNums(w.store), slots) << "level " << level;
    }
}

TEST(UnionWarGods, TheFirstWaitingSlotDecidesElseTheFreeSlots) {
    RuleWorld w;
    MyAlly ally;
    // Each call replaces the whole slot table, so no record carries over between steps. The union
    // level set in the world does carry over: level 5 still holds for the last two tables.
    auto slots = [&](std::string_view json) { ally.AllyMars = V(json); };
    // The time is passed in as a fixed number, which keeps the waits exact: an expiry of 1090
    // leaves 1090 - 1000 = 90 seconds.
    const double now = 1000;
    const std::string four = R"({"1":{"slot":1,"user_id":5},"2":{"slot":2,"user_id":6},
                                 "3":{"slot":3,"user_id":7},"4":{"slot":4,"user_id":8}})";
    slots(four);
    // Level 3 gives four slots and all four hold a user, so the refusal carries no waiting time.
    w.set("my_ally", "level", "3");
    EXPECT_EQ(isCanBeAppoint(w.store, ally, now), (AppointAnswer{.allowed = false})) << "4 of 4 filled";
    w.set("my_ally", "level", "5");
    EXPECT_EQ(isCanBeAppoint(w.store, ally, now), (AppointAnswer{.allowed = true})) << "4 of 5 filled";
    // Slot 3's wait ended at 500 and level 5 has unused slots as well, yet the answer is a
    // refusal, because the lowest empty slot that is still waiting decides before free slots are
    // counted.
    slots(R"({"1":{"slot":1,"user_id":5},"2":{"slot":2,"user_id":0,"expired":1090},
              "3":{"slot":3,"user_id":0,"expired":500}})");
    EXPECT_EQ(isCanBeAppoint(w.store, ally, now), (AppointAnswer{.allowed = false, .secondsLeft = 90}))
        << "slot 2 waits 90 s and comes first";
    // An expiry equal to the current time already counts as over, so this pins the boundary of the
    // comparison.
    slots(R"({"2":{"slot":2,"user_id":0,"expired":1000}})");
    EXPECT_EQ(isCanBeAppoint(w.store, ally, now), (AppointAnswer{.allowed = true})) << "the wait is over";

    EXPECT_TRUE(isGodWarByUid(5, V(four)));
    EXPECT_FALSE(isGodWarByUid(9, V(four)));
    ally.AllyMars = V(four);
    // User 8 sits in slot 4 of the war gods, which are the only part of the ally record this test
    // fills. Id 0 matches nobody and must not count as a fellow member.
    EXPECT_TRUE(isSameUnion(8, ally));
    EXPECT_FALSE(isSameUnion(0, ally));
}

// A rank outside 1 to 3 gives an empty text instead of falling back to the lowest title.
TEST(UnionTitles, RankTitlesOnlyForRanksOneToThree) {
    for (auto [rank, title] : {std::pair<int64_t, std::string_view>{3, "盟主"},
                               {2, "理事"},
                               {1, "成员"},
                               {0, ""},
                               {4, ""},
                               {-1, ""}})
        EXPECT_EQ(unionRankTitle(rank), title) << "rank " << rank;
}

// The remembered setting has the form "union id:level". An empty store in the wanted result means
// the setting is left as it is.
TEST(UnionTitles, TheLevelSeenLastRaisesOnePopupPerRise) {
    struct Case {
        const char* name;
        std::string_view setting;
        UnionLevelSeen want;
    };
    // A popup needs the same union and a higher level than the one remembered. A rise from 2 to 4
    // gives one popup, since the mark jumps straight to 4. A remembered level of 6 is not lowered
    // to 4, and a setting that cannot be read is overwritten silently, like a first visit.
    const Case cases[] = {
        {"first visit", "", {.store = "77:4"}},
        {"another union", "12:2", {.store = "77:4"}},
        {"two levels up", "77:2", {.popup = true, .store = "77:4"}},
        {"same level", "77:4", {}},
        {"seen higher", "77:6", {}},
        {"no level part", "77", {.store = "77:4"}},
        {"a level that is no integer", "77:2x", {.store = "77:4"}},
        {"an id that is no integer", "77a:2", {.store = "77:4"}},
        {"an empty level", "77:", {.store = "77:4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(unionLevelSeen(c.setting, 77, 4), c.want) << c.name;
}

TEST(UnionBossPages, TheActionFollowsTheRecordRankAndActivity) {
    // The limits are taken from the rules' own constants, so the cases at the cost and one below
    // it stay on the boundary if those values change.
    const int64_t cost = UnionBossOpenActivityNum;
    const int64_t boss = UnionRangeCfg.BOSS;
    struct Case {
        const char* name;
        int64_t page;
        std::string_view bosses;
        int64_t rank, activity;
        UnionBossAction want;
        int64_t left;
    };
    // Page 1 can be fought without a record and then shows the full number of fights, while page 2
    // has to be opened first. Rank outweighs activity: five times the cost still gives NoRight. A
    // record whose slot is 0 counts as not opened. Fights left are max_fight minus has_fight, so 3
    // - 1 = 2.
    const Case cases[] = {
        {"slot 1 without records", 1, "null", 1, 0, UnionBossAction::Challenge, UnionBossOpenMaxCnt},
        {"slot 2 at the cost", 2, "null", boss, cost, UnionBossAction::Open, 0},
        {"slot 2 one below the cost", 2, "null", boss, cost - 1, UnionBossAction::LowActivity, 0},
        {"slot 2 rank below", 2, "null", boss - 1, cost * 5, UnionBossAction::NoRight, 0},
        {"live with fights", 1, R"({"1":{"slot":1,"max_fight":3,"has_fight":1}})", 1, 0,
         UnionBossAction::Challenge, 2},
        {"live, used up", 1, R"({"1":{"slot":1,"max_fight":3,"has_fight":3}})", 1, 0,
         UnionBossAction::NoFights, 0},
        {"slot 2 record with slot 0", 2, R"({"2":{"slot":0,"max_fight":3}})", boss, cost,
         UnionBossAction::Open, 0},
        {"a third page", 3, "null", 3, cost, UnionBossAction::None, 0},
    };
    for (const Case& c : cases) {
        const UnionBossPage page = unionBossPage(c.page, bossesOf(c.bosses), c.rank, c.activity);
        EXPECT_EQ(page.action, c.want) << c.name;
        EXPECT_EQ(page.fightsLeft, c.left) << c.name;
    }
    // Two of three fights used leaves one, so slot 2 can be fought. Slot 0, a used-up record and
    // no records at all each rule it out.
    EXPECT_TRUE(unionBossFightable(bossesOf(R"({"2":{"slot":2,"max_fight":3,"has_fight":2}})"), 2));
    EXPECT_FALSE(unionBossFightable(bossesOf(R"({"2":{"slot":0,"max_fight":3}})"), 2));
    EXPECT_FALSE(unionBossFightable(bossesOf(R"({"2":{"slot":2,"max_fight":3,"has_fight":3}})"), 2));
    EXPECT_FALSE(unionBossFightable(Value(), 1));
}

// The tier is the record's level, matched against the Rank column among rows of the wanted Type. A
// record without a level is read as tier 0.
TEST(UnionBossPages, TheBestDamageNamesItsHolderAndTheTierRewards) {
    RuleWorld w;
    w.rows("t_kd_cfg_boss_reward",
           {{{"Id", 101001}, {"Type", 101}, {"Rank", 0}, {"Reward1", 5}, {"Reward2", 6}},
            {{"Id", 101002}, {"Type", 101}, {"Rank", 1}, {"Reward1", 50}, {"Reward2", 60}}});
    w.index();
    struct Case {
        const char* name;
        std::string_view top;
        UnionBossBest want;
    };
    // Holder and rewards are found independently. Level 4 has no row, so the rewards stay at 0
    // while name and score remain; an empty name leaves the holder blank while the tier 0 rewards
    // are still filled in.
    const Case cases[] = {
        {"tier 0",
         R"({"score":7,"user":{"name":"Ann"}})",
         {.holder = "Ann", .score = 7, .reward1 = 5, .reward2 = 6}},
        {"tier 1",
         R"({"score":9,"level":1,"user":{"name":"Ann"}})",
         {.holder = "Ann", .score = 9, .reward1 = 50, .reward2 = 60}},
        {"no row", R"({"score":9,"level":4,"user":{"name":"Ann"}})", {.holder = "Ann", .score = 9}},
        {"an empty name holds nothing",
         R"({"score":9,"user":{"name":""}})",
         {.score = 9, .reward1 = 5, .reward2 = 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(unionBossBest(w.cfg, V(c.top), 101), c.want) << c.name;
}

TEST(UnionRedPoints, TheBossDotNeedsAUnionAndFightsLeft) {
    RuleWorld w;
    w.rows("t_kd_cfg_boss_guild",
           {{{"Id", 1001}, {"Npc", 1001}, {"Type", 101}}, {{"Id", 1002}, {"Npc", 1002}, {"Type", 102}}});
    w.index();
    // Each call swaps the pushed boss records and asks again. The rank is stored separately, so
    // setting it once below holds for the later calls on this world.
    auto dot = [&](std::string_view bosses) {
        w.push.myAlly.boss = bossesOf(bosses);
        return isHaveCanAttrackUnionBoss(w.ctx);
    };
    EXPECT_FALSE(dot("null")) << "outside a union";
    w.set("user", "ally_rank", "1");
    EXPECT_TRUE(dot("null")) << "slot 1 not running yet";
    // Slot 2 is used up here, so the dot comes from slot 1 alone: without a record it still counts
    // as fightable.
    EXPECT_TRUE(dot(R"({"2":{"slot":2,"boss":1002,"max_fight":3,"has_fight":3}})")) << "no slot 1 record";
    EXPECT_FALSE(dot(R"({"1":{"slot":1,"boss":1001,"max_fight":3,"has_fight":3}})"));
    EXPECT_TRUE(dot(R"({"1":{"slot":1,"boss":1001,"max_fight":3,"has_fight":3},
                        "2":{"slot":2,"boss":1002,"max_fight":3,"has_fight":1}})"));
    // This record has all three fights left, but boss 999 is not in the boss table, and the dot
    // needs a known boss as well as open fights.
    EXPECT_FALSE(dot(R"({"1":{"slot":1,"boss":999,"max_fight":3}})")) << "a boss of no row";

    RuleWorld shut;
    shut.rows("t_kd_cfg_button_unlock", {{{"Button", num(FuncType::FuncType_Union)}, {"Unlock", 9999999}}});
    shut.index();
    // The player is in a union and has no boss records, which lit the dot in the other world. Only
    // the locked function can turn it off here.
    shut.set("user", "ally_rank", "3");
    EXPECT_FALSE(isHaveCanAttrackUnionBoss(shut.ctx)) << "the union's function is shut";
}

TEST(UnionJoining, SearchReasonsGoByBytes) {
    struct Case {
        std::string_view text;
        int64_t reason;
    };
    // Exactly three bytes give reason 1 and other lengths give 4. One wide character takes three
    // bytes in UTF-8 and passes alone; adding a letter makes four bytes and fails, although that
    // is only two characters.
    for (const Case& c :
         {Case{"abc", 1}, Case{"\xe9\xbe\x99", 1}, Case{"abcd", 4}, Case{"ab", 4}, Case{"", 4},
          Case{"\xe9\xbe\x99"
               "a",
               4}})
        EXPECT_EQ(unionSearchReason(c.text), c.reason) << c.text;
}

// Both ends of the range are included, and a badge past the top goes to 1 rather than to the
// highest badge.
TEST(UnionJoining, BadgesOutsideTheRangeShowTheFirst) {
    EXPECT_EQ(unionBadgeShown(0), 1);
    EXPECT_EQ(unionBadgeShown(1), 1);
    EXPECT_EQ(unionBadgeShown(UnionFlagLimit), UnionFlagLimit);
    EXPECT_EQ(unionBadgeShown(UnionFlagLimit + 1), 1);
    EXPECT_EQ(unionBadgeShown(-3), 1);
}

TEST(UnionJoining, ThePageRecordTakesTheDetailAndFillsItsGapsFromTheRow) {
    // A list row holds the union's identity directly under "ally", whereas the member query nests
    // it one level deeper, under "ally" inside "ally". The merged record uses the row's shape.
    const Value row = V(R"({"ally":{"ally_id":5,"name":"Old"},"activity":1,"cur_member":7,"max_member":20,
        "is_applying":true,"qualification":{"auto_approve":true,"level":12},"declaration":"row words"})");
    // The member query's detail: its identity, declaration and activity win; counts and the application
    // come from the row, as do the conditions when the detail has none.
    const Value page = unionPageRecord(
        V(R"({"activity":9,"ally":{"declaration":"Ours","ally":{"ally_id":5,"name":"New"}},"members":[1,2,3]})"),
        row);
    EXPECT_EQ(page.get("ally").getString("name"), "New");
    EXPECT_EQ(page.getString("declaration"), "Ours");
    EXPECT_EQ(page.getInt("activity"), 9);
    // The row's 7 wins over the detail's rank counts, which would add up to 1 + 2 + 3 = 6.
    EXPECT_EQ(page.getInt("cur_member"), 7);
    EXPECT_EQ(page.getInt("max_member"), 20);
    EXPECT_TRUE(page.get("is_applying").asBool());
    EXPECT_EQ(page.get("qualification").getInt("level"), 12);
    // Without a row (an invitation), the detail's rank counts make the member count.
    const Value alone = unionPageRecord(
        V(R"({"ally":{"qualification":{"level":3},"ally":{"ally_id":6}},"members":[1,2,3]})"), Value());
    // The members list holds a count for each rank and not the members themselves, so the total is
    // 1 + 2 + 3 = 6 and not the list's length of 3.
    EXPECT_EQ(alone.getInt("cur_member"), 6);
    EXPECT_EQ(alone.get("qualification").getInt("level"), 3);
    EXPECT_FALSE(alone.get("is_applying").asBool());
    // No detail: the row as it stands; a list-shaped record is taken as it is.
    EXPECT_EQ(unionPageRecord(Value(), row).get("ally").getString("name"), "Old");
    // The row is passed in the detail's place here. It has no inner "ally", so it is kept as it
    // stands, including its member count.
    EXPECT_EQ(unionPageRecord(row, Value()).getInt("cur_member"), 7);
    EXPECT_TRUE(unionPageRecord(Value(), Value()).isTable());
}

// The second argument is the action, 1 to apply and 9 to withdraw, and the third is the union id.
// The result tells whether a listed row was updated.
TEST(UnionJoining, TheRowUpdateMarksOnlyApplyAndWithdraw) {
    std::vector<Value> rows{V(R"({"ally":{"ally_id":1}})"),
                            V(R"({"ally":{"ally_id":2},"is_applying":true})")};
    EXPECT_TRUE(applyUnionApplyMark(rows, 1, 1));
    EXPECT_TRUE(rows[0].get("is_applying").asBool());
    // Union 2 is listed, so the action alone causes the refusal, and its mark must still be set
    // afterwards.
    EXPECT_FALSE(applyUnionApplyMark(rows, 2, 2)) << "another action";
    EXPECT_TRUE(rows[1].get("is_applying").asBool());
    EXPECT_TRUE(applyUnionApplyMark(rows, 9, 2));
    EXPECT_FALSE(rows[1].get("is_applying").asBool());
    EXPECT_FALSE(applyUnionApplyMark(rows, 1, 3)) << "a union not listed";
    EXPECT_EQ(unionListRankPic(1), "image/tower/rank01.png");
    EXPECT_EQ(unionListRankPic(3), "image/tower/rank03.png");
    EXPECT_EQ(unionListRankPic(4), "");
    EXPECT_EQ(unionListRankPic(0), "");
}

TEST(UnionJoining, NameAndTagWidthsAsTypedAndAsKept) {
    const std::string han = "\xe9\xbe\x99";  // width 2
    const auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Entry {
        const char* what;
        std::string typed, kept;
        bool valid;
    };
    // A character is kept as long as the width before it is below 15. Letters therefore stop at
    // 15, while an eighth wide character starts at 14 and is kept, ending at 16; the ninth is
    // dropped. The check needs a width of at least 3, so two letters or one wide character fail.
    const std::vector<Entry> names = {
        {"15 letters", times("a", 15), times("a", 15), true},
        {"16 letters end as 15", times("a", 16), times("a", 15), true},
        {"seven wide characters (14)", times(han, 7), times(han, 7), true},
        {"eight (16) stay whole", times(han, 8), times(han, 8), true},
        {"nine lose the ninth", times(han, 9), times(han, 8), true},
        {"one wide and one letter (3)", han + "a", han + "a", true},
        {"two letters", "ab", "ab", false},
        {"one wide character", han, han, false},
    };
    for (const Entry& e : names) {
        EXPECT_EQ(unionNameEntry(e.typed), e.kept) << e.what;
        // The check runs on the trimmed text, the form the entry field would hold.
        EXPECT_EQ(unionNameCheck(e.kept).valid, e.valid) << e.what;
    }
    EXPECT_EQ(unionNameCheck("ab"), (UnionEntryCheck{false, "输入字符不能少于3个"}));

    struct Tag {
        const char* what;
        std::string typed;
        // The live check judges the text while it is being typed; creates tells whether the same
        // raw text would pass when the union is founded.
        UnionEntryCheck live;
        bool creates;
    };
    // The live check looks at the first three characters only, so "abcd" passes it but cannot
    // found a union, as the whole tag must be three long. A wrong character gets its own message,
    // different from the one for a short tag.
    const std::vector<Tag> tags = {
        {"a1B", "a1B", {true, {}}, true},
        {"two letters", "ab", {false, "输入字符不能少于3个"}, false},
        {"two letters and a wide one (4)", "ab" + han, {false, "必须为英文或数字"}, false},
        {"a dash", "a-b", {false, "必须为英文或数字"}, false},
        {"four letters test their first three", "abcd", {true, {}}, false},
    };
    for (const Tag& t : tags) {
        EXPECT_EQ(unionFlagCheck(t.typed), t.live) << t.what;
        // "Name" is a valid name, so the outcome depends on the tag alone.
        EXPECT_EQ(unionCreateEntriesValid("Name", t.typed), t.creates) << t.what;
    }
    EXPECT_EQ(unionFlagEntry("abcd"), "abc");
    EXPECT_TRUE(unionCreateEntriesValid(han + "a", "XYZ"));
    EXPECT_FALSE(unionCreateEntriesValid("", "XYZ")) << "an untouched name counts as empty";
}

// The price itself is enough: 500 passes and 499 does not.
TEST(UnionJoining, FoundingCostsFiveHundredDiamonds) {
    EXPECT_TRUE(unionCreateAffordable(500));
    EXPECT_FALSE(unionCreateAffordable(499));
    EXPECT_TRUE(unionCreateAffordable(100000));
}

}  // namespace
}  // namespace zq
