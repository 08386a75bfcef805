// The stand-in's friendship rules (applications and their refusals, recommendations and search, removal,
// the blacklist ending a friendship, the day's friendship points) and its hero loans (the lists, applying,
// lending with the other applications ending, one-key answers, the week's end).

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::HandlerContext;
using standin::jsonInt;
using standin::Reply;

constexpr std::int64_t kNow = 1767600000;  // a Monday plus a little: 2026-01-05 08:00 UTC

// Calls the handlers directly, without a socket. The players share one world, so what one side
// does can be read on the other after switching the acting player with as().
class StandinFriends : public StandinDirect {
protected:
    void SetUp() override {
        startServer();
        // 501 and 502 list each other as friends, 503 is a stranger with a hero, 504 has
        // blacklisted 501, and 505 has a name that could be taken for an id.
        world.root() = json::parse(R"({"players": {
            "501": {"user": {"name": "Ann", "usr_lvl": 7}, "friends": [{"user_id": 502, "online_time": 0}],
                    "my_hero": [{"uuid": 1, "seqno": 1, "gid": 1010202, "level": 15}]},
            "502": {"user": {"name": "Bob"}, "friends": [{"user_id": 501, "online_time": 0}],
                    "my_hero": [{"uuid": 1, "seqno": 1, "gid": 1010200, "level": 3},
                                {"uuid": 2, "seqno": 2, "gid": 1010202, "level": 9}]},
            "503": {"user": {"name": "Cid"}, "my_hero": [{"uuid": 1, "seqno": 1, "gid": 1010400}]},
            "504": {"user": {"name": "Dee"}, "black_list": [501]},
            "505": {"user": {"name": "123"}}}})");
        clock.set(kNow);
        as(501);
    }
    // Changes the acting player only; the world and the clock stay as they are, so it has to come
    // before the call it is meant for.
    void as(std::int64_t id) { session.userId = id; }
    template <class Fn>
    Reply call(Fn fn, const json& request) {
        HandlerContext ctx = context();
        return fn(ctx, request);
    }
    // Returns a reference into the world, so writes through it change what the handlers see. An
    // unknown id or key is created as null on access, and a null list counts as empty in the
    // checks below.
    json& player(std::int64_t id) { return world.root()["players"][std::to_string(id)]; }
    static bool pushedTo(const Reply& r, const char* name, std::int64_t user) {
        // The name and the user must match in the same routed push; a push of that name to
        // somebody else does not count.
        for (const auto& p : r.routed)
            if (p.name == name && std::find(p.users.begin(), p.users.end(), user) != p.users.end()) return true;
        return false;
    }
};

TEST_F(StandinFriends, ApplicationsAreRefusedForEachRuleAndAcceptedOnBothSides) {
    const struct {
        std::int64_t invitee;
        std::uint32_t result;
        const char* why;
    } refusals[] = {{501, 2701, "oneself"},
                    {999, standin::result::kNotFound, "nobody"},
                    {502, 2702, "a friend"},
                    {504, 2706, "blacklisted by"}};
    for (const auto& c : refusals)
        EXPECT_EQ(call(standin::onFriendApply, {{"action", 1}, {"invitee", c.invitee}}).result, c.result) << c.why;

    Reply applied = call(standin::onFriendApply, {{"action", 1}, {"invitee", 503}});
    ASSERT_EQ(applied.result, 0u);
    EXPECT_EQ(jsonInt(applied.fields["apply"]["friend"]["user"]["user_id"]), 503);
    EXPECT_TRUE(pushedTo(applied, "NtfFriendApply", 503));
    // The two codes depend on direction: 2704 when the caller has already applied to the invitee,
    // 2703 when the invitee has already applied to the caller.
    EXPECT_EQ(call(standin::onFriendApply, {{"action", 1}, {"invitee", 503}}).result, 2704u) << "applied before";
    as(503);
    EXPECT_EQ(call(standin::onFriendApply, {{"action", 1}, {"invitee", 501}}).result, 2703u) << "applied to by";
    // When accepting, invitee names the player who applied, here 501, not the one who was invited.
    Reply accepted = call(standin::onFriendApply, {{"action", 3}, {"invitee", 501}});
    ASSERT_EQ(accepted.result, 0u);
    EXPECT_TRUE(pushedTo(accepted, "NtfFriendApply", 501));
    EXPECT_EQ(player(503)["friends"].size(), 1u);
    // 501 started with 502 as a friend, so the new friendship makes two, while 503 goes from none
    // to one.
    EXPECT_EQ(player(501)["friends"].size(), 2u);
    EXPECT_TRUE(player(501)["my_apply"].empty());

    // The friend limit on the other side.
    for (int i = 0; i < 30; ++i) standin::listField(player(505), "friends").push_back({{"user_id", 9000 + i}});
    as(501);
    // 505 now lists 30 friends and 501 only two, so the refusal comes from the invitee's full
    // list. The ids from 9000 have no player entries; the length of the list is enough.
    EXPECT_EQ(call(standin::onFriendApply, {{"action", 1}, {"invitee", 505}}).result, 2705u);
}

TEST_F(StandinFriends, OneKeyAnswersRecommendationsSearchRemovalAndTheBlacklist) {
    // A pending application is stored twice, in apply_me of the receiver and in my_apply of the
    // applicant, so both sides are filled in to match.
    player(501)["apply_me"] = {503, 505};
    player(503)["my_apply"] = {501};
    player(505)["my_apply"] = {501};
    // Action 6 names no invitee and answers every pending application at once, clearing both
    // copies of each.
    Reply refused = call(standin::onFriendApply, {{"action", 6}});
    ASSERT_EQ(refused.fields["applies"].size(), 2u);
    EXPECT_TRUE(player(501)["apply_me"].empty());
    EXPECT_TRUE(player(503)["my_apply"].empty());

    Reply recommended = call(standin::onGetRecommendFriends, json::object());
    std::vector<std::int64_t> ids;
    for (const json& f : recommended.fields["friend"]) ids.push_back(jsonInt(f["user"]["user_id"]));
    // 503 and 505 are still offered because their applications were refused, not accepted. 504 is
    // offered too, although it has blacklisted 501.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{503, 504, 505})) << "neither oneself nor friends";
    EXPECT_EQ(jsonInt(call(standin::onGetRecommendFriends, {{"pattern", "Cid"}}).fields["friend"][0]["user"]["user_id"]), 503);
    // Nobody is named 504, so this match is by id.
    EXPECT_EQ(jsonInt(call(standin::onGetRecommendFriends, {{"pattern", "504"}}).fields["friend"][0]["user"]["user_id"]), 504);
    EXPECT_EQ(jsonInt(call(standin::onGetRecommendFriends, {{"pattern", "123"}}).fields["friend"][0]["user"]["user_id"]), 505)
        << "a name of digits is found by name";
    // An id pattern has to be plain digits. Dropping the blank would give 504 and reading the next
    // pattern as hexadecimal would give 503, both existing players, so a lenient parse would find
    // somebody.
    EXPECT_FALSE(call(standin::onGetRecommendFriends, {{"pattern", "50 4"}}).fields.contains("friend"));
    EXPECT_FALSE(call(standin::onGetRecommendFriends, {{"pattern", "0x1f7"}}).fields.contains("friend"));

    Reply blocked = call(standin::onBlackListAction, {{"action", 1}, {"target", 502}});
    ASSERT_EQ(blocked.result, 0u);
    EXPECT_TRUE(player(501)["friends"].empty()) << "a blacklisted player is no friend";
    EXPECT_TRUE(player(502)["friends"].empty());
    EXPECT_TRUE(pushedTo(blocked, "NtfFriendRemove", 502));
    // Blacklisting has already ended the friendship on both sides, so there is nothing left to
    // remove.
    EXPECT_EQ(call(standin::onRemoveFriend, {{"friend_user_id", 502}}).result, standin::result::kNotFound);
}

TEST_F(StandinFriends, PointsAreSentToFriendsOnceADayAndTakenOnlyWhenSentToThePlayer) {
    Reply sent = call(standin::onFriendPoint, {{"sent", {502, 503, 502}}});
    // Of 502, 503, 502 the stranger 503 is dropped and the repeated 502 counts once.
    EXPECT_EQ(sent.fields["friend_point"]["sent"], json({502})) << "friends only, once";
    EXPECT_TRUE(pushedTo(sent, "NtfFriendPoint", 502));
    as(502);
    Reply taken = call(standin::onFriendPoint, {{"recv", {501, 503}}});
    // 503 has sent nothing to 502, so only the point from 501 is taken, which brings the balance
    // to 10.
    EXPECT_EQ(taken.fields["friend_point"]["recv"], json({501}));
    EXPECT_EQ(jsonInt(taken.fields["friend_point"]["point"]), 10);
    taken = call(standin::onFriendPoint, {{"recv", {501}}});
    EXPECT_EQ(jsonInt(taken.fields["friend_point"]["point"]), 10) << "taken once";
    clock.set(kNow + 86400);
    Reply nextDay = call(standin::onFriendPoint, json::object());
    EXPECT_TRUE(nextDay.fields["friend_point"]["pend"].empty()) << "a new day empties the sets";
    EXPECT_EQ(jsonInt(nextDay.fields["friend_point"]["point"]), 10) << "the balance stays";

    // The daily send limit, and ids past the request's limit skipped.
    as(501);
    for (int i = 0; i < 40; ++i) standin::listField(player(501), "friends").push_back({{"user_id", 7000 + i}});
    // The new friends get player entries as well, so that a missing player cannot be what lowers
    // the count.
    for (int i = 0; i < 40; ++i) player(7000 + i)["user"] = {{"name", "x"}};
    json many = json::array();
    for (int i = 0; i < 40; ++i) many.push_back(7000 + i);
    // All 40 ids are friends, yet 30 are accepted. The clock already stands on the next day, so
    // the earlier send to 502 takes nothing from them.
    EXPECT_EQ(call(standin::onFriendPoint, {{"sent", many}}).fields["friend_point"]["sent"].size(), 30u);
}

TEST_F(StandinFriends, LoansFromApplicationToTheWeeksEnd) {
    // Action 1 lists the hero ids on offer and action 2 the single offers for one id; 1010200 is
    // held by 502.
    Reply grid = call(standin::onGetMercenaryLists, {{"action", 1}});
    ASSERT_EQ(grid.result, 0u);
    EXPECT_FALSE(grid.fields["hero_gid"].empty());
    Reply offers = call(standin::onGetMercenaryLists, {{"action", 2}, {"hero_gid", 1010200}});
    ASSERT_EQ(offers.result, 0u);
    EXPECT_FALSE(offers.fields["mercenary"].empty());
    EXPECT_EQ(jsonInt(offers.fields["owner"][0]["user_id"]), 502);

    // 503 does own hero 1, so the missing friendship decides the refusal and not a missing hero.
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 503}, {"tgt_hero", 1}}).result, 2802u)
        << "no friend, no war god";
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 501}, {"tgt_hero", 1}}).result, 2803u);
    Reply applied = call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 502}, {"tgt_hero", 1}});
    ASSERT_EQ(applied.result, 0u);
    const std::int64_t first = jsonInt(applied.fields["my_apply"]["seqno"]);
    EXPECT_GT(first, 100000000);
    EXPECT_TRUE(pushedTo(applied, "NtfMercenary", 502));
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 502}, {"tgt_hero", 1}}).result, 2805u);

    // A second applicant for the same hero: 503 becomes Bob's friend.
    standin::listField(player(502), "friends").push_back({{"user_id", 503}});
    standin::listField(player(503), "friends").push_back({{"user_id", 502}});
    as(503);
    // The second application is made ten seconds later, so that it is clear which of the two is
    // the oldest.
    clock.set(kNow + 10);
    const std::int64_t second =
        jsonInt(call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 502}, {"tgt_hero", 1}}).fields["my_apply"]["seqno"]);

    as(502);
    // The request carries the seqno of the second application, yet the loan goes to the first: the
    // one-key answer goes by age, not by the seqno sent.
    Reply oneKey = call(standin::onMercenaryAction, {{"action", 5}, {"seqno", second}});
    ASSERT_EQ(oneKey.result, 0u);
    ASSERT_EQ(oneKey.fields["my_lend"].size(), 1u) << "one hero, to its oldest applicant";
    EXPECT_EQ(jsonInt(oneKey.fields["my_lend"][0]["seqno"]), first);
    EXPECT_TRUE(pushedTo(oneKey, "NtfMercenary", 501));
    EXPECT_TRUE(pushedTo(oneKey, "NtfMercenary", 503)) << "the other application ended";
    EXPECT_TRUE(player(502)["mercenary_apply_me"].empty());
    EXPECT_TRUE(player(503)["mercenary_my_apply"].empty());
    EXPECT_EQ(player(501)["mercenary_lend_me"].size(), 1u);
    const std::int64_t weekEnd = jsonInt(oneKey.fields["expired"]);
    // The loan ends with the calendar week, not seven days after lending. Taking 8 hours from
    // Monday 08:00 gives Monday 00:00, and 7 days more give the next Monday 00:00 UTC.
    EXPECT_EQ(weekEnd, kNow - 8 * 3600 + 7 * 86400);

    as(501);
    // The clock is set to the very second of the end, at which the loan already counts as over.
    clock.set(weekEnd);
    Reply after = call(standin::onGetMercenaryLists, {{"action", 1}});
    ASSERT_FALSE(after.pushes.empty());
    EXPECT_EQ(jsonInt(after.pushes[0].second["reason"]), 2);
    EXPECT_TRUE(player(501)["mercenary_lend_me"].empty());
    as(502);
    // The reply is not needed; the call is made for what it does to the lender's lists in the
    // world.
    call(standin::onGetMercenaryLists, {{"action", 1}});
    EXPECT_TRUE(player(502)["mercenary_my_lend"].empty()) << "both sides end";
}

TEST_F(StandinFriends, RefusalsAndLimitsOfLoans) {
    for (int i = 0; i < 5; ++i)
        standin::listField(player(501), "mercenary_my_apply").push_back({{"seqno", 100000900 + i}, {"status", 8}});
    // Status 8 is what a refusal leaves behind, as shown further down, so five refused
    // applications still use up the limit and a sixth is turned away.
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 502}, {"tgt_hero", 2}}).result, 2806u);
    // Emptying the list makes room, so the same request now goes through.
    player(501)["mercenary_my_apply"] = json::array();
    Reply applied = call(standin::onMercenaryAction, {{"action", 1}, {"tgt_user", 502}, {"tgt_hero", 2}});
    const std::int64_t seqno = jsonInt(applied.fields["my_apply"]["seqno"]);
    as(502);
    Reply refused = call(standin::onMercenaryAction, {{"action", 4}, {"seqno", seqno}});
    ASSERT_EQ(refused.result, 0u);
    EXPECT_EQ(jsonInt(refused.fields["apply_me"][0]["status"]), 8);
    // A refusal does not delete the application; it marks both copies, the lender's and the
    // applicant's, with status 8.
    EXPECT_EQ(jsonInt(player(501)["mercenary_my_apply"][0]["status"]), 8);
    // The entry is still in the list, but an answered application can no longer be found for
    // another answer.
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 3}, {"seqno", seqno}}).result,
              standin::result::kNotFound)
        << "refused already";
    EXPECT_EQ(call(standin::onMercenaryAction, {{"action", 6}, {"seqno", seqno}}).result,
              standin::result::kNotFound)
        << "nothing pending";
}

}  // namespace
}  // namespace standin_test
