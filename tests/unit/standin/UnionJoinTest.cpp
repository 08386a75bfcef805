// The stand-in's ways into a union: the list and its searches, the ranking pages, applying and
// withdrawing, automatic unions, the automatic join and founding a union.

#include <fstream>

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using namespace std::chrono_literals;
using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kAllyList = 0x21, kUserApply = 0x47, kAutoJoin = 0x1a, kCreate = 0x1e,
                        kAllyApply = 0x18;

// 501 (level 20, outside any union) and 502 (an officer of union 5). Unions in ranking order: 8 (level 3,
// tag of two bytes), 5 (level 2, approval), 6 (level 1, automatic from level 30), 7 (level 1, automatic),
// then 100 to 124 (level 1, no activity).
json joinWorld() {
    // Builds on the fixture's small world and puts 502 in the second account, so a second client
    // can log in as the officer who hears of applications.
    json w = smallWorld();
    w["accounts"][1]["user_id"] = 502;
    w["players"]["501"]["user"]["usr_lvl"] = 20;
    w["players"]["501"]["diamond"] = 600;
    w["players"]["502"] = {{"user", {{"user_id", 502}, {"name", "Aide"}}},
                           {"my_ally", {{"ally_id", 5}, {"ally_rank", 2}, {"op_time", 1}}}};
    // Makes one union record as the world file holds it. autoApprove decides between joining at
    // once and waiting for an officer, and minLevel is the player level the union asks for.
    const auto u = [](int id, int level, int activity, const char* name, const char* flag, bool autoApprove,
                      int minLevel) {
        return json{
            {"ally", {{"ally_id", id}, {"level", level}, {"name", name}, {"flag", flag}, {"avatar", 2}}},
            {"activity", activity},
            {"qualification", {{"auto_approve", autoApprove}, {"level", minLevel}}}};
    };
    // The records stand out of ranking order on purpose of the expected lists: 8 leads by level 3,
    // 5 follows with level 2, and 6 comes before 7 at level 1 because its activity is 50 against
    // 10.
    w["unions"] =
        json::array({u(5, 2, 100, "Crew", "ABC", false, 0), u(6, 1, 50, "Auto Crew", "AUT", true, 30),
                     u(7, 1, 10, "Open Gate", "XYZ", true, 0), u(8, 3, 0, "Crew Two", "CR", false, 0)});
    // The 25 fillers bring the world to 29 unions, enough for a full page of 20 and a shorter one
    // after it. They tie on level and activity, and the tests expect them in ascending id, which
    // is also the order of insertion.
    for (int id = 100; id <= 124; ++id)
        w["unions"].push_back(u(id, 1, 0, ("Filler " + std::to_string(id)).c_str(), "F00", false, 0));
    return w;
}

class StandinUnionJoin : public StandinServer {
protected:
    // The server has to run before the clients are made, since they need its port. The two reads
    // at the end use up the login pushes: no test wants type 0, so they drop what arrived and
    // later counts start from nothing.
    void start(json w = joinWorld()) {
        startServer(std::move(w));
        me = std::make_unique<RawClient>(server->port());
        aide = std::make_unique<RawClient>(server->port());
        login(*me);
        login(*aide, 1002, "key-1002");
        (void)pushes(*me, 0, "");
        (void)pushes(*aide, 0, "");
    }
    // Asks as 501. An empty tag or name is left out of the request instead of being sent as an
    // empty string, so a search by id carries neither.
    Answer list(std::int64_t reason, const std::string& flag, const std::string& name, std::int64_t id = 0,
                std::int64_t lastRank = 0) {
        json fields = {{"reason", reason}, {"ally_id", id}, {"last_rank", lastRank}};
        if (!flag.empty()) fields["ally_flag"] = flag;
        if (!name.empty()) fields["ally_name"] = name;
        return ask(*me, kAllyList, "ProtoGame.ReqAllyList", "ProtoGame.RspAllyList", fields);
    }
    // Keeps the order of the reply, so comparing with an expected list checks the ranking as well
    // as the members. A reply without a list counts as empty.
    static std::vector<std::int64_t> ids(const json& body) {
        std::vector<std::int64_t> out;
        for (const json& b : body.value("list", json::array())) out.push_back(asInt(b["ally"]["ally_id"]));
        return out;
    }
    // The target is a union id here. The tests use action 1 to apply and action 9 to withdraw.
    Answer apply(std::int64_t action, std::int64_t target) {
        return ask(*me, kUserApply, "ProtoGame.ReqUserAllyApplyAction", "ProtoGame.RspUserAllyApplyAction",
                   {{"action", action}, {"target", target}});
    }
    // Reads until 300 ms pass without a frame and drops frames of other types. Two calls in a row
    // for different types would therefore lose the second kind, and each call costs at least that
    // silence.
    std::vector<json> pushes(RawClient& c, std::uint32_t type, const char* name) {
        std::vector<json> out;
        while (auto f = c.read(300ms))
            if (f->type == type) out.push_back(codec->decode(name, f->body));
        return out;
    }
    // Reads back the file the server writes, so a check on it proves the change was saved and not
    // just answered. With exceptions off, a missing or broken file gives a discarded value instead
    // of a throw.
    json saved() {
        std::ifstream in(fx.dataDir + "/world.json");
        return json::parse(in, nullptr, false);
    }
    // The pointer leads into w, so w must outlive it. Passing saved() directly works because the
    // temporary lasts to the end of the full expression, and value() hands back a copy.
    static const json* unionIn(const json& w, std::int64_t id) {
        for (const json& u : w["unions"])
            if (jsonInt(u["ally"]["ally_id"]) == id) return &u;
        return nullptr;
    }
    std::unique_ptr<RawClient> me, aide;
};

TEST_F(StandinUnionJoin, TheListSearchesByTagNameIdOrTextAndPagesTheRanking) {
    start();
    using Ids = std::vector<std::int64_t>;
    struct Case {
        const char* what;
        std::int64_t reason;
        std::string flag, name;
        std::int64_t id, lastRank;
        Ids expected;
    };
    // Searches by text still answer in ranking order: "Crew" is in the names of 8, 5 and 6. They
    // also mind the case, since "CR" finds 8 by its tag but not the others by "Crew". The page
    // after rank 2 holds ranks 3 to 22: unions 6 and 7, then eighteen fillers, 100 to 117.
    const std::vector<Case> cases = {
        {"a tag, byte for byte", 1, "ABC", "ABC", 0, 0, {5}},
        {"a tag in another case is another tag", 1, "abc", "abc", 0, 0, {}},
        {"a name, whole", 2, "", "Crew", 0, 0, {5}},
        {"an id", 3, "", "", 7, 0, {7}},
        {"a name or tag holding the text", 4, "Crew", "Crew", 0, 0, {8, 5, 6}},
        {"a two-byte tag is found by text", 4, "CR", "CR", 0, 0, {8}},
        {"the ranking after a rank", 11, "", "", 0, 2, {6,   7,   100, 101, 102, 103, 104, 105, 106, 107,
                                                        108, 109, 110, 111, 112, 113, 114, 115, 116, 117}},
    };
    for (const Case& c : cases) {
        const Answer a = list(c.reason, c.flag, c.name, c.id, c.lastRank);
        ASSERT_EQ(a.result, result::kOk) << c.what;
        EXPECT_EQ(ids(a.body), c.expected) << c.what;
    }

    // Reason 0 with no search text gives the top of the ranking, cut at ten entries where a
    // ranking page has twenty.
    const Answer recommended = list(0, "", "");
    EXPECT_EQ(ids(recommended.body), (Ids{8, 5, 6, 7, 100, 101, 102, 103, 104, 105})) << "ten at most";
    const json& first = recommended.body["list"][0];
    EXPECT_EQ(jsonInt(first["rank"]), 1);
    EXPECT_EQ(jsonInt(first["max_member"]), 40) << "level 3 holds 40";
    // The records built above carry no member count; 502 is the one player joinWorld() puts into
    // union 5.
    EXPECT_EQ(jsonInt(recommended.body["list"][1]["cur_member"]), 1);
    EXPECT_TRUE(recommended.body["list"][2]["qualification"].value("auto_approve", false));

    // The last rank is exclusive: after 20 come ranks 21 to 29, and after 29 an empty list.
    const Answer last = list(11, "", "", 0, 20);
    ASSERT_EQ(ids(last.body).size(), 9u) << "29 unions: the second page holds the last nine";
    EXPECT_EQ(jsonInt(last.body["list"][0]["rank"]), 21);
    EXPECT_TRUE(ids(list(11, "", "", 0, 29).body).empty());
    EXPECT_EQ(list(7, "", "").result, result::kBadRequest);
}

TEST_F(StandinUnionJoin, AnApplicationWaitsForTheOfficersAndIsWithdrawnAnAutomaticUnionTakesThePlayer) {
    start();
    EXPECT_EQ(apply(1, 6).result, result::kAllyLevelLow) << "union 6 asks level 30";
    // The fillers start at 100, so no union has the id 99.
    EXPECT_EQ(apply(1, 99).result, result::kNotFound);

    Answer a = apply(1, 5);
    ASSERT_EQ(a.result, result::kOk);
    ASSERT_EQ(a.body["user_ally_apply"].size(), 1u);
    EXPECT_EQ(asInt(a.body["user_ally_apply"][0]["ally_id"]), 5);
    EXPECT_FALSE(a.body.contains("my_ally")) << "not in yet";
    // The officer's client was drained in start(), so exactly one reminder must come from this
    // application.
    const auto reminded = pushes(*aide, kNtfRemind, "ProtoGame.NtfAllyAllyRemind");
    ASSERT_EQ(reminded.size(), 1u);
    EXPECT_EQ(jsonInt(reminded[0]["ally_remind"]["cnt_apply"]), 1);
    // The flag may be absent from the decoded reply, hence the default of false; the same reading
    // serves after the withdrawal.
    EXPECT_TRUE(list(3, "", "", 5).body["list"][0].value("is_applying", false));
    const Answer pending = ask(*aide, kAllyApply, "ProtoGame.ReqAllyAllyApplyAction",
                               "ProtoGame.RspAllyAllyApplyAction", {{"action", 0}});
    ASSERT_EQ(pending.body["apply"].size(), 1u) << "the officers' list holds the application";
    EXPECT_EQ(asInt(pending.body["apply"][0]["user"]["user_id"]), 501);
    EXPECT_EQ(unionIn(saved(), 5)->value("applies", json::array()).size(), 1u) << "held in the world";

    a = apply(9, 5);
    ASSERT_EQ(a.result, result::kOk);
    EXPECT_TRUE(a.body.value("user_ally_apply", json::array()).empty());
    EXPECT_FALSE(list(3, "", "", 5).body["list"][0].value("is_applying", false));
    EXPECT_TRUE(unionIn(saved(), 5)->value("applies", json::array()).empty());

    (void)apply(1, 5);
    // The application to union 5 was filed again just before, so that this join has something to
    // clear. Union 7 approves by itself and asks no level, which makes 501 a member without an
    // officer.
    a = apply(1, 7);
    ASSERT_EQ(a.result, result::kOk);
    EXPECT_EQ(jsonInt(a.body["my_ally"]["ally_rank"]), 1) << "joined at once";
    const json w = saved();
    EXPECT_EQ(jsonInt(w["players"]["501"]["my_ally"]["ally_id"]), 7);
    EXPECT_TRUE(unionIn(w, 5)->value("applies", json::array()).empty()) << "in one union, no applications";
    // The newest entry is at the back of the saved log. Action 2 records a join, where founding a
    // union records 1.
    EXPECT_EQ(unionIn(w, 7)->at("log").back().value("action", 0), 2);
    // Both kinds of push are collected in one pass, because pushes() would throw away the kind it
    // was not asked for.
    std::vector<json> told;
    int membersTold = 0;
    while (auto f = me->read(300ms)) {
        if (f->type == kNtfMyAlly) told.push_back(codec->decode("ProtoGame.NtfMyAlly", f->body));
        membersTold += f->type == kNtfAllyMember ? 1 : 0;
    }
    EXPECT_EQ(membersTold, 1) << "the members, the newcomer among them, hear of the join";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(jsonInt(told[0]["reason"]), 2) << "reason 1 is for approvals";
    EXPECT_EQ(jsonInt(told[0]["my_ally"]["ally_rank"]), 1);
    // Union 5 took the same application before; now membership alone refuses it.
    EXPECT_EQ(apply(1, 5).result, result::kAllyMember);
}

TEST_F(StandinUnionJoin, TheAutomaticJoinTakesTheFirstQualifyingUnionAndTheHourAfterLeavingRefusesEveryWay) {
    json w = joinWorld();
    // Union 0 with rank 0 means no union, so the refusals below rest on rejoin_after alone. Its
    // value lies far ahead of the present, so the wait cannot run out during the test.
    w["players"]["501"]["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}, {"rejoin_after", 4000000000}};
    start(w);
    EXPECT_EQ(apply(1, 5).result, result::kAllyRejoinWait);
    EXPECT_EQ(
        ask(*me, kAutoJoin, "ProtoGame.ReqAllyAutoJoin", "ProtoGame.RspAllyAutoJoin", json::object()).result,
        result::kAllyRejoinWait);
    // Name, tag and the 600 diamonds would all do for founding, which leaves the wait as the
    // reason for refusal.
    EXPECT_EQ(ask(*me, kCreate, "ProtoGame.ReqAllyCreate", "ProtoGame.RspAllyCreate",
                  {{"name", "Fresh Start"}, {"flag", "FRS"}})
                  .result,
              result::kAllyRejoinWait);
}

TEST_F(StandinUnionJoin, TheAutomaticJoinSkipsUnionsAboveThePlayersLevel) {
    start();
    // Unions 8 and 5 rank higher but need an approval, and 6 asks more than level 20, so the first
    // that qualifies is 7.
    const Answer a =
        ask(*me, kAutoJoin, "ProtoGame.ReqAllyAutoJoin", "ProtoGame.RspAllyAutoJoin", json::object());
    ASSERT_EQ(a.result, result::kOk);
    EXPECT_EQ(asInt(a.body["detail"]["ally"]["ally"]["ally_id"]), 7) << "6 asks level 30";
    EXPECT_EQ(jsonInt(saved()["players"]["501"]["my_ally"]["ally_id"]), 7);
    EXPECT_EQ(
        ask(*me, kAutoJoin, "ProtoGame.ReqAllyAutoJoin", "ProtoGame.RspAllyAutoJoin", json::object()).result,
        result::kAllyMember);
}

TEST_F(StandinUnionJoin, FoundingChecksNameAndTagTakes500DiamondsAndMakesTheFounderLeader) {
    start();
    const auto create = [&](const std::string& name, const std::string& flag) {
        return ask(*me, kCreate, "ProtoGame.ReqAllyCreate", "ProtoGame.RspAllyCreate",
                   {{"name", name}, {"flag", flag}, {"avatar", 3}, {"language", 1}});
    };
    // It takes three bytes in UTF-8, so bytes, characters and width all differ: nine of them are
    // 27 bytes, 9 characters and width 18, which is too wide, while eight have width 16 and pass.
    const std::string han = "\xe9\xbe\x99";  // one character of width 2
    struct Case {
        const char* what;
        std::string name, flag;
        std::uint32_t code;
    };
    // Each case breaks one rule and keeps the others, so the code tells which check answered. A
    // tag is taken regardless of case when founding, although the search by tag above treats "abc"
    // and "ABC" as different.
    const std::vector<Case> refused = {
        {"a name of width 2", "ab", "NEW", result::kAllyBadName},
        {"a name of width 18", han + han + han + han + han + han + han + han + han, "NEW",
         result::kAllyBadName},
        {"a name of 17 letters", "abcdefghijklmnopq", "NEW", result::kAllyBadName},
        {"a tag of two letters", "New Union", "NE", result::kAllyBadFlag},
        {"a tag with a dash", "New Union", "N-W", result::kAllyBadFlag},
        {"a tag of one wide character", "New Union", han, result::kAllyBadFlag},
        {"a used name", "Crew", "NEW", result::kAllyNameUsed},
        {"a used tag in another case", "New Union", "abc", result::kAllyFlagUsed},
    };
    for (const Case& c : refused) EXPECT_EQ(create(c.name, c.flag).result, c.code) << c.what;
    EXPECT_EQ(jsonInt(saved()["players"]["501"]["diamond"]), 600) << "refusals cost nothing";

    const Answer a = create(han + han + han + han + han + han + han + han, "a1B");  // width 16
    ASSERT_EQ(a.result, result::kOk);
    const json& detail = a.body["detail"];
    EXPECT_EQ(jsonInt(detail["ally"]["ally"]["level"]), 1);
    EXPECT_EQ(jsonInt(detail["ally"]["ally"]["avatar"]), 3);
    // The server picks the new id, so the test takes it from the reply and looks for the same one
    // in the saved world.
    const std::int64_t id = asInt(detail["ally"]["ally"]["ally_id"]);
    const json w = saved();
    // 600 less the price of 500; the eight refusals before took nothing.
    EXPECT_EQ(jsonInt(w["players"]["501"]["diamond"]), 100);
    EXPECT_EQ(jsonInt(w["players"]["501"]["my_ally"]["ally_id"]), id);
    EXPECT_EQ(jsonInt(w["players"]["501"]["my_ally"]["ally_rank"]), 3);
    ASSERT_NE(unionIn(w, id), nullptr);
    EXPECT_EQ(unionIn(w, id)->at("log").back().value("action", 0), 1);
    // With 100 diamonds left the founder could not pay either, so this code shows that membership
    // is checked before the price.
    EXPECT_EQ(create("Second One", "SEC").result, result::kAllyMember);
}

TEST_F(StandinUnionJoin, FoundingWithoutTheDiamondsIsRefused) {
    json w = joinWorld();
    // One diamond short of the price, to test the edge.
    w["players"]["501"]["diamond"] = 499;
    start(w);
    const Answer a = ask(*me, kCreate, "ProtoGame.ReqAllyCreate", "ProtoGame.RspAllyCreate",
                         {{"name", "Poor Crew"}, {"flag", "POR"}});
    // The test asks for a refusal without fixing its code.
    EXPECT_NE(a.result, result::kOk);
    const json after = saved();
    // The file can be missing when nothing has been saved yet, and then there is no saved change
    // to look for. The defaults below make an absent my_ally count as rank 0.
    if (!after.is_discarded()) {
        EXPECT_EQ(jsonInt(after["players"]["501"]["diamond"]), 499);
        EXPECT_EQ(
            jsonInt(after["players"]["501"].value("my_ally", json::object()).value("ally_rank", json(0))), 0);
    }
}

// Calls the handler directly on the world in memory, without a client. The user id set on the
// session takes the place of a login.
class StandinUnionFounding : public StandinDirect {
protected:
    void SetUp() override {
        startServer();
        world.root() = joinWorld();
        session.userId = 501;
    }
};

TEST_F(StandinUnionFounding, ANameThatIsNotUtf8IsRefusedAndABadgeOutsideTheRangeIsTheFirst) {
    standin::HandlerContext ctx = context();
    // Three ways to break UTF-8: a byte that never occurs in it, an overlong form of a slash, and
    // a three-byte character cut after two. The literals are split because a hex escape takes in
    // all hex digits that follow, so "\xff" and "cd" would run together.
    for (const std::string& name : {std::string("ab\xff"
                                                "cd"),
                                    std::string("\xc0\xaf"
                                                "abc"),
                                    std::string("abc\xe9\xbe")})
        EXPECT_EQ(standin::onAllyCreate(ctx, {{"name", name}, {"flag", "NEW"}}).result, result::kAllyBadName);
    // A badge out of range does not refuse the founding; it is replaced by 1.
    const standin::Reply made =
        standin::onAllyCreate(ctx, {{"name", "Good Name"}, {"flag", "GDN"}, {"avatar", 99}});
    ASSERT_EQ(made.result, result::kOk);
    EXPECT_EQ(jsonInt(made.fields["detail"]["ally"]["ally"]["avatar"]), 1);
    // One founding paid from 600, so the three refused names cost nothing.
    EXPECT_EQ(jsonInt(world.root()["players"]["501"]["diamond"]), 100);
}

}  // namespace
}  // namespace standin_test
