// The formation screen and the soldier picker drawn by the offscreen renderer: both sides of a stage
// fight and the picker with a details row open. The pictures go to the scratch folder for a look; the
// checks are that they are not blank and that the placed cards and the details row are drawn.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "RenderedGame.h"
#include "game/rules/TeamPos.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

struct FormationShots : test::RenderedGame {
    FormationShots() : test::RenderedGame("formationshot-") {}
    ScreenDriver& s() { return screens->driver(); }
    void heroes() {
        const int64_t gids[] = {1000100, 1000200, 1000300, 1000400, 1000500, 1000600, 1010100, 1010203};
        for (int64_t i = 1; i <= 8; ++i)
            game().data.set("my_hero", KeyRef(i),
                            test::V(fmt::format(R"({{"uuid": {0}, "seqno": {0}, "gid": {1}, "level": {2},
                                                   "hero_power": {3}}})",
                                                i, gids[i - 1], 60 - i, 9000 - i * 100)));
    }
};

TEST_F(FormationShots, BothSidesOfAStageFight) {
    heroes();
    setClientTeamData(game().runtime.userDefault, num(TeamType::TeamTypeBlock),
                      TeamPosMap{{1, 1}, {2, 2}, {4, 3}});
    ScreenDriver& d = screens->driver();
    d.open("battleTeamSet", PanelParams(Value::record({{"teamType", Value(num(TeamType::TeamTypeBlock))},
                                                       {"target_uid", Value(int64_t{1010111})}})));
    d.wait(1.0);
    eng::PixelImagePtr own = shoot("battleTeamSet-own.png");
    ASSERT_TRUE(own);
    EXPECT_GT(distinctColours(*own), 20u) << "not blank";
    ASSERT_TRUE(d.tap("battleTeamSet/pnlTop/menu/tab2"));
    d.wait(0.5);
    eng::PixelImagePtr enemy = shoot("battleTeamSet-enemy.png");
    ASSERT_TRUE(enemy);
    EXPECT_GT(distinctColours(*enemy), 20u) << "not blank";
}

TEST_F(FormationShots, ACardDraggedOverAnEmptySlot) {
    heroes();
    setClientTeamData(game().runtime.userDefault, num(TeamType::TeamTypeBlock), TeamPosMap{{1, 1}, {2, 2}});
    ScreenDriver& d = screens->driver();
    d.open("battleTeamSet", PanelParams(Value::record({{"teamType", Value(num(TeamType::TeamTypeBlock))},
                                                       {"target_uid", Value(int64_t{1010111})}})));
    d.wait(1.0);
    const eng::Vec2 from = ScreenDriver::centreOf(*d.find("battleTeamSet/pnlTop/nodeTeam2/pnlCard"));
    // Held off the slot's middle, so the lit frame shows beside the card.
    const eng::Vec2 to =
        ScreenDriver::centreOf(*d.find("battleTeamSet/pnlTop/nodeTeam4")) + eng::Vec2{50, 70};
    eng::EventDispatcher& touches = game().host.director.getEventDispatcher();
    touches.injectTouchBegan(0, from);
    for (int i = 1; i <= 6; ++i)
        touches.injectTouchMoved(0, from + (to - from) * (static_cast<float>(i) / 6));
    d.wait(0.1);
    eng::PixelImagePtr held = shoot("battleTeamSet-drag.png");
    touches.injectTouchEnded(0, to);
    ASSERT_TRUE(held);
    EXPECT_GT(distinctColours(*held), 20u) << "not blank";
}

TEST_F(FormationShots, ThePickerWithADetailsRow) {
    heroes();
    Value line = Value::newTable();
    line.set(1, Value::record({{"seqno", Value(int64_t{1})}}));
    s().open("battleHeroSelect",
             PanelParams(Value::record({{"selectedList", line}, {"selectedIndex", Value(int64_t{1})}})));
    s().wait(0.8);
    std::vector<eng::Node*> heads;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName() == "item2" && c->isVisible()) heads.push_back(c.get());
            walk(*c);
        }
    };
    walk(*s().find("battleHeroSelect/pnlTableView1"));
    ASSERT_FALSE(heads.empty());
    eng::Node* head = heads[0]->findChildByName("pnlHeadBag02");
    s().tapAt(ScreenDriver::centreOf(head ? *head : *heads[0]));
    s().wait(0.5);
    eng::PixelImagePtr image = shoot("battleHeroSelect-details.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u) << "not blank";
    ASSERT_NE(s().find("battleHeroSelect/pnlTableView1")->findChildByName("pnlTips_u"), nullptr)
        << "the details row is open";
}

}  // namespace
}  // namespace zq
