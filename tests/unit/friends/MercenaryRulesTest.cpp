// Hero loans: the equipment rebuilt from two sums, the lists the loan screens show, the limits, the one-key
// pick, the end of the loans and the two cached dots; and the screens' own orders and row numbers.

#include <gtest/gtest.h>

#include <map>

#include "game/chat/ChatMgr.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/RedDotEvents.h"
#include "game/friends/FriendRules.h"
#include "game/friends/Mercenary.h"
#include "game/ui/TableOffsets.h"
#include "unit/data/MemorySettings.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::MemorySettings;
using test::RuleWorld;
using test::V;

// Heroes 1101 (code 11, 1 star, camp 1) and 1105 (code 11, 5 stars), 2203 (code 22, 3 stars, camp 2), all
// of type 1; type-1 pieces of quality ranks 1 and 2 (qualities 1 and 2) for the four slots.
void heroesAndPieces(RuleWorld& w) {
    // 1101 and 1105 share Code 11, so they are tiers of one hero, and several tests apply for one
    // tier and show the other. MaxStarLev 60 is the cap that the hire rows are held to.
    w.rows("t_kd_cfg_hero", {{{"Id", 1101}, {"Code", 11}, {"Star", 1}, {"Force", 1}, {"Type", 1}, {"Order", 3},
                              {"MaxStarLev", 60}},
                             {{"Id", 1105}, {"Code", 11}, {"Star", 5}, {"Force", 1}, {"Type", 1}, {"Order", 3},
                              {"MaxStarLev", 60}},
                             {{"Id", 2203}, {"Code", 22}, {"Star", 3}, {"Force", 2}, {"Type", 1}, {"Order", 1},
                              {"MaxStarLev", 60}}});
    std::vector<nlohmann::json> pieces;
    // The four slots have the types 1, 2, 4 and 8, and a piece's Id encodes quality and type:
    // quality 2 in the last slot is 500208. Expected values in this file can be read by that rule.
    for (int quality : {1, 2})
        for (int type : {1, 2, 4, 8})
            pieces.push_back({{"Id", 500000 + quality * 100 + type}, {"Quality", quality}, {"Type", type},
                              {"HeroTpye", 1}});
    // A camp piece never stands for a borrowed hero's slot.
    pieces.push_back({{"Id", 599901}, {"Quality", 1}, {"Type", 1}, {"HeroTpye", 1}, {"PropAdd", {{1, 2, 3}}}});
    // 599901 has the same quality and type as 500101 and differs by its PropAdd. The tests expect
    // 500101, so the lookup has to pass this one over.
    w.rowList("t_kd_cfg_equip", pieces);
    w.index();
}

// The reply gives just a sum of quality ranks and a sum of levels. Both are shared out evenly over
// the four slots, and what is left over goes to the first slots, one each.
TEST(MercenaryEquip, SumsSpreadOverTheFourSlotsAndMissingPiecesStayEmpty) {
    RuleWorld w;
    heroesAndPieces(w);
    struct Case {
        int64_t gid, color, level;
        MercenaryEquipSlots want;
    };
    // Rank sum 7 becomes 2, 2, 2, 1 and level sum 10 becomes 3, 3, 2, 2. A sum of 9 becomes 3, 2,
    // 2, 2; rank 3 has no piece, so slot 1 stays empty and its share of the level is lost with it.
    // That is why level sum 1 leaves zeros everywhere.
    const Case cases[] = {
        {1101, 7, 10, {{{500201, 3}, {500202, 3}, {500204, 2}, {500108, 2}}}},
        {1101, 4, 0, {{{500101, 0}, {500102, 0}, {500104, 0}, {500108, 0}}}},
        {1101, 0, 9, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},  // rank 0 has no piece
        {1101, 9, 1, {{{0, 0}, {500202, 0}, {500204, 0}, {500208, 0}}}},  // rank 3 in slot 1 is not in the tables
        {9999, 8, 8, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},  // no hero row
    };
    for (const Case& c : cases)
        EXPECT_EQ(getMercenaryEquipTable(w.ctx, c.gid, c.color, c.level), c.want) << c.gid << " " << c.color;
    EXPECT_TRUE(w.logged("no hero row 9999"));
}

TEST(MercenaryLists, ReceiptsMissingHeroLenderOrLeaserAreLeftOutWithALog) {
    RuleWorld w;
    heroesAndPieces(w);
    // The powers run against the expected order. Hero 8 is stronger than hero 7 but has fewer
    // stars, and hero 9 is the weakest but has the highest level, so a sort by power would fail
    // here.
    w.set("my_hero", 7, R"({"gid":1105,"level":40,"hero_power":900})");
    w.set("my_hero", 8, R"({"gid":2203,"level":40,"hero_power":950})");
    w.set("my_hero", 9, R"({"gid":1101,"level":50,"hero_power":100})");
    w.set("mercenary_my_lend", 1, R"({"seqno":1,"status":1,"hero":{"uuid":7},"leaser":{"user_id":5}})");
    w.set("mercenary_my_lend", 2, R"({"seqno":2,"status":1,"hero":{"uuid":8},"leaser":{"user_id":6}})");
    w.set("mercenary_my_lend", 3, R"({"seqno":3,"status":1,"hero":{"uuid":9},"leaser":{"user_id":6}})");
    // Receipt 4 has no leaser, 5 names a hero the player does not own, and 6 has a status that
    // does not count as a running loan. The first two must also leave a log line.
    w.set("mercenary_my_lend", 4, R"({"seqno":4,"status":1,"hero":{"uuid":7}})");
    w.set("mercenary_my_lend", 5, R"({"seqno":5,"status":1,"hero":{"uuid":77},"leaser":{"user_id":6}})");
    w.set("mercenary_my_lend", 6, R"({"seqno":6,"status":9,"hero":{"uuid":8},"leaser":{"user_id":6}})");
    const auto lent = getMercenaryList_my_lend(w.ctx);
    ASSERT_EQ(lent.size(), 3U);
    EXPECT_EQ(lent[0].uuid, 9) << "level first";
    EXPECT_EQ(lent[1].uuid, 7) << "then star";
    EXPECT_EQ(lent[2].uuid, 8);
    EXPECT_TRUE(w.logged("lent receipt 4"));
    EXPECT_TRUE(w.logged("lent receipt 5"));

    // The later loan is stored first, so the expected order shows a sort by op_time. The third
    // receipt lacks its lender and is dropped with a log.
    w.set("mercenary_lend_me", 100000011, R"({"seqno":100000011,"status":1,"op_time":50,
        "hero":{"uuid":3,"hero_gid":2203,"hero_lvl":30},"lender":{"user_id":8}})");
    w.set("mercenary_lend_me", 100000012, R"({"seqno":100000012,"status":1,"op_time":20,
        "hero":{"uuid":4,"hero_gid":1105},"lender":{"user_id":9}})");
    w.set("mercenary_lend_me", 100000013, R"({"seqno":100000013,"status":1,"op_time":10,
        "hero":{"uuid":5,"hero_gid":1105}})");
    const auto borrowed = getMercenaryList_lend_me(w.ctx);
    ASSERT_EQ(borrowed.size(), 2U);
    EXPECT_EQ(borrowed[0].getInt("seqno"), 100000012) << "oldest loan first";
    // This receipt has no hero_lvl, and a missing level reads as 0.
    EXPECT_EQ(borrowed[0].getInt("level"), 0);
    // The receipt carries no star; the 3 comes from the config row of 2203.
    EXPECT_EQ(borrowed[1].getInt("star"), 3);
    EXPECT_TRUE(w.logged("borrowed receipt 100000013"));
}

TEST(MercenaryLists, ApplicationsGroupByHeroOldestFirstGroupsNewestFirst) {
    RuleWorld w;
    heroesAndPieces(w);
    w.set("my_hero", 7, R"({"gid":1105})");
    w.set("my_hero", 8, R"({"gid":2203})");
    // Status 0 is pending. Hero 7 has applications from 300 and 100, hero 8 one from 200. The
    // latest two are the ones to be dropped: 34 by its status, 35 because hero 66 is not owned.
    const char* rows[] = {R"({"seqno":31,"status":0,"op_time":300,"hero":{"uuid":7},"leaser":{"user_id":1}})",
                          R"({"seqno":32,"status":0,"op_time":100,"hero":{"uuid":7},"leaser":{"user_id":2}})",
                          R"({"seqno":33,"status":0,"op_time":200,"hero":{"uuid":8},"leaser":{"user_id":3}})",
                          R"({"seqno":34,"status":8,"op_time":900,"hero":{"uuid":8},"leaser":{"user_id":4}})",
                          R"({"seqno":35,"status":0,"op_time":990,"hero":{"uuid":66},"leaser":{"user_id":5}})"};
    for (int i = 0; i < 5; ++i) w.set("mercenary_apply_me", 31 + i, rows[i]);
    // Groups are compared by their oldest entry, which is also their first. Comparing the newest,
    // 300 against 200, would put hero 7 in front.
    const auto groups = getMercenaryList_apply_me(w.ctx);
    ASSERT_EQ(groups.size(), 2U) << "refused and gone-hero applications are out";
    EXPECT_EQ(groups[0].uuid, 8) << "its oldest (200) is newer than hero 7's (100)";
    ASSERT_EQ(groups[1].entries.size(), 2U);
    EXPECT_EQ(groups[1].entries[0].seqno, 32);
    // Application 32 is older and hero 8's group stands first, yet 31 is picked because the seqno
    // alone decides.
    EXPECT_EQ(mercenaryOneKeySeqno(w.ctx), 31) << "the lowest pending seqno, whatever the group order";

    // The table is emptied first. Otherwise 31 to 33 would still be pending, and the refused
    // record 40 would not be tested alone.
    w.store.setType("mercenary_apply_me", std::nullopt, Value(), true);
    w.set("mercenary_apply_me", 40, R"({"seqno":40,"status":8,"hero":{"uuid":7}})");
    EXPECT_FALSE(mercenaryOneKeySeqno(w.ctx).has_value()) << "only refused records";
}

// Five applications or three borrowed heroes block a new application. The first case stands one
// below both limits, the next two reach one limit each, and the last reaches both.
TEST(MercenaryLimits, BorrowedHeroesCodeWinsWhenBothLimitsAreReached) {
    struct Case {
        int applies, loans;
        bool allowed;
        KdError code;
    };
    const Case cases[] = {{4, 2, true, KdError::KD_ERROR_NONE},
                          {5, 2, false, KdError::KD_ERROR_MERCENARY_MY_APPLY_NUM},
                          {0, 3, false, KdError::KD_ERROR_MERCENARY_LEND_ME_NUM},
                          {5, 3, false, KdError::KD_ERROR_MERCENARY_LEND_ME_NUM}};
    for (const Case& c : cases) {
        // A new world for each case keeps the records of the previous one from adding to the
        // counts.
        RuleWorld w;
        heroesAndPieces(w);
        // These applications have status 8 and still count towards the limit of five; they are not
        // filtered by status.
        for (int i = 0; i < c.applies; ++i)
            w.set("mercenary_my_apply", i + 1, R"({"status":8,"hero":{"hero_gid":1101}})");
        for (int i = 0; i < c.loans; ++i)
            w.set("mercenary_lend_me", 100000001 + i,
                  R"({"status":1,"op_time":1,"hero":{"uuid":1,"hero_gid":1101},"lender":{"user_id":2}})");
        const auto [allowed, code] = isCanMercenaryApply(w.ctx);
        EXPECT_EQ(allowed, c.allowed) << c.applies << "/" << c.loans;
        EXPECT_EQ(code, c.code) << c.applies << "/" << c.loans;
    }
}

// An end time of 0 means that none is known, so nothing may be cleared even though a loan is
// stored. With an end set, the lists survive one second before it and are gone one second after
// it.
TEST(MercenaryExpiry, PassingTheWeeksEndEmptiesTheListsAndTheBorrowedHeroes) {
    RuleWorld w;
    w.set("user", "mercenaryExpired", "0");
    w.set("mercenary_lend_me", 100000001, R"({"status":1})");
    EXPECT_FALSE(checkMercenaryExpired(w.ctx)) << "0: no end known";
    w.set("user", "mercenaryExpired", "1000000");
    w.set("user", "cnt_mercenary_block", "1");
    w.set("my_mercenary", 100000001, R"({"gid":1101})");
    w.now = 999'999;
    EXPECT_FALSE(checkMercenaryExpired(w.ctx));
    w.now = 1'000'001;
    EXPECT_TRUE(checkMercenaryExpired(w.ctx));
    EXPECT_EQ(w.store.peek("mercenary_lend_me", KeyRef(100000001)), nullptr);
    EXPECT_EQ(w.store.peek("my_mercenary", KeyRef(100000001)), nullptr) << "no team slot keeps it";
    // The default of -1 tells a field reset to 0 from a field that was removed. With
    // mercenaryExpired back at 0, the next check finds no known end and clears nothing.
    EXPECT_EQ(w.store.get("user").getInt("cnt_mercenary_block", -1), 0);
    EXPECT_EQ(w.store.get("user").getInt("mercenaryExpired", -1), 0);
}

TEST(MercenaryDotsTest, SeenTimesKeepTheDotsOffUntilSomethingNewerArrives) {
    RuleWorld w;
    heroesAndPieces(w);
    MemorySettings settings;
    MercenaryDots dots;
    RedDotEvents events;
    // The callback returns a pointer to the local settings and captures them by reference, so
    // settings has to outlive events.
    wireMercenaryRedDots(events, w.ctx, [&settings] { return &settings; }, dots);

    // No record exists for hero 7, and the dot still turns on: it goes by the application's status
    // and time and does not look for the hero.
    w.set("mercenary_apply_me", 1, R"({"seqno":1,"status":0,"op_time":500,"hero":{"uuid":7}})");
    events.pushEvent(eventId_redPoint_mercenary_apply_me);
    events.execEvent({});
    EXPECT_TRUE(dots.getMercenaryRedPoint_apply_me());
    // Opening the layer stores the newest op_time, 500, as text and clears the cached dot. A later
    // application lights it again when its time is greater than the stored one.
    setMercenaryRedPoint_lend_meSeqno_apply_me_lastOpenLayer(w.ctx, settings, dots);
    EXPECT_FALSE(dots.apply_me);
    EXPECT_EQ(settings.values[std::string(kApplyMeSeenKey)], "500");
    // The event is not pushed again here or below, and it still runs. It stays registered until
    // clearEvent.
    events.execEvent({});
    EXPECT_FALSE(dots.apply_me) << "seen stays seen";
    w.set("mercenary_apply_me", 2, R"({"seqno":2,"status":0,"op_time":501,"hero":{"uuid":7}})");
    // 501 is newer than the stored 500 by one second, which is enough to light the dot.
    events.execEvent({});
    EXPECT_TRUE(dots.apply_me);

    // Removes the application event, so that the second half runs with just the loan event
    // registered.
    events.clearEvent();
    events.pushEvent(eventId_redPoint_mercenary_lend_me);
    w.set("mercenary_lend_me", 100000001,
          R"({"seqno":100000001,"status":1,"op_time":70,"hero":{"uuid":1,"hero_gid":1101},"lender":{"user_id":2}})");
    events.execEvent({});
    EXPECT_TRUE(dots.lend_me);
    setMercenaryOpTime_lend_me_lastOpenLayer(w.ctx, settings, dots, 0);
    EXPECT_TRUE(dots.lend_me) << "0 is stored and leaves the dot";
    EXPECT_EQ(settings.values[std::string(kLendMeSeenKey)], "0");
    // The loan's time equals the stored 70. The comparison is strict, so an equal time counts as
    // seen.
    setMercenaryOpTime_lend_me_lastOpenLayer(w.ctx, settings, dots, 70);
    EXPECT_FALSE(dots.lend_me);
    // If the leading digits were accepted as 70, the loan would count as seen and the dot would
    // stay off. The whole text must be a number, otherwise it counts as 0.
    settings.values[std::string(kLendMeSeenKey)] = "70x";
    initMercenaryRedPoint_lend_me(w.ctx, settings, dots);
    EXPECT_TRUE(dots.lend_me) << "a damaged setting reads 0";
}

// ---- The screens' computations ----------------------------------------------------------------------------

Value friendOf(int64_t id, int64_t level, std::optional<int64_t> onlineTime) {
    // getTable returns a handle to the stored table, not a copy, so the two set calls change the
    // user inside f. Without an onlineTime the field stays absent, which is not the same input as
    // 0.
    Value f = V(R"({"user":{}})");
    f.getTable("user").set("user_id", id);
    f.getTable("user").set("usr_lvl", level);
    if (onlineTime) f.set("online_time", *onlineTime);
    return f;
}

TEST(FriendOrder, OnlineByLevelThenMostRecentlySeenAndTheManagersRecordsUntouched) {
    // An online_time of 0 means online now, and a missing one is treated alike, so friend 4 sorts
    // by level behind 3 and 1. The others follow by how recently they were seen: 5 a minute ago, 2
    // ten minutes ago, although 2 has the highest level.
    const std::vector<Value> friends = {friendOf(1, 40, 0), friendOf(2, 99, 1000 - 600),
                                        friendOf(3, 55, 0), friendOf(4, 10, std::nullopt),
                                        friendOf(5, 70, 1000 - 60)};
    const auto sorted = sortFriends(friends, 1000);
    std::vector<int64_t> ids;
    for (const Value& f : sorted) ids.push_back(f.getTable("user").getInt("user_id"));
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 1, 4, 5, 2}));
    // Writes through the sorted list's handle, which const does not prevent. With shared tables
    // the level of friends[2] would change as well.
    sorted[0].getTable("user").set("usr_lvl", 1);
    EXPECT_EQ(friends[2].getTable("user").getInt("usr_lvl"), 55) << "a deep copy";
}

TEST(FriendOrder, TakeAndSendAllSkipsSentIdsAndTakenPoints) {
    // Friend 1 was already sent a point, so the batch sends to 2 and 3. Points wait from 2, 3 and
    // 9, and just the one from 2 can be taken.
    FriendPointState state;
    state.sent = {1};
    state.pend = {2, 3, 9};
    state.recv = {3};
    const std::vector<Value> friends = {friendOf(1, 1, 0), friendOf(2, 1, 0), friendOf(3, 1, 0)};
    const FriendPointBatch batch = friendPointBatch(friends, state);
    EXPECT_EQ(batch.sent, (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(batch.recv, (std::vector<int64_t>{2})) << "3 was taken, 9 is no friend";
    // This brings sent to 31 ids, past the daily limit, but points can still be taken, so the
    // batch stays available. The second loop brings recv to 21 and closes that way too.
    for (int64_t i = 0; i < 30; ++i) state.sent.insert(100 + i);
    EXPECT_TRUE(canFriendPointBatch(state)) << "takes left";
    for (int64_t i = 0; i < 20; ++i) state.recv.insert(200 + i);
    EXPECT_FALSE(canFriendPointBatch(state));
}

TEST(MercenaryGrid, TiersGreyEntriesCampsAndAppliedMarks) {
    RuleWorld w;
    heroesAndPieces(w);
    w.set("mercenary_my_apply", 5, R"({"seqno":5,"hero":{"hero_gid":1101}})");
    // 2203 without a tier (grey), 1101 shown at 1105, an id without a row, a 0, and a short tier list.
    const Value reply = V(R"({"hero_gid":[2203,0,1101,4444,2203],"top_hero_gid":[0,0,1105]})");
    const auto all = mercenaryGrid(w.ctx, reply, num(ForceType::ForceTypeAll));
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].gid, 1105);
    EXPECT_EQ(all[0].star, 5);
    // 1101 and 1105 share a Code, and the mark is matched by that rather than by id.
    EXPECT_TRUE(all[0].is_my_apply) << "an application for another tier of the same hero";
    EXPECT_EQ(all[1].gid, 2203);
    EXPECT_EQ(all[1].star, 0) << "grey, last";
    EXPECT_FALSE(all[1].is_my_apply);
    EXPECT_TRUE(w.logged("no hero row for 4444"));
    // Camp 2 keeps both grey entries of 2203, so repeated heroes are not merged.
    const auto camp2 = mercenaryGrid(w.ctx, reply, 2);
    ASSERT_EQ(camp2.size(), 2U);
    EXPECT_EQ(camp2[0].heroGid, 2203);

    EXPECT_EQ(mercenaryReturnLeft(0, 500), (std::pair<int64_t, int64_t>{0, 0}));
    // The arguments are the end and the current time. What remains is 1 day, 23 hours and 59
    // minutes; whole days and hours are kept and the minutes dropped, not rounded up to two days.
    EXPECT_EQ(mercenaryReturnLeft(1000 + 86400 + 23 * 3600 + 59 * 60, 1000), (std::pair<int64_t, int64_t>{1, 23}));
    EXPECT_EQ(mercenaryReturnLeft(1000 + 59 * 60, 1000), (std::pair<int64_t, int64_t>{0, 0}));
}

// Own applications come first, then free copies by power and, when that is equal, by owner, then
// lent copies.
TEST(MercenaryHire, RowOrderLevelCapAndMyApplications) {
    RuleWorld w;
    heroesAndPieces(w);
    w.set("mercenary_my_apply", 77, R"({"seqno":77,"status":0,"hero":{"hero_gid":1101,"owner":30,"uuid":3}})");
    const Value reply = V(R"({"hero_lvl":80,"sum_equip_color":4,"sum_equip_level":0,"mercenary":[
        {"hero_gid":1105,"owner":20,"uuid":2,"applies":4,"leaser":{"user_id":99,"name":"B"}},
        {"hero_gid":1105,"owner":12,"uuid":1},
        {"hero_gid":1105,"owner":11,"uuid":5,"applies":2},
        {"hero_gid":1101,"owner":30,"uuid":3,"applies":1}]})");
    // The stand-alone power function makes the order predictable. The three 1105 rows all get 60 +
    // 1 = 61, from the capped level and the last digit of piece 500101. The 1101 row gets 0 and
    // must still come first, because the player has applied for it.
    const auto rows = mercenaryHireRows(w.ctx, reply, [](int64_t gid, int64_t level, const MercenaryEquipSlots& e) {
        return gid == 1105 ? level + e[0].gid % 10 : 0;
    });
    std::vector<int64_t> owners;
    for (const auto& r : rows) owners.push_back(r.owner);
    EXPECT_EQ(owners, (std::vector<int64_t>{30, 11, 12, 20})) << "mine, free by owner at equal power, lent last";
    EXPECT_EQ(rows[0].seqno, 77);
    EXPECT_EQ(rows[0].num_my_apply, 1);
    EXPECT_EQ(rows[3].numLend, 1);
    // The reply says 4 applicants, but the copy is lent to user 99, so the count is cleared.
    EXPECT_EQ(rows[3].numApplyNum, 0) << "a lent copy shows no applicants";
    // The reply's level of 80 is cut to MaxStarLev 60 from the hero row.
    EXPECT_EQ(rows[1].level, 60) << "capped at the line's top level";
    EXPECT_EQ(rows[1].equipTable[0], (MercenaryEquipSlot{500101, 0}));
}

TEST(MercenaryApplications, CellHeightsAndButtonNumbers) {
    std::vector<MercenaryApplyGroup> groups(3);
    groups[0].entries.resize(1);
    groups[1].entries.resize(7);
    groups[2].entries.resize(3);
    // With no flags given, all groups count as folded. A single application has cell type 1, and
    // several have type 2.
    const auto folded = mercenaryApplyRows(groups, {});
    ASSERT_EQ(folded.size(), 3U);
    EXPECT_EQ(folded[0].cellType, 1);
    EXPECT_EQ(folded[1].cellType, 2);
    EXPECT_FLOAT_EQ(folded[1].height, 185);
    const auto open = mercenaryApplyRows(groups, {true, false, true});
    // An open group's type is 10000 plus its number of entries. Its height is the folded 185 plus
    // 125 for each further entry: 185 + 6 * 125 = 935.
    EXPECT_EQ(open[1].cellType, 10007);
    EXPECT_FLOAT_EQ(open[1].height, 935);

    struct Case {
        int cellType;
        size_t row, k;
        int64_t id;
    };
    // A single cell's button is just the row number. An open group uses row * 20000 + k, so row 2
    // with entry 7 gives 40007 and row 13 with entry 1 gives 260001. The reverse function has to
    // return the same row and entry, with entry 1 for the plain form.
    for (const Case& c : {Case{1, 4, 1, 4}, Case{10007, 2, 7, 40007}, Case{10002, 13, 1, 260001}}) {
        EXPECT_EQ(applyButtonId(c.cellType, c.row, c.k), c.id);
        EXPECT_EQ(applyButtonRowAndIndex(c.id), (std::pair<size_t, size_t>{c.row, c.k}));
    }

    // Unfolding a group by 750 keeps the rows above in place; a list shorter than its view stays on top.
    EXPECT_FLOAT_EQ(keepPlaceOffset(-100, 1000, 1750, 555), -850);
    EXPECT_FLOAT_EQ(keepPlaceOffset(-2000, 3000, 2000, 555), -1000);
    // The shift would give +1000, which lies below the end of the content, so it stops at 0.
    EXPECT_FLOAT_EQ(keepPlaceOffset(0, 3000, 2000, 555), 0) << "clamped to the bottom";
    // A content of 400 in a view of 555 leaves 155 free, and that becomes the offset, which holds
    // the rows against the upper edge.
    EXPECT_FLOAT_EQ(keepPlaceOffset(-300, 1000, 400, 555), 155);
}

}  // namespace
}  // namespace zq
