// The standard cells over the seeded player's data from the stand-in: the fixture grid shows the held
// heroes, items and equipment, and an item count the server pushes shows on the refilled cell.

#include <gtest/gtest.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/CellsFixture.h"
#include "game/ui/FixturePanels.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

// Reads the fixture grid by node name and compares what its cells show with the seeded player's
// data. Cells are gathered depth first, each is turned into one string in that same order, and the
// test then looks at a position or searches the whole list. Every read gathers the nodes anew, so
// it still works after a push has refilled the grid.
void collect(eng::Node* at, std::string_view name, std::vector<eng::Node*>& out) {
    if (!at) return;
    for (const auto& c : at->getChildren()) {
        if (c->getName() == name) out.push_back(c.get());
        collect(c.get(), name, out);
    }
}

// Gives one entry per cell, with an empty string for a missing or hidden label, so that positions
// still match the cells: a fourth head without a hero reads as "".
std::vector<std::string> texts(eng::Node* grid, std::string_view cell, std::string_view label) {
    std::vector<eng::Node*> cells;
    collect(grid, cell, cells);
    std::vector<std::string> out;
    for (eng::Node* c : cells) {
        auto* t = dynamic_cast<eng::Text*>(c->findChildByName(label));
        out.push_back(t && t->isVisible() ? t->getString() : "");
    }
    return out;
}

// Unlike texts, this does not look at visibility, so a hidden image still gives its picture's
// name.
std::vector<std::string> pictures(eng::Node* grid, std::string_view cell, std::string_view image) {
    std::vector<eng::Node*> cells;
    collect(grid, cell, cells);
    std::vector<std::string> out;
    for (eng::Node* c : cells) {
        auto* i = dynamic_cast<eng::ImageView*>(c->findChildByName(image));
        out.push_back(i ? i->getPicture().name : "");
    }
    return out;
}

// Only a whole string matches: "1500" is not found in "1,500".
bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(CellsOnTheStandin, TheGridShowsTheSeededPlayerAndAPushedCount) {
    // The game's normal wiring runs first and the fixture panels are added to it, so the grid can
    // be opened by name like any other panel.
    SeededGame seeded("e2e-cells", [](zq::Game& g) {
        zq::gameWiring()(g);
        zq::registerFixturePanels(g.popInfo, g.panels);
    });
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    seeded.driver().open(zq::kCellsFixture);
    ASSERT_TRUE(game.pnlMgr.isShow(zq::kCellsFixture));
    seeded.driver().wait(0.1);
    eng::Node* grid = seeded.driver().find("fixtureCells/nodeGrid");
    ASSERT_TRUE(grid);

    // Heroes 1, 2, 3 at levels 15, 12, 10; the other head slots empty.
    const auto levels = texts(grid, "pnl01_headBag01", "lblLevel_headBag00");
    // Guards the four indexed reads below.
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(levels[0], "Lv.15");
    EXPECT_EQ(levels[1], "Lv.12");
    EXPECT_EQ(levels[2], "Lv.10");
    EXPECT_EQ(levels[3], "");
    // Items with their counts, equipment by number with their icons.
    const auto counts = texts(grid, "nodeBagBg", "nodeNum");
    EXPECT_TRUE(has(counts, "25K")) << ::testing::PrintToString(counts);
    EXPECT_TRUE(has(counts, "1500"));
    EXPECT_TRUE(has(counts, "1,234,567")) << "the diamond cell";
    const auto icons = pictures(grid, "nodeBagBg", "nodePropImg");
    // The icon's name is built from the configuration's Pic, so the test does not fix a picture
    // number of its own.
    const auto* piece = game.cfgMgr.get_t_kd_cfg_equip_by(2021101);
    ASSERT_TRUE(piece);
    EXPECT_TRUE(has(icons, "ui/image/special/ui_property/" + std::to_string(piece->Pic) + ".png"))
        << ::testing::PrintToString(icons);

    // num is the gain and cur the new total: 1500 held plus 250 makes the 1750 that the cell has
    // to show.
    const json push = {
        {"cmd", "push"},
        {"name", "NtfDrop"},
        {"fields",
         {{"drops",
           {{"reason", 2}, {"details", {{{"cat", 1}, {"gid", 1002}, {"num", 250}, {"cur", 1750}}}}}}}}};
    const json answer = seeded.harness.server().control(push);
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_TRUE(seeded.pump([&] { return has(texts(grid, "nodeBagBg", "nodeNum"), "1750"); }))
        << ::testing::PrintToString(texts(grid, "nodeBagBg", "nodeNum")) << seeded.harness.logTail();
    // The old count must be gone as well, which shows that the cell was refilled and not that a
    // second one was added.
    EXPECT_FALSE(has(texts(grid, "nodeBagBg", "nodeNum"), "1500"));
}

}  // namespace
}  // namespace e2e
