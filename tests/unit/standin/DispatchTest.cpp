// The stand-in's dispatch missions over raw frames: the reset's draw and what it keeps, the send's
// refusals in their order, the claim with its reward push and the level's points, and lending between
// two friends with the take-back's hold, its push to the online friend and the team mission's aid hero.

#include "tests/unit/standin/ServerFixture.h"
#include "game/config/CfgMgr.h"
#include "tools/standin/Clock.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin_test {
namespace {

using standin::jsonInt;

constexpr std::uint32_t kTaskDispatchAction = 0x10;
constexpr std::uint32_t kTaskDispatchHeroAction = 0x0f;
constexpr std::uint32_t kNtfTaskDailyPush = 0x10000011;
constexpr std::uint32_t kNtfTaskWeeklyPush = 0x10000013;

// Heroes of the shipped table: 1010102 camp 1, 3 stars, code 101; 1010104 the same code at 5 stars;
// 1010202 camp 1, 3 stars, code 102; 1020201 camp 2, 2 stars; 1020202 camp 2, 3 stars, code 202.
json heroList(std::initializer_list<std::pair<int, int>> heroes) {
    json out = json::array();
    for (const auto& [seqno, gid] : heroes) out.push_back({{"seqno", seqno}, {"gid", gid}, {"level", 10}});
    return out;
}

// A mission with status 0 keeps the camps it asks for in hero; once started, the same field holds
// the heroes sent. The bonus is 500 of item 1001, which the claim test looks for. Only the team
// offers are given an expiry here.
json waiting(std::int64_t seqno, std::int64_t taskId, json camps, std::int64_t expired = 0) {
    return {{"seqno", seqno},
            {"task_id", taskId},
            {"status", 0},
            {"expired", expired},
            {"hero", std::move(camps)},
            {"bonus", {{"cat", 1}, {"gid", 1001}, {"num", 500}}}};
}

// Both request helpers work on the board that twoFriends lays out. Times are measured from the
// frozen now handed to it, so a test must set the server clock to the same value, or its offers
// and hours no longer line up.
class StandinDispatch : public StandinServer {
protected:
    Answer board(RawClient& client, const json& fields) {
        return ask(client, kTaskDispatchAction, "ProtoGame.ReqTaskDispatchAction",
                   "ProtoGame.RspTaskDispatchAction", fields);
    }
    // Action 0 asks for the list, 1 lends a hero and 2 takes it back. A uuid of 0 is left out of
    // the request, which is how the plain query is sent.
    Answer hero(RawClient& client, int action, std::int64_t uuid = 0) {
        json fields{{"action", action}};
        if (uuid) fields["uuid"] = uuid;
        return ask(client, kTaskDispatchHeroAction, "ProtoGame.ReqTaskDispatchHeroAction",
                   "ProtoGame.RspTaskDispatchHeroAction", fields);
    }
    static std::vector<std::int64_t> seqnos(const json& list) {
        std::vector<std::int64_t> out;
        for (const json& m : list) out.push_back(asInt(m.value("seqno", json())));
        return out;
    }
    // The player comes back by value, so a result kept across a request goes stale; the tests ask
    // again after each change.
    json player(std::int64_t id) { return server->world()["players"][std::to_string(id)]; }
    // A frozen clock early in a UTC day, so a test's hours never cross a day start.
    static std::int64_t earlyInTheDay() { return standin::dayStart(standin::ServerClock{}.now()) + 1000; }

    // 501 and 502 are friends; 503 is a stranger who lends too.
    json twoFriends(std::int64_t now) {
        json w = smallWorld();
        // The second account of the small world is pointed at 502, which lets the friend log in as
        // 1002.
        w["accounts"][1]["user_id"] = 502;
        json& a = w["players"]["501"];
        a["my_hero"] = heroList({{1, 1010102}, {2, 1020201}, {3, 1010202}, {4, 1010104}, {5, 1020202}});
        a["friends"] = json::array({{{"user_id", 502}, {"online_time", 0}}});
        a["items"] = json::array();
        // The next reset is 5000 seconds off, so the lending test, which moves 4600, never reaches
        // it. Both points stand one short of or at their goal, so one quality-4 claim is enough
        // for the level. Offer 12 has already lapsed by a second, and next_seqno lies above every
        // number used.
        a["task_dispatch"] = {
            {"info", {{"op_time", now + 5000}, {"level", 1}, {"point_1", 4}, {"point_2", 1}}},
            {"user", json::array({waiting(1, 630202, {2, 1}), waiting(2, 630201, {1}), waiting(3, 630201, {2}),
                                  waiting(4, 630401, {1})})},
            {"team", json::array({waiting(10, 630211, {1, 1}, now + 4000),
                                  waiting(11, 630211, {1, 1}, now + 4000),
                                  waiting(12, 630211, {1, 1}, now - 1)})},
            {"next_seqno", 20}};
        w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Bea"}}},
                               {"my_hero", heroList({{1, 1010302}, {2, 1020201}, {3, 1040202}, {4, 1080202},
                                                     {5, 1020402}})},
                               {"friends", json::array({{{"user_id", 501}, {"online_time", 0}}})}};
        // 503 offers its hero 1 but is in nobody's friends list, so a refusal to borrow it can
        // only come from the lack of friendship.
        w["players"]["503"] = {{"user", {{"user_id", 503}}},
                               {"my_hero", heroList({{1, 1010302}})},
                               {"dispatch_offer", json::array({1})}};
        return w;
    }
};

TEST_F(StandinDispatch, TheResetDrawsFiveMissionsAndTwoOffersAndKeepsWhatRuns) {
    startServer();
    server->freezeClock(true);
    const std::int64_t now = earlyInTheDay();
    server->setClock(now);
    RawClient client(server->port());
    login(client);
    // The query itself makes the draw; no separate request starts a reset.
    const Answer first = board(client, {{"action", 0}});
    ASSERT_EQ(first.result, 0u);
    ASSERT_EQ(first.body["task_user"].size(), 5u);
    ASSERT_EQ(first.body["task_team"].size(), 2u);
    const std::int64_t opTime = asInt(first.body["task_info"]["op_time"]);
    EXPECT_EQ(opTime, standin::dayStart(now) + standin::kDaySeconds) << "the next day start";
    for (const json& m : first.body["task_user"]) {
        EXPECT_EQ(jsonInt(m.value("status", json()), -1), 0);
        const std::int64_t id = jsonInt(m.value("task_id", json()));
        // The drawn mission is checked against its own table row, so the test holds for any random
        // draw.
        const auto* row = server->catalogue()->get_t_kd_cfg_send_task_by(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->Type, 1);
        EXPECT_TRUE(row->Quality == 2 || row->Quality == 4) << "level 1 weighs qualities 2 and 4 only";
        // Until a mission starts, hero lists camps and not heroes, one single camp value for each
        // slot.
        ASSERT_EQ(static_cast<std::int64_t>(m["hero"].size()), row->Hero) << "one camp per design slot";
        for (const json& camp : m["hero"]) {
            const std::int64_t c = jsonInt(camp);
            EXPECT_TRUE(c == 1 || c == 2 || c == 4 || c == 8) << c;
        }
        EXPECT_GT(jsonInt(m["bonus"].value("num", json())), 0);
    }
    for (const json& m : first.body["task_team"])
        EXPECT_EQ(asInt(m["expired"]), opTime) << "an offer lapses at the next reset";

    // Before op_time nothing changes, also over a restart.
    server->moveClock(3600);
    // The clock stands 1000 + 3600 seconds into the day, long before op_time. Equal numbers in
    // equal order show that the query did not draw again.
    EXPECT_EQ(seqnos(board(client, {{"action", 0}}).body["task_user"]), seqnos(first.body["task_user"]));

    // Past op_time the waiting missions go; a started one stays.
    ASSERT_TRUE(server->editWorld([](json& w) {
        // The first mission is turned into a running one directly in the world: status 1, and the
        // camp list replaced by a hero number, as a real send would leave it.
        json& m = w["players"]["501"]["task_dispatch"]["user"][0];
        m["status"] = 1;
        m["hero"] = json::array({1});
    }));
    const std::int64_t kept = asInt(first.body["task_user"][0]["seqno"]);
    // The clock is set to op_time exactly, so the reset is due at that second and not one later.
    server->setClock(opTime);
    const Answer next = board(client, {{"action", 0}});
    // The running mission does not use up one of the five places: 1 kept + 5 new = 6.
    ASSERT_EQ(next.body["task_user"].size(), 6u);
    EXPECT_EQ(asInt(next.body["task_user"][0]["seqno"]), kept);
    // The first draw handed out seven numbers, five for missions and two for offers. New ones lie
    // above 7, so a number is not used again after its mission is gone.
    for (size_t i = 1; i < 6; ++i) EXPECT_GT(asInt(next.body["task_user"][i]["seqno"]), 7) << "drawn anew";
    EXPECT_EQ(asInt(next.body["task_info"]["op_time"]), opTime + standin::kDaySeconds);
}

TEST_F(StandinDispatch, SendRefusalsThenAClaimWithItsPushAndTheLevelUp) {
    const std::int64_t now = earlyInTheDay();
    startServer(twoFriends(now));
    server->freezeClock(true);
    server->setClock(now);
    RawClient client(server->port());
    login(client);
    struct Case {
        const char* name;
        std::int64_t seqno;
        json heroes;
        std::uint32_t result;
    };
    // Mission 1 asks for camps 2 and 1, mission 3 for camp 2 alone. Heroes 1 and 4 share code 101,
    // heroes 1 and 3 are both of camp 1, and hero 2 fits mission 3 by camp but has only 2 stars. A
    // refusal leaves the mission waiting, so the send below can still use mission 1.
    const std::vector<Case> refusals{
        {"a hero short", 1, {1}, 5303},
        {"a hero not held", 1, {1, 99}, 5304},
        {"two of one code", 1, {1, 4}, 5305},
        {"camps 1 and 2 need a camp-2 hero", 1, {1, 3}, 5307},
        {"a camp-2 hero of 2 stars: one 3-star is enough", 3, {2}, 5306},
        {"no such mission", 77, {1}, standin::result::kNotFound},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(board(client, {{"action", 1}, {"category", 1}, {"seqno", c.seqno}, {"hero", c.heroes}}).result,
                  c.result)
            << c.name;
    // Hero 1 has 3 stars and hero 2 only 2, which passes because one 3-star hero is enough. They
    // are listed as camps 1 and 2 while the mission says 2 and 1, so the order does not matter.
    const Answer sent = board(client, {{"action", 1}, {"category", 1}, {"seqno", 1}, {"hero", {1, 2}}});
    ASSERT_EQ(sent.result, 0u);
    // The answer to a send carries only the mission that changed, not the whole board.
    ASSERT_EQ(sent.body["task_user"].size(), 1u);
    EXPECT_EQ(jsonInt(sent.body["task_user"][0].value("status", json())), 1);
    EXPECT_EQ(asInt(sent.body["task_user"][0]["expired"]), now + 3600);
    EXPECT_EQ(board(client, {{"action", 1}, {"category", 1}, {"seqno", 1}, {"hero", {1, 2}}}).result,
              standin::result::kNotFound)
        << "started already";
    // A busy hero gives the same result as a hero not held, 5304.
    EXPECT_EQ(board(client, {{"action", 1}, {"category", 1}, {"seqno", 2}, {"hero", {1}}}).result, 5304u)
        << "hero 1 is on a personal mission";

    EXPECT_EQ(board(client, {{"action", 2}, {"category", 1}, {"seqno", 1}}).result, 5310u) << "not done";
    server->moveClock(3600);
    // The clock now equals expired, and the claim is still refused; it goes through from the next
    // second on.
    EXPECT_EQ(board(client, {{"action", 2}, {"category", 1}, {"seqno", 1}}).result, 5310u) << "at expired";
    server->moveClock(1);
    // Sent by hand so the frames on both sides of the reply can be read in order: task pushes
    // before it, the reward push straight after.
    client.send(packet(++seq_, kTaskDispatchAction,
                       codec->encode("ProtoGame.ReqTaskDispatchAction",
                                     {{"action", 2}, {"category", 1}, {"seqno", 1}})));
    // The claim counts toward the finished-missions task first: its task pushes come ahead of the reply.
    auto reply = client.read();
    while (reply && (reply->type == kNtfTaskDailyPush || reply->type == kNtfTaskWeeklyPush))
        reply = client.read();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->result, 0u);
    const json claimed = codec->decode("ProtoGame.RspTaskDispatchAction", reply->body);
    EXPECT_EQ(jsonInt(claimed.value("category", json())), 1);
    EXPECT_EQ(asInt(claimed["seqno"]), 1);
    EXPECT_EQ(jsonInt(claimed["task_info"].value("point_1", json())), 4) << "quality 2 counts no point";
    auto push = client.read();
    ASSERT_TRUE(push);
    const json drops = codec->decode("ProtoGame.NtfAsyncData", push->body);
    ASSERT_EQ(drops["drops"]["details"].size(), 1u);
    EXPECT_EQ(jsonInt(drops["drops"]["details"][0].value("gid", json())), 1001);
    // The player started with no items, so the count is exactly the 500 of this mission's bonus
    // and shows that it was paid once.
    EXPECT_EQ(standin::itemCount(player(501), 1001), 500) << "the reward is in the world";
    EXPECT_TRUE(board(client, {{"action", 0}}).body["task_user"].size() == 3u) << "the claimed mission left";

    // A quality-4 mission brings point_1 to 5 of 5 with point_2 at 1 of 1: level 2, points back to 0.
    ASSERT_EQ(board(client, {{"action", 1}, {"category", 1}, {"seqno", 4}, {"hero", {4}}}).result, 0u);
    // By now the clock is 3601 + 10801 = 14402 seconds on, past the op_time at 5000. Mission 4 can
    // still be claimed because it is running, and a reset only clears waiting missions.
    server->moveClock(10801);
    const Answer up = board(client, {{"action", 2}, {"category", 1}, {"seqno", 4}});
    ASSERT_EQ(up.result, 0u);
    EXPECT_EQ(jsonInt(up.body["task_info"].value("level", json())), 2);
    EXPECT_EQ(jsonInt(up.body["task_info"].value("point_1", json()), -1), 0);
    EXPECT_EQ(jsonInt(player(501)["task_dispatch"]["info"].value("level", json())), 2) << "saved";
}

TEST_F(StandinDispatch, LendingBetweenFriendsAndATeamMissionWithTheAidHero) {
    const std::int64_t now = earlyInTheDay();
    startServer(twoFriends(now));
    server->freezeClock(true);
    server->setClock(now);
    RawClient a(server->port());
    // a has to be online before b logs in, otherwise there is no announcement to read below and no
    // push about the lend.
    login(a);
    RawClient b(server->port());
    login(b, 1002, "key-1002");
    // The login push must be taken off first, or the read after the lend would find it in place of
    // the hero push.
    const auto online = a.read();
    ASSERT_TRUE(online) << "the friend's login is announced first";
    EXPECT_EQ(jsonInt(codec->decode("ProtoSNS.NtfFriendOnlineStatus", online->body).value("user_id", json())), 502);

    EXPECT_EQ(hero(b, 1, 2).result, 5311u) << "a 2-star hero";
    EXPECT_EQ(hero(b, 1, 99).result, standin::result::kNotFound);
    const Answer lent = hero(b, 1, 1);
    ASSERT_EQ(lent.result, 0u);
    // The time of the lend is stored with the hero; the hour before it can be taken back is
    // counted from here.
    EXPECT_EQ(asInt(lent.body["hero"][0]["op_time"]), now);
    EXPECT_EQ(jsonInt(lent.body.value("slot_max", json())), 3);
    EXPECT_EQ(hero(b, 1, 1).result, 5312u) << "lent already";
    auto pushed = a.read();
    ASSERT_TRUE(pushed) << "the online friend hears of the lend";
    const json ntf = codec->decode("ProtoGame.NtfDispatchHero", pushed->body);
    EXPECT_EQ(jsonInt(ntf.value("reason", json())), 2);
    EXPECT_EQ(asInt(ntf["dispatch_hero_list"][0]["user_id"]), 502);
    ASSERT_EQ(hero(b, 1, 3).result, 0u);
    ASSERT_EQ(hero(b, 1, 4).result, 0u);
    // Heroes 1, 3 and 4 fill the slot_max of 3. The refused lends of heroes 2 and 99 took no slot.
    EXPECT_EQ(hero(b, 1, 5).result, 5313u) << "three slots";

    // The player always sends its own hero 3, of camp 1, so the results differ only by the offer
    // and the borrowed hero. The aid hero is numbered in the lender's list, not in the player's.
    auto team = [&](std::int64_t seqno, std::int64_t aid, std::int64_t aidHero) {
        return board(a, {{"action", 1}, {"category", 2}, {"seqno", seqno}, {"hero", {3, aidHero}},
                         {"aid_user_id", aid}})
            .result;
    };
    EXPECT_EQ(team(12, 502, 1), 5302u) << "a lapsed offer";
    EXPECT_EQ(team(10, 503, 1), 5308u) << "a stranger's hero";
    EXPECT_EQ(team(10, 502, 2), 5308u) << "a hero the friend does not lend";
    EXPECT_EQ(team(10, 502, 3), 5307u) << "camps 1 and 1: the lent camp-4 hero does not fit";
    // The refusals on offer 10 did not use it up. Hero 1 of 502 is of camp 1 and is lent, so it
    // fills the second slot.
    ASSERT_EQ(team(10, 502, 1), 0u);
    // The lender's side keeps a record under the hero's number, with the name of the player who
    // borrowed it.
    EXPECT_EQ(player(502)["dispatch_lend"]["1"].value("aid_user_name", ""), "Tester");
    // The two 1s are different heroes, the player's own and the friend's. Own hero 3 is away on
    // mission 10, so hero 1 goes instead and the borrowed hero is all that stands in the way.
    EXPECT_EQ(board(a, {{"action", 1}, {"category", 2}, {"seqno", 11}, {"hero", {1, 1}}, {"aid_user_id", 502}})
                  .result,
              5309u)
        << "the friend's hero is on the player's other team mission";

    // Hero 1 is also out on a mission at this point, but the hour is checked first, so the answer
    // is 5314 and not 5315.
    EXPECT_EQ(hero(b, 2, 1).result, 5314u) << "within the hour";
    // Exactly 3600 seconds after the lend the hour counts as over, and the refusal for the same
    // hero changes to the mission that holds it.
    server->moveClock(3600);
    EXPECT_EQ(hero(b, 2, 1).result, 5315u) << "a friend's mission holds it";
    EXPECT_EQ(hero(b, 2, 5).result, 5316u) << "not lent";
    const Answer back = hero(b, 2, 3);
    ASSERT_EQ(back.result, 0u);
    EXPECT_EQ(asInt(back.body["hero"][0]["uuid"]), 3);
    // The hero taken back leaves the offer and the other two keep their order, hero 1 among them
    // although it is at work.
    EXPECT_EQ(player(502)["dispatch_offer"], json::array({1, 4}));
    const Answer query = hero(b, 0);
    ASSERT_EQ(query.body["hero"].size(), 2u);
    EXPECT_EQ(asInt(query.body["hero"][0]["task_id"]), 630211) << "the lender sees its hero at work";

    // This makes 4600 seconds since now, enough for mission 10 to be done and still before the
    // reset at 5000.
    server->moveClock(1000);
    ASSERT_EQ(board(a, {{"action", 2}, {"category", 2}, {"seqno", 10}}).result, 0u);
    // The claim is made by the borrower, yet it also changes the lender's record: the entry for
    // hero 1 no longer names a mission.
    EXPECT_FALSE(player(502)["dispatch_lend"]["1"].contains("task_id")) << "the claim frees the aid hero";
}

}  // namespace
}  // namespace standin_test
