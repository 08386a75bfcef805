// The stand-in's side of another player's card and of the union's invitations: profiles with the union,
// rank, progress, powers and campaign team, a team hero's detail, the recommendations and invitations
// with the invitee's reminder, and the online status its friends and members hear at login and logout.

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/HeroPower.h"

namespace standin_test {
namespace {

using standin::jsonInt;
namespace result = standin::result;

constexpr std::uint32_t kAllyInvite = 0x19, kHeroDetail = 0x2f, kProfile = 0x31, kUserInvite = 0x48;
constexpr std::uint32_t kAllyDetail = 0x2c, kAllyMember = 0x2e;
// These two arrive unasked: one tells a player of a waiting invitation, the other tells friends
// and union members of a login or logout.
constexpr std::uint32_t kNtfUserAllyRemind = 0x10000018, kNtfOnline = 0x1a00f004;

// Tests start the server themselves with world() or a changed copy of it. The helpers that use the
// server or the codec need it running first.
class StandinCard : public StandinServer {
protected:
    // 501 an officer of union 5 with 502 its leader; 503 a plain member; 510 to 522 outside any union.
    static json world() {
        json w = smallWorld();
        // Each extra account is tied to a player below, while account 1002 from the small world
        // still has none.
        w["accounts"].push_back({{"account", 1003}, {"login_key", "key-1003"}, {"user_id", 502}});
        w["accounts"].push_back({{"account", 1004}, {"login_key", "key-1004"}, {"user_id", 510}});
        w["accounts"].push_back({{"account", 1005}, {"login_key", "key-1005"}, {"user_id", 503}});
        w["accounts"].push_back({{"account", 1006}, {"login_key", "key-1006"}, {"user_id", 512}});
        w["unions"] = json::array(
            {{{"ally", {{"ally_id", 5}, {"level", 2}, {"name", "Crew"}, {"flag", "ABC"}, {"language", 3}}}}});
        // Ranks in this world: 3 for the leader 502, 2 for 501, 1 for 503, and 0 for someone no
        // longer in the union.
        w["players"]["501"]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 2}};
        // 501 and 510 list each other, so a login of 501 concerns a friend as well as the union's
        // members.
        w["players"]["501"]["friends"] = json::array({{{"user_id", 510}, {"online_time", 0}}});
        // The recorded power (100, 250, 7) differs from what the heroes give, so a reply that used
        // it would be noticed. Team 3 lists its slots out of order and names seqno 9, which no
        // hero has; team 1 is there to show that the right team is picked.
        w["players"]["502"] = {
            {"user", {{"user_id", 502}, {"name", "Lead"}, {"usr_lvl", 30}, {"born_srvr", 2}}},
            {"my_ally", {{"ally_id", 5}, {"ally_rank", 3}}},
            {"power", {100, 250, 7}},
            {"block", {{"cur_node", 1010111}}},
            {"my_equip", {{{"seqno", 4}, {"gid", 2021101}, {"level", 3}}}},
            {"my_hero",
             {{{"uuid", 11}, {"seqno", 1}, {"gid", 1010202}, {"level", 15}, {"equip_2", 4}},
              {{"seqno", 2}, {"gid", 1010402}, {"level", 9}},
              {{"uuid", 13}, {"seqno", 3}, {"gid", 1011002}, {"level", 4}}}},
            {"teams",
             {{{"team", 1}, {"team_heros", {{{"position", 1}, {"seqno", 3}}}}},
              {{"team", 3},
               {"team_heros",
                {{{"position", 4}, {"seqno", 1}},
                 {{"position", 2}, {"seqno", 2}},
                 {{"position", 5}, {"seqno", 9}}}}}}}};
        w["players"]["503"] = {{"user", {{"user_id", 503}, {"name", "Aide"}}},
                               {"my_ally", {{"ally_id", 5}, {"ally_rank", 1}}}};
        // Thirteen players without heroes, more than the ten a recommendation list holds. Their
        // powers equal their own id, so a row can be traced to its player.
        for (int id = 510; id <= 522; ++id)
            w["players"][std::to_string(id)] = {
                {"user", {{"user_id", id}, {"name", "P" + std::to_string(id)}}}, {"powers", id}};
        // A time other than zero, so that the reset at 501's login can be seen.
        w["players"]["510"]["friends"] = json::array({{{"user_id", 501}, {"online_time", 1700000000}}});
        w["players"]["511"]["my_ally"] = {{"ally_id", 5}, {"ally_rank", 0}};  // left: outside again
        // This one exists in the arena league alone and has no entry under players.
        w["arena_league"] = {{"players",
                              {{{"user", {{"user_id", 20000001}, {"name", "Gen"}}},
                                {"heroes", {{{"gid", 1010200}, {"lvl", 7}}}}}}}};
        return w;
    }
    Answer invite(RawClient& client, std::int64_t action, const json& target = json()) {
        json fields = {{"action", action}};
        // A null target leaves the field out, whereas an empty array is still sent; the tests use
        // both.
        if (!target.is_null()) fields["target"] = target;
        return ask(client, kAllyInvite, "ProtoGame.ReqAllyAllyInviteAction",
                   "ProtoGame.RspAllyAllyInviteAction", fields);
    }
    // What 502's heroes give as they stand (one wears a piece), whatever the world recorded for it.
    std::int64_t leadPower() {
        // Repeats the gids, levels and the worn piece that world() gives 502, so a change there
        // has to be made here too. It reads the server's catalogue, which is why tests call it
        // after startServer().
        const zq::CfgMgr& cfg = *server->catalogue();
        return *standin::heroPower(cfg, 1010202, 15, {{.gid = 2021101, .level = 3}}) +
               *standin::heroPower(cfg, 1010402, 9, {}) + *standin::heroPower(cfg, 1011002, 4, {});
    }
    // Frames of that type the client receives within a short wait.
    std::vector<json> heard(RawClient& client, std::uint32_t type, const char* message) {
        std::vector<json> out;
        // The 300 ms start again after each frame, so this ends once the line has been quiet that
        // long. Frames of other types are dropped and cannot be asked for later.
        while (auto f = client.read(std::chrono::milliseconds(300)))
            if (f->type == type) out.push_back(codec->decode(message, f->body));
        return out;
    }
};

// A player's power is one number wherever it shows: its own login, and to another player its card, its
// record in the union's member list, its union's power and its friend record.
TEST_F(StandinCard, APlayersPowerIsTheSameOnEveryRecordThatShowsIt) {
    json w = world();
    // Makes 502 a friend as well as a fellow member, so that its power also shows in the friend
    // list.
    w["players"]["501"]["friends"].push_back({{"user_id", 502}, {"online_time", 0}});
    startServer(w);
    const std::int64_t expected = leadPower();
    {
        // The block ends this connection before 501 logs in, so the other records are read with
        // 502 gone.
        RawClient lead(server->port());
        const json own = decodeLogin(login(lead, 1003, "key-1003"));
        // One total, though the world recorded three numbers.
        ASSERT_EQ(own["power"].size(), 1u);
        EXPECT_EQ(asInt(own["power"][0]), expected) << "the top bar";
        EXPECT_EQ(asInt(own["powers"]), expected) << "the login's other way of telling it";
    }
    RawClient client(server->port());
    login(client);
    const json card = ask(client, kProfile, "ProtoGame.ReqGetUserProfile", "ProtoGame.RspGetUserProfile",
                          {{"reason", 0}, {"user_id", 502}})
                          .body;
    EXPECT_EQ(asInt(card["power"][0]), expected) << "the card";
    const json crew = ask(client, kAllyMember, "ProtoGame.ReqGetAllyMember", "ProtoGame.RspGetAllyMember",
                          {{"ally_id", 5}, {"ally_rank", 0}})
                          .body;
    // Starts at a value no power can equal, so a member list without 502 fails the check.
    std::int64_t listed = -1;
    for (const json& m : crew["member"])
        if (asInt(m["user"]["user_id"]) == 502) listed = asInt(m["power"]);
    EXPECT_EQ(listed, expected) << "the member list";
    const json detail =
        ask(client, kAllyDetail, "ProtoGame.ReqGetAllyDetail", "ProtoGame.RspGetAllyDetail", json::object())
            .body;
    // 501 and 503 have no heroes in this world, which leaves the union's sum equal to 502's power
    // alone.
    EXPECT_EQ(asInt(detail["detail"]["power"]), expected) << "the union's, its other members having no power";
    const json friends =
        ask(client, idOf("ReqGetFriends"), "ProtoSNS.ReqGetFriends", "ProtoSNS.RspGetFriends", json::object())
            .body;
    // As with the member list, -1 makes a missing friend entry fail.
    std::int64_t befriended = -1;
    for (const json& f : friends["friend"])
        if (asInt(f["user"]["user_id"]) == 502) befriended = asInt(f["power"]);
    EXPECT_EQ(befriended, expected) << "the friend list";
}

TEST_F(StandinCard, AProfileCarriesTheUnionRankProgressPowersAndTheCampaignTeam) {
    startServer(world());
    RawClient client(server->port());
    login(client);
    const auto profile = [&](std::int64_t id) {
        return ask(client, kProfile, "ProtoGame.ReqGetUserProfile", "ProtoGame.RspGetUserProfile",
                   {{"reason", 0}, {"user_id", id}});
    };
    const Answer lead = profile(502);
    ASSERT_EQ(lead.result, 0u);
    EXPECT_EQ(lead.body["ally"]["flag"], "ABC");
    EXPECT_EQ(jsonInt(lead.body["ally"]["language"]), 3);
    EXPECT_EQ(jsonInt(lead.body["ally_rank"]), 3);
    EXPECT_EQ(jsonInt(lead.body["cur_node"]), 1010111);
    ASSERT_EQ(lead.body["power"].size(), 1u);
    EXPECT_EQ(asInt(lead.body["power"][0]), leadPower()) << "its heroes', not the (100, 250, 7) it recorded";
    const json team = lead.body["team_block"]["hero"];
    // Slots 4, 2 and 5 were seeded with seqno 1, 2 and 9. Sorted by slot, seqno 2 (gid 1010402)
    // comes first and seqno 1 (gid 1010202) second; seqno 9 is not held and drops out.
    ASSERT_EQ(team.size(), 2u) << "the main team in slot order; a hero no longer held is left out";
    EXPECT_EQ(jsonInt(team[0]["gid"]), 1010402);
    EXPECT_EQ(jsonInt(team[0]["uuid"]), 2) << "a hero without a uuid goes by its seqno";
    EXPECT_EQ(jsonInt(team[1]["gid"]), 1010202);
    EXPECT_EQ(jsonInt(team[1]["lvl"]), 15);
    EXPECT_EQ(jsonInt(team[1]["uuid"]), 11);

    // 511 still has a union id in its record, but with rank 0.
    const Answer outsider = profile(511);
    ASSERT_EQ(outsider.result, 0u);
    EXPECT_FALSE(outsider.body.contains("ally")) << "rank 0 is no union";
    // Read with a fallback, because a rank of zero may be left out of the reply.
    EXPECT_EQ(jsonInt(outsider.body.value("ally_rank", json())), 0);
    // No player, real or generated, has this id.
    EXPECT_EQ(profile(999).result, result::kNotFound);
    // Found through the arena league, so its name and team come from that entry.
    const Answer generated = profile(20000001);
    ASSERT_EQ(generated.result, 0u) << "a generated arena player";
    EXPECT_EQ(generated.body["user"]["name"], "Gen");
    ASSERT_EQ(generated.body["team_block"]["hero"].size(), 1u);
    EXPECT_EQ(jsonInt(generated.body["team_block"]["hero"][0]["gid"]), 1010200);

    const auto detail = [&](std::int64_t action, std::int64_t uid, std::int64_t uuid) {
        return ask(client, kHeroDetail, "ProtoGame.ReqGetHeroDetail", "ProtoGame.RspGetHeroDetail",
                   {{"action", action}, {"target_uid", uid}, {"uuid", uuid}});
    };
    // uuid 11 is the hero whose equip_2 is 4, and the piece with seqno 4 is the gid 2021101 at
    // level 3 expected below.
    const Answer hero = detail(0, 502, 11);
    ASSERT_EQ(hero.result, 0u);
    EXPECT_EQ(jsonInt(hero.body["gid"]), 1010202);
    EXPECT_EQ(jsonInt(hero.body["level"]), 15);
    ASSERT_EQ(hero.body["equip"].size(), 1u);
    EXPECT_EQ(jsonInt(hero.body["equip"][0]["gid"]), 2021101);
    EXPECT_EQ(jsonInt(hero.body["equip"][0]["level"]), 3);
    // Three refusals: a known player without such a hero, an unknown player, and an action other
    // than 0 with ids that are otherwise good.
    EXPECT_EQ(detail(0, 502, 77).result, result::kNotFound);
    EXPECT_EQ(detail(0, 999, 11).result, result::kNotFound);
    EXPECT_EQ(detail(1, 502, 11).result, result::kBadRequest);
}

TEST_F(StandinCard, RecommendationsAreTenOutsidersAndAnInvitationRemindsTheInvitee) {
    startServer(world());
    // The invitee is online before the invitation goes out, so the reminder can reach it as a
    // push.
    RawClient invitee(server->port());
    login(invitee, 1004, "key-1004");
    RawClient officer(server->port());
    login(officer);

    Answer list = invite(officer, 2);
    ASSERT_EQ(list.result, 0u);
    // All thirteen from 510 to 522 qualify, and the list stops at ten.
    ASSERT_EQ(list.body["invite"].size(), 10u);
    EXPECT_EQ(jsonInt(list.body["invite"][0]["user"]["user_id"]), 510);
    EXPECT_EQ(jsonInt(list.body["invite"][1]["user"]["user_id"]), 511) << "a former member is outside again";
    EXPECT_EQ(list.body["invite"][0]["user"]["name"], "P510");
    // This player has no heroes; the number is the powers value seeded for it.
    EXPECT_EQ(jsonInt(list.body["invite"][0]["power"]), 510);

    // A mixed list: 510 and 512 can be invited, 502 is in the union already and 999 does not
    // exist. The request still succeeds, and the unfit targets are passed over.
    Answer sent = invite(officer, 1, json::array({510, 502, 999, 512}));
    ASSERT_EQ(sent.result, 0u);
    const auto reminds = heard(invitee, kNtfUserAllyRemind, "ProtoGame.NtfUserAllyRemind");
    // 510 is told once and of one invitation, though the request named four targets.
    ASSERT_EQ(reminds.size(), 1u);
    EXPECT_EQ(jsonInt(reminds[0]["user_remind"]["cnt_invite"]), 1);
    json players = server->world()["players"];
    ASSERT_EQ(players["510"]["ally_invites"].size(), 1u);
    EXPECT_EQ(jsonInt(players["510"]["ally_invites"][0]["ally_id"]), 5);
    EXPECT_GT(jsonInt(players["510"]["ally_invites"][0]["expired"]), 0);
    EXPECT_FALSE(players["502"].contains("ally_invites")) << "a member is not invited";

    // Invited again: one invitation of the union, not two; the invitee can accept it.
    ASSERT_EQ(invite(officer, 1, json::array({510})).result, 0u);
    EXPECT_EQ(server->world()["players"]["510"]["ally_invites"].size(), 1u);
    list = invite(officer, 2);
    for (const json& r : list.body["invite"])
        EXPECT_NE(jsonInt(r["user"]["user_id"]), 510) << "already invited";
    // The target here is the union's id and not a player's.
    const Answer accepted = ask(invitee, kUserInvite, "ProtoGame.ReqUserAllyInviteAction",
                                "ProtoGame.RspUserAllyInviteAction", {{"action", 1}, {"target", 5}});
    EXPECT_EQ(accepted.result, 0u);
    EXPECT_EQ(jsonInt(server->world()["players"]["510"]["my_ally"]["ally_id"]), 5);

    // An empty target list is refused, and so is an unknown action.
    EXPECT_EQ(invite(officer, 1, json::array()).result, result::kBadRequest);
    EXPECT_EQ(invite(officer, 7).result, result::kBadRequest);
    // 503 has rank 1. It may not invite, yet the list request below shows that it can still read
    // the recommendations.
    RawClient member(server->port());
    login(member, 1005, "key-1005");
    EXPECT_EQ(invite(member, 1, json::array({513})).result, 6311u) << "below the invite rank";
    // 513 was on no earlier list, so an entry here could come from the refused request alone.
    EXPECT_FALSE(server->world()["players"]["513"].contains("ally_invites"));
    EXPECT_EQ(invite(member, 2).result, 0u) << "any member may look";
    RawClient outsider(server->port());
    // The login reply is kept because the check on waiting invitations further down needs it.
    const json outsiderLogin =
        codec->decode("ProtoGame.RspUserLogin", login(outsider, 1002, "key-1002").body);
    EXPECT_EQ(invite(outsider, 2).result, result::kAllyNotMember);

    // Outside a union the login carries the invitations waiting, none or some, and no union.
    const auto invitesAtLogin = [](const json& reply) {
        // The defaults let a reply without my_ally or without a reminder count as zero
        // invitations, while the two checks still catch a union that should not be there.
        const json ally = reply.value("my_ally", json::object());
        EXPECT_FALSE(ally.contains("ally")) << ally.dump();
        EXPECT_FALSE(ally.contains("ally_rank")) << ally.dump();
        return jsonInt(ally.value("user_remind", json::object()).value("cnt_invite", json()), 0);
    };
    EXPECT_EQ(invitesAtLogin(outsiderLogin), 0);
    RawClient stillInvited(server->port());
    // Account 1006 is player 512, invited above while offline; no push could reach it, so its
    // login has to carry the count of 1.
    EXPECT_EQ(
        invitesAtLogin(codec->decode("ProtoGame.RspUserLogin", login(stillInvited, 1006, "key-1006").body)),
        1);
}

TEST_F(StandinCard, LoginsAndLogoutsReachOnlineFriendsAndMembers) {
    startServer(world());
    // The listeners log in before 501, since the status goes to those who are online at that
    // moment.
    RawClient lead(server->port());
    login(lead, 1003, "key-1003");
    RawClient friendOf(server->port());
    login(friendOf, 1004, "key-1004");
    (void)heard(lead, kNtfOnline, "ProtoSNS.NtfFriendOnlineStatus");
    {
        // The block is the session: its end destroys the client, which closes the socket and so
        // logs 501 out.
        RawClient me(server->port());
        login(me);
        // 502 hears as a member of the same union without being a friend, 510 as a friend outside
        // it.
        for (RawClient* c : {&lead, &friendOf}) {
            const auto online = heard(*c, kNtfOnline, "ProtoSNS.NtfFriendOnlineStatus");
            ASSERT_EQ(online.size(), 1u);
            EXPECT_EQ(jsonInt(online[0]["user_id"]), 501);
            // Zero stands for being online now; a logout brings a time above zero.
            EXPECT_EQ(jsonInt(online[0].value("online_time", json())), 0);
        }
        // The friend's stored entry was seeded with 1700000000, so the zero was written by this
        // login.
        EXPECT_EQ(jsonInt(server->world()["players"]["510"]["friends"][0]["online_time"]), 0);
    }
    // Waiting for these frames also makes sure the server has handled the logout before the world
    // is read below.
    for (RawClient* c : {&lead, &friendOf}) {
        const auto offline = heard(*c, kNtfOnline, "ProtoSNS.NtfFriendOnlineStatus");
        ASSERT_EQ(offline.size(), 1u) << "the member and the friend hear the logout";
        EXPECT_EQ(jsonInt(offline[0]["user_id"]), 501);
        EXPECT_GT(asInt(offline[0]["online_time"]), 0);
    }
    const json players = server->world()["players"];
    EXPECT_GT(jsonInt(players["510"]["friends"][0]["online_time"]), 0) << "the friend's entry follows";
    // The player's own record keeps the time of the logout as well, not just the friend's copy of
    // it.
    EXPECT_GT(jsonInt(players["501"]["online_time"]), 0);
}

}  // namespace
}  // namespace standin_test
