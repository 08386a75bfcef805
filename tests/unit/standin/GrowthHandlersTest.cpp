// The stand-in's hero growth rules over raw frames: star-ups checked entry by entry against their rows
// (one bad entry refuses the batch), dismissals, resets and rollbacks with their own conditions, and the
// training base placing a hero at the trainers' level; every removed hero leaves its team and slot.

#include "tests/unit/standin/ServerFixture.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kReset = 0x05;
constexpr std::uint32_t kDecompose = 0x08;
constexpr std::uint32_t kGradate = 0x26;
constexpr std::uint32_t kRollback = 0x36;
constexpr std::uint32_t kTrain = 0x37;
constexpr std::uint32_t kNtfHeroTrain = 0x10000009;

// uuid and seqno get the same number because requests name heroes by uuid while the checks look
// them up by seqno. Without a piece the equip_1 key is left out altogether, not stored as 0.
json hero(std::int64_t seqno, std::int64_t gid, std::int64_t level = 1, std::int64_t equip1 = 0) {
    json h = {{"uuid", seqno}, {"seqno", seqno}, {"gid", gid}, {"level", level}};
    if (equip1 != 0) h["equip_1"] = equip1;
    return h;
}

// Replaces the heroes, bag and diamonds of player 501 in the small world. Pieces 7 and 8 are the
// ones that tests pass to hero() as equip1, and the 5000 diamonds are the base for the cost
// checks.
json growthWorld(json heroes) {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["my_hero"] = std::move(heroes);
    me["my_equip"] = json::array(
        {{{"seqno", 7}, {"gid", 2021101}, {"level", 1}}, {{"seqno", 8}, {"gid", 2021201}, {"level", 2}}});
    me["diamond"] = 5000;
    return w;
}

// Returns a pointer into the given player, or null when the hero is not held. The player must
// outlive the pointer, so a temporary may be passed only when the result is used within the same
// expression.
const json* heroOf(const json& player, std::int64_t seqno) {
    for (const json& h : player["my_hero"])
        if (h["seqno"] == seqno) return &h;
    return nullptr;
}

// Reads the first team only and keeps its stored order, so comparisons depend on that order.
std::vector<std::int64_t> teamOf(const json& player) {
    std::vector<std::int64_t> out;
    for (const json& h : player["teams"][0]["team_heros"]) out.push_back(h["seqno"]);
    return out;
}

// Drives a running server through a client socket and reads the results from both the replies and
// the server's world. Restarting it shows whether a change was saved.
class StandinGrowth : public StandinServer {
protected:
    // Returns a copy, so a snapshot taken before a request stays as it was and can be compared
    // with a later one.
    json me() { return server->world()["players"]["501"]; }
    // Gives the last 20 log lines, to be streamed into a failed assertion so that the server's
    // side of it is visible.
    std::string logTail() {
        std::string out;
        const std::vector<std::string> lines = log();
        // The sizes are unsigned, so the test for more than 20 lines keeps the subtraction from
        // wrapping around. With 25 lines the loop starts at 5, with 12 at 0.
        for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
            out += lines[i] + "\n";
        return out;
    }
    Answer gradate(RawClient& c, json entries) {
        return ask(c, kGradate, "ProtoGame.ReqBatchHeroGradate", "ProtoGame.RspBatchHeroGradate",
                   {{"gradate", std::move(entries)}});
    }
};

TEST_F(StandinGrowth, StarUpsCheckEveryEntryAndConsumeTheMaterials) {
    // 1-3: star-3 copies of 1010202 (two of 1010202 raise it); 4, 5: star-4 faction-1 heroes; 6: a
    // star-4 hero of faction 2; 10: a star-4 1010203 (two star-4 faction-1 heroes raise it).
    json w = growthWorld(json::array({hero(1, 1010202, 10), hero(2, 1010202, 1, 7), hero(3, 1010202),
                                      hero(4, 1010403), hero(5, 1010303), hero(6, 1020203), hero(10, 1010203),
                                      hero(11, 1010202), hero(12, 1010202), hero(13, 1010202)}));
    // Hero 2 is in the team, wears piece 7 and is later consumed, so one star-up shows what
    // happens to both the team place and the piece.
    w["players"]["501"]["teams"] = json::array(
        {{{"team", 1},
          {"team_heros", json::array({{{"position", 1}, {"seqno", 1}}, {{"position", 2}, {"seqno", 2}}})}}});
    startServer(w);
    RawClient client(server->port());
    login(client);

    // The whole player is kept, so any change left by a refused batch shows up, not just one to
    // the heroes.
    const json before = me();
    struct Bad {
        json entries;
        const char* why;
    };
    // Major materials must be copies of the id the row asks for, while minor ones only need the
    // right star and faction. Heroes 4 and 5 therefore serve hero 10 as minor materials but not as
    // major ones. In the last case the first entry would pass alone, so the batch has to be judged
    // as a whole before anything of it is kept.
    const Bad bad[] = {
        {json::array({{{"uuid", 1}, {"maj_uuid", {2}}}}), "one copy where the row asks two"},
        {json::array({{{"uuid", 1}, {"maj_uuid", {2, 4}}}}), "a material of another id"},
        {json::array({{{"uuid", 1}, {"maj_uuid", {2, 1}}}}), "the hero as its own material"},
        {json::array({{{"uuid", 1}, {"maj_uuid", {2, 99}}}}), "a hero not held"},
        {json::array({{{"uuid", 10}, {"min_uuid", {4, 6}}}}), "a minor material of another faction"},
        {json::array({{{"uuid", 10}, {"maj_uuid", {4, 5}}}}), "minor materials sent as major ones"},
        {json::array({{{"uuid", 1}, {"maj_uuid", {2, 3}}}, {{"uuid", 11}, {"maj_uuid", {3, 12}}}}),
         "a material named by two entries"},
        {json::array({{{"uuid", 1}, {"maj_uuid", {2, 3}}}, {{"uuid", 10}, {"min_uuid", {4, 6}}}}),
         "a good entry beside a bad one"},
    };
    for (const Bad& b : bad) {
        const Answer a = gradate(client, b.entries);
        EXPECT_NE(a.result, 0u) << b.why;
        EXPECT_EQ(me(), before) << b.why << ": nothing changes";
    }

    // The same kinds of entry with nothing shared between them: 1 uses 2 and 3, 10 uses 4 and 5,
    // and 11 uses 12 and 13.
    const Answer a = gradate(client, json::array({{{"uuid", 1}, {"maj_uuid", {2, 3}}},
                                                  {{"uuid", 10}, {"min_uuid", {4, 5}}},
                                                  {{"uuid", 11}, {"maj_uuid", {12, 13}}}}));
    ASSERT_EQ(a.result, 0u);
    const json now = me();
    EXPECT_EQ((*heroOf(now, 1))["gid"], 1010203);
    EXPECT_EQ((*heroOf(now, 10))["gid"], 1010204);
    // Hero 11 shows that a batch may raise two heroes of the same id, as long as each has its own
    // materials.
    EXPECT_EQ((*heroOf(now, 11))["gid"], 1010203);
    for (std::int64_t gone : {2, 3, 4, 5, 12, 13}) EXPECT_EQ(heroOf(now, gone), nullptr) << gone;
    EXPECT_NE(heroOf(now, 6), nullptr);
    EXPECT_EQ(a.body["equips"], json::array({7})) << "the piece the consumed hero wore";
    EXPECT_EQ(now["my_equip"].size(), 2u) << "and it stays in the bag";
    // The consumed heroes are listed in the order of the entries and, within an entry, in the
    // order sent. The raised heroes in my_hero start with the first entry's as well.
    EXPECT_EQ(a.body["material_hero"], json::array({2, 3, 4, 5, 12, 13}));
    ASSERT_EQ(a.body["my_hero"].size(), 3u);
    EXPECT_EQ(a.body["my_hero"][0]["gid"], 1010203);
    EXPECT_GT(asInt(a.body["my_hero"][0]["hero_power"]), 0);
    EXPECT_EQ(teamOf(now), std::vector<std::int64_t>{1}) << "a consumed hero leaves its team";

    ASSERT_TRUE(restartServer());
    // The restarted server has to load exactly the state seen before, so every change above must
    // have been saved.
    EXPECT_EQ(me(), now) << "kept across a restart";
}

TEST_F(StandinGrowth, DismissResetAndRollbackKeepTheirOwnConditions) {
    // 1: a 2-star line hero (dismissable), trainee of slot 1 and in the team; 2: a 16-star line hero at
    // level 20 wearing piece 7; 3, 4: two star-7 copies of one line; 5: a star-7 of another line with a
    // star-8 copy 6.
    json w = growthWorld(json::array({hero(1, 1019700), hero(2, 1010202, 20, 7), hero(3, 1010206),
                                      hero(4, 1010206, 1, 8), hero(5, 1010406), hero(6, 1010407)}));
    json& me0 = w["players"]["501"];
    // Heroes 1 and 3 share the team: dismissing 1 must leave 3 behind, and rolling back 3 later
    // must leave the team empty.
    me0["teams"] = json::array(
        {{{"team", 1},
          {"team_heros", json::array({{{"position", 1}, {"seqno", 1}}, {{"position", 2}, {"seqno", 3}}})}}});
    // Hero 1 is placed as a trainee by writing the world directly, so that its dismissal has a
    // training slot to clear.
    me0["hero_train"] = {
        {"trainer", json::array()},
        {"trainee", json::array({{{"slot", 1}, {"uuid", 1}, {"expired", 0}, {"ori_level", 1}}})},
        {"level", 1},
        {"slots", 3}};
    startServer(w);
    RawClient client(server->port());
    login(client);
    auto send = [&](std::uint32_t id, const char* req, const char* rsp, json fields) {
        return ask(client, id, req, rsp, std::move(fields));
    };

    EXPECT_EQ(
        send(kDecompose, "ProtoGame.ReqHeroDecompose", "ProtoGame.RspHeroDecompose", {{"uuid", {2}}}).result,
        1u)
        << "a line above two stars is not dismissed";
    const Answer d =
        send(kDecompose, "ProtoGame.ReqHeroDecompose", "ProtoGame.RspHeroDecompose", {{"uuid", {1}}});
    ASSERT_EQ(d.result, 0u) << logTail();
    EXPECT_EQ(d.body["material_hero"], json::array({1}));
    json now = me();
    EXPECT_EQ(heroOf(now, 1), nullptr);
    EXPECT_EQ(teamOf(now), std::vector<std::int64_t>{3}) << "the dismissed hero left its team";
    // The slot entry itself stays in the list; only its uuid goes back to 0, which stands for an
    // empty slot.
    EXPECT_EQ(now["hero_train"]["trainee"][0]["uuid"], 0) << "and its training slot";

    // Hero 3 is at level 1, while hero 2 at level 20 can be reset and drops to 1.
    EXPECT_EQ(send(kReset, "ProtoGame.ReqHeroReset", "ProtoGame.RspHeroReset", {{"uuid", {3}}}).result, 1u)
        << "a level-1 hero has nothing to reset";
    const Answer r = send(kReset, "ProtoGame.ReqHeroReset", "ProtoGame.RspHeroReset", {{"uuid", {2}}});
    ASSERT_EQ(r.result, 0u);
    now = me();
    EXPECT_EQ((*heroOf(now, 2))["level"], 1);
    EXPECT_EQ((*heroOf(now, 2)).value("equip_1", 0), 0) << "its piece comes off";
    EXPECT_EQ(r.body["equips"], json::array({7}));
    // The reply carries the balance that is left, not the price.
    EXPECT_EQ(asInt(r.body["diamond"]), asInt(now["diamond"]));
    // The dismissal and the reset together have cost 20, leaving 4980.
    EXPECT_EQ(asInt(now["diamond"]), 5000 - 20);

    const std::int64_t diamonds = asInt(now["diamond"]);
    auto rollback = [&](std::int64_t seqno) {
        return send(kRollback, "ProtoGame.ReqHeroRollback", "ProtoGame.RspHeroRollback", {{"uuid", seqno}});
    };
    EXPECT_EQ(rollback(4).result, 1u) << "a hero wearing a piece";
    // Heroes 5 and 6 are of one line, 1010406 and 1010407. The higher one is refused and the lower
    // one accepted, so the order of ids within a line decides which copy may go.
    EXPECT_EQ(rollback(6).result, 1u) << "a copy above the lowest star";
    EXPECT_EQ(rollback(5).result, 0u) << "the lowest of two copies of a line";
    // Hero 3 can go because hero 4, another 1010206, stays behind.
    const Answer b = rollback(3);
    ASSERT_EQ(b.result, 0u);
    EXPECT_EQ(b.body["material_hero"], json::array({3}));
    now = me();
    // The hero is not turned back in place: number 3 disappears, and the star-5 form comes back as
    // a separate entry in the reply.
    EXPECT_EQ(heroOf(now, 3), nullptr);
    EXPECT_TRUE(teamOf(now).empty());
    // The balance was noted before both successful rollbacks, of 5 and of 3, so this checks only
    // that it fell, not the price of one.
    EXPECT_LT(asInt(now["diamond"]), diamonds);
    EXPECT_EQ(asInt(b.body["diamond"]), asInt(now["diamond"]));
    ASSERT_FALSE(b.body["my_hero"].empty());
    EXPECT_EQ(b.body["my_hero"][0]["gid"], 1010205) << "the line's star-5 form comes back";
    EXPECT_EQ(rollback(4).result, 1u) << "now the last copy of its line";

    ASSERT_TRUE(restartServer());
    // The snapshot dates from before the last refused rollback, so this also shows that the
    // refusal changed nothing.
    EXPECT_EQ(me(), now);
}

TEST_F(StandinGrowth, ATraineeTrainsAtTheTrainersLevelAndGetsItsOwnBack) {
    json heroes = json::array();
    // Hero i stands at level 10 * i, so the order by level is unambiguous and each level tells
    // which hero it came from.
    for (int i = 1; i <= 7; ++i) heroes.push_back(hero(i, 1010202, 10 * i));
    json w = growthWorld(heroes);
    // The base starts without trainers and at level 0, so the server has to choose them itself
    // when the first trainee is placed.
    w["players"]["501"]["hero_train"] = {
        {"trainer", json::array()}, {"trainee", json::array()}, {"level", 0}, {"slots", 2}};
    startServer(w);
    RawClient client(server->port());
    login(client);

    // Reads up to the reply, keeping the pushes before it.
    auto train = [&](json fields, std::vector<Frame>& pushes) {
        client.send(packet(++seq_, kTrain, codec->encode("ProtoGame.ReqHeroTrain", fields)));
        for (;;) {
            auto f = client.read();
            if (!f) return Answer{};
            // The reply is recognised by the sequence number of the request; frames with another
            // number are kept as pushes. One that arrives after the reply is not read until the
            // next request.
            if (f->seq == seq_) return Answer{f->result, codec->decode("ProtoGame.RspHeroTrain", f->body)};
            pushes.push_back(*f);
        }
    };
    std::vector<Frame> pushes;
    const Answer placed = train({{"action", 2}, {"slot", 1}, {"uuid", 1}}, pushes);
    ASSERT_EQ(placed.result, 0u) << logTail();
    // The five best heroes but the trainee: 7, 6, 5, 4, 3 at levels 70 to 30.
    EXPECT_EQ(placed.body["uuid"], 1);
    // The trainee gets the level of the weakest trainer: of 70, 60, 50, 40 and 30 that is 30. Hero
    // 2 at level 20 is not among the five.
    EXPECT_EQ(placed.body["level"], 30);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].type, kNtfHeroTrain);
    const json ntf = codec->decode("ProtoGame.NtfHeroTrain", pushes[0].body);
    ASSERT_EQ(ntf["hero_train"]["trainer"].size(), 5u);
    EXPECT_EQ(ntf["hero_train"]["trainer"][0]["uuid"], 7);
    EXPECT_EQ(ntf["hero_train"]["level"], 30);
    json now = me();
    EXPECT_EQ((*heroOf(now, 1))["level"], 30);
    // The hero's own level 10 is stored in its slot, because the hero entry now shows 30 and could
    // not give it back.
    EXPECT_EQ(now["hero_train"]["trainee"][0]["ori_level"], 10);

    // Cleared so that the later check for no pushes covers only the two refusals and the removal.
    pushes.clear();
    EXPECT_EQ(train({{"action", 2}, {"slot", 2}, {"uuid", 7}}, pushes).result, 1010u) << "a trainer";
    EXPECT_EQ(train({{"action", 2}, {"slot", 2}, {"uuid", 1}}, pushes).result, 1010u) << "a trainee";
    // A uuid of 0 empties the slot. The reply names the hero that left and the level it returns
    // to.
    const Answer removed = train({{"action", 2}, {"slot", 1}, {"uuid", 0}}, pushes);
    ASSERT_EQ(removed.result, 0u);
    EXPECT_EQ(removed.body["uuid"], 1);
    EXPECT_EQ(removed.body["level"], 10);
    now = me();
    EXPECT_EQ((*heroOf(now, 1))["level"], 10);
    EXPECT_EQ(now["hero_train"]["trainee"][0]["uuid"], 0);
    EXPECT_GT(asInt(now["hero_train"]["trainee"][0]["expired"]), 0) << "the slot cools down";
    // Back at level 10, hero 1 is below the weakest trainer at 30, so the five best stay the same
    // and no push is due.
    EXPECT_TRUE(pushes.empty()) << "the trainers stayed";

    ASSERT_TRUE(restartServer());
    EXPECT_EQ(me(), now);
}

TEST_F(StandinGrowth, ATraineesLevelFollowsTheTrainersWhenTheyChange) {
    constexpr std::uint32_t kLevelUp = 0x06;
    constexpr std::uint32_t kNtfDrop = 0x10000006;
    json heroes = json::array();
    for (int i = 1; i <= 7; ++i) heroes.push_back(hero(i, 1010202, 10 * i));
    json w = growthWorld(heroes);
    w["players"]["501"]["hero_train"] = {
        {"trainer", json::array()}, {"trainee", json::array()}, {"level", 0}, {"slots", 2}};
    // A large stock of both items, so that running short cannot be what stops the level-ups below.
    w["players"]["501"]["items"] =
        json::array({{{"gid", 1001}, {"cur", 1000000}}, {{"gid", 1002}, {"cur", 1000000}}});
    startServer(w);
    RawClient client(server->port());
    login(client);
    // Works like train in the test before, but takes the message type and names as arguments,
    // because this test sends both training and level-up requests.
    auto request = [&](std::uint32_t type, const char* req, const char* rsp, json fields,
                       std::vector<Frame>& pushes) {
        client.send(packet(++seq_, type, codec->encode(req, fields)));
        for (;;) {
            auto f = client.read();
            if (!f) return Answer{};
            if (f->seq == seq_) return Answer{f->result, codec->decode(rsp, f->body)};
            pushes.push_back(*f);
        }
    };
    std::vector<Frame> pushes;
    ASSERT_EQ(request(kTrain, "ProtoGame.ReqHeroTrain", "ProtoGame.RspHeroTrain",
                      {{"action", 2}, {"slot", 1}, {"uuid", 1}}, pushes)
                  .result,
              0u)
        << logTail();
    EXPECT_EQ((*heroOf(me(), 1))["level"], 30) << "the trainers 7 to 3, the lowest at 30";

    // The weakest trainer rises: the trainers' lowest level with it, and the trainee follows.
    pushes.clear();
    // Hero 3 goes from 30 to 35 and is still the weakest trainer, now behind 70, 60, 50 and 40, so
    // the base and the trainee both move to 35.
    ASSERT_EQ(request(kLevelUp, "ProtoGame.ReqHeroLevelUp", "ProtoGame.RspHeroLevelUp",
                      {{"uuid", 3}, {"to_level", 35}}, pushes)
                  .result,
              0u)
        << logTail();
    json now = me();
    EXPECT_EQ(now["hero_train"]["level"], 35);
    EXPECT_EQ((*heroOf(now, 1))["level"], 35);
    // The stored level must stay at the hero's own 10; overwriting it with the trained 30 would
    // return the hero too high when it leaves the slot.
    EXPECT_EQ(now["hero_train"]["trainee"][0]["ori_level"], 10) << "its own level is kept";
    bool told = false;
    for (const Frame& f : pushes) {
        // Other pushes may come with the reply, so they are skipped by type before decoding. A
        // drop detail without heroes reads as an empty list.
        if (f.type != kNtfDrop) continue;
        const json drop = codec->decode("ProtoGame.NtfDrop", f.body);
        for (const json& d : drop["drops"]["details"])
            for (const json& h : d.value("my_hero", json::array()))
                if (h["seqno"] == 1 && h["level"] == 35) told = true;
    }
    EXPECT_TRUE(told) << "a drop carries the trainee's new level";

    // A hero above the weakest trainer takes its place: the lowest rises again.
    pushes.clear();
    // Hero 2 goes from 20 to 45, so the five best are 70, 60, 50, 45 and 40. Hero 3 at 35 falls
    // out, and the lowest becomes 40, not the 45 of the newcomer.
    ASSERT_EQ(request(kLevelUp, "ProtoGame.ReqHeroLevelUp", "ProtoGame.RspHeroLevelUp",
                      {{"uuid", 2}, {"to_level", 45}}, pushes)
                  .result,
              0u);
    now = me();
    EXPECT_EQ(now["hero_train"]["level"], 40) << "trainers 7, 6, 5, 2, 4";
    EXPECT_EQ((*heroOf(now, 1))["level"], 40);

    ASSERT_TRUE(restartServer());
    EXPECT_EQ(me(), now);
}

}  // namespace
}  // namespace standin_test
