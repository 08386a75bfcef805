// The attribute and street-gain floaters on the running scene of a whole Game: rows in list order, icons
// by kind, the frames each floater plays, and the floater gone after its last frame with the callback run
// once just before.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/assets/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/AttributeFloaters.h"

namespace zq {
namespace {

struct Floaters : test::ScreenGame {
    FloaterEnv env() { return floaterEnv(game().panelContext); }
    eng::Node* scene() { return game().host.director.getRunningScene(); }
    static eng::Node* child(eng::Node& root, const std::string& name) { return root.findChildByName(name); }
    static std::string text(eng::Node& root, const std::string& name) {
        auto* t = dynamic_cast<eng::Text*>(child(root, name));
        return t ? t->getString() : "<no " + name + ">";
    }
    static std::string image(eng::Node& root, const std::string& name) {
        auto* i = dynamic_cast<eng::ImageView*>(child(root, name));
        return i ? i->getTextureName() : "<no " + name + ">";
    }
    static eng::Timeline* timeline(eng::Node& root) {
        for (const auto& a : root.getAnimators())
            if (auto* t = dynamic_cast<eng::Timeline*>(a.get())) return t;
        return nullptr;
    }
};

TEST_F(Floaters, AttributeRowsShowInOrderWithTheirIconsAndTheRestStayHidden) {
    const std::string layoutIcon = "ui/image/special/ui_else/310002.png";
    struct Case {
        int mType;
        std::string atkIcon;
    };
    for (const Case& c : {Case{1, "ui/image/special/ui_else/310001.png"}, Case{2, layoutIcon}}) {
        eng::NodePtr f = showAttributeChangeTips(
            env(), {.pnlInfo = {{"numAtk", "Attack + 5", "+ 5"}, {"numSpd", "Speed + 2%", "+ 2%"}},
                    .mType = c.mType});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getParent(), scene());
        EXPECT_EQ(f->getLocalZOrder(), kFloaterZOrder);
        EXPECT_EQ(text(*f, "lbl1"), "+ 5");
        EXPECT_EQ(text(*f, "lbl2"), "+ 2%");
        EXPECT_TRUE(child(*f, "lbl2")->isVisible());
        for (int n = 3; n <= 12; ++n) EXPECT_FALSE(child(*f, "lbl" + std::to_string(n))->isVisible()) << n;
        EXPECT_EQ(image(*f, "imgIcon1"), c.atkIcon) << "mType " << c.mType;
        EXPECT_EQ(image(*f, "imgIcon3"), layoutIcon);
        f->removeFromParent(true);
    }
}

TEST_F(Floaters, MoreThanTwelveRowsShowTheFirstTwelveAndAnEmptyListStillPlaysAndGoes) {
    std::vector<AttributeChangeRow> rows;
    for (int i = 1; i <= 14; ++i) rows.push_back({"numHp", "", "+" + std::to_string(i)});
    eng::NodePtr many = showAttributeChangeTips(env(), {.pnlInfo = rows});
    eng::NodePtr none = showAttributeChangeTips(env(), {});
    ASSERT_NE(many, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(text(*many, "lbl12"), "+12");
    EXPECT_TRUE(child(*many, "lbl12")->isVisible());
    ASSERT_NE(timeline(*none), nullptr);
    EXPECT_EQ(timeline(*none)->getCurrentFrame(), 35);
    screen().wait(0.5);  // frames 35 to 70 at 60 a second
    EXPECT_EQ(many->getParent(), scene());
    screen().wait(0.2);
    EXPECT_EQ(many->getParent(), nullptr) << "gone after its last frame";
    EXPECT_EQ(none->getParent(), nullptr);
}

TEST_F(Floaters, StreetFloatersStartedTogetherRunAFrameApartAndCallBackOnceBeforeGoing) {
    std::vector<eng::NodePtr> shown;
    std::vector<std::string> calls;
    for (int count = 1; count <= 3; ++count) {
        shown.push_back(showAttributeChangeTipsForStreet(
            env(), {.key = count,
                    .str1 = "+" + std::to_string(count * 10) + "/M",
                    .count = count,
                    .callback = [&, count] {
                        calls.push_back(std::to_string(count) +
                                        (shown[count - 1]->getParent() ? " on" : " off"));
                    }}));
        ASSERT_NE(shown.back(), nullptr);
    }
    for (int count = 1; count <= 3; ++count) {
        eng::Timeline* t = timeline(*shown[count - 1]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getCurrentFrame(), 26 - count) << count;
    }
    EXPECT_EQ(text(*shown[0], "nodeUpText02"), "+10/M");
    EXPECT_EQ(image(*shown[0], "nodeIcon01"), getResPathInfo("ResType_11")->path);
    EXPECT_EQ(image(*shown[2], "nodeIcon01"), getResPathInfo("ResType_14")->path);
    screen().wait(1.2);  // 56 frames
    EXPECT_EQ(calls, (std::vector<std::string>{"1 on", "2 on", "3 on"}));
    for (const auto& f : shown) EXPECT_EQ(f->getParent(), nullptr);
}

TEST_F(Floaters, StreetIconsFollowTheirKeyAndAnUnknownKeyKeepsTheLayoutsIcon) {
    struct Case {
        int64_t key;
        std::optional<std::string> named;
    };
    const Case cases[] = {{4, "PlayerExpIcon"},
                          {5, "GloryPointIcon"},
                          {6, "HeroExpIcon"},
                          {0, std::nullopt},
                          {7, std::nullopt}};
    for (const Case& c : cases) {
        eng::NodePtr f = showAttributeChangeTipsForStreet(env(), {.key = c.key, .str1 = "+1"});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(image(*f, "nodeIcon01"),
                  c.named ? getResPathInfo(*c.named)->path : "ui/image/special/ui_property/341009.png")
            << c.key;
        f->removeFromParent(true);
    }
    EXPECT_FALSE(resTypePic(13).has_value());
}

}  // namespace
}  // namespace zq
