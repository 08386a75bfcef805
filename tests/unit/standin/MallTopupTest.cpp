// The stand-in's mall: the catalogue and user_plus at login, free packs claimed once a period with their
// top-up push, the first top-up stages, and the reward tracks' claims and point purchases, each refusal
// with its code and every change kept in the world.

#include "game/config/CfgMgr.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

// The types 0x3f, 0x40, 0x43 and 0x44 are sent as requests through ask(); the two that begin with
// 0x1000001 are pushes, picked out by type among the frames the server sends.
constexpr std::uint32_t kEventBonus = 0x3f;
constexpr std::uint32_t kFreeTopup = 0x40;
constexpr std::uint32_t kMedalBonus = 0x43;
constexpr std::uint32_t kNtfTopup = 0x10000016;
constexpr std::uint32_t kNtfTopupLists = 0x10000017;
constexpr std::uint32_t kVipBonus = 0x44;
constexpr std::int64_t kWeekEnd = 1798416000;  // Monday 2026-12-28 00:00
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kOfferGidForTest = 1501;

// Sets the numbers behind the expected values: VIP 2 decides the user_plus values, an account 30
// days old is past the novice window of pack 1231, and 5000 diamonds is the base of the sums.
json mallWorld() {
    json w = smallWorld();
    json& me = w["players"]["501"];
    me["user"]["vip_lvl"] = 2;
    me["born_time"] = kWednesdayNoon - 30 * kDay;
    me["diamond"] = 5000;
    return w;
}

// Runs a server with player 501 logged in over one connection. Requests go through ask(), top-up
// and offer commands through server->control(), and me() reads the outcome from the world; pushes
// arrive on the same client as the replies.
class StandinMall : public StandinServer {
protected:
    void start(const json& world) {
        startServer(world);
        // The clock is set and stopped before the login, because the login reply already holds
        // times derived from it and the tests compare times to the second.
        server->setClock(kWednesdayNoon);
        server->freezeClock(true);
        client = std::make_unique<RawClient>(server->port());
        loginReply = decodeLogin(login(*client));
    }
    // The reply's result and fields, with the frame types that came before it.
    struct Answer {
        std::uint32_t result = 0;
        json fields;
        std::vector<std::uint32_t> before;
    };
    // Sends one request under a new sequence number and reads until the frame with that number
    // arrives. Frames with another number are taken as pushes: their types go to before, in order,
    // and their bodies are dropped, so a test that needs a push's body has to read the client
    // itself. A refused request leaves fields null.
    Answer ask(std::uint32_t id, const char* type, const char* reply, const json& fields) {
        client->send(packet(++seq_, id, codec->encode(std::string("ProtoGame.") + type, fields)));
        Answer a;
        for (;;) {
            auto frame = client->read();
            EXPECT_TRUE(frame);
            if (!frame) return a;
            if (frame->seq != seq_) {
                a.before.push_back(frame->type);
                continue;
            }
            a.result = frame->result;
            if (frame->result == 0) a.fields = codec->decode(std::string("ProtoGame.") + reply, frame->body);
            return a;
        }
    }
    Answer freeClaim(std::int64_t gid) {
        return ask(kFreeTopup, "ReqTakeFreeTopupBonus", "RspTakeFreeTopupBonus", {{"topup_gid", gid}});
    }
    // The event picks the track: 1 is the pass, where type 1 is the base row and 2 the extra one;
    // 3 is the fund, with the row's id as slot; 4 buys the missing pass points and is sent with 0
    // for type and slot.
    Answer medal(std::int64_t type, std::int64_t slot, std::int64_t event) {
        return ask(kMedalBonus, "ReqTakeMedalBonus", "RspTakeMedalBonus",
                   {{"type", type}, {"slot", slot}, {"event", event}});
    }
    // Returned by value: a result kept in a variable is a snapshot, and a later state needs a new
    // call.
    json me() { return server->world()["players"]["501"]; }

    std::unique_ptr<RawClient> client;
    json loginReply;
    std::uint32_t seq_ = 10;
};

TEST_F(StandinMall, LoginCarriesTheCatalogueAndTheVipLevelsEffects) {
    start(mallWorld());
    ASSERT_TRUE(loginReply["topup"].is_array());
    EXPECT_EQ(loginReply["topup"].size(), 17u);
    std::map<std::int64_t, std::int64_t> plus;
    for (const json& p : loginReply["user_plus"])
        plus[p["gid"].get<std::int64_t>()] = p["val"].get<std::int64_t>();
    EXPECT_EQ(plus[9751], 10) << "VIP 2's Content";
    EXPECT_EQ(plus[9753], 1);
    EXPECT_EQ(plus.count(9754), 0u);
    EXPECT_EQ(loginReply["evt_1st_topup_bonus"]["max_point"], 1);
    for (const json& p : loginReply["topup"])
        if (p["topup_gid"] == 1201) {
            EXPECT_EQ(asInt(p["duration"]["bgn_time"]), kWednesdayNoon - 12 * 3600) << "the day";
            EXPECT_EQ(p["limitation"]["has_buy"], 0);
        }
}

TEST_F(StandinMall, AFreePackIsClaimedOncePerPeriod) {
    start(mallWorld());
    // Pack 1201 renews by the day and 1211 by the week. The push comes ahead of the reply, so
    // ask() has its type in before.
    const Answer ok = freeClaim(1201);
    ASSERT_EQ(ok.result, 0u);
    EXPECT_NE(std::find(ok.before.begin(), ok.before.end(), kNtfTopup), ok.before.end())
        << "the top-up push first";
    EXPECT_EQ(me()["topup_bought"]["1201"]["has_buy"], 1);
    EXPECT_EQ(me()["diamond"], 5000 + 20) << "its diamonds";
    EXPECT_EQ(freeClaim(1201).result, 5u) << "sold out";
    EXPECT_EQ(freeClaim(1202).result, 5u) << "a paid pack";
    EXPECT_EQ(freeClaim(9999).result, standin::result::kNotFound) << "unknown";
    EXPECT_EQ(freeClaim(1231).result, 5u) << "the novice window ended";
    EXPECT_EQ(freeClaim(1211).result, 0u) << "the week's free pack is its own";
    // Going from Wednesday noon to Thursday noon passes one midnight but stays in the same week,
    // so the daily count starts again and the weekly one stays used.
    server->moveClock(kDay);
    EXPECT_EQ(freeClaim(1201).result, 0u) << "the count renews at the day end";
    EXPECT_EQ(freeClaim(1211).result, 5u) << "not the week's";
}

TEST_F(StandinMall, FirstTopupStagesMoveOnToMinusOne) {
    json w = mallWorld();
    // The thresholds are 1, 300 and 1000. With 350 points the first claim moves on to 300, the
    // second to 1000, and the third is refused.
    w["players"]["501"]["evt_1st_topup_bonus"] = {{"cur_point", 350}};
    start(w);
    auto claim = [&] { return ask(kEventBonus, "ReqTakeEventBonus", "RspTakeEventBonus", {{"event", 2}}); };
    Answer a = claim();
    ASSERT_EQ(a.result, 0u);
    EXPECT_EQ(a.fields["evt_1st_topup_bonus"]["max_point"], 300);
    a = claim();
    ASSERT_EQ(a.result, 0u);
    EXPECT_EQ(a.fields["evt_1st_topup_bonus"]["max_point"], 1000);
    EXPECT_EQ(claim().result, 5u) << "below 1000";
    EXPECT_EQ(me()["evt_1st_topup_bonus"]["stage"], 2);
}

TEST_F(StandinMall, FirstTopupNeedsThePoints) {
    start(mallWorld());
    EXPECT_EQ(ask(kEventBonus, "ReqTakeEventBonus", "RspTakeEventBonus", {{"event", 2}}).result, 5u);
}

json passWorld(bool unlocked) {
    json w = mallWorld();
    // A score of 800 reaches row 2 at 700 and not row 3 at 1400. The record expires at the end of
    // the clock's week, so four days on, at Sunday noon, the time is inside the window for buying
    // points.
    w["players"]["501"]["medal"] = {
        {"medal", 800}, {"expired", kWeekEnd}, {"bas_taken", json::array()}, {"ext_taken", json::array()}};
    if (unlocked) w["players"]["501"]["topup_bought"] = {{"1302", {{"has_buy", 1}}}};
    return w;
}

TEST_F(StandinMall, PassBaseClaims) {
    start(passWorld(false));
    EXPECT_EQ(medal(1, 2, 1).result, 0u) << "row 2 needs 700";
    EXPECT_EQ(medal(1, 2, 1).result, 5u) << "taken";
    EXPECT_EQ(medal(1, 3, 1).result, 5u) << "row 3 needs 1400";
    EXPECT_EQ(medal(2, 1, 1).result, 5u) << "the unlock is not bought";
    // Moved into the buying window first, so that the refusal comes from the missing unlock and
    // not from the time.
    server->moveClock(4 * kDay);
    EXPECT_EQ(medal(0, 0, 4).result, 5u) << "no unlock, no point purchase";
    EXPECT_EQ(me()["medal"]["bas_taken"], json::array({2}));
}

TEST_F(StandinMall, UnlockedPassExtraClaimsAndBoughtPoints) {
    start(passWorld(true));
    const Answer extra = medal(2, 1, 1);
    ASSERT_EQ(extra.result, 0u);
    ASSERT_TRUE(extra.fields["drops"]["details"].is_array());
    EXPECT_TRUE(extra.fields["drops"]["details"].back().contains("medal"))
        << "the pass record travels in a detail";
    EXPECT_EQ(medal(0, 0, 4).result, 5u) << "not inside the buying window";
    server->moveClock(4 * kDay);  // Sunday noon: the last two days
    // Read after the extra claim, so that diamonds it may have granted stay out of the difference.
    const std::int64_t before = me()["diamond"];
    const Answer bought = medal(0, 0, 4);
    ASSERT_EQ(bought.result, 0u);
    EXPECT_EQ(me()["medal"]["medal"], 24 * 700) << "the top row's score";
    // With row 2 at 700 and row 3 at 1400, a score of 16800 belongs to row 25. From 800 points the
    // rows 3 to 25 are still to reach, 23 rows at 100 diamonds, so the partly covered step to 1400
    // is charged in full.
    EXPECT_EQ(before - me()["diamond"].get<std::int64_t>(), 23 * 100) << "one unit per row below its score";
    EXPECT_EQ(asInt(bought.fields["diamond"]), me()["diamond"].get<std::int64_t>()) << "the diamonds left";
    ASSERT_EQ(bought.fields["drops"]["details"].size(), 1u) << "the pass record alone: the price is no drop";
    EXPECT_TRUE(bought.fields["drops"]["details"][0].contains("medal"));
    EXPECT_EQ(medal(0, 0, 4).result, 5u) << "nothing left to buy";
}

TEST_F(StandinMall, FundRowsNeedTheActivationAndTheChapter) {
    for (bool activated : {false, true}) {
        SCOPED_TRACE(activated);
        json w = mallWorld();
        w["players"]["501"]["block"] = {{"clr_node", 1010981}, {"cur_node", 1020111}};
        if (activated) w["players"]["501"]["topup_bought"] = {{"1301", {{"has_buy", 1}}}};
        start(w);
        if (!activated) {
            EXPECT_EQ(medal(1, 3001, 3).result, 5u) << "not activated";
            // The next round's start() sets up another server with its own world, so this one is
            // stopped and released first.
            server->stop();
            server.reset();
            continue;
        }
        const Answer a = medal(1, 3001, 3);
        ASSERT_EQ(a.result, 0u);
        EXPECT_EQ(a.fields["fund"]["taken"], json::array({3001}));
        EXPECT_EQ(medal(1, 3001, 3).result, 5u) << "taken";
        EXPECT_EQ(medal(1, 3002, 3).result, 5u) << "chapter 3 not cleared";
        EXPECT_EQ(me()["fund"]["taken"], json::array({3001}));
    }
}

// The provider's confirmation over the control channel: what a top-up grants and counts, and what it
// refuses without touching the world.
TEST_F(StandinMall, ATopupGrantsCountsAndPushes) {
    json w = mallWorld();
    // 990 points plus the 9 that pack 1101 counts give 999, one short of VIP 3; the 199 of card
    // 1002 then make 1198 and lift the level.
    w["players"]["501"]["vip_point"] = 990;
    start(w);
    auto topup = [&](std::int64_t gid) {
        return server->control({{"cmd", "topup"}, {"user_id", 501}, {"topup_gid", gid}});
    };
    auto nextTopup = [&]() -> json {
        // Skips other frames until a top-up push comes. When reading ends without one the result
        // is null, which the is_object() check below turns into a failure.
        for (auto frame = client->read(); frame; frame = client->read())
            if (frame->type == kNtfTopup) return codec->decode("ProtoGame.NtfTopup", frame->body);
        return nullptr;
    };
    json ok = topup(1101);
    ASSERT_TRUE(ok.value("ok", false)) << ok.dump();
    const json push = nextTopup();
    ASSERT_TRUE(push.is_object());
    EXPECT_EQ(push["topup_gid"], 1101);
    // Starts at -1 so that a push with no vip_level detail fails the comparison.
    std::int64_t vipLevel = -1;
    for (const json& d : push["drops"]["details"])
        if (d.contains("vip_level")) vipLevel = asInt(d["vip_level"]);
    EXPECT_EQ(vipLevel, 2) << "999 points: still below VIP 3's 1000";
    EXPECT_EQ(me()["diamond"], 5000 + 120) << "the doubled first purchase";
    EXPECT_EQ(me()["vip_point"], 999);
    EXPECT_EQ(push["evt_1st_topup_bonus"]["cur_point"], 9) << "the first top-up moves too";
    EXPECT_FALSE(topup(1101).value("ok", true)) << "a first purchase once: it left the catalogue";

    const json card = topup(1002);
    ASSERT_TRUE(card.value("ok", false)) << card.dump();
    EXPECT_EQ(asInt(card["topup"]["cycle_bonus"]["has_take"]), 1) << "the card runs from its purchase";
    EXPECT_EQ(asInt(card["topup"]["cycle_bonus"]["nxt_take"]), kWednesdayNoon + kDay);
    EXPECT_EQ(me()["user"]["vip_lvl"], 3) << "1198 points";
    EXPECT_FALSE(topup(1002).value("ok", true)) << "a running card is not sold again";

    const json before = me();
    EXPECT_FALSE(topup(1201).value("ok", true)) << "free: claimed, not bought";
    EXPECT_FALSE(topup(9999).value("ok", true));
    EXPECT_FALSE(topup(kOfferGidForTest).value("ok", true)) << "no offer triggered";
    EXPECT_EQ(me(), before);

    server->moveClock(30 * kDay);
    EXPECT_TRUE(topup(1002).value("ok", false)) << "sold again once its days are over";
}

TEST_F(StandinMall, VipBonusesOncePerReachedLevel) {
    start(mallWorld());
    auto take = [&](std::int64_t level) {
        return ask(kVipBonus, "ReqTakeVIPBonus", "RspTakeVIPBonus", {{"level", level}});
    };
    EXPECT_EQ(take(3).result, standin::result::kVipLevelLow);
    const Answer a = take(2);
    ASSERT_EQ(a.result, 0u);
    // The flag keeps the bit 1 << level for a bonus taken: level 2 gives 4, and level 1 then adds
    // 2 to make 6. A lower level can still be taken after a higher one.
    EXPECT_EQ(asInt(a.fields["bit_flag_vip_bonused"]), 4);
    EXPECT_TRUE(a.fields["drops"]["details"].is_array());
    EXPECT_EQ(take(2).result, standin::result::kVipTaken);
    EXPECT_EQ(me()["bit_flag_vip_bonused"], 4);
    EXPECT_EQ(take(1).result, 0u);
    EXPECT_EQ(me()["bit_flag_vip_bonused"], 6);
}

TEST_F(StandinMall, TriggeredOffersComeFirstInTheirPush) {
    start(mallWorld());
    const json ok = server->control({{"cmd", "offer"}, {"user_id", 501}});
    ASSERT_TRUE(ok.value("ok", false));
    json lists;
    for (auto frame = client->read(); frame; frame = client->read())
        if (frame->type == kNtfTopupLists) {
            lists = codec->decode("ProtoGame.NtfTopupLists", frame->body);
            break;
        }
    ASSERT_TRUE(lists.is_object());
    EXPECT_EQ(lists["reason"], 2);
    EXPECT_EQ(lists["topup"][0]["maj_type"], 50);
    EXPECT_EQ(asInt(lists["topup"][0]["duration"]["end_time"]), kWednesdayNoon + 2 * 3600);
    EXPECT_TRUE(server->control({{"cmd", "topup"}, {"user_id", 501}, {"topup_gid", kOfferGidForTest}})
                    .value("ok", false));
    EXPECT_EQ(me()["topup_bought"][std::to_string(kOfferGidForTest)]["has_buy"], 1);

    // A win that completes a chapter puts one up, once per chapter and not while one is on sale.
    json player = me();
    // The player above is a copy, so what the calls below record about their offers stays there
    // and the server's world is left as it is.
    const zq::CfgMgr& cfg = *server->catalogue();
    std::int64_t last = 0;
    // The highest Id among the rows named 1 is the stage whose win completes that chapter; 0
    // remains as the sign that no row was found.
    for (const auto& row : cfg.t_kd_cfg_stage_point())
        if (row.Name == 1) last = std::max(last, row.Id);
    ASSERT_NE(last, 0);
    // A minute in, the triggered offer still has most of its two hours, so nothing is put up. This
    // refusal does not use up the chapter, as the call a day later succeeds with the same stage.
    EXPECT_FALSE(standin::offerAfterVictory(cfg, player, last, kWednesdayNoon + 60)) << "one on sale";
    EXPECT_TRUE(standin::offerAfterVictory(cfg, player, last, kWednesdayNoon + kDay));
    EXPECT_FALSE(standin::offerAfterVictory(cfg, player, last, kWednesdayNoon + 2 * kDay))
        << "once a chapter";
}

}  // namespace
}  // namespace standin_test
