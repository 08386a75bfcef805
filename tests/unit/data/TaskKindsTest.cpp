/*
 * Applies task, recruit, wish, training and dispatch records written as JSON and checks what lands
 * in the store, which red-dot events follow and when the reset timer is asked for. Most tests go
 * through the fixture's own data manager; the first builds a second one over the same store so it
 * can watch the timer hook. Records within a test build on what earlier ones left behind, so their
 * order matters. Tests that compare events clear them first, or the earlier records would count
 * too.
 */
#include <gtest/gtest.h>

#include "game/data/DataViews.h"
#include "tests/unit/data/KindsFixture.h"

namespace zq {
namespace {

using test::V;
using Tasks = test::Kinds;

// -- Period tasks -----------------------------------------------------------------------------------------

TEST_F(Tasks, PeriodRecordsStoreTheirValuesMergeProgressAndReArmOnlyWithANextRefresh) {
    std::vector<int64_t> nextWhenArmed;
    // The lambda runs at once and hands over the fixture's hooks with one replaced. The hook holds
    // nextWhenArmed by reference, so that vector is declared before the manager and outlives it.
    dataIndexMgr custom(store, listen, [&] {
        StoreHooks h = hooks();
        h.insertResetTimer = [&](std::string_view name) {
            timersInserted.emplace_back(name);
            // Reading the store inside the hook proves the order: next_refresh must already be
            // written when the timer is asked for, or an older value would be recorded here.
            nextWhenArmed.push_back(store.get(name, "next_refresh").asInt());
        };
        return h;
    }());
    const struct {
        const char* kind;
        const char* field;
        const char* progressField;
        int eventId;
    } periods[] = {
        {"isInfoTaskDailyRequired", "taskDaily", "taskDailyProgress", eventId_redPoint_taskDaily},
        {"isInfoTaskWeeklyRequired", "taskWeekly", "taskWeeklyProgress", eventId_redPoint_taskWeekly},
    };
    // Daily and weekly go through the same steps, and the clears keep the first row's timers and
    // events out of the second row's checks.
    for (const auto& p : periods) {
        timersInserted.clear();
        nextWhenArmed.clear();
        custom.clearEvent();
        // Category 1 is seeded because the record below carries only category 3; a replaced
        // progress table would lose the 4.
        store.setOneValue(p.progressField, {KeyRef(1), KeyRef("progress")}, Value(4));
        custom.apply(p.kind, V(R"({"usr_level":30,"point":40,"progress":[{"category":3,"progress":2}]})"));
        EXPECT_TRUE(timersInserted.empty())
            << p.field << ": a record without next_refresh leaves the timer alone";
        EXPECT_EQ(store.get(p.progressField, 3).getInt("progress"), 2) << p.field;
        EXPECT_EQ(store.get(p.progressField, 3).getInt("category"), 3) << p.field;
        EXPECT_EQ(store.get(p.progressField, 1).getInt("progress"), 4)
            << p.field << ": other categories stay";

        // This record has no usr_level, so the 30 checked below can only come from the first one.
        // The hook gets the name of the store field, not of the record kind.
        custom.apply(p.kind, V(R"({"next_refresh":1700086400,"taken":3})"));
        EXPECT_EQ(timersInserted, std::vector<std::string>{p.field}) << p.field;
        EXPECT_EQ(nextWhenArmed, std::vector<int64_t>{1700086400})
            << p.field << ": armed from the value just stored";
        EXPECT_EQ(store.get(p.field, "taken").asInt(), 3) << p.field;
        EXPECT_EQ(store.get(p.field, "usr_level").asInt(), 30)
            << p.field << ": values the record leaves out stay";
        // Two records were applied since clearEvent, yet the event has to be listed exactly once.
        EXPECT_EQ(custom.redDots().collected(), std::vector<int>{p.eventId}) << p.field;
    }
}

TEST_F(Tasks, EveryTaskListRecomputesItsRedDotOncePerMessage) {
    countEventRuns();
    // The lists hold two or three entries on purpose: recomputing per entry would give the daily
    // event 3 runs instead of 1.
    const struct {
        const char* kind;
        const char* list;
        int eventId;
    } cases[] = {
        {"isInfoTaskDaily", R"([{"point":1},{"point":2},{"point":3}])", eventId_redPoint_taskDaily},
        {"isInfoTaskWeekly", R"([{"point":1},{"point":2}])", eventId_redPoint_taskWeekly},
        {"isInfoTaskAchieve", R"([{"point":1},{"progress":[{"thread":2,"cur_step":3,"progress":9}]}])",
         eventId_redPoint_taskAchieve},
        {"isInfoTaskNovice", R"([{"progress":[{"thread":4,"cur_step":1}]},{"progress":[]}])",
         eventId_redPoint_taskNovice},
    };
    for (const auto& c : cases) {
        eventRuns.clear();
        data.clearEvent();
        apply(c.kind, c.list);
        data.execEvent();
        // Comparing the whole map also fails the test if some other event ran.
        EXPECT_EQ(eventRuns, (std::map<int, int>{{c.eventId, 1}})) << c.kind;
    }
    // Progress entries are keyed by their thread, here 2 for achievements and 4 for novice tasks.
    EXPECT_EQ(store.get("taskAchieveProgress", 2).getInt("cur_step"), 3);
    EXPECT_EQ(store.get("taskAchieveProgress", 2).getInt("progress"), 9);
    EXPECT_EQ(store.get("taskNoviceProgress", 4).getInt("cur_step"), 1);
    // The second achievement entry has no point, so the 1 from the first must survive it.
    EXPECT_EQ(store.get("taskAchieve", "point").asInt(), 1);
}

// -- Progress records -------------------------------------------------------------------------------------

TEST_F(Tasks, SummonWishRouletteAndCampaignRecords) {
    store.setType("recruit", "auto_decompose", Value(true));
    apply("isInfoHeroRecruitRequired", R"({"recruit_point":5})");
    EXPECT_TRUE(isOpenAutoDecompose(store)) << "a record without the switch leaves it";
    apply("isInfoHeroRecruitRequired", R"({"auto_decompose":false})");
    // Makes sure the switch is present, so that the false read next is a stored value and not the
    // result of a missing one.
    ASSERT_NE(store.peek("recruit", "auto_decompose"), nullptr);
    EXPECT_FALSE(isOpenAutoDecompose(store)) << "false is stored";
    EXPECT_EQ(store.get("recruit", "recruit_point").asInt(), 5);

    // The camp index becomes a power of two as key: 0, 2 and 3 land under 1, 4 and 8. Of the five
    // wishes, index 4 and the one without an index drop out, which leaves three. Hero lists count
    // from 1, so hero 13 is entry 2.
    apply("isInfoHeroWish", R"([{"idx_kingdom":0,"hero_gid":[11]},{"idx_kingdom":2,"hero_gid":[12,13]},
                               {"idx_kingdom":3,"hero_gid":[14]},{"idx_kingdom":4,"hero_gid":[15]},{"hero_gid":[16]}])");
    const Value wishes = store.get("heroWish");
    EXPECT_EQ(wishes.size(), 3u) << "camp index 4 and a wish without camp store nothing";
    EXPECT_EQ(wishes.getTable(1).getInt(1), 11);
    EXPECT_EQ(wishes.getTable(4).getInt(2), 13) << "camp index 2 is force type 4";
    EXPECT_EQ(wishes.getTable(8).getInt(1), 14);

    // The second entry has no category to be keyed by and is dropped.
    apply("isInfoRouletteHero", R"([{"category":1,"hero_gid":7},{"hero_gid":8}])");
    EXPECT_EQ(store.get("rouletteHero").size(), 1u);

    data.clearEvent();
    apply("isInfoBlockRequired", "{}");
    EXPECT_EQ(collected(), std::vector<int>{eventId_redPoint_mallActivity}) << "even a record without fields";
    // One record feeds two fields: cur_node stays in block, while the nested block_drops goes to
    // blockDrops.
    apply("isInfoBlockRequired", R"({"cur_node":12,"block_drops":{"bgn_time":100}})");
    EXPECT_EQ(store.get("block", "cur_node").asInt(), 12);
    EXPECT_EQ(store.get("blockDrops", "bgn_time").asInt(), 100);
    // A value the record lacks is left absent, not written as zero.
    EXPECT_EQ(store.peek("block", "clr_node"), nullptr);

    // The record arrives inside a list, but its values are read straight from attendance, without
    // an index.
    apply("isInfoAttendance", R"([{"rounds":2,"tick_days":5}])");
    EXPECT_EQ(store.get("attendance", "tick_days").asInt(), 5);
    // The payload is a bare number, not a record, and is stored as the expired value of
    // taskNovice.
    apply("is_taskNovice_expired", "1700000000");
    EXPECT_EQ(store.get("taskNovice", "expired").asInt(), 1700000000);
}

TEST_F(Tasks, ATrainingRecordReplacesOnlyTheSlotsItCarries) {
    apply(
        "isInfoHeroTrainRequired",
        R"({"level":60,"slots":3,"trainee":[{"slot":1,"uuid":5},{"slot":2,"uuid":6},{"slot":3,"uuid":7}]})");
    // Slot 1 occurs both as trainer and as trainee; the two are stored in separate fields, so
    // neither overwrites the other. The level is left out here and keeps its 60.
    apply("isInfoHeroTrainRequired",
          R"({"trainer":[{"slot":1,"uuid":40}],"trainee":[{"slot":1,"uuid":8},{"slot":2,"uuid":9}]})");
    EXPECT_EQ(store.get("heroTrainee", 1).getInt("uuid"), 8);
    EXPECT_EQ(store.get("heroTrainee", 2).getInt("uuid"), 9);
    EXPECT_EQ(store.get("heroTrainee", 3).getInt("uuid"), 7) << "the third slot stays";
    EXPECT_EQ(store.get("heroTrainer", 1).getInt("uuid"), 40);
    EXPECT_EQ(store.get("heroTrain", "level").asInt(), 60);
}

// -- Dispatch missions ------------------------------------------------------------------------------------

TEST_F(Tasks, DispatchMissionsAreKeptOnlyFromTheDispatchReply) {
    const Value missions = V(R"([{"seqno":71,"status":0},{"seqno":72,"status":1}])");
    // Each of these two calls gets one half wrong: the first has a mission key but comes from
    // another message, the second comes from the dispatch reply under the hero key. Neither may
    // store missions.
    data.apply("isInfoTaskDispatchTask", missions,
               DealArgs{.msgType = "NtfTaskDispatch", .key = "task_user"});
    data.apply("isInfoTaskDispatchTask", missions,
               DealArgs{.msgType = "ReqTaskDispatchAction", .key = "task_hero"});
    EXPECT_FALSE(store.hasField("taskDispatchUser"));
    EXPECT_FALSE(store.hasField("taskDispatchTeam"));

    // Sent as a whole message, the lists reach their kinds with the message type and key that the
    // calls above lacked. The team mission without a seqno has no key, so one of two is kept.
    data.setData("ReqTaskDispatchAction", V(R"({"action":0,"task_info":{"level":3,"point_1":10},
                                                "task_user":[{"seqno":71}],"task_team":[{"seqno":81},{"status":2}]})"));
    EXPECT_EQ(store.get("taskDispatchUser").size(), 1u);
    EXPECT_EQ(store.get("taskDispatchTeam").size(), 1u);
    EXPECT_EQ(store.get("taskDispatchInfo", "level").asInt(), 3);

    data.setData("ReqTaskDispatchHeroAction",
                 V(R"({"action":0,"hero":[{"uuid":4,"task_id":2}],"slot_max":3})"));
    // Heroes are keyed by uuid, while slot_max from the same message goes to the user record.
    EXPECT_EQ(store.get("taskDispatchHero", 4).getInt("task_id"), 2);
    EXPECT_EQ(store.get("user", "taskDispatchSlotMax").asInt(), 3);
}

}  // namespace
}  // namespace zq
