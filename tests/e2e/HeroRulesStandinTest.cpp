// The hero rules over the seeded player after a login against the stand-in: the batch star-up plan, the
// dismiss and rollback previews, the summon answers and the red dots follow what the world holds, and the
// faction, job and attribute popups opened from a seeded hero's detail page show that hero.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/Controls.h"
#include "game/app/Game.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroRecruit.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/HeroStarUp.h"
#include "game/hero/HeroYields.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

struct HeroRulesStandin : ::testing::Test {
    SeededGame g{"herorules-"};
    json world;

    // Beside the three seeded heroes: a 3-star triple with seeded hero 1, a 5-star pair, seven 4-star
    // heroes of faction 2, fifteen 1-star heroes and a 7-star hero; two trainee slots, slot 1 emptied and its
    // cooldown over.
    static void seedHeroes(json& w) {
        struct Batch {
            int64_t gid;
            int count;
        };
        static constexpr Batch kBatches[] = {{1010202, 2}, {1010404, 2}, {1020203, 3},
                                             {1020403, 2}, {1020803, 2}, {1010200, 5},
                                             {1010300, 5}, {1010100, 5}, {1010106, 1}};
        for (auto& [id, player] : w["players"].items()) {
            if (player["user"]["user_id"] != kMe) continue;
            json& heroes = player["my_hero"];
            int64_t next = 0;
            for (const json& h : heroes) next = std::max(next, h["seqno"].get<int64_t>());
            for (const Batch& b : kBatches)
                for (int i = 0; i < b.count; ++i) {
                    ++next;
                    heroes.push_back(
                        {{"uuid", next}, {"seqno", next}, {"gid", b.gid}, {"level", 1}, {"point", 0}});
                }
            player["hero_train"] = {{"slots", 2},
                                    {"trainer", json::array()},
                                    {"trainee",
                                     {{{"slot", 1}, {"uuid", 0}, {"expired", 1767225600}},
                                      {{"slot", 2}, {"uuid", 0}, {"expired", 0}}}}};
        }
    }

    void SetUp() override {
        ASSERT_TRUE(g.start(seedHeroes));
        // A copy first: the players of a temporary world would dangle inside the loop.
        const json all = g.harness.server().world();
        for (const auto& [id, player] : all["players"].items())
            if (player["user"]["user_id"] == kMe) world = player;
        ASSERT_TRUE(world.is_object());
    }
    std::vector<int64_t> worldSeqnos(int64_t gid) {
        std::vector<int64_t> out;
        for (const json& h : world["my_hero"])
            if (h["gid"] == gid) out.push_back(h["seqno"].get<int64_t>());
        return out;
    }
    int64_t worldItem(int64_t gid) {
        for (const json& i : world["items"])
            if (i["gid"] == gid) return i["cur"].get<int64_t>();
        return 0;
    }
};

TEST_F(HeroRulesStandin, RulesFollowTheWorld) {
    const zq::RuleContext& rules = g.game().rules;
    ASSERT_EQ(zq::getHeroCurNum(g.game().data), static_cast<int64_t>(world["my_hero"].size()));

    // A triple of one 3-star tier and a pair of one 5-star tier: the one-key plan, one row each, the
    // levelled hero of the triple first.
    const std::vector<int64_t> triple = worldSeqnos(1010202), pair = worldSeqnos(1010404);
    ASSERT_EQ(triple.size(), 3u);
    ASSERT_EQ(pair.size(), 2u);
    const zq::ComposePlan plan = zq::getAutoComposeData(rules);
    EXPECT_EQ(plan.type, zq::kComposePlanOneKey);
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[0].uuid, 1) << "level 15 ranks first";
    EXPECT_EQ(std::set<int64_t>(plan.rows[0].maj_uuid.begin(), plan.rows[0].maj_uuid.end()),
              (std::set<int64_t>{triple[1], triple[2]}));
    EXPECT_EQ(std::set<int64_t>({plan.rows[1].uuid, plan.rows[1].maj_uuid.at(0)}),
              std::set<int64_t>(pair.begin(), pair.end()));

    // Hero 1 wears pieces 1 and 2: after the level and tier refunds come its two pieces in slot order.
    const zq::GiftList dismiss = zq::getHeroRecycleBySeqnoTable(rules, {1});
    std::vector<int64_t> pieces;
    for (const json& piece : world["my_equip"])
        if (piece["seqno"] == 1 || piece["seqno"] == 2) pieces.push_back(piece["gid"].get<int64_t>());
    ASSERT_GE(dismiss.size(), 2u);
    EXPECT_EQ(dismiss[0], (zq::Gift{.category = 8, .id = pieces[0], .count = 1, .extra = {}}));
    EXPECT_EQ(dismiss[1], (zq::Gift{.category = 8, .id = pieces[1], .count = 1, .extra = {}}));
    const zq::GiftList reset = zq::getHeroRecycleBySeqnoTable(rules, {1}, zq::kRecycleReset);
    EXPECT_EQ(reset.at(0), (zq::Gift{.category = 5, .id = 1010202, .count = 1, .extra = {}}));

    // The 7-star hero rolls back into its line's 6-star tier.
    const std::vector<int64_t> seven = worldSeqnos(1010106);
    ASSERT_EQ(seven.size(), 1u);
    const zq::GiftList back = zq::getHeroReturnBySeqno(rules, seven[0]);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back[0], (zq::Gift{.category = 5, .id = 1010105, .count = 1, .extra = {}}));

    using zq::RecruitType;
    const int64_t item = zq::num(zq::RecruitMethod::RecruitMethodItem);
    EXPECT_EQ(zq::isCanRecruit(rules, RecruitType::RecruitTypeBas, item, 10).allowed, worldItem(1004) >= 10);
    EXPECT_EQ(zq::isCanRecruit(rules, RecruitType::RecruitTypeAdv, item, 1).allowed, worldItem(1005) >= 1);
    // The client learns friend points only with the friend list, which a login does not fetch: the
    // friend-point draw follows what the client holds.
    const int64_t held = rules.friendPoint ? rules.friendPoint() : 0;
    EXPECT_EQ(zq::isCanRecruit(rules, RecruitType::RecruitTypeFriendPoint, 0, 10).allowed, held >= 100);
    EXPECT_EQ(zq::isCanRecruit(rules, RecruitType::RecruitTypeExtra, 1, 1).allowed,
              world["recruit"]["recruit_point"].get<int64_t>() >= 100);

    int below3 = 0;
    for (const json& h : world["my_hero"]) {
        const auto* row = g.game().rules.cfg.get_t_kd_cfg_hero_by(h["gid"].get<int64_t>());
        if (row && row->Star < 3) ++below3;
    }
    EXPECT_EQ(zq::isShowRedPointLvMore15(rules), below3 >= 15);
    EXPECT_TRUE(zq::isShowRecruPoint(rules, false)) << "tickets are held";
    EXPECT_FALSE(zq::isShowRecruPoint(rules, true));
}

TEST_F(HeroRulesStandin, ThePopupsOfASeededHeroShowThatHero) {
    const std::vector<int64_t> mafia = worldSeqnos(1020203);  // faction 2, job of its row
    ASSERT_FALSE(mafia.empty());
    const auto* row = g.game().rules.cfg.get_t_kd_cfg_hero_by(1020203);
    ASSERT_NE(row, nullptr);
    g.driver().open("heroInfo",
                    zq::PanelParams(zq::Value::record(
                        {{"heroMode", zq::Value(1)},
                         {"showList", zq::Value::list({zq::Value::record(
                                          {{"seqno", zq::Value(mafia[0])}, {"gid", zq::Value(1020203)}})})},
                         {"showIndex", zq::Value(1)}})));
    g.driver().wait(0.3);
    ASSERT_TRUE(g.game().pnlMgr.isShow("heroInfo"));
    const auto selected = [this](std::string_view path) {
        auto* box = dynamic_cast<eng::CheckBox*>(g.driver().find(path));
        return box && box->isSelected();
    };
    ASSERT_TRUE(g.driver().tap("heroInfo/btnHeroForce"));
    g.driver().wait(0.4);
    EXPECT_TRUE(selected("heroForcePop/ckForce2"));
    g.driver().back();
    g.driver().wait(0.2);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnHeroType"));
    g.driver().wait(0.4);
    int jobTab = 1;
    for (int i = 0; i < 4; ++i)
        if (zq::num(zq::HeroTypeTable[static_cast<size_t>(i)]) == row->Type) jobTab = i + 1;
    EXPECT_TRUE(selected("heroJobPop/ckJob" + std::to_string(jobTab)));
    g.driver().back();
    g.driver().wait(0.2);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnMore"));
    g.driver().wait(0.4);
    EXPECT_EQ(g.driver().text("heroAttriPop/attriNum01"), g.driver().text("heroInfo/lblAttriNum01"));
}

}  // namespace
}  // namespace e2e
