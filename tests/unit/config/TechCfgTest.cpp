// Tech readers: composed ids, icon places, the upgrade popup's rows and the refusal order of its button.

#include "game/config/TechCfg.h"

#include <gtest/gtest.h>

#include "IndexWorld.h"

namespace zq {
namespace {

// Follows a tech from its composed ids and icon places to the rows of its upgrade popup and the
// check behind the button. The ids matter to the later steps, since tech id and level together
// name the level row that is read. The popup and the check both go through the table indexes of an
// IndexWorld, and the check also asks a caller's function how much of each cost is held.
TEST(TechCfg, IdsAndLayout) {
    EXPECT_EQ(techTreeId(8, 6), 60806);
    EXPECT_EQ(techId(8, 6, 2), 5080602);
    // The level takes the last two digits: 5010101 x 100 + 0.
    EXPECT_EQ(techLvupId(5010101, 0), 501010100);
    EXPECT_EQ(techPicId(4, 6), 377306);
    EXPECT_EQ(techPicId(8, 1), 377401);
    // Icons are spaced 187 apart around 360, so three stand at 173, 360 and 547. A count without a
    // layout gives an empty list.
    EXPECT_EQ(techIconXs(3), (std::vector<int>{173, 360, 547}));
    EXPECT_TRUE(techIconXs(5).empty());
}

TEST(TechCfg, PopupRows) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    auto start = techPopupRows(idx, 5010101, 0);
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->max);
    EXPECT_EQ(start->current->Id, 501010100) << "no level record: level 0, row 0";
    EXPECT_EQ(start->next->Id, 501010101);
    EXPECT_EQ(start->costs.size(), 2u);

    auto top = techPopupRows(idx, 5010101, 5);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->max);
    // At the top level next is null and the costs are empty, so a caller has to look at max before
    // reading next.
    EXPECT_EQ(top->next, nullptr) << "no row above MaxLev is read";
    EXPECT_TRUE(top->costs.empty());
    EXPECT_FALSE(techPopupRows(idx, 5990101, 0));
}

TEST(TechCfg, UpgradeRefusesInOrder) {
    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    const int64_t plenty = 1000000;
    // Builds the held-amount function: item 1001 is gold, any other id the material. The inner
    // lambda copies both numbers because it outlives this call.
    auto holding = [](int64_t gold, int64_t material) {
        return [=](const Gift& g) { return g.id == 1001 ? gold : material; };
    };
    struct Case {
        const char* name;
        int64_t level, clrNode, gold, material;
        TechRefusal want;
    };
    // The checks run maximum level, lock, then cost, and the first that fails is reported. Level 3
    // needs node 1010313 and 100 of the material, so 99 is refused; level 0 needs 10000 gold and
    // 20 material.
    const Case cases[] = {
        {"at MaxLev, even when locked and poor", 5, 0, 0, 0, TechRefusal::MaxLevel},
        {"locked before poor", 3, 1010212, 0, 0, TechRefusal::Locked},
        {"cleared, but short of material", 3, 1010313, plenty, 99, TechRefusal::NoMaterial},
        {"cleared and held", 3, 1010313, plenty, 100, TechRefusal::None},
        {"no unlock node", 0, 0, 10000, 20, TechRefusal::None},
        {"one short of gold", 0, 0, 9999, 20, TechRefusal::NoMaterial},
    };
    for (const Case& c : cases) {
        const TechUpgradeCheck check =
            techUpgradeCheck(cfg, cfg.indexes(), 5010101, c.level, c.clrNode, holding(c.gold, c.material));
        EXPECT_EQ(check.refusal, c.want) << c.name;
    }
    const auto locked = techUpgradeCheck(cfg, cfg.indexes(), 5010101, 3, 0, holding(plenty, plenty));
    // The toast keeps its {1} placeholder, and the label to put there is returned separately.
    EXPECT_EQ(locked.toast, "通过关卡{1}后解锁");
    EXPECT_EQ(locked.nodeLabel, "1-3") << "the node's chapter and place";
    EXPECT_EQ(techUpgradeCheck(cfg, cfg.indexes(), 5010102, 0, 0, holding(plenty, plenty)).refusal,
              TechRefusal::MaxLevel)
        << "a tech without level rows sends nothing";
}

}  // namespace
}  // namespace zq
