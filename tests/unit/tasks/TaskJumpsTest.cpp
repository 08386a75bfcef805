// The task and investment jumps against a recording of what they drive: pages, panels, routes, function
// runs, unlock tips and union queries.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/app/GameFeatures.h"
#include "game/core/Define.h"
#include "game/tasks/TaskJumps.h"
#include "game/tasks/TasksFeature.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// Runs the go buttons against a Recording, a TaskJumpEnv that turns the actions it receives into
// lines of text, so a test compares the complete list in order. Task jumps are found through
// config rows that the test puts into a RuleWorld; investment jumps use the rows the features
// register, or a table passed in. Union queries are answered inside the call, so whatever the
// answer opens is already recorded when the jump returns. Lock state, union membership and the
// reply are set on the Recording before the jump.
constexpr int64_t kLocked = 999001;  // a function the recording keeps locked
// Stays out of the locked sets and has no route of its own, so reaching it shows as a plain run
// line.
constexpr int64_t kOpenA = 999002;

// The features' jump rows, as the Game's table gets them.
const TaskJumpTable& featureJumps() {
    // Built on the first call and kept for the whole run, because Recording::table hands out its
    // address.
    static const TaskJumpTable table = [] {
        // The registry needs a panel factory next to its jump lists. This one lasts only until the
        // lambda returns; the jump rows are moved out before that.
        PanelFactory scratch;
        FeatureRegistry features{.panels = scratch};
        registerFeatures(features);
        TaskJumpTable t;
        for (auto& e : features.taskJumps.take()) t.tasks.push_back(std::move(e.row));
        for (auto& e : features.investJumps.take()) t.invest.push_back(std::move(e.row));
        return t;
    }();
    return table;
}

// Queries such as isUnlock_FuncType and isJoinUnion answer from the public fields and leave no
// line; actions, union requests and log messages do. An empty calls list therefore means that the
// jump drove nothing.
class Recording final : public TaskJumpEnv {
public:
    // Mutable because the interface's methods are const and still have to add their line.
    mutable std::vector<std::string> calls;
    std::set<int64_t> locked;
    bool inUnion = false;
    bool answerOk = true;
    // An empty table by default: a successful answer that lacks both detail and list, which is the
    // case the jumps log.
    Value reply = Value::newTable();
    const TaskJumpEnv& env() const { return *this; }

    bool isUnlock_FuncType(int64_t f) const override { return !locked.contains(f); }
    void showFuncTypeUnlockTips(int64_t f) const override { rec("tip " + std::to_string(f)); }
    void clickFuncTypeButton(int64_t f) const override { rec("click " + std::to_string(f)); }
    void execStreetFuncEvent(int64_t f) const override { rec("run " + std::to_string(f)); }
    // The tab is written only when parameters came along, so opening a page without a tab differs
    // from opening it on tab 0.
    void showLayerByBottomTag(int tag, const Value& p) const override {
        rec("page " + std::to_string(tag) +
            (p.isNil() ? "" : " tab " + std::to_string(p.getInt("tabCurTag"))));
    }
    // Only the presence of data is noted, not its content; the union list panel is the one
    // expected to get it.
    void openPanel(std::string_view n, const Value& p) const override {
        rec("open " + std::string(n) + (p.isTable() && p.has("data") ? " data" : ""));
    }
    void openPnl(std::string_view n, const Value& p) const override {
        rec("route " + std::string(n) + " " + std::to_string(p.getInt("openMode")));
    }
    void attackButton() const override { rec("attack"); }
    void openUnionShop() const override { rec("union shop"); }
    bool isJoinUnion() const override { return inUnion; }
    // The request is recorded before the answer runs, so its line stands ahead of the panels that
    // the answer opens.
    void getAllyDetail(Answer a) const override {
        rec("ReqGetAllyDetail");
        a(answerOk, reply);
    }
    void recommendedUnions(Answer a) const override {
        rec("ReqAllyList 0");
        a(answerOk, reply);
    }
    void callHook(std::string_view k) const override { rec(std::string(k)); }
    void log(const std::string& l) const override { rec("log " + l); }
    const TaskJumpTable* table() const override { return &featureJumps(); }

private:
    void rec(std::string s) const { calls.push_back(std::move(s)); }
};

using Calls = std::vector<std::string>;

std::string s(int64_t v) {
    return std::to_string(v);
}

TEST(TaskJumps, DailyRows) {
    const int64_t quick = num(FuncType::FuncType_BlockHangUp_Quick);
    const int64_t unionF = num(FuncType::FuncType_Union);
    struct Case {
        const char* name;
        int64_t jump;
        std::vector<int64_t> path;
        std::set<int64_t> locked;
        Calls calls;
    };
    // For Jump 11 the lock of the path's last function is checked before anything is shown: {A, B}
    // with B locked gives the tip alone. With A locked instead, the page opens and the run stops
    // at A without a tip, so B is not reached. Arena, tower and dispatch go by route and skip the
    // page. Small numbers in a path are codes whose meaning depends on the Jump: 1 is the union
    // for Jump 11 and the hero page for Jump 15.
    const Case cases[] = {
        {"locked last function: only its tip", 11, {kOpenA, kLocked}, {kLocked}, {"tip " + s(kLocked)}},
        {"arena route", 11, {num(FuncType::FuncType_Arena)}, {}, {"route arena 2"}},
        {"tower route", 11, {num(FuncType::FuncType_Tower)}, {}, {"route tower 2"}},
        {"dispatch route", 11, {num(FuncType::FuncType_TaskDispatch)}, {}, {"route taskDispatch 2"}},
        {"Jump 12 {2}: the weekly tab", 12, {2}, {}, {"page 2 tab 2"}},
        {"Jump 12 {4}: nothing", 12, {4}, {}, {}},
        {"Jump 12 {}: the task page", 12, {}, {}, {"page 2"}},
        {"Jump 13 {3} locked: the quick idle tip", 13, {3}, {quick}, {"tip " + s(quick)}},
        {"Jump 13 {3}", 13, {3}, {}, {"page 3", "click " + s(quick)}},
        {"Jump 13 {2}: the attack button", 13, {2}, {}, {"page 3", "attack"}},
        {"Jump 14: the bag", 14, {}, {}, {"page 4"}},
        {"Jump 15 {1}: the hero page", 15, {1}, {}, {"page 5"}},
        {"a path runs its functions",
         11,
         {kOpenA, num(FuncType::FuncType_Summon)},
         {},
         {"page 1", "run " + s(kOpenA), "run " + s(num(FuncType::FuncType_Summon))}},
        {"{A, B}, A locked: the city page only", 11, {kLocked, kOpenA}, {kLocked}, {"page 1"}},
        {"union code with the union locked", 11, {1}, {unionF}, {"tip " + s(unionF)}},
        {"another Jump: nothing", 16, {kOpenA}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RuleWorld w;
        // A new world for each case, so the one row under id 40101 is the case's own.
        w.rows("t_kd_cfg_daily_task", {{{"Id", 40101}, {"Jump", c.jump}, {"JParam2", c.path}}});
        Recording r;
        r.locked = c.locked;
        // No table is named here, and the row is found in the daily one; the weekly and novice
        // tests below have to name theirs.
        execTaskGoToByBigType(w.ctx, r.env(), 40101);
        EXPECT_EQ(r.calls, c.calls);
    }
}

TEST(TaskJumps, UnionRouteInAndOutOfAUnion) {
    test::RuleWorld w;
    // The code in the path picks what opens over unionMain: 2 the union shop, 1 the union boss.
    w.rows("t_kd_cfg_weekly_task", {{{"Id", 50012}, {"Jump", 11}, {"JParam2", {2}}}});
    w.rows("t_kd_cfg_novice_task", {{{"Id", 61021}, {"Jump", 11}, {"JParam2", {1}}}});
    Recording in;
    in.inUnion = true;
    in.reply.set("detail", Value::newTable());
    execTaskGoToByBigType(w.ctx, in.env(), 61021, kJumpTableNovice);
    EXPECT_EQ(in.calls, (Calls{"page 1", "ReqGetAllyDetail", "open unionMain", "open unionBoss"}));
    // The Recording keeps adding lines, so it is emptied before the second jump; its membership
    // and reply stay as set.
    in.calls.clear();
    execTaskGoToByBigType(w.ctx, in.env(), 50012, kJumpTableWeekly);
    EXPECT_EQ(in.calls, (Calls{"page 1", "ReqGetAllyDetail", "open unionMain", "union shop"}));

    Recording out;
    out.reply.set("list", Value::newTable());
    execTaskGoToByBigType(w.ctx, out.env(), 61021, kJumpTableNovice);
    EXPECT_EQ(out.calls, (Calls{"page 1", "ReqAllyList 0", "open unionList data"}));

    Recording failed;
    // Failure is told by the flag alone. The reply is the same empty table as in the next case,
    // where a successful answer is logged for lacking its detail.
    failed.answerOk = false;
    execTaskGoToByBigType(w.ctx, failed.env(), 61021, kJumpTableNovice);
    EXPECT_EQ(failed.calls, (Calls{"page 1", "ReqAllyList 0"})) << "a failed reply opens nothing";

    Recording bare;
    bare.inUnion = true;
    execTaskGoToByBigType(w.ctx, bare.env(), 61021, kJumpTableNovice);
    EXPECT_EQ(bare.calls, (Calls{"page 1", "ReqGetAllyDetail", "log ReqGetAllyDetail reply without detail"}));

    Recording none;
    execTaskGoToByBigType(w.ctx, none.env(), 777, kJumpTableDaily);
    execTaskGoToByBigType(w.ctx, none.env(), 701001, kJumpTableAchieve);
    // Both jumps wrote to the same Recording. The single line belongs to task 777, so the
    // achievement jump added none, not even a log line; the assert also guards the index below.
    ASSERT_EQ(none.calls.size(), 1u) << "an achievement row has no jump";
    EXPECT_NE(none.calls[0].find("log task jump: no row for task 777"), std::string::npos);
}

TEST(TaskJumps, InvestmentTypes) {
    // These four close hooks run first, in this order, for a type that has a row. They come before
    // the lock check, so a locked goal closes them as well and then shows its tip.
    const Calls closes{"activityBegin_close", "businessInvest_close", "activityGetPop_close",
                       "thanksgiving_close"};
    auto with = [&closes](Calls tail) {
        Calls all = closes;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const int64_t summon = num(FuncType::FuncType_Summon);
    const int64_t quick = num(FuncType::FuncType_BlockHangUp_Quick);
    struct Case {
        int64_t type;
        std::set<int64_t> locked;
        Calls calls;
    };
    // 331 and 300 have no row and leave the list empty, without even the close hooks. 314 and 325
    // are shown locked: the tip takes the place of the route or the run.
    const std::vector<Case> cases = {
        {331, {}, {}},
        {300, {}, {}},
        {301, {}, with({})},
        {302, {}, with({"page 2"})},
        {303, {}, with({"page 2 tab 2"})},
        {311, {}, with({"page 3", "click " + s(quick)})},
        {314, {114008}, with({"tip 114008"})},
        {314, {}, with({"route arena 2"})},
        {316, {}, with({"route taskDispatch 2"})},
        {318, {}, with({"route pillage 2"})},
        {321, {}, with({"page 5"})},
        {325, {summon}, with({"tip " + s(summon)})},
        {329, {}, with({"run " + s(summon)})},
        {332, {}, with({"open mallGiftTime"})},
        {333, {}, with({"attack"})},
        {334, {}, with({"run 113074"})},
        {335, {}, with({"page 3"})},
        {337, {}, with({"run 113023"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Recording r;
        r.locked = c.locked;
        execInvestGoToByType(r.env(), c.type);
        EXPECT_EQ(r.calls, c.calls);
    }
    // Default state: outside a union, with a successful but empty reply. The jump asks for the
    // union list and then logs that it is missing.
    Recording u;
    execInvestGoToByType(u.env(), 313);
    EXPECT_EQ(u.calls, with({"ReqAllyList 0", "log ReqAllyList reply without list"}))
        << "the union boss goal outside a union asks for unions";
}

// The whole goal table: each type's row against what its go button drives, so a row changed or added
// without its case shows here.
TEST(TaskJumps, EveryRowOfTheInvestmentTable) {
    const Calls closes{"activityBegin_close", "businessInvest_close", "activityGetPop_close",
                       "thanksgiving_close"};
    const std::string summon = "run " + s(num(FuncType::FuncType_Summon));
    const std::string black = "run " + s(num(FuncType::FuncType_BlackShop));
    // Holds only what follows the four close hooks; the loop puts those in front. 301 is a row
    // that does nothing beyond closing.
    const std::map<int64_t, Calls> expected = {
        {301, {}},
        {302, {"page 2"}},
        {303, {"page 2 tab 2"}},
        {311, {"page 3", "click " + s(num(FuncType::FuncType_BlockHangUp_Quick))}},
        {312, {"run " + s(num(FuncType::FuncType_SocialFriend))}},
        {313, {"ReqAllyList 0", "log ReqAllyList reply without list"}},
        {314, {"route arena 2"}},
        {315, {"route taskDispatch 2"}},
        {316, {"route taskDispatch 2"}},
        {317, {"route pillage 2"}},
        {318, {"route pillage 2"}},
        {319, {"route arena 2"}},
        {320, {black}},
        {321, {"page 5"}},
        {322, {black}},
        {323, {summon}},
        {324, {"run 113013"}},
        {325, {summon}},
        {326, {summon}},
        {327, {summon}},
        {328, {summon}},
        {329, {summon}},
        {330, {"open mallGiftTime"}},
        {332, {"open mallGiftTime"}},
        {333, {"attack"}},
        {334, {"run 113074"}},
        {335, {"page 3"}},
        {336, {"run 113032"}},
        {337, {"run 113023"}},
        {338, {summon}},
    };
    std::set<int64_t> types;
    for (const InvestJumpRow& row : featureJumps().invest) {
        SCOPED_TRACE(row.type);
        // insert reports false for a type already seen, which catches a second row for the same
        // type.
        EXPECT_TRUE(types.insert(row.type).second) << "one row per type";
        auto want = expected.find(row.type);
        // Must stop the test here, because want is dereferenced just below.
        ASSERT_NE(want, expected.end()) << "a row without its case";
        Calls calls = closes;
        calls.insert(calls.end(), want->second.begin(), want->second.end());
        Recording r;
        execInvestGoToByType(r.env(), row.type);
        EXPECT_EQ(r.calls, calls);
        // A locked function stops the row after its tip.
        if (row.func != 0) {
            Recording locked;
            locked.locked = {row.func};
            execInvestGoToByType(locked.env(), row.type);
            Calls tip = closes;
            tip.push_back("tip " + s(row.func));
            EXPECT_EQ(locked.calls, tip);
        }
    }
    // The loop finds rows without a case; this finds the reverse, a case whose row is gone. It
    // works because types holds only types that were found in expected.
    EXPECT_EQ(types.size(), expected.size());

    // A table of the caller's own: its rows are the ones that count.
    const std::vector<InvestJumpRow> own = {{901, InvestJumpAct::Panel, 0, "activityTrain"}};
    Recording r;
    execInvestGoToByType(r.env(), 901, own);
    Calls calls = closes;
    calls.push_back("open activityTrain");
    EXPECT_EQ(r.calls, calls);
    Recording none;
    // 302 is a row of the features' table but not of this one, so the empty list shows that the
    // table passed in replaces the other instead of adding to it.
    execInvestGoToByType(none.env(), 302, own);
    EXPECT_TRUE(none.calls.empty()) << "a type outside the table given does nothing";
}

TEST(TaskJumps, NoviceLayerOnlyDuringThePeriod) {
    test::RuleWorld w;
    Recording r;
    // Nothing is set for taskNovice yet, and a missing expiry counts as outside the period.
    openTaskNoviceLayer(w.ctx, r.env());
    EXPECT_TRUE(r.calls.empty());
    // An hour ahead of the world's clock puts the call inside the period. The same Recording is
    // used again, so the single line below also shows that the first call left none.
    w.set("taskNovice", "expired", std::to_string(static_cast<int64_t>(w.now) + 3600));
    openTaskNoviceLayer(w.ctx, r.env());
    EXPECT_EQ(r.calls, (Calls{"open activityTrain"}));
}

}  // namespace
}  // namespace zq
