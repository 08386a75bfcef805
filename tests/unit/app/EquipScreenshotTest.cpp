// The equipment screens drawn by the offscreen renderer: a worn piece's popup, strengthening with its
// level labels, the bag's equipment tab and the advance success screen, written to the scratch folder for
// a look and checked as not blank and for their level and success texts.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/render/Pixels.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

// Draws four equipment screens one after another in a single game and checks each picture for more
// than eight colours, along with a label or a node's visibility. The store is seeded once at the
// start, and the popups take a record of the worn piece whose numbers repeat the seeded ones. Each
// popup before the bag is closed before the next screen is shown.
struct EquipShots : test::RenderedGame {
    EquipShots() : test::RenderedGame("equip-shot-") {}
    std::string label(std::string_view path) {
        auto* t = dynamic_cast<eng::Text*>(screens->driver().find(path));
        return t ? t->getString() : "<none>";
    }
    // The seqno is both the key and a field of the record: piece(5, 2048101, 1) is stored under 5.
    void piece(int64_t seqno, int64_t gid, int64_t level) {
        game().data.set(
            "my_equip", seqno,
            Value::record({{"seqno", Value(seqno)}, {"gid", Value(gid)}, {"level", Value(level)}}));
    }
    // Piece 5 is the one named by the hero's equip_1. Pieces 6 and 7 belong to no hero and are the
    // spares the bag shows later.
    void seed() {
        piece(5, 2048101, 1);
        piece(6, 2018101, 0);
        piece(7, 2018201, 0);
        game().data.set(
            "my_hero", 1,
            Value::record(
                {{"seqno", Value(1)}, {"gid", Value(1010202)}, {"level", Value(15)}, {"equip_1", Value(5)}}));
        for (auto [item, count] : {std::pair{1001, 25800}, {1030, 50}, {1008, 40}})
            game().data.set("items", item, Value::record({{"gid", Value(item)}, {"cur", Value(count)}}));
    }
    // Must agree with seed(): equipUUID 5 is the seqno of the piece with gid 2048101, and hero 1
    // with gid 1010202 wears it, so 5 also comes first in heroEquips. A change to the seed needs
    // the same change here.
    Value worn() const {
        return Value::record({{"gid", Value(2048101)},
                              {"equipUUID", Value(5)},
                              {"equipStar", Value(1)},
                              {"equipPoint", Value(0)},
                              {"belogHeroSeqno", Value(1)},
                              {"belogHeroGid", Value(1010202)},
                              {"heroEquips", Value::list({Value(5), Value(0), Value(0), Value(0)})}});
    }
};

TEST_F(EquipShots, WornPopupStrengtheningBagAndAdvanceSuccess) {
    seed();
    screens->driver().open("equipmentPop",
                           PanelParams(Value::record({{"type", Value(2)}, {"data", worn()}})));
    screens->driver().wait(0.5);
    eng::PixelImagePtr pop = shoot("equipmentPop_worn.png");
    ASSERT_TRUE(pop);
    EXPECT_GT(distinctColours(*pop), 8u) << "not blank";
    EXPECT_TRUE(screens->driver().visible("equipmentPop/btnUnload"));
    game().pnlMgr.close("equipmentPop", true, true);

    screens->driver().open("equipStrengthen2", PanelParams(Value::record({{"data", worn()}})));
    screens->driver().wait(0.5);
    eng::PixelImagePtr strengthen = shoot("equipStrengthen2.png");
    ASSERT_TRUE(strengthen);
    EXPECT_GT(distinctColours(*strengthen), 8u) << "not blank";
    const std::string level = game().text.lan("强化等级");
    // Piece 5 is seeded at level 1, so the labels show 1 and the level after it, 2.
    EXPECT_EQ(label("equipStrengthen2/nowStreng"), level + ":1");
    EXPECT_EQ(label("equipStrengthen2/nextStreng"), level + ":2");
    game().pnlMgr.close("equipStrengthen2", true, true);

    // The bag is reached by its bottom tag, not by panel name, and its equipment tab has to be
    // tapped before the shot.
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_PACKAGE));
    screens->driver().wait(0.5);
    ASSERT_TRUE(screens->driver().tap("package/menu02"));
    screens->driver().wait(0.5);
    eng::PixelImagePtr bag = shoot("package_equipment.png");
    ASSERT_TRUE(bag);
    EXPECT_GT(distinctColours(*bag), 8u) << "not blank";
    // The tip stays hidden because pieces 6 and 7 are unworn and fill the list.
    EXPECT_FALSE(screens->driver().visible("package/cmnTipBg")) << "two spare pieces";

    // No advance is carried out first: the screen gets both gids as parameters, and 2058101 is not
    // in the seeded store.
    screens->driver().open(
        "equipLegendSuccess",
        PanelParams(Value::record({{"equipId", Value(2058101)}, {"preItemId", Value(2048101)}})));
    screens->driver().wait(0.5);
    eng::PixelImagePtr success = shoot("equipLegendSuccess.png");
    ASSERT_TRUE(success);
    EXPECT_GT(distinctColours(*success), 8u) << "not blank";
    EXPECT_EQ(label("equipLegendSuccess/title"), game().text.lan("升阶成功"));
}

}  // namespace
}  // namespace zq
