// The recycle preview, the cost confirmation's training-slot shortfall, the two hero pickers and the item
// detail's use with its preview drawn by the offscreen renderer: the pictures go to the scratch folder for
// a look; the checks are that each is not blank and its key texts are drawn.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

struct PopupShots : test::RenderedGame {
    PopupShots() : test::RenderedGame("popupshot-") {}
    void SetUp() override {
        test::RenderedGame::SetUp();
        for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
            if (host.files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
        for (int64_t seqno = 1; seqno <= 7; ++seqno)
            game().data.set("my_hero", seqno,
                            Value::record({{"uuid", Value(seqno)},
                                           {"gid", Value(int64_t{1010204})},
                                           {"level", Value(10 * seqno)}}));
    }
    // Opens the panel, shoots it and checks that it is not blank and that each named text is drawn in its
    // colour.
    void shootAndCheck(std::string_view panel, PanelParams params, const std::string& file,
                       const std::vector<std::pair<std::string, eng::Color3B>>& texts) {
        ScreenDriver& s = screens->driver();
        s.open(panel, std::move(params));
        s.wait(1.0);
        eng::PixelImagePtr image = shoot(file);
        ASSERT_TRUE(image);
        EXPECT_GT(distinctColours(*image), 20u) << panel << " is blank";
        for (const auto& [path, colour] : texts) {
            auto* t = dynamic_cast<eng::Text*>(s.find(std::string(panel) + "/" + path));
            ASSERT_TRUE(t) << path;
            EXPECT_FALSE(t->getString().empty()) << path;
            EXPECT_GT(pixelsNear(*image, *t, colour, 40), 20) << path << " is not drawn";
        }
        game().pnlMgr.close(panel, true);
        s.wait(0.5);
    }
};

TEST_F(PopupShots, TheRecyclePreviewTheShortfallAndThePickers) {
    Value gifts = Value::newTable();
    for (int64_t id : {1001, 1002, 1003}) gifts.push(Value::list({Value(1), Value(id), Value(int64_t{500})}));
    gifts.push(Value::list({Value(5), Value(int64_t{1010204}), Value(1)}));
    shootAndCheck(
        "decomposeGet",
        PanelParams(Value::record(
            {{"mode", Value(2)}, {"showList", gifts}, {"seqnoTable", Value::list({Value(1), Value(2)})}})),
        "decomposeGet2.png", {{"lblTitle", {255, 214, 102}}, {"lblCost", {255, 230, 120}}});

    game().data.set("heroTrain", "slots", Value(4));
    game().data.set("user", "diamond", Value(300));
    shootAndCheck("commonBuyNumber", PanelParams(Value::record({{"mode", Value(4)}})), "buyNumber4.png",
                  {{"lblTitle", {255, 214, 102}}, {"lblHave", {255, 0, 0}}});
    shootAndCheck("commonMaterialPop", PanelParams(Value::record({{"param1", Value(1)}})), "materialPop.png",
                  {{"lblTitle", {255, 214, 102}}});
    shootAndCheck("propFreeSelect", PanelParams(Value::record({{"gid", Value(1015)}})), "freeSelect.png",
                  {{"lblTitle", {255, 214, 102}}});

    // The item detail using an all-resources idle item, with its preview.
    game().data.set("block", "cur_node", Value(int64_t{1010981}));
    game().data.set("items", 1023,
                    Value::record({{"gid", Value(int64_t{1023})}, {"cur", Value(int64_t{12})}}));
    shootAndCheck(
        "commonProp",
        PanelParams(Value::record(
            {{"mode", Value(4)}, {"gift", Value::list({Value(1), Value(int64_t{1023}), Value(1)})}})),
        "commonProp4.png",
        {{"lblTitle", {255, 214, 102}}, {"lblCaption", {255, 230, 120}}, {"lblNum", {255, 255, 255}}});
}

}  // namespace
}  // namespace zq
