// The equipment and bag screens against the stand-in, with real touches, as the seeded player: two
// heroes composed from fragments in the bag, a spare piece worn from the picker and exchanged to the
// other hero, strengthened with an item and a spare piece (gold and materials gone in the world and the
// store), advanced for its cost, the camp card used; a client started again reads it all back.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tests/unit/app/CentreToast.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kFragment = 1108;  // 30 a hero of class 8
constexpr int64_t kWeapon = 5;       // spare piece 2048101: quality 4, class 8, MaxLev 3, Next 2058101

struct EquipBagStandin : ::testing::Test {
    SeededGame g{"equipbag-"};

    json worldPlayer() {
        const json world = g.harness.server().world();
        for (const auto& [id, player] : world["players"].items())
            if (player["user"]["user_id"] == kMe) return player;
        return nullptr;
    }
    json worldHero(int64_t seqno) {
        const json player = worldPlayer();
        for (const json& h : player["my_hero"])
            if (h["seqno"] == seqno) return h;
        return nullptr;
    }
    json worldPiece(int64_t seqno) {
        const json player = worldPlayer();
        for (const json& e : player["my_equip"])
            if (e["seqno"] == seqno) return e;
        return nullptr;
    }
    int64_t worldItem(int64_t gid) {
        const json player = worldPlayer();
        for (const json& i : player["items"])
            if (i["gid"] == gid) return i["cur"].get<int64_t>();
        return 0;
    }
    size_t worldHeroes() { return worldPlayer()["my_hero"].size(); }
    zq::Panel* panel(std::string_view name) { return g.game().pnlMgr.get(name); }
    // A grid cell "item{column}" tagged with its entry number.
    eng::Node* gridCell(std::string_view name, size_t at) {
        zq::Panel* p = panel(name);
        if (!p) return nullptr;
        std::function<eng::Node*(eng::Node*)> walk = [&](eng::Node* n) -> eng::Node* {
            if (n->getName() == "item" + std::to_string((at - 1) % 5 + 1) &&
                n->getTag() == static_cast<int>(at))
                return n;
            for (const eng::NodePtr& c : n->getChildren())
                if (eng::Node* f = walk(c.get())) return f;
            return nullptr;
        };
        return walk(p->root());
    }
    bool tapCell(std::string_view name, size_t at) {
        eng::Node* cell = gridCell(name, at);
        if (!cell) return false;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*cell));
        g.driver().wait(0.3);
        return true;
    }
    void openPicker(int64_t hero) {
        g.driver().open(
            "equipment",
            zq::PanelParams(zq::Value::record(
                {{"heroEquips", zq::Value::list({zq::Value(0), zq::Value(0), zq::Value(0), zq::Value(0)})},
                 {"equipType", zq::Value(1)},
                 {"heroUUid", zq::Value(hero)},
                 {"actType", zq::Value(1)}})));
        g.driver().wait(0.3);
    }
};

TEST_F(EquipBagStandin, ComposeWearExchangeStrengthenAdvanceAndTheCampCardAreKept) {
    ASSERT_TRUE(g.start());
    g.settle();
    const int64_t gold = worldItem(1001);
    const size_t heroes = worldHeroes();

    // Two heroes from 60 of the 65 fragments, through the bag's compose callback.
    g.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_PACKAGE));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("package/menu03"));
    g.driver().wait(0.3);
    ASSERT_TRUE(tapCell("package", 1));
    ASSERT_TRUE(g.game().pnlMgr.isShow("commonProp"));
    const zq::PanelCallback compose = panel("commonProp")->callback("callback");
    ASSERT_TRUE(compose);
    g.game().pnlMgr.close("commonProp", true, true);
    compose(zq::Value::list({zq::Value(kFragment), zq::Value(int64_t{60}), zq::Value(int64_t{3})}));
    ASSERT_TRUE(g.pump([&] { return worldHeroes() == heroes + 2; })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(worldItem(kFragment), 5);
    EXPECT_EQ(zq::getItemNum(g.game().data, kFragment), 5);
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("commonGet"); }));
    g.driver().wait(1.2);
    EXPECT_EQ(negativeCountsShown(g.driver()), std::vector<std::string>{})
        << "the fragments are not obtained";
    g.game().pnlMgr.close("commonGet");
    g.driver().wait(0.3);
    const json composed = worldPlayer()["my_hero"];
    const int64_t a = composed[heroes]["seqno"];
    const int64_t b = composed[heroes + 1]["seqno"];
    for (const int64_t seqno : {a, b}) {
        const zq::Value hero = g.game().data.get("my_hero", zq::KeyRef(seqno));
        EXPECT_GT(hero.getInt("hero_power"), 0) << "a composed hero comes with its power";
        EXPECT_EQ(hero.getInt("hero_power"), worldHero(seqno).value("hero_power", int64_t{-1}));
    }
    g.game().pnlMgr.close("package", true, true);

    // Worn by the first, then exchanged to the second.
    openPicker(a);
    ASSERT_TRUE(g.driver().tap("equipment/equip_" + std::to_string(kWeapon)));
    ASSERT_TRUE(g.pump([&] { return worldHero(a).value("equip_1", 0) == kWeapon; })) << g.harness.logTail();
    g.settle();
    openPicker(b);
    ASSERT_TRUE(g.driver().tap("equipment/exchange_" + std::to_string(kWeapon)));
    ASSERT_TRUE(g.pump([&] { return worldHero(b).value("equip_1", 0) == kWeapon; })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(worldHero(a).value("equip_1", -1), 0);

    // Strengthened with one 100-point item and spare piece 9 (10 points): level 1 and 50 points.
    const zq::Value data = zq::Value::record({{"gid", zq::Value(2048101)},
                                              {"equipUUID", zq::Value(kWeapon)},
                                              {"equipStar", zq::Value(0)},
                                              {"equipPoint", zq::Value(0)}});
    g.driver().open("equipStrengthen2", zq::PanelParams(zq::Value::record({{"data", data}})));
    g.driver().wait(0.3);
    ASSERT_TRUE(tapCell("equipStrengthen2", 2));  // item 1030, after 1031 of the higher Order
    ASSERT_TRUE(tapCell("equipStrengthen2", 3));  // the quality-1 weapon, seqno 9
    ASSERT_TRUE(g.driver().tap("equipStrengthen2/btn02"));
    ASSERT_TRUE(g.pump([&] { return worldPiece(kWeapon).value("level", 0) == 1; })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(worldPiece(kWeapon)["point"], 50);
    EXPECT_TRUE(worldPiece(9).is_null()) << "the spare piece is gone";
    EXPECT_EQ(worldItem(1030), 49);
    EXPECT_EQ(worldItem(1001), gold - 11000);
    EXPECT_TRUE(g.game().data.get("my_equip", 9).isNil()) << "and from the store";
    EXPECT_EQ(zq::getItemNum(g.game().data, 1030), 49);
    EXPECT_EQ(zq::getItemNum(g.game().data, 1001), gold - 11000);
    EXPECT_EQ(data.getInt("equipStar"), 1);
    g.game().pnlMgr.close("equipStrengthen2", true, true);

    // Advanced for 15 of item 1008, the level kept.
    g.driver().open("equipLegendUp", zq::PanelParams(zq::Value::record({{"data", data}})));
    g.driver().wait(0.3);
    ASSERT_TRUE(g.driver().tap("equipLegendUp/btn01"));
    ASSERT_TRUE(g.pump([&] { return worldPiece(kWeapon).value("gid", 0) == 2058101; }))
        << g.harness.logTail();
    g.settle();
    g.driver().wait(0.3);
    EXPECT_TRUE(g.game().pnlMgr.isShow("equipLegendSuccess"));
    EXPECT_EQ(worldPiece(kWeapon)["level"], 1);
    EXPECT_EQ(worldItem(1008), 25);

    // The camp card draws a hero of camp 2.
    std::optional<bool> used;
    g.game().apis.ItemApi.ItemUse(
        [&](const zq::RpcRet& ret, const zq::Value&) { used = ret.retcode == zq::WCODE::OK; }, 1006, 1,
        std::nullopt, std::vector<int64_t>{2});
    ASSERT_TRUE(g.pump([&] { return used.has_value(); }));
    EXPECT_TRUE(*used);
    EXPECT_EQ(worldHeroes(), heroes + 3);
    EXPECT_EQ(worldItem(1006), 1);

    ASSERT_TRUE(g.restartClient());
    g.settle();
    const zq::Value piece = g.game().data.get("my_equip", kWeapon);
    EXPECT_EQ(piece.getInt("gid"), 2058101);
    EXPECT_EQ(piece.getInt("level"), 1);
    EXPECT_EQ(piece.getInt("point"), 50);
    EXPECT_EQ(g.game().data.get("my_hero", b).getInt("equip_1"), kWeapon);
    EXPECT_EQ(zq::getItemNum(g.game().data, 1030), 49);
    EXPECT_EQ(zq::getItemNum(g.game().data, 1006), 1);
    EXPECT_EQ(zq::getItemNum(g.game().data, kFragment), 5);
}

// The seeded hero 1 wears piece 1, a quality-2 weapon whose table gives it no strengthen levels: its
// detail popup shows its strengthen button dimmed and refuses, and the strengthening screen opened with
// that detail's record does not stay to preview levels below nothing.
TEST_F(EquipBagStandin, APieceThatCannotBeStrengthenedIsNeverPreviewed) {
    ASSERT_TRUE(g.start());
    EXPECT_EQ(worldPiece(1)["level"], 0) << "the seeded world holds it unstrengthened";
    const auto hero = zq::findHero(g.game().data, 1);
    ASSERT_TRUE(hero);
    g.driver().open("heroInfo",
                    zq::PanelParams(zq::Value::record(
                        {{"heroMode", zq::Value(1)},
                         {"showList", zq::Value::list({zq::Value::record(
                                          {{"seqno", zq::Value(1)}, {"gid", zq::Value(hero->gid())}})})},
                         {"showIndex", zq::Value(1)}})));
    g.driver().wait(0.3);
    eng::Node* slot = g.driver().find("heroInfo/nodeEquip01");
    ASSERT_NE(slot, nullptr);
    eng::Node* cell = slot->findChildByName("nodeBagBg");
    ASSERT_NE(cell, nullptr);
    g.driver().tapAt(zq::ScreenDriver::centreOf(*cell));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.game().pnlMgr.isShow("equipmentPop"));
    const zq::Value detail = panel("equipmentPop")->params().get("data");
    EXPECT_EQ(detail.getInt("equipStar"), 0);
    auto* strengthen = dynamic_cast<eng::Widget*>(g.driver().find("equipmentPop/btnStrengthen"));
    ASSERT_NE(strengthen, nullptr);
    EXPECT_LT(strengthen->getColor().r, 200) << "no bright offer to strengthen it";
    ASSERT_TRUE(g.driver().tap("equipmentPop/btnStrengthen"));
    g.driver().wait(0.3);
    EXPECT_FALSE(g.game().pnlMgr.isShow("equipStrengthen2"));
    const std::string refusal = g.game().text.lan("装备品质过低无法强化");
    EXPECT_EQ(zq::test::centreToast(g.game()), refusal);

    // Opened with that record all the same (the only other way in), it goes at once with the same toast.
    g.driver().open(
        "equipStrengthen2",
        zq::PanelParams(zq::Value::record({{"data", zq::Value::record({{"equipUUID", zq::Value(1)},
                                                                       {"gid", detail.get("gid")},
                                                                       {"equipStar", zq::Value(3)},
                                                                       {"equipPoint", zq::Value(0)}})}})));
    g.driver().wait(0.3);
    EXPECT_FALSE(g.game().pnlMgr.isShow("equipStrengthen2"));
    EXPECT_EQ(zq::test::centreToast(g.game()), refusal);
}

}  // namespace
}  // namespace e2e
