// The stand-in's holiday exchange and business investment: the event's push at login and at a window's
// end, every refusal of an exchange, row 117's many units, coupons from summons, the investment record at
// login, goal points and an investment that reaches the next level, all kept across a restart.

#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

// Drives the event and investment requests against a server whose clock is frozen at kMonday, so a
// window opens or ends only when a test moves the time. holidayWorld supplies the event, the
// coupons (item 1118) and the investment's end; begin starts the server on it, and the fixture's
// helpers send requests and read back the stored player. Pushes are off unless a test asks for
// them, and those tests take the event frame with nextTheme before sending other requests.
constexpr std::uint32_t kEvtExchange = 0x2a;
constexpr std::uint32_t kInvest = 0x2b;
constexpr std::uint32_t kNtfThemeEvents = 0x10000014;

// The default end is 2100-01-01 00:00 UTC, far beyond kMonday. The player's 40 coupons pay for row
// 101 four times, for row 102 not at all as it costs 50, and for up to 40 units of row 117.
json holidayWorld(std::int64_t themeEnd = 4102444800) {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["diamond"] = 100;
    me["items"] = json::array({{{"gid", 1118}, {"cur", 40}}, {{"gid", 1004}, {"cur", 5}}});
    // json::array wraps the single bonus in a list of one, where plain braces around one object
    // may just copy it.
    auto row = [](int gid, json bonus, int cost) {
        return json{{"gid", gid},
                    {"bonus", json::array({bonus})},
                    {"material", json::array({{{"cat", 1}, {"gid", 1118}, {"num", cost}}})}};
    };
    // Only this row has a limit: two exchanges, well within what 40 coupons could buy.
    json limited = row(101, {{"cat", 1}, {"gid", 1004}, {"num", 2}}, 10);
    limited["cnt_max"] = 2;
    w["holiday_event"] = {
        {"theme", {{"bgn_time", kMonday - 100}, {"end_time", themeEnd}}},
        {"drops_block", {{"effective_time", themeEnd}}},
        {"drops_recruit", {{"bgn_time", kMonday - 100}, {"end_time", themeEnd}}},
        {"exchange", json::array({limited, row(102, {{"cat", 1}, {"gid", 9502}, {"num", 5}}, 50),
                                  row(117, {{"cat", 2}, {"gid", 0}, {"num", 20}}, 1)})}};
    w["invest_event"] = {{"expired", kMonday + 86400 * 10}};
    return w;
}

class StandinHoliday : public StandinServer {
protected:
    void begin(const json& world, bool pushes = false) {
        startServer(world, [pushes](standin::Options& o) { o.newDayPushes = pushes; });
        // Frozen before it is set, so the time stays exactly at kMonday until a test changes it.
        server->freezeClock(true);
        server->setClock(kMonday);
    }
    Answer exchange(RawClient& client, const json& fields) {
        return ask(client, kEvtExchange, "ProtoGame.ReqEvtExchange", "ProtoGame.RspEvtExchange", fields);
    }
    Answer invest(RawClient& client, int action) {
        return ask(client, kInvest, "ProtoGame.ReqEvtInvest", "ProtoGame.RspEvtInvest", {{"action", action}});
    }
    json me() { return server->world()["players"]["501"]; }
    std::int64_t item(std::int64_t gid) {
        // The copy keeps the record alive during the loop; me() returns a temporary, and looping
        // over a part of it would leave a dangling reference. An item without a record counts as
        // 0.
        const json held = me();
        for (const json& i : held["items"])
            if (i["gid"] == gid) return i["cur"];
        return 0;
    }
    std::optional<json> nextTheme(RawClient& client) {
        // Frames of other types are read and dropped, including a reply still on its way, so call
        // this only when no reply is awaited. The loop ends with nullopt once read() has nothing
        // to give.
        for (auto frame = client.read(); frame; frame = client.read())
            if (frame->type == kNtfThemeEvents) return codec->decode("ProtoGame.NtfThemeEvents", frame->body);
        return std::nullopt;
    }
};

// A world whose event repeats shows the window holding the clock, however long ago the first one began.
TEST_F(StandinHoliday, ARepeatingEventShowsTheWindowHoldingTheClock) {
    constexpr std::int64_t kWeek = 7 * 86400;
    // The window lasts one second less than the week it repeats by, so one ends just before the
    // next begins and no two share a moment.
    json w = holidayWorld(kMonday - 100 + kWeek - 1);
    w["holiday_event"]["repeat_days"] = 7;
    begin(w, true);
    const std::int64_t now = kMonday + 52 * kWeek + 3600;  // a year on
    // Set before the login, because the event pushed then is worked out for the current time.
    server->setClock(now);
    RawClient client(server->port());
    login(client);
    const auto shown = nextTheme(client);
    ASSERT_TRUE(shown);
    // After 52 repeats the window begins at kMonday - 100 + 52 weeks, 3700 seconds before now.
    const std::int64_t bgn = asInt((*shown)["theme"]["bgn_time"]);
    const std::int64_t end = asInt((*shown)["theme"]["end_time"]);
    EXPECT_LE(bgn, now);
    EXPECT_GE(end, now);
    EXPECT_EQ(end - bgn, kWeek - 1) << "the window keeps its length";
    EXPECT_EQ(asInt((*shown)["drops_recruit"]["end_time"]), end) << "every window moves with the theme";
    EXPECT_EQ(exchange(client, {{"gid", 117}, {"cnt", 1}}).result, 0u) << "the event runs";
}

TEST_F(StandinHoliday, TheLoginAndAWindowsEndPushTheEvent) {
    begin(holidayWorld(kMonday + 5), true);
    RawClient client(server->port());
    login(client);
    const auto first = nextTheme(client);
    ASSERT_TRUE(first) << "the event follows the login";
    EXPECT_EQ(asInt((*first)["theme"]["end_time"]), kMonday + 5);
    ASSERT_EQ((*first)["exchange"]["item"].size(), 3u);
    EXPECT_EQ((*first)["exchange"]["item"][0].value("cnt_use", json(0)), 0) << "a limited row's use";
    // The end is at kMonday + 5, so 6 seconds put the clock one past it. The client sends nothing;
    // the push has to come from the clock's move.
    server->moveClock(6);
    const auto ended = nextTheme(client);
    ASSERT_TRUE(ended) << "the theme's end is announced";
    EXPECT_FALSE(ended->contains("theme"));
    EXPECT_FALSE(ended->contains("exchange"));
}

TEST_F(StandinHoliday, ExchangesRefuseWithTheirOwnCodesAndRow117TakesManyUnits) {
    begin(holidayWorld());
    RawClient client(server->port());
    login(client);
    struct Case {
        const char* name;
        json fields;
        std::uint32_t result;
    };
    // Two units of row 101 would cost 20 coupons and stay within its limit, so 5703 there comes
    // from the rule that only row 117 takes more than one.
    const std::vector<Case> refusals = {
        {"an unknown row", {{"gid", 999}, {"cnt", 1}}, 5702},
        {"a count of 0", {{"gid", 117}, {"cnt", 0}}, 5703},
        {"many units of another row", {{"gid", 101}, {"cnt", 2}}, 5703},
        {"too few coupons", {{"gid", 102}, {"cnt", 1}}, 5704},
        {"more units of 117 than coupons", {{"gid", 117}, {"cnt", 41}}, 5704},
    };
    for (const Case& c : refusals) EXPECT_EQ(exchange(client, c.fields).result, c.result) << c.name;
    EXPECT_EQ(item(1118), 40) << "a refusal takes nothing";

    const Answer one = exchange(client, {{"gid", 101}, {"cnt", 1}});
    ASSERT_EQ(one.result, 0u);
    EXPECT_EQ(one.body["cnt_use"], 1);
    EXPECT_EQ(item(1118), 30);
    EXPECT_EQ(item(1004), 7);
    ASSERT_EQ(exchange(client, {{"gid", 101}, {"cnt", 1}}).result, 0u);
    // 20 coupons are left and the row costs 10, so this refusal can only come from the limit of
    // two.
    EXPECT_EQ(exchange(client, {{"gid", 101}, {"cnt", 1}}).result, 5705u) << "past cnt_max";

    // The last 20 coupons buy 20 units at 1 each, and each unit pays 20 diamonds: 100 + 400 = 500.
    const Answer gold = exchange(client, {{"gid", 117}, {"cnt", 20}});
    ASSERT_EQ(gold.result, 0u);
    EXPECT_EQ(me()["diamond"], 100 + 20 * 20) << "the bonus once per unit";
    EXPECT_EQ(item(1118), 0);
    EXPECT_EQ(gold.body["cnt_use"], 20);
    ASSERT_EQ(gold.body["items"].size(), 1u);
    // The record is sent even at a total of 0, so the client learns that the coupons are gone.
    EXPECT_EQ(gold.body["items"][0]["gid"], 1118);
    EXPECT_EQ(asInt(gold.body["items"][0]["cur"]), 0) << "the coupons' record carries their new total";
    for (const json& d : gold.body["drops"]["details"])
        EXPECT_NE(d["gid"], 1118) << "the drops carry what the exchange gave, not the coupons paid";

    ASSERT_TRUE(restartServer());
    EXPECT_EQ(me()["holiday_exchange_use"]["101"], 2) << "the uses are kept in the world";
    // The clock is frozen and set again for the restarted server, now one second past the theme's
    // end.
    server->freezeClock(true);
    server->setClock(4102444801);
    RawClient again(server->port());
    login(again);
    // Row 105 does not exist, yet the answer is 5701 and not 5702: the window is checked before
    // the row.
    EXPECT_EQ(exchange(again, {{"gid", 105}, {"cnt", 1}}).result, 5701u) << "after the theme";
}

TEST_F(StandinHoliday, SummonsDropCouponsWhileTheirWindowRuns) {
    json w = holidayWorld();
    w["players"]["501"]["recruit"] = {{"recruit_point", 0}};
    begin(w);
    RawClient client(server->port());
    login(client);
    const Answer drawn = ask(client, kRecruit, "ProtoGame.ReqHeroRecruit", "ProtoGame.RspHeroRecruit",
                             {{"action", 1}, {"method", 2}, {"counts", 1}});
    ASSERT_EQ(drawn.result, 0u);
    // The coupon comes in drops_evt, apart from the summon's own drops, and raises the total from
    // 40 to 41.
    EXPECT_EQ(asInt(drawn.body["drops_evt"]["details"][0]["num"]), 1);
    EXPECT_EQ(item(1118), 41);
}

// A summon window with a cap pays no more than that many coupons in it and tells the count with the event.
TEST_F(StandinHoliday, ACappedSummonWindowStopsPayingAtItsCapAndShowsTheCount) {
    json w = holidayWorld();
    w["players"]["501"]["recruit"] = {{"recruit_point", 0}};
    w["holiday_event"]["drops_recruit"]["cnt_max"] = 2;
    begin(w, true);
    RawClient client(server->port());
    login(client);
    const auto first = nextTheme(client);
    ASSERT_TRUE(first);
    EXPECT_EQ(asInt((*first)["drops_recruit"]["cnt_use"]), 0);
    EXPECT_EQ(asInt((*first)["drops_recruit"]["cnt_max"]), 2);
    std::vector<std::int64_t> paid;
    for (int draw = 0; draw < 3; ++draw) {
        const Answer drawn = ask(client, kRecruit, "ProtoGame.ReqHeroRecruit", "ProtoGame.RspHeroRecruit",
                                 {{"action", 1}, {"method", 2}, {"counts", 1}});
        ASSERT_EQ(drawn.result, 0u) << draw;
        // A draw past the cap still succeeds and only its coupon is left out, so a missing
        // drops_evt counts as 0.
        paid.push_back(drawn.body.contains("drops_evt") ? asInt(drawn.body["drops_evt"]["details"][0]["num"])
                                                        : 0);
    }
    EXPECT_EQ(paid, (std::vector<std::int64_t>{1, 1, 0}));
    EXPECT_EQ(item(1118), 42);
    RawClient again(server->port());
    login(again);
    // A fresh login is used to get the event pushed again with the current count.
    const auto later = nextTheme(again);
    ASSERT_TRUE(later);
    EXPECT_EQ(asInt((*later)["drops_recruit"]["cnt_use"]), 2) << "the count is kept with the window";
}

TEST_F(StandinHoliday, GoalsPayPointsAndAnInvestmentReachesTheNextLevel) {
    json w = holidayWorld();
    begin(w);
    RawClient client(server->port());
    const json reply = decodeLogin(login(client));
    ASSERT_TRUE(reply.contains("evt_invest_user"));
    EXPECT_EQ(reply["evt_invest_user"]["level"], 1);
    // The end in the player's record is the one set in the world's invest_event.
    EXPECT_EQ(asInt(reply["evt_invest_user"]["expired"]), kMonday + 86400 * 10);
    EXPECT_EQ(reply["evt_invest_user"]["money"], 5) << "the day's login paid goal 3101";

    const Answer query = invest(client, 0);
    ASSERT_EQ(query.result, 0u);
    // The expected number of goals is read from the level's table row, so the test follows the
    // table; the null check must come before the row is used.
    const auto* level = server->catalogue()->get_t_kd_cfg_invest_by(30101);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(query.body["task"].size(), level->Task1.size() + level->Task2.size());
    EXPECT_EQ(query.body["task"][0]["task_id"], 3101);
    EXPECT_EQ(query.body["task"][0]["get_point"], 1);
    EXPECT_EQ(query.body["task"][0]["use_point"], 1);
    // Action 0 only asks and leaves the 5 points alone. An investment costs 50, as the fall from
    // 120 to 70 below shows.
    EXPECT_EQ(invest(client, 1).result, 5711u) << "5 points are not enough";
    EXPECT_EQ(invest(client, 7).result, 5712u);

    // One investment short of level 1's threshold, and points for two more.
    ASSERT_TRUE(server->editWorld([](json& world) {
        // A reference, so that the writes reach the server's world and not a copy.
        json& rec = world["players"]["501"]["evt_invest_user"];
        rec["point"] = 300;
        rec["money"] = 120;
    }));
    // Read right before the investment, so the difference of 300 is the level's reward alone.
    const std::int64_t diamonds = me()["diamond"];
    const Answer up = invest(client, 1);
    ASSERT_EQ(up.result, 0u);
    EXPECT_EQ(up.body["evt_invest_user"]["level"], 2);
    // The investment brings the 300 points to the threshold; the level rises and the count starts
    // again from 0.
    EXPECT_EQ(up.body["evt_invest_user"].value("point", json(0)), 0);
    EXPECT_EQ(up.body["evt_invest_user"]["money"], 70);
    EXPECT_FALSE(up.body["drops"]["details"].empty()) << "the level's reward";
    EXPECT_EQ(me()["diamond"], diamonds + 300);
    EXPECT_EQ(up.body["task"][3]["task_id"], 3121) << "the new level's goals";
    const Answer more = invest(client, 1);
    // The next investment adds its 50 to the new count and reaches no level, so it brings no
    // drops.
    EXPECT_EQ(more.body["evt_invest_user"]["point"], 50);
    EXPECT_TRUE(more.body.value("drops", json::object()).value("details", json::array()).empty());

    ASSERT_TRUE(restartServer());
    EXPECT_EQ(me()["evt_invest_user"]["level"], 2) << "kept in the world";
}

}  // namespace
}  // namespace standin_test
