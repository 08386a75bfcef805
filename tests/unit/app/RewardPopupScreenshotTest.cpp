// The reward popup drawn by the offscreen renderer with six gifts in two rows: the picture goes to the
// scratch folder for a look; the checks are that the title and every gift's count are drawn.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

struct RewardShots : test::RenderedGame {
    RewardShots() : test::RenderedGame("rewardshot-") {}
};

void collectShown(eng::Node* at, std::string_view name, std::vector<eng::Node*>& out) {
    if (!at || !at->isVisible()) return;
    for (const auto& c : at->getChildren()) {
        if (c->getName() == name && c->isVisible()) out.push_back(c.get());
        collectShown(c.get(), name, out);
    }
}

TEST_F(RewardShots, CommonGetWithSixGiftsDrawsItsTitleAndEveryCount) {
    for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
        if (host.files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
    Value list = Value::newTable();
    for (int64_t i = 0; i < 3; ++i)
        list.push(Value::list({Value(int64_t{2}), Value(int64_t{0}), Value(100 + i)}));
    for (int64_t id : {1001, 1002, 1003})
        list.push(Value::list({Value(int64_t{1}), Value(id), Value(int64_t{25})}));
    ScreenDriver& s = screens->driver();
    s.open("commonGet", PanelParams(Value::record({{"showList", list}})));
    s.wait(1.5);  // past the obtain animation
    eng::PixelImagePtr image = shoot("commonGet6.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u) << "not blank";

    auto* title = dynamic_cast<eng::Text*>(s.find("commonGet/lblTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Items obtained");
    EXPECT_GT(pixelsNear(*image, *title, {255, 214, 102}, 40), 30) << "the title is drawn";

    std::vector<eng::Node*> counts;
    collectShown(s.find("commonGet/myTableView"), "nodeNum", counts);
    ASSERT_EQ(counts.size(), 6u);
    std::set<std::string> texts;
    for (eng::Node* c : counts) {
        if (auto* t = dynamic_cast<eng::Text*>(c)) texts.insert(t->getString());
        EXPECT_GT(pixelsNear(*image, *c, {255, 255, 255}, 40), 10) << "a count is drawn";
    }
    EXPECT_EQ(texts, (std::set<std::string>{"100", "101", "102", "25"}));
}

// The tip box and the reward band hide what lies under them: over a white page a translucent box would come
// out lighter than its own colour.
TEST_F(RewardShots, TheTipBoxAndTheRewardBandAreOpaque) {
    auto page = eng::Layout::create(ui);
    page->setContentSize({720, 1280});
    page->setBackGroundColorType(eng::BackGroundColorType::Solid);
    page->setBackGroundColor({255, 255, 255});
    page->setBackGroundColorOpacity(255);
    host.director.getRunningScene()->addChild(page, -1);
    ScreenDriver& s = screens->driver();
    s.open("commonGet", PanelParams(Value::record(
                            {{"showList", Value::list({Value::list({Value(2), Value(0), Value(5)})})}})));
    s.open("commonInfoTips",
           PanelParams(Value::record({{"strTsTitle", Value("Title")},
                                      {"strTsContent", Value("Text")},
                                      {"pos", Value::record({{"x", Value(360)}, {"y", Value(1000)}})}})));
    s.wait(1.5);
    eng::PixelImagePtr image = shoot("opaque.png");
    ASSERT_TRUE(image);
    struct Box {
        const char* path;
        eng::Color3B colour;
    };
    for (const Box& b :
         {Box{"commonGet/layerBg", {30, 34, 46}}, Box{"commonInfoTips/layerBg", {24, 28, 36}}}) {
        eng::Node* box = s.find(b.path);
        ASSERT_TRUE(box) << b.path;
        const eng::Size size = box->getBoundingBoxInWorld().size;
        EXPECT_GT(pixelsNear(*image, *box, b.colour, 2), static_cast<int>(size.width * size.height * 0.5f))
            << b.path << " lets the page show through";
    }
}

}  // namespace
}  // namespace zq
