// The stand-in's task book over raw frames: what the login carries, the claims with their refusals, and
// the period rolling over at the day end with its push after the new day's.

#include <map>

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::jsonInt;

constexpr std::uint32_t kTaskDailyAction = 0x45;
constexpr std::uint32_t kTaskAchieveAction = 0x0c;
constexpr std::uint32_t kTaskNoviceAction = 0x46;
constexpr std::uint32_t kTakeEventBonus = 0x3f;
constexpr std::uint32_t kNtfNewDay = 0x1000000e;
constexpr std::uint32_t kNtfTaskDaily = 0x10000011;

// A world built around kMonday, and every test must set the clock to suit it. The birth a day
// earlier makes Monday the second novice day, and next_refresh lies ahead during Monday, so the
// seeded progress survives a login on that day.
json taskWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["user"]["usr_lvl"] = 12;
    me["born_time"] = kMonday - 86400;
    // Hero level-ups (category 11) reached, chest 1 (20 points) within reach after the claim.
    me["task_daily"] = {{"next_refresh", kMonday + 86400},
                        {"usr_level", 1},
                        {"point", 0},
                        {"taken", 0},
                        {"progress", json::array({{{"category", 11}, {"progress", 1}}})}};
    // 25 lies between the targets of step 1 (20) and step 2 (40), so one claim succeeds and the
    // next is refused without further progress.
    me["task_achieve"] = {{"progress", json::array({{{"thread", 1}, {"cur_step", 1}, {"progress", 25}}})}};
    return w;
}

class StandinTaskBook : public StandinServer {
protected:
    // Three outcomes must stay apart: 0 is a listed task without progress, -1 is a claimed one,
    // and -999 means the category is not in the record at all.
    static std::int64_t progressOf(const json& record, std::int64_t category) {
        for (const json& e : record.value("progress", json::array()))
            if (jsonInt(e.value("category", json())) == category) return jsonInt(e.value("progress", json()));
        return -999;
    }
};

TEST_F(StandinTaskBook, TheLoginCarriesTheBookAndSavesIt) {
    startServer(taskWorld());
    server->freezeClock(true);
    server->setClock(kMonday + 3600);
    RawClient client(server->port());
    const json reply = decodeLogin(login(client));
    const json& daily = reply["task_daily"];
    EXPECT_EQ(jsonInt(daily["usr_level"]), 1) << "level 12 held within the tables' levels 0 to 1";
    EXPECT_EQ(jsonInt(daily["next_refresh"]), kMonday + 86400);
    EXPECT_EQ(progressOf(daily, 11), 1);
    // The seed lists category 11 alone, so a 0 here, not -999, shows that the login filled in the
    // rest.
    EXPECT_EQ(progressOf(daily, 23), 0) << "every category of the level is listed";
    EXPECT_EQ(jsonInt(reply["task_weekly"]["next_refresh"]), kMonday + 7 * 86400);
    // Seven days from the birth at kMonday - 86400, which is six days from Monday.
    EXPECT_EQ(jsonInt(reply["task_novice_expired"]), kMonday + 6 * 86400);
    // The default of -1 makes a missing field fail instead of passing as 0.
    EXPECT_EQ(jsonInt(reply["attendance"].value("rounds", json(-1))), 0);
    EXPECT_EQ(reply["task_achieve"]["progress"].size(), 1u);
    ASSERT_TRUE(restartServer());
    RawClient again(server->port());
    const json kept = decodeLogin(login(again));
    EXPECT_EQ(progressOf(kept["task_daily"], 23), 0) << "saved";
}

TEST_F(StandinTaskBook, ClaimsPayOnceAndRefuseWhatIsNotDue) {
    startServer(taskWorld());
    server->freezeClock(true);
    server->setClock(kMonday + 3600);
    RawClient client(server->port());
    login(client);
    // Action 1 opens the chest numbered param, and action 2 claims the task of category param. The
    // calls below depend on their order: chest 1 needs 20 points, which the claim of category 11
    // brings in.
    auto daily = [&](int action, int param) {
        return ask(client, kTaskDailyAction, "ProtoGame.ReqTaskDailyAction",
                   {{"action", action}, {"param", param}});
    };
    EXPECT_EQ(daily(1, 1).result, 1u) << "no points yet";
    EXPECT_EQ(daily(2, 23).result, 1u) << "campaign fights not reached";
    const Frame claimed = daily(2, 11);
    ASSERT_EQ(claimed.result, 0u);
    const json record = codec->decode("ProtoGame.RspTaskDailyAction", claimed.body)["task_daily"];
    // A claim overwrites the count with -1, so the same task cannot be claimed a second time.
    EXPECT_EQ(progressOf(record, 11), -1);
    EXPECT_EQ(jsonInt(record["point"]), 20);
    EXPECT_EQ(daily(2, 11).result, 1u) << "claimed once";
    const Frame chest = daily(1, 1);
    ASSERT_EQ(chest.result, 0u);
    const json opened = codec->decode("ProtoGame.RspTaskDailyAction", chest.body);
    // taken is a set of bits, one per chest. Chest 1 sets the lowest, giving 1, and that bit
    // refuses the second opening.
    EXPECT_EQ(jsonInt(opened["task_daily"]["taken"]), 1);
    EXPECT_FALSE(opened["drops"]["details"].empty());
    EXPECT_EQ(daily(1, 1).result, 1u) << "the chest's bit is set";

    const Frame step =
        ask(client, kTaskAchieveAction, "ProtoGame.ReqTaskAchieveAction", {{"action", 1}, {"thread", 1}});
    ASSERT_EQ(step.result, 0u) << "25 reaches step 1's target of 20";
    const json line =
        codec->decode("ProtoGame.RspTaskAchieveAction", step.body)["task_achieve"]["progress"][0];
    // A claim moves the line one step on and takes nothing off the count. The repeat is refused
    // because 25 is below 40.
    EXPECT_EQ(jsonInt(line["cur_step"]), 2);
    EXPECT_EQ(jsonInt(line["progress"]), 25) << "the count carries to the next step";
    EXPECT_EQ(
        ask(client, kTaskAchieveAction, "ProtoGame.ReqTaskAchieveAction", {{"action", 1}, {"thread", 1}})
            .result,
        1u)
        << "step 2 wants 40";
}

TEST_F(StandinTaskBook, TheDayEndRollsThePeriodAfterTheNewDay) {
    startServer(taskWorld(), [](standin::Options& o) { o.newDayPushes = true; });
    server->freezeClock(true);
    // Two seconds before the day end, so the login happens in the old period and moveClock(2)
    // reaches next_refresh exactly.
    server->setClock(kMonday + 86400 - 2);
    RawClient client(server->port());
    login(client);
    std::optional<Frame> frame;
    // Skips the login's other pushes. The loop also ends when no frame comes, which the assertion
    // after it reports.
    do frame = client.read();
    while (frame && frame->type != kNtfNewDay);
    ASSERT_TRUE(frame) << "the login's new day";
    EXPECT_EQ(jsonInt(codec->decode("ProtoGame.NtfNewDay", frame->body)["additional"]["labyrinth_bgn"]),
              kMonday)
        << "a season runs on Monday";
    server->moveClock(2);
    // Other features' login pushes may still be queued ahead of the day end.
    std::optional<Frame> newDay;
    do newDay = client.read();
    while (newDay && newDay->type != kNtfNewDay);
    ASSERT_TRUE(newDay) << "the day end's new day";
    // No skipping here: the daily record must be the very next frame, so a client learns of the
    // new day before it gets the new tasks.
    auto rolled = client.read();
    ASSERT_TRUE(rolled);
    ASSERT_EQ(rolled->type, kNtfTaskDaily) << "the daily period follows the new day";
    const json push = codec->decode("ProtoGame.NtfTaskDaily", rolled->body);
    // A reason of 0 may be absent from the decoded message, hence the default.
    EXPECT_EQ(jsonInt(push.value("reason", json(0))), 0);
    EXPECT_EQ(jsonInt(push["task_daily"]["next_refresh"]), kMonday + 2 * 86400);
    // The seed had 1, so 0 shows the count was reset, while -999 would mean the task had dropped
    // out of the list.
    EXPECT_EQ(progressOf(push["task_daily"], 11), 0);
}

// A chest while the medal pass and the holiday's daily-task bonus run: EventReward's medal points in the
// pass record, the bonus entry of that position and the coupons, all kept in the world.
TEST_F(StandinTaskBook, AChestAddsThePassPointsAndTheBonusEntry) {
    json w = taskWorld();
    // 20 points meet chest 1 directly, so no task has to be claimed first.
    w["players"]["501"]["task_daily"]["point"] = 20;
    w["players"]["501"]["items"] = json::array();
    // Both windows run from Monday to its end and contain the test's clock, an hour after
    // midnight. The bonus entries stand in reverse order on purpose: a lookup by array position
    // instead of idx would pay nine of 1007, not three of 1006.
    w["holiday_event"] = {
        {"theme", {{"bgn_time", kMonday}, {"end_time", kMonday + 86400}}},
        {"drops_task_daily",
         {{"bgn_time", kMonday},
          {"end_time", kMonday + 86400},
          {"bonus",
           json::array({{{"idx", 2}, {"bonus", json::array({{{"cat", 1}, {"gid", 1007}, {"num", 9}}})}},
                        {{"idx", 1}, {"bonus", json::array({{{"cat", 1}, {"gid", 1006}, {"num", 3}}})}}})}}}};
    startServer(w);
    server->freezeClock(true);
    server->setClock(kMonday + 3600);
    RawClient client(server->port());
    login(client);
    const Frame chest =
        ask(client, kTaskDailyAction, "ProtoGame.ReqTaskDailyAction", {{"action", 1}, {"param", 1}});
    ASSERT_EQ(chest.result, 0u);
    const json details = codec->decode("ProtoGame.RspTaskDailyAction", chest.body)["drops"]["details"];
    // Stays at -1 if no detail carries medal points, so a missing entry cannot be taken for an
    // award.
    std::int64_t medal = -1;
    std::map<std::int64_t, std::int64_t> items;
    for (const json& d : details) {
        if (d.contains("medal")) medal = jsonInt(d["medal"]["medal"]);
        if (d.contains("gid")) items[jsonInt(d["gid"])] = jsonInt(d.value("chg", json()));
    }
    EXPECT_EQ(medal, 20) << "chest 1's EventReward of 20 medal points";
    // operator[] on the map yields 0 for an absent item, which fails the comparison cleanly. For
    // 1007 the test uses count(), since there absence itself is the point.
    EXPECT_EQ(items[1006], 3) << "the bonus entry of position 1 only";
    EXPECT_EQ(items.count(1007), 0u);
    EXPECT_GT(items[1118], 0) << "holiday coupons";
    const json me = server->world()["players"]["501"];
    EXPECT_EQ(jsonInt(me["medal"]["medal"]), 20) << "the world keeps the pass points";
    EXPECT_EQ(jsonInt(me["task_daily"]["taken"]), 1);
    EXPECT_EQ(
        ask(client, kTaskDailyAction, "ProtoGame.ReqTaskDailyAction", {{"action", 1}, {"param", 9}}).result,
        1u)
        << "beyond the level's chests";
}

TEST_F(StandinTaskBook, LinesRefuseClosedLinesAndDaysNotReached) {
    json w = taskWorld();
    // A reference into w, so all edits through it must come before startServer(w).
    json& me = w["players"]["501"];
    me["block"] = {{"cur_node", 1030612}};
    me["task_achieve"]["progress"].push_back({{"thread", 5}, {"cur_step", 1}, {"progress", 50}});
    // Thread 3 belongs to the first novice day and thread 5 to the second. Both are claimable by
    // their progress, so a refusal comes from the clock.
    me["task_novice"] = {{"progress", json::array({{{"thread", 3}, {"cur_step", 1}, {"progress", 5}},
                                                   {{"thread", 5}, {"cur_step", 1}, {"progress", 5}}})}};
    startServer(w);
    server->freezeClock(true);
    server->setClock(kMonday + 3600);  // born a day before: novice day 2
    RawClient client(server->port());
    login(client);
    auto achieve = [&](int thread) {
        return ask(client, kTaskAchieveAction, "ProtoGame.ReqTaskAchieveAction",
                   {{"action", 1}, {"thread", thread}})
            .result;
    };
    auto novice = [&](int thread) {
        return ask(client, kTaskNoviceAction, "ProtoGame.ReqTaskNoviceAction",
                   {{"action", 1}, {"thread", thread}})
            .result;
    };
    // Reaching the node is not enough; the line opens once cur_node has gone beyond it.
    EXPECT_EQ(achieve(5), 1u) << "cur_node equal to the StagePoint keeps line 5 closed";
    EXPECT_EQ(novice(5), 0u) << "a day-2 line on day 2";
    EXPECT_EQ(novice(3), 0u) << "a day-1 line";
    const json kept = server->world()["players"]["501"]["task_novice"]["progress"];
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(jsonInt(kept[0]["cur_step"]), 2) << "saved in the world";
    // Sets the clock back to one second after the birth, when day-2 lines are still closed.
    server->setClock(kMonday - 86400 + 1);  // novice day 1
    EXPECT_EQ(novice(5), 1u) << "day 2 not reached";
    // Exactly seven days after the birth, the same instant the login reports as
    // task_novice_expired. The end itself is already outside the period.
    server->setClock(kMonday + 6 * 86400);
    EXPECT_EQ(novice(3), 1u) << "the period has ended";
}

TEST_F(StandinTaskBook, SevenDayLoginClaimsReachedDaysOnce) {
    json w = taskWorld();
    // Starting from zero makes the balance after the claim equal to the award.
    w["players"]["501"]["diamond"] = 0;
    startServer(w);
    server->freezeClock(true);
    const std::int64_t born = kMonday - 86400;
    server->setClock(born + 86400);  // exactly one day: day 2 not yet reached
    RawClient client(server->port());
    login(client);
    // param goes out as an array with the day number, counted from 1 to 7; 0 and 8 below are the
    // values just outside.
    auto take = [&](json param) {
        return ask(client, kTakeEventBonus, "ProtoGame.ReqTakeEventBonus", "ProtoGame.RspTakeEventBonus",
                   {{"event", 1}, {"param", std::move(param)}});
    };
    // A day counts as reached once more than its full 24-hour steps have passed: day 2 needs over
    // 86400 seconds since the birth, so one second more makes the last claim succeed.
    EXPECT_EQ(take(json::array({2})).result, 1u) << "day 2 at exactly 24 h";
    EXPECT_EQ(take(json::array({0})).result, 1u);
    EXPECT_EQ(take(json::array({8})).result, 1u);
    const Answer day1 = take(json::array({1}));
    ASSERT_EQ(day1.result, 0u);
    EXPECT_EQ(jsonInt(day1.body["event"]), 1);
    // event_info returns the flags of the claimed days, not the day claimed. Day 1 gives 1, and
    // day 2 adds 2, so the last claim answers 3.
    EXPECT_EQ(day1.body["event_info"], json::array({1}));
    EXPECT_FALSE(day1.body["drops"]["details"].empty()) << "500 diamonds";
    EXPECT_EQ(jsonInt(server->world()["players"]["501"]["diamond"]), 500);
    EXPECT_EQ(jsonInt(server->world()["players"]["501"]["bit_flag_evt_7days_login"]), 1) << "saved";
    EXPECT_EQ(take(json::array({1})).result, 1u) << "claimed once";
    server->setClock(born + 86400 + 1);
    EXPECT_EQ(take(json::array({2})).body["event_info"], json::array({3}));
}

TEST(StandinLabyrinthSeason, MondayToFriday) {
    for (int day = 0; day < 7; ++day) {
        // Days 0 to 4 give a season that began on that week's Monday, whatever the day asked
        // about. Saturday and Sunday, 5 and 6, give null.
        const json season = standin::labyrinthSeason(kMonday + day * 86400 + 3600);
        EXPECT_EQ(season.is_null(), day >= 5) << day;
        if (!season.is_null()) {
            EXPECT_EQ(jsonInt(season["labyrinth_bgn"]), kMonday);
        }
    }
}

}  // namespace
}  // namespace standin_test
