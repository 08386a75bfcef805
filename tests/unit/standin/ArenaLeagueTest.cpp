// The stand-in's arena league over raw frames: the query, offers, a team view, the ladder, a fight that
// moves points and lands in both logs, a replay that equals the fight, the defender told at once when
// logged in and at the next login when not, the ticket item spent once free challenges are gone, and the
// season's close.

#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

constexpr std::int64_t kTicket = 1007;
constexpr std::uint32_t kTipsEvent = 0x10000015;

// Two players share this world: 501, the attacker with two level 100 heroes, and 502, whose single
// level 1 hero makes the fight's outcome predictable. The clock stands still at Monday noon, so
// season times, free challenges and battle times don't drift while a test runs.
class StandinArena : public StandinServer {
protected:
    void SetUp() override {
        json w = smallWorld();
        w["accounts"].push_back({{"account", 1003}, {"login_key", "key-1003"}, {"user_id", 502}});
        json& p = w["players"]["501"];
        p["user"]["usr_lvl"] = 10;
        p["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 100}},
                                    {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", 100}}});
        json rival = p;
        // The copy of 501 gets a whole new user object, so the level 10 set above isn't carried
        // over; what isn't replaced here stays as 501 has it.
        rival["user"] = {{"user_id", 502}, {"name", "rival"}};
        rival["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 1}}});
        // The only hero stands at position 2, which leaves position 1 empty on purpose: the team
        // view has to show the gap instead of closing it up.
        rival["teams"] = json::array({{{"team", 1}, {"team_heros", {{{"position", 2}, {"seqno", 1}}}}}});
        w["players"]["502"] = rival;
        // The login's pushes carry the waiting attack tip.
        startServer(w, [](standin::Options& o) { o.newDayPushes = true; });
        server->setClock(kMondayNoon);
        server->freezeClock(true);
    }
    // Every arena action travels in the same request and differs only by number. Fields that an
    // action has no use for go out as 0 or an empty array.
    Answer act(RawClient& c, std::int64_t action, std::int64_t target = 0, std::int64_t time = 0,
               const json& heros = json::array()) {
        return ask(
            c, kArenaUserAction, "ProtoGame.ReqArenaUserAction", "ProtoGame.RspArenaUserAction",
            {{"action", action}, {"target_uid", target}, {"battle_time", time}, {"team_heros", heros}});
    }
    json attackers() {
        return json::array({{{"position", 1}, {"seqno", 1}}, {{"position", 2}, {"seqno", 2}}});
    }
    json player(const char* id) { return server->world()["players"][id]; }
    // Reads what the connection was sent until it falls quiet: whether an attack tip (reason 3) came.
    bool toldOfAttack(RawClient& c) {
        // Reading goes on after a match until 400 ms pass without a frame. That drains the
        // connection, so the next call judges only pushes sent since, and every other push read
        // here is lost to the test.
        bool told = false;
        while (auto f = c.read(std::chrono::milliseconds(400)))
            if (f->type == kTipsEvent &&
                asInt(codec->decode("ProtoGame.NtfTipsEvent", f->body)["reason"]) == 3)
                told = true;
        return told;
    }
};

TEST_F(StandinArena, QueryOfferTeamAndLadder) {
    RawClient c(server->port());
    login(c);
    const Answer q = act(c, 0);
    ASSERT_EQ(q.result, 0u);
    const json user = q.body["arena_user"];
    EXPECT_EQ(asInt(user["season_bgn"]), kMondayNoon - 43200);
    // Noon less 43200 seconds is Monday 00:00. Seven days less 7200 seconds later is Sunday 22:00,
    // two hours before the week itself ends.
    EXPECT_EQ(asInt(user["season_end"]), kMondayNoon - 43200 + 7 * 86400 - 7200);
    EXPECT_EQ(asInt(user["ticket_cur"]), 3) << "3 free challenges without VIP";
    EXPECT_EQ(asInt(user["ticket_max"]), 3);
    EXPECT_EQ(asInt(user["ticket_reset"]), kMondayNoon + 43200);
    EXPECT_EQ(asInt(user["daily_end"]), kMondayNoon + 43200);
    EXPECT_EQ(asInt(user["point"]), 1000);
    ASSERT_EQ(q.body["rank"].size(), 20u) << "the ladder's top";
    // Starts far above the ladder's points so that the first entry passes. Equal neighbours pass
    // too: the order is non-increasing, not strict.
    std::int64_t last = 1 << 30;
    for (const json& e : q.body["rank"]) {
        EXPECT_LE(asInt(e["point"]), last);
        last = asInt(e["point"]);
    }
    EXPECT_EQ(asInt(q.body["rank"][0]["idx"]), 1);

    const Answer o = act(c, 25);
    ASSERT_EQ(o.result, 0u);
    ASSERT_EQ(o.body["target"].size(), 4u);
    for (const json& t : o.body["target"]) EXPECT_NE(asInt(t["user"]["user_id"]), 501) << "never oneself";

    const Answer guard = act(c, 22, 3);
    ASSERT_EQ(guard.result, 0u);
    EXPECT_FALSE(guard.body["team"]["team"]["hero"].empty());
    EXPECT_EQ(asInt(guard.body["arena_user"]["point"]), 1000) << "the requester's own record";
    const Answer rival = act(c, 22, 502);
    ASSERT_EQ(rival.result, 0u);
    EXPECT_EQ(rival.body["team"]["target"]["user"]["name"], "rival");
    ASSERT_EQ(rival.body["team"]["team"]["hero"].size(), 2u) << "position 1 empty, the hero at 2";
    EXPECT_EQ(asInt(rival.body["team"]["team"]["hero"][0]["gid"]), 0);
    EXPECT_EQ(asInt(rival.body["team"]["team"]["hero"][1]["gid"]), 1000100);
    EXPECT_EQ(act(c, 22, 777).result, standin::result::kNotFound);

    // The ladder action gives 50 entries where the query gave 20, and both are cuts of a league of
    // 60.
    EXPECT_EQ(act(c, 21).body["rank"].size(), 50u);
    ASSERT_TRUE(restartServer());
    EXPECT_EQ(server->world()["arena_league"]["players"].size(), 60u) << "the league is kept";
}

TEST_F(StandinArena, AFightMovesPointsLogsBothSidesAndReplaysTheSame) {
    RawClient c(server->port());
    login(c);
    RawClient d(server->port());
    login(d, 1003, "key-1003");
    // This also drains the pushes of the login, so a tip read after the fight can only come from
    // the fight.
    EXPECT_FALSE(toldOfAttack(d)) << "nothing waits before the fight";
    const Answer won = act(c, 11, 502, 0, attackers());
    ASSERT_EQ(won.result, 0u) << ::testing::PrintToString(log());
    ASSERT_TRUE(won.body["arena_fight"]["is_win"]);
    // The gain is read from the reply, not fixed, and the other figures must balance against it:
    // with a gain of 16, say, the attacker would stand at 1016, the defender at 984, and the
    // defender's log would show -16.
    const std::int64_t gain = asInt(won.body["arena_fight"]["atk_chg_point"]);
    EXPECT_EQ(asInt(won.body["arena_user"]["point"]), 1000 + gain);
    EXPECT_EQ(asInt(won.body["arena_user"]["ticket_cur"]), 2);
    EXPECT_EQ(asInt(player("502")["arena"]["arena_user"]["point"]), 1000 - gain);

    EXPECT_TRUE(toldOfAttack(d)) << "the defender, logged in, is told at once";

    const Answer mine = act(c, 23);
    ASSERT_EQ(mine.body["log"].size(), 1u);
    EXPECT_TRUE(mine.body["log"][0]["arena_fight"]["is_attacker"]);
    EXPECT_EQ(mine.body["log"][0]["target"]["user"]["name"], "rival");
    const Answer theirs = act(d, 23);
    ASSERT_EQ(theirs.body["log"].size(), 1u);
    EXPECT_FALSE(theirs.body["log"][0]["arena_fight"]["is_attacker"]);
    EXPECT_FALSE(theirs.body["log"][0]["arena_fight"]["is_win"]);
    EXPECT_EQ(asInt(theirs.body["log"][0]["arena_fight"]["def_chg_point"]), -gain);

    // A replay is looked up by the opponent's id and the battle time in the asker's own log. Each
    // side therefore names the other, 502 here and 501 below, and both must get the same report.
    const Answer replay = act(c, 24, 502, asInt(mine.body["log"][0]["battle_time"]));
    ASSERT_EQ(replay.result, 0u);
    EXPECT_EQ(replay.body["report"], won.body["report"]) << "the replay is the fight";
    const Answer theirReplay = act(d, 24, 501, asInt(theirs.body["log"][0]["battle_time"]));
    EXPECT_EQ(theirReplay.body["report"], won.body["report"]);
    EXPECT_EQ(act(c, 24, 502, 5).result, standin::result::kNotFound) << "no such fight";
}

TEST_F(StandinArena, TicketsAfterFreeChallengesAndTheOfflineDefender) {
    RawClient c(server->port());
    login(c);
    // Uses up the three free challenges; the same opponent may be fought again each time.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(act(c, 11, 502, 0, attackers()).result, 0u);
    // A snapshot of the whole world, so that a refusal which touched points, logs or tickets would
    // show up in the comparison.
    const json before = server->world();
    EXPECT_EQ(act(c, 11, 502, 0, attackers()).result, 4902u) << "no free challenge, no ticket";
    EXPECT_EQ(server->world(), before);
    // With no challenge left this still answers kNotFound and not 4902, so the target is checked
    // before the ticket.
    EXPECT_EQ(act(c, 11, 501, 0, attackers()).result, standin::result::kNotFound) << "oneself";

    // Replaces the whole item list, which is why the ticket can be read back at index 0. Once
    // spent, its record stays in the list with a count of 0.
    server->editWorld([](json& w) {
        w["players"]["501"]["items"] = json::array({{{"gid", kTicket}, {"cur", 1}}});
    });
    const Answer paid = act(c, 11, 502, 0, attackers());
    ASSERT_EQ(paid.result, 0u);
    EXPECT_EQ(asInt(player("501")["items"][0]["cur"]), 0) << "the ticket is spent";
    ASSERT_EQ(paid.body["items"].size(), 1u) << "and its record comes with the reply";
    EXPECT_EQ(asInt(paid.body["items"][0]["gid"]), kTicket);
    EXPECT_EQ(asInt(paid.body["items"][0]["cur"]), 0);
    EXPECT_EQ(asInt(player("501")["arena"]["arena_user"]["ticket_cur"]), 0);
    // Three free fights and the paid one; the two refused attempts left no entry.
    EXPECT_EQ(player("501")["arena"]["log"].size(), 4u);

    // 502 was offline: told at its login, until it reads its log.
    RawClient d(server->port());
    ASSERT_EQ(login(d, 1003, "key-1003").result, 0u);
    EXPECT_TRUE(toldOfAttack(d));
    // The answer isn't needed. Reading the log is what stops the tip at the next login.
    act(d, 23);
    RawClient again(server->port());
    ASSERT_EQ(login(again, 1003, "key-1003").result, 0u);
    EXPECT_FALSE(toldOfAttack(again)) << "the log was read";

    // This is exactly the season_end of the first test, so the end is exclusive: at that very
    // second the league is already closed.
    server->setClock(kMondayNoon - 43200 + 7 * 86400 - 7200);  // Sunday 22:00
    EXPECT_EQ(act(c, 11, 502, 0, attackers()).result, 4901u) << "the season has closed";
}

}  // namespace
}  // namespace standin_test
