// Two clients in one union on the stand-in: the leader changes the badge and the join conditions through
// their screens and the notice through the editor, and the member's union detail shows each; the member
// leaves through the function board and is out in the world and on its client; a leader who dissolves
// takes the union out of the world and every member's client out of it.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "game/app/GameWiring.h"
#include "game/rules/UnionRules.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

// Returns a pointer into the given world, or null when no union has the id. The caller keeps that
// JSON in a named variable for as long as it uses the pointer, since a temporary would be gone by
// the next statement.
const json* unionIn(const json& world, int64_t id) {
    for (const json& u : world["unions"])
        if (standin::jsonInt(u["ally"]["ally_id"], 0) == id) return &u;
    return nullptr;
}

// One server with two clients on it: a plays kMe, raised to rank 3, and b plays kCorin, placed in
// the same union at rank 1. b logs in to the server inside a's harness, so a is declared first: it
// is built before b and destroyed after it.
struct Pair {
    SeededGame a{"e2e-union-settings-a"};
    SecondClient b{"e2e-union-settings-second"};
    ::testing::AssertionResult start() {
        if (!a.start([](json& w) {
                // The second account is pointed at kCorin before b starts, so b's login already
                // finds the edited player and union entry.
                w["accounts"][1]["user_id"] = kCorin;
                w["players"][std::to_string(kMe)]["my_ally"]["ally_rank"] = 3;
                w["players"][std::to_string(kCorin)]["my_ally"] = {
                    {"ally_id", kUnion}, {"ally_rank", 1}, {"op_time", 1}};
            }))
            return ::testing::AssertionFailure() << "the first game did not start";
        b.tutorialOn = false;
        // Handing back b's own result keeps its failure message for the ASSERT_TRUE in the test.
        if (auto r = b.start(a.harness); !r) return r;
        if (!a.settle()) return ::testing::AssertionFailure() << "no settle";
        return ::testing::AssertionSuccess();
    }
    bool both(const std::function<bool()>& done) { return pumpBoth(a, b, done); }
    void wait(double seconds) {
        // The countdown is by polls of the condition, 0.05 for each, so wait(0.6) ends after about
        // twelve. Going through both() keeps the two clients running meanwhile.
        double left = seconds;
        both([&] { return (left -= 0.05) <= 0; });
    }
    // ASSERT_NE needs a void function and leaves only this helper when the box is missing; the
    // test itself then carries on with its next line.
    void type(zq::ScreenDriver& d, std::string_view path, std::string_view text) {
        auto* box = dynamic_cast<eng::EditBox*>(d.find(path));
        ASSERT_NE(box, nullptr) << path;
        box->beginEditing();
        box->typeText(text);
        box->endEditing();
    }
    // The member's view of the union: the server's detail reply.
    zq::Value detailSeenByB() {
        // The reply handler writes to this local, so the function pumps until the reply is in
        // before it returns. A missing reply is reported by EXPECT_TRUE, as ASSERT_TRUE cannot be
        // used in a function that returns a value, and an empty value is returned.
        std::optional<zq::Value> detail;
        b.game().apis.UnionApi.getAllyDetail(
            [&](const zq::RpcRet&, const zq::Value& r) { detail = r.get("detail"); });
        EXPECT_TRUE(both([&] { return detail.has_value(); }));
        return detail.value_or(zq::Value());
    }
    // Gives the name of the topmost popup after a short wait, or an empty string when none is
    // open. Tests use the name as the first part of a widget path, such as confirm +
    // "/btnConfirm".
    std::string dialog(zq::ScreenDriver& d) {
        wait(0.3);
        const auto pop = d.stacks().pop;
        return pop.empty() ? std::string() : pop.back();
    }
};

TEST(UnionSettingsOnTheStandin, TheLeadersChangesReachTheMemberAndDissolvingTakesEveryoneOut) {
    Pair p;
    ASSERT_TRUE(p.start());
    zq::ScreenDriver& d = p.a.driver();
    // The member's client must know its rank first; otherwise the later wait for rank 0 could be
    // met by a client that had not yet heard of its union.
    ASSERT_TRUE(p.both([&] { return zq::getUnionRank(p.b.game().data) == 1; }));

    // The badge through the board and the picker.
    d.open("unionSet", zq::Value::record({{"rank", zq::Value(int64_t{3})}}));
    p.wait(0.6);
    ASSERT_TRUE(d.tap("unionSet/layerBg/pnlTiles/tile3"));
    p.wait(0.6);
    eng::Node* seven = d.find("unionBadgeEdit/badge7");
    ASSERT_NE(seven, nullptr);
    // The tap goes to the centre of the badge's pnl01 child, not of the badge node itself.
    d.tapAt(zq::ScreenDriver::centreOf(*seven->getChildByName("pnl01")));
    ASSERT_TRUE(d.tap("unionBadgeEdit/btn01"));
    // A successful pick closes the board too, which is why unionSet is opened afresh before
    // dissolving.
    ASSERT_TRUE(p.both([&] { return !p.a.game().pnlMgr.isShow("unionSet"); })) << p.a.harness.logTail();
    EXPECT_EQ(zq::getUnionAvatar(p.a.game().data), 7) << "the reply is stored";

    // The notice through its editor.
    d.open("unionNoticeEdit", zq::Value::record({{"type", zq::Value(int64_t{1})}}));
    p.wait(0.6);
    p.type(d, "unionNoticeEdit/layerBg/textArea/editBox", "Boss at nine");
    ASSERT_TRUE(d.tap("unionNoticeEdit/btn01"));
    ASSERT_TRUE(p.both([&] { return !p.a.game().pnlMgr.isShow("unionNoticeEdit"); }));

    // The conditions: automatic from level 25.
    d.open("unionApply");
    p.wait(0.6);
    ASSERT_TRUE(d.tap("unionApply/ck01"));
    p.type(d, "unionApply/layerBg/needBg01/editLevel", "25");
    ASSERT_TRUE(d.tap("unionApply/btn01"));
    ASSERT_TRUE(p.both([&] { return !p.a.game().pnlMgr.isShow("unionApply"); }));

    // Asked for once all three screens have closed, so a single reply has to carry the badge, the
    // notice and the conditions.
    const zq::Value seen = p.detailSeenByB();
    const zq::Value ally = seen.get("ally");
    // The avatar sits one level deeper, in the inner "ally" record, while the notice and the
    // conditions are direct fields of the outer one.
    EXPECT_EQ(ally.get("ally").getInt("avatar"), 7);
    EXPECT_EQ(ally.getString("bbs"), "Boss at nine");
    EXPECT_TRUE(ally.get("qualification").getBool("auto_approve"));
    EXPECT_EQ(ally.get("qualification").getInt("level"), 25);

    // Dissolving: the union leaves the world and both clients leave the union.
    d.open("unionSet", zq::Value::record({{"rank", zq::Value(int64_t{3})}}));
    p.wait(0.6);
    ASSERT_TRUE(d.tap("unionSet/btn02"));
    const std::string confirm = p.dialog(d);
    ASSERT_TRUE(d.tap(confirm + "/btnConfirm"));
    // Only the leader's client acts here; the member's rank has to drop to 0 without any request
    // of its own.
    ASSERT_TRUE(p.both([&] {
        return zq::getUnionRank(p.a.game().data) == 0 && zq::getUnionRank(p.b.game().data) == 0;
    })) << p.a.harness.logTail();
    const json world = p.a.harness.server().world();
    EXPECT_EQ(unionIn(world, kUnion), nullptr);
    // The fallback of -1 tells a missing field from a stored 0, so the rank must really be there
    // as 0.
    EXPECT_EQ(standin::jsonInt(world["players"][std::to_string(kCorin)]["my_ally"]["ally_rank"], -1), 0);
    EXPECT_TRUE(zq::getUnionName(p.b.game().data).empty()) << "the member's union data is cleared";
    EXPECT_FALSE(p.a.game().pnlMgr.isShow("unionSet"));
}

TEST(UnionSettingsOnTheStandin, AMemberLeavesThroughTheBoard) {
    Pair p;
    ASSERT_TRUE(p.start());
    // The driver is the member's this time; the leader's client is only pumped along.
    zq::ScreenDriver& d = p.b.driver();
    ASSERT_TRUE(p.both([&] { return zq::getUnionRank(p.b.game().data) == 1; }));
    d.open("unionSet", zq::Value::record({{"rank", zq::Value(int64_t{1})}}));
    p.wait(0.6);
    ASSERT_TRUE(d.tap("unionSet/layerBg/pnlTiles/tile7"));
    const std::string confirm = p.dialog(d);
    ASSERT_TRUE(confirm.starts_with("showConfirmTips")) << confirm;
    ASSERT_TRUE(d.tap(confirm + "/btnConfirm"));
    ASSERT_TRUE(p.both([&] { return !p.b.game().pnlMgr.isShow("unionSet"); })) << p.a.harness.logTail();
    ASSERT_TRUE(p.both([&] { return zq::getUnionRank(p.b.game().data) == 0; }));
    // This local copy must outlive both the reference taken from it below and the pointer unionIn
    // returns.
    const json world = p.a.harness.server().world();
    const json& mine = world["players"][std::to_string(kCorin)]["my_ally"];
    EXPECT_EQ(standin::jsonInt(mine["ally_rank"], -1), 0);
    EXPECT_GT(standin::jsonInt(mine["rejoin_after"], 0), 0) << "the hour's wait is kept";
    EXPECT_NE(unionIn(world, kUnion), nullptr) << "the union stays";
    // With no popup left, dialog() gives an empty string, which also differs from the name checked
    // above.
    EXPECT_NE(p.dialog(d), confirm) << "the dialog closed";
}

}  // namespace
}  // namespace e2e
