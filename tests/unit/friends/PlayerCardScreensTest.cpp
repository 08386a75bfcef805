// The player card over a whole game with real touches and recorded requests: the base line from each
// caller's parameters, a profile error leaving only it, the filled card with its buttons by relation, a
// team slot opening the hero page, the kick reaching the member screen's hook (even after the card
// closed), the appointment gates' toasts, the dialogs holding names as they are, and the parameters the
// promote/demote button hands to member management.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/core/Formats.h"
#include "game/friends/FriendsFeature.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ScreenDriver.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// The player whose card the tests open. The same number is written out in the JSON parameters, in
// kProfile and in the war-god slots, so a change here has to be made there too.
constexpr int64_t kOther = 10019911;

// Each test opens the card, answers the recorded profile request by calling its callback, and then
// reads the screen. No reply comes by itself, so a test decides whether an answer arrives, fails,
// or comes after the card has closed.
struct PlayerCardScreens : test::RecordingScreenGame {
    // A reference to the live state, so tests can set or edit AllyMars in place before they open
    // the card.
    MyAlly& ally() { return game().wiring()->net().noticeApi.state().myAlly; }
    // The confirm dialog, once it has grown in and answers taps.
    std::string dialog() {
        screen().wait(kOpenAnimSeconds);
        // Matches by prefix and returns the whole name, which callers use to build the paths of
        // the dialog's text and buttons. Without a dialog the result is "", so it is worth
        // asserting on before a tap.
        for (const std::string& n : screen().stacks().all)
            if (n.rfind(ConfirmDialogs::kTipsName, 0) == 0) return n;
        return "";
    }
    void open(const std::string& params) {
        screen().open("friendInfo2", V(params));
        screen().wait(0.4);
    }
    // Answers the last profile request.
    void profile(const std::string& reply, int64_t code = WCODE::OK) {
        // The list can hold requests from earlier openings; back() takes the newest, so a card
        // opened a second time gets its own answer.
        auto asked = requests("ReqGetUserProfile");
        // A failed ASSERT returns from this helper only and the test goes on. It keeps back() from
        // being called on an empty list.
        ASSERT_FALSE(asked.empty());
        // With an error code the callback gets an empty table and the reply text is never parsed,
        // so callers can pass "" for it.
        asked.back()->callback(RpcRet{.retcode = code}, code == WCODE::OK ? V(reply) : Value::newTable());
        screen().wait(0.1);
    }
    // Lists the visible buttons in the fixed order of this loop, not by their place on screen.
    // Comparing the result therefore checks which buttons show; positions need checks of their
    // own.
    std::vector<std::string> rowButtons() {
        std::vector<std::string> out;
        for (const char* b : {"btnBlack", "btnFriend", "btnChat", "btnJob", "btnKick"})
            if (screen().visible(std::string("friendInfo2/") + b)) out.emplace_back(b);
        return out;
    }
    // Each odd value serves a check: the name contains a {1} mark, the power list has a text
    // between two numbers whose sum needs more than 32 bits, and there are only two heroes, so the
    // third team slot stays empty.
    static constexpr const char* kProfile =
        R"({"user":{"user_id":10019911,"name":"Ro{1}ok"},"ally":{"flag":"OWL","name":"Night Owls","language":1},
            "ally_rank":1,"cur_node":1010981,"power":[3000000000,"x",2000000000],
            "team_block":{"hero":[{"gid":1010200,"lvl":20,"uuid":1},{"gid":1010402,"lvl":18,"uuid":2}]}})";
};

TEST_F(PlayerCardScreens, TheBaseLineComesFromEachCallersRecordAndAProfileErrorLeavesOnlyIt) {
    struct Case {
        const char* what;
        std::string params;
        int64_t asked;
        std::string server, level;
    };
    // The three rows cover the server's fallbacks: born_srvr 3 wins over srvr_id 2, a born_srvr of
    // 0 gives way to srvr_id 4, and with neither the card shows 1. A missing usr_lvl shows as
    // level 0. The last row nests the user record one level deeper, and its id must still be
    // found.
    const Case cases[] = {
        {"a member row", R"({"user":{"user_id":5,"usr_lvl":9,"born_srvr":3,"srvr_id":2},"layer":"union","setMar":true})", 5,
         ":3", "Lv.9"},
        {"a chat head", R"({"user":{"user_id":6,"born_srvr":0,"srvr_id":4},"time":0,"layer":"chat"})", 6, ":4", "Lv.0"},
        {"a profile record from the stage node", R"({"user":{"user":{"user_id":7,"usr_lvl":3}}})", 7, ":1", "Lv.3"},
    };
    for (const Case& c : cases) {
        open(c.params);
        ASSERT_TRUE(isShown("friendInfo2")) << c.what;
        // The request has gone out before any reply, so its id can only come from the caller's
        // parameters.
        EXPECT_EQ(requests("ReqGetUserProfile").back()->msg.getInt("user_id"), c.asked) << c.what;
        EXPECT_EQ(requests("ReqGetUserProfile").back()->msg.getInt("reason"), 0);
        EXPECT_EQ(screen().text("friendInfo2/lblServer"), lan("服务器") + c.server) << c.what;
        EXPECT_EQ(screen().text("friendInfo2/lblLevel"), c.level) << c.what;
        EXPECT_EQ(screen().text("friendInfo2/lblUnionTit"), lan("联盟") + ": ");
        EXPECT_FALSE(screen().visible("friendInfo2/pnlProfile")) << "nothing before the reply";
        profile("", WCODE::ERR_RPC_TIMEOUT);
        EXPECT_FALSE(screen().visible("friendInfo2/pnlProfile")) << c.what << ": an error fills nothing";
        EXPECT_TRUE(rowButtons().empty()) << c.what;
        EXPECT_FALSE(screen().visible("friendInfo2/btnLineup"));
        ASSERT_TRUE(screen().tap("friendInfo2/btnClose")) << "the close still works";
        // Lets the panel go before the next row opens one of the same name.
        screen().wait(0.4);
        EXPECT_FALSE(isShown("friendInfo2"));
    }
}

TEST_F(PlayerCardScreens, TheProfileFillsTheCardAndTheButtonsFollowTheRelation) {
    rank(3);
    // A slot holding this player's id makes him a war god: the card then offers the revoke button
    // in place of the appoint button, and the position line gains the title.
    ally().AllyMars = V(R"({"1":{"slot":1,"user_id":10019911}})");
    open(R"({"user":{"user_id":10019911,"name":"Ro{1}ok","usr_lvl":10},"layer":"union","setMar":true})");
    profile(kProfile);
    EXPECT_TRUE(screen().visible("friendInfo2/pnlProfile"));
    EXPECT_EQ(screen().text("friendInfo2/lblUnion"), "[OWL]Night Owls");
    EXPECT_EQ(screen().text("friendInfo2/lblPosition"), lan("成员") + "  " + lan("战神"));
    // 3000000000 + 2000000000, with the "x" between them left out.
    EXPECT_EQ(screen().text("friendInfo2/lblPower"), getFormatNum(5000000000)) << "64 bits, the text skipped";
    EXPECT_NE(screen().text("friendInfo2/lblProgress"), "");
    EXPECT_EQ(rowButtons(), (std::vector<std::string>{"btnBlack", "btnFriend", "btnChat", "btnJob", "btnKick"}));
    EXPECT_TRUE(screen().visible("friendInfo2/btnRevoke"));
    EXPECT_FALSE(screen().visible("friendInfo2/btnAppoint"));
    const float first = screen().find("friendInfo2/btnBlack")->getPositionX();
    const float last = screen().find("friendInfo2/btnKick")->getPositionX();
    // Five buttons spread evenly from 64 to 576 stand (576 - 64) / 4 = 128 apart. With another
    // number of buttons these positions would not hold.
    EXPECT_FLOAT_EQ(first, 64);
    EXPECT_FLOAT_EQ(last, 576) << "spread evenly across the card";
    EXPECT_EQ(screen().text("friendInfo2/lblFriend"), lan("添加好友"));

    // The revoke asks first, with the name as it is.
    ASSERT_TRUE(screen().tap("friendInfo2/btnRevoke"));
    const std::string d = dialog();
    ASSERT_NE(d, "");
    // The name itself contains {1}. A fill that read its own output again would put the name
    // inside the name.
    EXPECT_EQ(screen().text(d + "/lblContent"), fillLiteral(lan("是否撤销玩家{1}的战神称号？"), {"Ro{1}ok"}))
        << "the name as it is";
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    ASSERT_EQ(requests("ReqAllyMemberAction").size(), 1u);
    // Revoking sends action 6; the other tests here see 5 for an appointment and 2 for a kick.
    EXPECT_EQ(requests("ReqAllyMemberAction")[0]->msg.getInt("action"), 6);
    EXPECT_EQ(requests("ReqAllyMemberAction")[0]->msg.getInt("target"), kOther);

    // A team slot opens the hero page in the mercenary mode; an empty slot asks nothing.
    ASSERT_TRUE(screen().tap("friendInfo2/nodeHero3"));
    // kProfile lists two heroes, so the third slot has nothing to ask for.
    EXPECT_TRUE(requests("ReqGetHeroDetail").empty());
    ASSERT_TRUE(screen().tap("friendInfo2/nodeHero2"));
    ASSERT_EQ(requests("ReqGetHeroDetail").size(), 1u);
    const Value& asked = requests("ReqGetHeroDetail")[0]->msg;
    EXPECT_EQ(asked.getInt("target_uid"), kOther);
    // The hero is asked for by the uuid of the second team entry, not by its gid.
    EXPECT_EQ(asked.getInt("uuid"), 2);
    requests("ReqGetHeroDetail")[0]->callback(RpcRet{}, V(R"({"gid":1010402,"level":18,"equip":[{"gid":2021101,"level":3}]})"));
    screen().wait(0.4);
    EXPECT_TRUE(isShown("heroInfo"));
    EXPECT_TRUE(isShown("friendInfo2")) << "the card stays underneath";
}

TEST_F(PlayerCardScreens, TheOwnCardAndOtherRanksShowFewerButtons) {
    rank(3);
    open(R"({"user":{"user_id":10010001},"layer":"union","setMar":true})");
    profile(R"({"user":{"user_id":10010001},"ally":{"flag":"OWL","name":"N"},"ally_rank":3})");
    EXPECT_TRUE(rowButtons().empty()) << "the own card";
    // Being one's own card removes the whole row but not this button, which depends on setMar and
    // the viewer's rank.
    EXPECT_TRUE(screen().visible("friendInfo2/btnAppoint")) << "the war-god button stays";
    EXPECT_EQ(screen().text("friendInfo2/lblPosition"), lan("盟主"));
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);

    rank(2);
    open(R"({"user":{"user_id":10019911},"layer":"union"})");
    profile(R"({"user":{"user_id":10019911},"ally_rank":1})");
    // Rank 2 over rank 1 may kick but not change the job, and without setMar there is no war-god
    // button either.
    EXPECT_EQ(rowButtons(), (std::vector<std::string>{"btnBlack", "btnFriend", "btnChat", "btnKick"}));
    EXPECT_FALSE(screen().visible("friendInfo2/btnAppoint"));
    // The reply has no ally table, so the union line reads as none, while the position still comes
    // from ally_rank.
    EXPECT_EQ(screen().text("friendInfo2/lblUnion"), lan("暂无"));
    EXPECT_EQ(screen().text("friendInfo2/lblPosition"), lan("成员"));
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);

    open(R"({"user":{"user_id":10019911},"layer":"match"})");
    profile(R"({"user":{"user_id":10019911}})");
    // The viewer still has rank 2, yet outside the union layer the kick button stays away.
    EXPECT_EQ(rowButtons(), (std::vector<std::string>{"btnBlack", "btnFriend", "btnChat"}));
    EXPECT_TRUE(screen().visible("friendInfo2/btnLineup"));
    EXPECT_EQ(screen().text("friendInfo2/lblPosition"), lan("暂无"));
}

TEST_F(PlayerCardScreens, AKickReachesTheMemberScreenEvenAfterTheCardClosed) {
    rank(3);
    std::vector<Value> heard;
    // The hook captures heard by reference. Locals are destroyed in reverse order, so heard is
    // declared first to outlive the handle.
    OwnerHandle hold = game().runtime.otherHandler.set("unionMemberManage_refreshList", [&](const Value& v) {
        heard.push_back(v);
        return Value();
    });
    open(R"({"user":{"user_id":10019911,"name":"Rook"},"layer":"union","setMar":true})");
    profile(kProfile);
    ASSERT_TRUE(screen().tap("friendInfo2/btnKick"));
    const std::string d = dialog();
    ASSERT_NE(d, "");
    EXPECT_EQ(screen().text(d + "/lblContent"), fillLiteral(lan("是否确定将玩家{1}踢出联盟？"), {"Rook"}));
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    auto kicks = requests("ReqAllyMemberAction");
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0]->msg.getInt("action"), 2);
    EXPECT_EQ(kicks[0]->msg.getInt("ally_rank"), 0);
    // First a failed answer: the hook must stay silent, because nothing changed in the member
    // list.
    kicks[0]->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    screen().wait(0.4);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(isShown("friendInfo2")) << "an error leaves the card open";

    // Answered after the card closed: the hook still hears it with the rank before.
    ASSERT_TRUE(screen().tap("friendInfo2/btnKick"));
    ASSERT_TRUE(screen().tap(dialog() + "/btnConfirm"));
    // The card goes away between the request and its answer, so the callback must not depend on
    // the panel still being there.
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);
    requests("ReqAllyMemberAction").back()->callback(RpcRet{}, V(R"({"member":[{"user_id":10019911}]})"));
    ASSERT_EQ(heard.size(), 1u);
    // The reply's member entry has no rank. The 1 is the ally_rank from kProfile, known before the
    // kick.
    EXPECT_EQ(heard[0].getInt("oldRank"), 1);
    // The hook gets the whole reply under msg. Lists count from 1, so getTable(1) is the first
    // member.
    EXPECT_EQ(heard[0].getTable("msg").getTable("member").getTable(1).getInt("user_id"), kOther);
}

TEST_F(PlayerCardScreens, TheAppointmentGatesToastInOrder) {
    rank(3);
    const auto* unlock = game().cfgMgr.get_t_kd_cfg_button_unlock_by(num(FuncType::FuncType_Mercenary));
    ASSERT_NE(unlock, nullptr);
    // An unlock node of 0 would switch the first gate off, and the locked case below would prove
    // nothing.
    ASSERT_GT(unlock->Unlock, 0);
    game().data.set("my_ally", "level", Value(int64_t{1}));
    // All three slots belong to others, so the card offers to appoint rather than to revoke.
    ally().AllyMars = V(R"({"1":{"slot":1,"user_id":1},"2":{"slot":2,"user_id":2},"3":{"slot":3,"user_id":3}})");
    // Opens a fresh card for a player at the given node and taps the appoint button, leaving the
    // toast or dialog for the caller to read. The close at its start does away with the card from
    // the call before.
    const auto card = [&](int64_t node) {
        game().pnlMgr.close("friendInfo2");
        screen().wait(0.4);
        open(R"({"user":{"user_id":10019911,"name":"Rook"},"layer":"union","setMar":true})");
        profile(R"({"user":{"user_id":10019911},"ally_rank":1,"cur_node":)" + std::to_string(node) + "}");
        ASSERT_TRUE(screen().visible("friendInfo2/btnAppoint"));
        ASSERT_TRUE(screen().tap("friendInfo2/btnAppoint"));
    };
    // Standing exactly at the node still counts as locked. The slots are full too, so this also
    // shows that the lock is reported before the limit.
    card(unlock->Unlock);
    EXPECT_EQ(toast(), lan("不能任命未解锁佣兵功能的玩家")) << "at the unlock node";
    card(unlock->Unlock + 1);
    EXPECT_EQ(toast(), lan("已达联盟战神上限")) << "three slots at level 1";
    // An expiry 90 seconds ahead of server time makes slot 3 a waiting one.
    ally().AllyMars.getTable("3").set("expired", Value(static_cast<int64_t>(game().getServerTime()) + 90));
    card(unlock->Unlock + 1);
    const std::string waitText = lan("还有{1}才能晋升战神");
    // The time left depends on the clock, so only the fixed text behind the mark is compared; the
    // 3 is the length of "{1}".
    const std::string after = waitText.substr(waitText.find("{1}") + 3);
    const std::string shown = toast();
    // Sizes are unsigned: with a shorter toast the subtraction below would wrap round to a huge
    // offset.
    ASSERT_GE(shown.size(), after.size());
    EXPECT_EQ(shown.substr(shown.size() - after.size()), after) << "a wait decides first: " << shown;
    EXPECT_EQ(shown.find("{1}"), std::string::npos) << "the time filled in";
    ally().AllyMars.getTable("3").set("expired", Value(int64_t{0}));
    ally().AllyMars.getTable("3").set("user_id", Value(int64_t{0}));
    card(unlock->Unlock + 1);
    const std::string d = dialog();
    ASSERT_NE(d, "") << "a free slot asks";
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    // Exactly one request in the whole test, so the three refused taps sent nothing.
    ASSERT_EQ(requests("ReqAllyMemberAction").size(), 1u);
    EXPECT_EQ(requests("ReqAllyMemberAction")[0]->msg.getInt("action"), 5);
}

TEST_F(PlayerCardScreens, FriendButtonsHandEvenErrorsToTheChatManagerAndPromotionPassesItsEntries) {
    // The friend list has to be loaded before the card opens for the button to offer removal
    // instead of adding.
    game().chatMgr.FriendList(V(R"({"friend":[{"user":{"user_id":10019911,"name":"Rook"},"online_time":0}]})"));
    open(R"({"user":{"user_id":10019911,"name":"Rook"},"layer":"chat"})");
    profile(R"({"user":{"user_id":10019911}})");
    EXPECT_EQ(screen().text("friendInfo2/lblFriend"), lan("移除好友"));
    ASSERT_TRUE(screen().tap("friendInfo2/btnFriend"));
    ASSERT_TRUE(screen().tap(dialog() + "/btnConfirm"));
    ASSERT_EQ(requests("ReqRemoveFriend").size(), 1u);
    requests("ReqRemoveFriend")[0]->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    screen().wait(0.4);
    // Unlike a failed kick, which leaves the card open.
    EXPECT_FALSE(isShown("friendInfo2")) << "closes whatever the result";
    EXPECT_TRUE(game().chatMgr.isFriend(kOther)) << "the empty reply changes no list";

    // The message button opens the private chat and closes the card.
    open(R"({"user":{"user_id":10019911,"name":"Rook"},"layer":"chat"})");
    profile(R"({"user":{"user_id":10019911}})");
    ASSERT_TRUE(screen().tap("friendInfo2/btnChat"));
    screen().wait(0.4);
    EXPECT_FALSE(isShown("friendInfo2"));

    bool closed = false;
    const PanelParams p = memberManageParams(kOther, 2, "Ro,ok", [&] { closed = true; });
    // The plain values sit at 2, 3 and 4, while the callback is kept under "1". The comma in the
    // name shows that it travels as one value and is not split.
    EXPECT_EQ(p.values.getInt(2), kOther);
    EXPECT_EQ(p.values.getInt(3), 2);
    EXPECT_EQ(p.values.getString(4), "Ro,ok");
    ASSERT_EQ(p.callbacks.count("1"), 1u);
    p.callbacks.at("1")(Value());
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace zq
