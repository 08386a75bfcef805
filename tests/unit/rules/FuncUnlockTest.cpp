// The function-unlock rule (no row, 0, the cleared node, the battle speeds, never, the wheels' VIP rights),
// its tip, every dispatcher entry on recording hooks, the street lookups and the missing-goods price.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/BuildPaths.h"
#include "game/app/GameFeatures.h"
#include "game/city/FuncDispatch.h"
#include "game/core/JsonFront.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/GiftOps.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// A recorder stands behind the dispatcher and turns each sound, toast, shop or screen into one
// line of text, so a test checks both what happened and in which order. The Unlock fixture
// registers the features' dispatcher rows and a small unlock table, then progress() and vip()
// write the player state that opens or shuts a function. Recorded lines pile up until calls is
// cleared, so tests clear it before each new action they compare. The final tests stand apart: one
// reads the shipped unlock table from disk, the other prices missing goods in a world of its own.
constexpr int64_t kNode = 1010981;

// Table rows and the case structs hold plain integers, so each enum constant passes through here.
int64_t f(FuncType t) {
    return num(t);
}

// Nil prints as null and an empty table as {}, which lets the expected lines tell a screen opened
// without an argument from one given an empty table. A value that cannot be encoded prints as ?,
// so it shows as a mismatch.
std::string js(const Value& v) {
    if (v.isNil()) return "null";
    auto s = jsonEncode(v);
    return s.ok() ? s.value() : "?";
}

// Every way out of the dispatcher, written down in order.
class DispatchRecorder final : public FuncDispatchWays {
public:
    // Keeps only a reference to the list, which must therefore outlive the recorder.
    explicit DispatchRecorder(std::vector<std::string>& calls) : calls_(calls) {}
    // The words panel and route keep openPanel and openPnl apart in the record, so a screen opened
    // through the wrong one of the two fails the comparison.
    void openPanel(std::string_view p, const Value& v) const override {
        rec("panel " + std::string(p) + " " + js(v));
    }
    void openPnl(std::string_view p, const Value& v) const override {
        rec("route " + std::string(p) + " " + js(v));
    }
    void openShop(ShopType s) const override { rec("shop " + std::to_string(num(s))); }
    void playBgm(std::string_view t) const override { rec("music " + std::string(t)); }
    void playEffect(std::string_view e) const override { rec("effect " + std::string(e)); }
    void closeGuideTips() const override { rec("guide"); }
    void centerToast(const std::string& t) const override { rec("toast " + t); }
    // Answers at once with an empty list instead of waiting for a reply, so the ranking screen
    // opened by the callback is recorded within the same dispatch.
    void leaderBoardSummary(std::function<void(const Value&)> ok) const override {
        rec("leaderboard");
        ok(Value::record({{"list", Value::newTable()}}));
    }

private:
    // The overridden methods are const, yet this can append because the list is held by reference
    // and is not part of the object's own state.
    void rec(std::string what) const { calls_.push_back(std::move(what)); }
    std::vector<std::string>& calls_;
};

// Member order matters. The dispatcher takes its context from w, so w must be built first, and
// calls must outlive the dispatcher whose recorder writes into it.
struct Unlock : ::testing::Test {
    RuleWorld w;
    std::vector<std::string> calls;
    FuncDispatcher funcs{w.ctx};

    Unlock() {
        // The features' rows, as the Game's dispatcher gets them.
        PanelFactory scratch;
        // The registry demands a panel factory, but just the function rows are used from it. The
        // scratch factory can therefore end with this constructor once the rows have moved into
        // funcs.
        FeatureRegistry features{.panels = scratch};
        registerFeatures(features);
        for (auto& e : features.funcTypes.take()) funcs.addFuncType(std::move(e.row));
        // The limits are staggered so that a test can stand between them. Hero reset opens at
        // kNode and dismissal only at 1051514, while 9999999 stands for never and 0 for no
        // condition.
        w.rows("t_kd_cfg_button_unlock",
               {{{"Button", f(FuncType::FuncType_Summon)}, {"Unlock", kNode}},
                {{"Button", f(FuncType::FuncType_Speed2)}, {"Unlock", kNode}},
                {{"Button", f(FuncType::FuncType_Active)}, {"Unlock", 0}},
                {{"Button", f(FuncType::FuncType_Turntable2)}, {"Unlock", 9999999}},
                {{"Button", f(FuncType::FuncType_Turntable1)}, {"Unlock", 1051213}},
                {{"Button", f(FuncType::FuncType_Menu3)}, {"Unlock", 1051213}},
                {{"Button", f(FuncType::FuncType_BlackShop)}, {"Unlock", 1051514}},
                {{"Button", f(FuncType::FuncType_HeroShop)}, {"Unlock", 1051514}},
                {{"Button", f(FuncType::FuncType_HeroDecompose)}, {"Unlock", 1051514}},
                {{"Button", f(FuncType::FuncType_HeroReset)}, {"Unlock", kNode}}});
        // These rows supply the stage names in the tips, 1-9 for kNode and 5-12 for 1051213. The
        // number after the dash is Order.
        w.rows("t_kd_cfg_stage_point", {{{"Id", kNode}, {"Name", 1}, {"Stage", 101}, {"Order", 9}},
                                        {{"Id", 1051213}, {"Name", 5}, {"Stage", 105}, {"Order", 12}}});
        // Level 1 has no Content and must be passed over. Level 3 is the first to grant 9769, and
        // so becomes the 3 in the wheel tip.
        w.rows("t_kd_cfg_vip", {{{"Vip", 1}}, {{"Vip", 3}, {"Content", {{9769, 1}}}}});
        // Street 14001 has no Button at all, for the case of a building without a function.
        w.rows("t_kd_cfg_street",
               {{{"Id", 14004}, {"Button", {f(FuncType::FuncType_Summon)}}}, {{"Id", 14001}}});
        w.rows("t_kd_cfg_hero", {{{"Id", 1010101}, {"Star", 1}}, {{"Id", 1010105}, {"Star", 5}}});
        funcs.setWays(std::make_shared<DispatchRecorder>(calls));
    }
    // A cur of 0 writes nothing, so a cur_node from an earlier call stays in the store. Calling
    // again with a lower clr moves the player back, which later tests rely on.
    void progress(int64_t clr, int64_t cur = 0) {
        w.set("block", "clr_node", std::to_string(clr));
        if (cur) w.set("block", "cur_node", std::to_string(cur));
    }
    // The effect number serves as both record key and id. A value of 0 still writes a record,
    // which lets a test hold the effect without having the right.
    void vip(int64_t effect, int64_t value) {
        w.set("userPlus", effect,
              R"({"id": )" + std::to_string(effect) + R"(, "val": )" + std::to_string(value) + "}");
    }
};

TEST_F(Unlock, OpensByRowNodeAndTheWheelsVipRights) {
    // A clr of 0 or a vip effect of 0 means that the record is not written at all, which differs
    // from writing a zero.
    struct Case {
        const char* name;
        int64_t funcType, clr, cur;
        std::pair<int64_t, int64_t> vip;
        bool open;
    };
    // A plain function opens when clr_node reaches its row, a battle speed only when clr_node has
    // passed it. The wheels also open by VIP right, if cur_node is at least 1020131: at kNode the
    // first wheel's 1051213 is far off, so the right alone opens it. A row of 9999999 stays shut
    // even for an equal clr_node, but the advanced wheel's own right, 9770, overrides it.
    const Case cases[] = {
        {"no function", 0, 0, 0, {}, true},
        {"no row", f(FuncType::FuncType_Mail), 0, 0, {}, true},
        {"unlock 0", f(FuncType::FuncType_Active), 0, 0, {}, true},
        {"node not cleared", f(FuncType::FuncType_Summon), kNode - 1, 0, {}, false},
        {"node equal to clr_node", f(FuncType::FuncType_Summon), kNode, 0, {}, true},
        {"speed at its node is shut", f(FuncType::FuncType_Speed2), kNode, 0, {}, false},
        {"speed past its node", f(FuncType::FuncType_Speed2), kNode + 1, 0, {}, true},
        {"never", f(FuncType::FuncType_Turntable2), 9999999, 0, {}, false},
        {"wheel right below 1020131", f(FuncType::FuncType_Turntable1), kNode, 1020130, {9769, 1}, false},
        {"wheel right at 1020131", f(FuncType::FuncType_Turntable1), kNode, 1020131, {9769, 1}, true},
        {"hub follows the normal right", f(FuncType::FuncType_Menu3), kNode, 1020131, {9769, 1}, true},
        {"no right", f(FuncType::FuncType_Menu3), kNode, 1020131, {9769, 0}, false},
        {"advanced wheel ignores 9999999", f(FuncType::FuncType_Turntable2), kNode, 1020131, {9770, 1}, true},
        {"advanced wheel needs its own right",
         f(FuncType::FuncType_Turntable2),
         kNode,
         1020131,
         {9769, 1},
         false},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty store, since a right left over from the previous case
        // would open a wheel.
        w.store.delAll();
        if (c.clr) progress(c.clr, c.cur);
        if (c.vip.first) vip(c.vip.first, c.vip.second);
        EXPECT_EQ(isUnlock_FuncType(w.ctx, c.funcType), c.open) << c.name;
    }
    w.store.delAll();
    EXPECT_FALSE(isUnlock_FuncType(w.ctx, FuncType::FuncType_Summon)) << "nothing is cleared before clr_node";
}

TEST_F(Unlock, TheTipNamesTheStageAndStaysSilentWhenThereIsNone) {
    // Any node below kNode keeps summoning shut.
    progress(1010111);
    // A click on a shut function plays the sound and shows the tip, and no screen line follows.
    funcs.clickFuncTypeButton(FuncType::FuncType_Summon);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 32001", "toast 通过关卡1-9后解锁"}));
    calls.clear();
    // The hub has two ways in, so its tip names both the stage and the VIP level.
    funcs.showFuncTypeUnlockTips(f(FuncType::FuncType_Menu3));
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 32001", "toast 通关关卡5-12或vip达到3后解锁"}));
    calls.clear();
    // None of these has a stage to name: no function, never, no condition and no row. Each must
    // leave the record empty, without even the sound.
    for (int64_t t : {int64_t{0}, f(FuncType::FuncType_Turntable2), f(FuncType::FuncType_Active),
                      f(FuncType::FuncType_Mail)})
        funcs.showFuncTypeUnlockTips(t);
    progress(kNode);
    // The unlock rule still calls this speed shut when clr_node equals its node, but the tip
    // compares differently and finds nothing left to clear.
    funcs.showFuncTypeUnlockTips(f(FuncType::FuncType_Speed2));  // the plain test says cleared
    EXPECT_TRUE(calls.empty());
    // A street without a Button and an unknown street both give no tip.
    funcs.showStreetUnLockTips(14001);
    funcs.showStreetUnLockTips(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(getStreetFirstFuncType(w.ctx, 14004), f(FuncType::FuncType_Summon));
    // 0 is the answer for a street without a function. Since function 0 counts as open, the same
    // street also passes the unlock check below.
    EXPECT_EQ(getStreetFirstFuncType(w.ctx, 14001), 0);
    EXPECT_TRUE(isUnlockByStreetGid(w.ctx, 14001));
    EXPECT_TRUE(isUnlockByStreetGid(w.ctx, 14004));
}

// The store is empty here, so summoning is shut by its row and still opens. For these entries
// execStreetFuncEvent does not ask the unlock rule; a caller that needs the check goes through
// clickFuncTypeButton.
TEST_F(Unlock, EveryDispatcherEntryOpensItsScreenWithItsMusic) {
    struct Case {
        FuncType type;
        std::vector<std::string> calls;
    };
    const std::string none = "null";
    // Each list is compared whole, so order and omissions count: music comes before the guide is
    // closed, and some entries have no music or leave the guide alone. The four camp buildings
    // share one route and differ only in ForceType, which is 1, 2, 4 or 8.
    const std::vector<Case> cases = {
        {FuncType::FuncType_Summon, {"music 33007", "guide", R"(panel summon2 {"mode":1})"}},
        {FuncType::FuncType_Arena, {"music 33010", "guide", "route arena {}"}},
        {FuncType::FuncType_Match, {"music 33010", "guide", "route match {}"}},
        {FuncType::FuncType_Tower, {"guide", "route tower {}"}},
        {FuncType::FuncType_HeroShop, {"music 33006", "shop 1"}},
        {FuncType::FuncType_BlackShop, {"music 33006", "shop 3"}},
        {FuncType::FuncType_MazeShop, {"music 33006", "shop 4"}},
        {FuncType::FuncType_Maze, {"music 33015", "guide", "panel pillage " + none}},
        {FuncType::FuncType_HeroStarUp, {"music 33004", "guide", "panel compose " + none}},
        {FuncType::FuncType_HeroDecompose, {"music 33004", "guide", R"(panel decompose {"heroMode":4})"}},
        {FuncType::FuncType_HeroReset, {"music 33004", "guide", R"(panel decompose {"heroMode":5})"}},
        {FuncType::FuncType_HeroTrain, {"music 33008", "panel heroTrain " + none}},
        {FuncType::FuncType_Union, {"music 33005", "route unionMain {}"}},
        {FuncType::FuncType_Rank, {"music 33012", "leaderboard", R"(panel rankMain {"list":{}})"}},
        {FuncType::FuncType_KingdomPlusQLH, {"music 33013", "guide", R"(route campBuild {"ForceType":1})"}},
        {FuncType::FuncType_KingdomPlusHSD, {"music 33013", "guide", R"(route campBuild {"ForceType":2})"}},
        {FuncType::FuncType_KingdomPlusXDH, {"music 33013", "guide", R"(route campBuild {"ForceType":4})"}},
        {FuncType::FuncType_KingdomPlusJT, {"music 33013", "guide", R"(route campBuild {"ForceType":8})"}},
        {FuncType::FuncType_TaskDispatch, {"music 33013", "guide", "route taskDispatch {}"}},
        {FuncType::FuncType_Mail, {"panel mailList " + none}},
        {FuncType::FuncType_SocialFriend, {"music 33014", "panel friendList " + none}},
        {FuncType::FuncType_Turntable1, {"guide", R"(route turntable {"turntableType":1})"}},
        {FuncType::FuncType_Turntable2, {"guide", R"(route turntable {"turntableType":2})"}},
        {FuncType::FuncType_Menu1, {"route menuLayer1 {}"}},
        {FuncType::FuncType_Menu2, {"guide", "panel menuLayer2 " + none}},
        {FuncType::FuncType_Menu3, {"guide", "panel menuLayer3 " + none}},
        {FuncType::FuncType_BlockHangUp_Quick, {"panel blockHangUp_quick " + none}},
        {FuncType::FuncType_Active, {"panel activityBegin " + none}},
        {FuncType::FuncType_skip, {"toast 界面不存在"}},
    };
    for (const Case& c : cases) {
        // Without this each case would also hold the lines of the cases before it.
        calls.clear();
        funcs.execStreetFuncEvent(c.type);
        EXPECT_EQ(calls, c.calls) << num(c.type);
    }
    calls.clear();
    // 0 counts as open, so the click passes the unlock check and ends in the dispatcher's answer
    // for a screen it does not know.
    funcs.clickFuncTypeButton(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"toast 界面不存在"})) << "0 reaches the dispatcher";
}

TEST_F(Unlock, TheShopAndHeroBuildingsPickTheirFeature) {
    progress(kNode);
    calls.clear();
    funcs.execStreetFuncEvent(FuncType::FuncType_BlackShopOrHeroShop);
    // The music line appears twice because the combined entry plays it and then hands over to the
    // hero shop entry, which plays it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"music 33006", "music 33006", "shop 1"}))
        << "the black shop shut: the hero shop, whatever its own row says";
    // Exactly the black shop's node, which is enough because reaching it counts as cleared.
    progress(1051514);
    calls.clear();
    funcs.execStreetFuncEvent(FuncType::FuncType_BlackShopOrHeroShop);
    // Checks just the last line, as the music before it is covered above.
    EXPECT_EQ(calls.back(), "shop 3");

    // A hero below 3 stars, but dismiss shut: the reset, and its tip when the reset is shut too.
    w.set("my_hero", 1, R"({"seqno": 1, "gid": 1010101, "level": 1})");
    // Between the two limits: reset is open at kNode, dismissal waits for 1051514. The choice
    // falls on heroMode 5 although a one-star hero is owned.
    progress(kNode);
    calls.clear();
    funcs.execStreetFuncEvent(FuncType::FuncType_HeroReset_Or_HeroDecompose);
    EXPECT_EQ(calls.back(), R"(panel decompose {"heroMode":5})");
    // Moves the player back below kNode, so both features are shut. The tip shown is that of the
    // reset, with its stage 1-9.
    progress(1010111);
    calls.clear();
    funcs.execStreetFuncEvent(FuncType::FuncType_HeroReset_Or_HeroDecompose);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 32001", "toast 通过关卡1-9后解锁"}));
    // Both features are open now, and the one-star hero makes dismissal, heroMode 4, the choice.
    progress(1051514);
    calls.clear();
    funcs.execStreetFuncEvent(FuncType::FuncType_HeroReset_Or_HeroDecompose);
    EXPECT_EQ(calls.back(), R"(panel decompose {"heroMode":4})");
}

// Ties the enum in the code to the data file that ships with the game, so a constant without a
// row, or two constants sharing a number, fails here.
TEST(FuncTypes, EveryConstantIsARowOfTheShippedUnlockTable) {
    std::ifstream in(std::string(ZQ_RES_DIR) + "/conf/t_kd_cfg_button_unlock.json");
    // Stops the test when the file cannot be opened, before the parser is given a dead stream.
    ASSERT_TRUE(in);
    const nlohmann::json table = nlohmann::json::parse(in);
    std::set<int64_t> rows;
    // Rows are stored as arrays, not objects, and the function number is read from the first
    // column.
    for (const auto& r : table["rows"]) rows.insert(r[0].get<int64_t>());
    std::set<int64_t> seen;
    // C++ cannot list the values of an enum, so this list is kept by hand. A new constant is
    // checked only after it is added here.
    const FuncType all[] = {FuncType::FuncType_Active,
                            FuncType::FuncType_Arena,
                            FuncType::FuncType_AutoDispatch,
                            FuncType::FuncType_BaseActivity,
                            FuncType::FuncType_BlackShop,
                            FuncType::FuncType_BlackShopOrHeroShop,
                            FuncType::FuncType_BlockHangUp_Quick,
                            FuncType::FuncType_HeroDecompose,
                            FuncType::FuncType_HeroReset,
                            FuncType::FuncType_HeroReset_Or_HeroDecompose,
                            FuncType::FuncType_HeroShop,
                            FuncType::FuncType_HeroStarUp,
                            FuncType::FuncType_HeroTrain,
                            FuncType::FuncType_KingdomBossQLH,
                            FuncType::FuncType_KingdomBossHSD,
                            FuncType::FuncType_KingdomBossXDH,
                            FuncType::FuncType_KingdomBossJT,
                            FuncType::FuncType_KingdomPlusQLH,
                            FuncType::FuncType_KingdomPlusHSD,
                            FuncType::FuncType_KingdomPlusXDH,
                            FuncType::FuncType_KingdomPlusJT,
                            FuncType::FuncType_KingdomTechQLH,
                            FuncType::FuncType_KingdomTechHSD,
                            FuncType::FuncType_KingdomTechXDH,
                            FuncType::FuncType_KingdomTechJT,
                            FuncType::FuncType_Mail,
                            FuncType::FuncType_Match,
                            FuncType::FuncType_Maze,
                            FuncType::FuncType_MazeShop,
                            FuncType::FuncType_Menu1,
                            FuncType::FuncType_Menu2,
                            FuncType::FuncType_Menu3,
                            FuncType::FuncType_Mercenary,
                            FuncType::FuncType_Rank,
                            FuncType::FuncType_SocialFriend,
                            FuncType::FuncType_Speed2,
                            FuncType::FuncType_Speed4,
                            FuncType::FuncType_Summon,
                            FuncType::FuncType_SummonWish,
                            FuncType::FuncType_TaskDispatch,
                            FuncType::FuncType_Tower,
                            FuncType::FuncType_Turntable1,
                            FuncType::FuncType_Turntable2,
                            FuncType::FuncType_Union,
                            FuncType::FuncType_pillage_hard,
                            FuncType::FuncType_skip};
    for (FuncType t : all) {
        EXPECT_TRUE(rows.count(num(t))) << num(t) << " has no unlock row";
        // insert reports false in second when the number is already in the set, which exposes two
        // names for one function.
        EXPECT_TRUE(seen.insert(num(t)).second) << num(t) << " names two functions";
        EXPECT_GT(num(t), FuncType_MinId);
    }
}

TEST(MissingGoods, TiersMallPricesAndRefusals) {
    RuleWorld w;
    // Two price steps: the first 10 goods cost 5 diamonds, the next 20 cost 8.
    w.rows("t_kd_cfg_gold_price",
           {{{"Id", 52003}, {"Type", 3}, {"CostType", 2}, {"Param", {{10, 5}, {20, 8}}}}});
    w.set("mall", 1001, R"({"item_gid": 1001, "ori_price": 7})");
    auto cost = [&](GiftList needs) { return getCostByNeedTable(w.ctx, needs); };
    // Needing nothing costs 0, which callers must keep apart from -1, the answer when no price can
    // be given.
    EXPECT_EQ(cost({}), 0);
    // 7 goods are seven tenths of the first step, 3.5 diamonds, rounded up to 4. 30 goods fill
    // both steps for 5 + 8 = 13. 35 goods go five beyond the last step and cost another 8, giving
    // 21.
    for (auto [missing, diamonds] : {std::pair{7, 4}, {10, 5}, {30, 13}, {35, 21}})
        EXPECT_EQ(cost({Gift{.category = 3, .id = 0, .count = missing, .extra = {}}}), diamonds) << missing;
    // Three items at the mall's ori_price of 7 make 21.
    EXPECT_EQ(cost({Gift{.category = 1, .id = 1001, .count = 3, .extra = {}}}), 21)
        << "an item at its mall price";
    // The first need alone would cost 4, but item 1002 is not in the mall, so the whole request is
    // refused.
    EXPECT_EQ(cost({Gift{.category = 3, .id = 0, .count = 7, .extra = {}},
                    Gift{.category = 1, .id = 1002, .count = 1, .extra = {}}}),
              -1)
        << "not the partial sum";
    EXPECT_EQ(cost({Gift{.category = 8, .id = 1, .count = 1, .extra = {}}}), -1);
    // Zero, text and nil all give way to the fallback, which is 1 unless the caller passes
    // another. A usable number comes back unchanged, fraction included.
    EXPECT_EQ(getValidNum(Value(0)), 1);
    EXPECT_EQ(getValidNum(Value("x"), 3), 3);
    EXPECT_EQ(getValidNum(Value()), 1);
    EXPECT_EQ(getValidNum(Value(2.5)), 2.5);
}

}  // namespace
}  // namespace zq
