// The cells' fixture grid drawn by the offscreen renderer over heroes, items and equipment of the sample
// world: the picture goes to the scratch folder for a look; the checks are that the quality frames the
// rules name were found and drawn, and that the level and count texts are drawn in their cells.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/CellsFixture.h"

namespace zq {
namespace {

// Stores heroes, items and equipment, opens the cells' fixture panel over them and checks a single
// rendered picture. collect() gathers nodes by name from the grid, and the pixel counters then
// look inside each node's box, so a node that exists but was not drawn fails too. The sprite
// sheets and the data are put in place before the panel is opened.
struct CellShots : test::RenderedGame {
    CellShots() : test::RenderedGame("cellshot-") {}
    // Distinct colours among the pixels of the node's box.
    static size_t distinctColoursIn(const eng::PixelImage& img, const eng::Node& node) {
        // The loops clip this box to the picture, so a node partly off screen counts its visible
        // part and one wholly outside gives 0.
        const eng::Rect box = node.getBoundingBoxInWorld();
        std::set<uint32_t> colours;
        for (int y = std::max(0, int(box.minY())); y < std::min(img.height, int(box.maxY())); ++y)
            for (int x = std::max(0, int(box.minX())); x < std::min(img.width, int(box.maxX())); ++x) {
                // World y grows upwards while picture rows run down from the top, hence the flip:
                // in a picture 1000 high, y 0 reads row 999.
                const eng::Color4B p = img.straightAt(x, img.height - 1 - y);
                // Red, green and blue are packed into one key, so (1, 2, 3) becomes 0x010203;
                // alpha is left out and does not make two colours differ.
                colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            }
        return colours.size();
    }
};

// Walks depth first, parents before their children, and appends to the list, so several calls can
// fill one vector. The starting node itself is not matched, and null adds nothing.
void collect(eng::Node* at, std::string_view name, std::vector<eng::Node*>& out) {
    if (!at) return;
    for (const auto& c : at->getChildren()) {
        if (c->getName() == name) out.push_back(c.get());
        collect(c.get(), name, out);
    }
}

TEST_F(CellShots, GridOfEveryCellKind) {
    for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
        if (host.files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
    dataMgr& data = game().data;
    const int64_t heroes[] = {1000100, 1010104, 1010108, 1010111, 1010115};
    for (int64_t i = 0; i < 5; ++i) {
        // Sequence numbers run from 1 to 5 and levels from 20 to 100 in steps of 20; the first
        // hero's 20 is the text checked below.
        Value hero = Value::newTable();
        hero.set("seqno", i + 1);
        hero.set("gid", heroes[i]);
        hero.set("level", 20 + i * 20);
        data.set("my_hero", i + 1, hero);
    }
    for (auto [id, cur] :
         std::vector<std::pair<int64_t, int64_t>>{{1001, 25800}, {1002, 1500}, {1003, 4200}}) {
        Value item = Value::newTable();
        item.set("cur", cur);
        data.set("items", id, item);
    }
    for (auto [seqno, gid] :
         std::vector<std::pair<int64_t, int64_t>>{{1, 2121101}, {2, 2051101}, {3, 2111101}}) {
        Value piece = Value::newTable();
        piece.set("gid", gid);
        piece.set("level", seqno + 1);
        data.set("my_equip", seqno, piece);
    }
    ScreenDriver& s = screens->driver();
    s.open(kCellsFixture);
    s.wait(0.2);
    eng::PixelImagePtr image = shoot("fixtureCells.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 40u) << "not blank";

    eng::Node* grid = s.find("fixtureCells/nodeGrid");
    ASSERT_TRUE(grid);
    std::vector<eng::Node*> frames;
    // Both names go into the same vector, so the minimum of 12 is for the two kinds together.
    collect(grid, "imgQualityFrame", frames);
    collect(grid, "imgCardFrame_head", frames);
    ASSERT_GE(frames.size(), 12u);
    int drawn = 0;
    for (eng::Node* f : frames) {
        auto* picture = dynamic_cast<eng::ImageView*>(f);
        ASSERT_TRUE(picture);
        // A frame holding the getAlpha() picture has nothing to show and is passed over. The count
        // of drawn ones is checked after the loop, because skipping every frame would otherwise
        // pass.
        if (picture->getPicture().name == getAlpha()) continue;
        EXPECT_TRUE(picture->getPicture().found()) << picture->getPicture().name;
        EXPECT_GT(distinctColoursIn(*image, *f), 6u) << picture->getPicture().name;
        ++drawn;
    }
    EXPECT_GE(drawn, 12);
    std::vector<eng::Node*> levels;
    collect(grid, "lblLevel_headBag00", levels);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(dynamic_cast<eng::Text*>(levels[0])->getString(), "Lv.20");
    EXPECT_GT(pixelsNear(*image, *levels[0], {255, 255, 255}, 40), 20) << "the level is drawn";
    std::vector<eng::Node*> counts;
    collect(grid, "nodeNum", counts);
    int written = 0;
    // A hidden count is skipped first: white pixels of something else inside its box would be
    // taken for its digits.
    for (eng::Node* c : counts)
        if (c->isVisible() && pixelsNear(*image, *c, {255, 255, 255}, 40) > 10) ++written;
    EXPECT_GE(written, 3) << "item counts are drawn";
}

}  // namespace
}  // namespace zq
