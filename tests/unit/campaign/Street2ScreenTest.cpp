// The campaign page over a whole game with real touches: opening on the current district, the markers by
// class and state, back to the world map, the reveal of the next district with its "hit", the unlock tap,
// a shade's holes and its shared claim, the post-battle refresh and the next-stage press, the inert back
// key, and the friend popup's rows.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/campaign/CampaignMap.h"
#include "game/campaign/ShadeBase.h"
#include "game/chat/ChatMgr.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

struct Street2Screen : test::ScreenGame {
    RecordingRequestSink recorder;

    std::vector<int64_t> nodesOf(int64_t district) {
        const auto* nodes = game().cfgMgr.indexes().getBlockNodeListByBlockId(district);
        return nodes ? *nodes : std::vector<int64_t>{};
    }
    void progress(int64_t clr, int64_t cur, int64_t level = 30) {
        game().data.set("user", "user_id", Value(10010001));
        game().data.set("user", "usr_level", Value(level));
        game().data.set("block", "clr_node", Value(clr));
        game().data.set("block", "cur_node", Value(cur));
    }
    void openPage() {
        game().requestRoute.setSink(recorder.sink());
        screen().open("street2");
        screen().wait(1.5);  // the entry's scrolls
    }
    eng::Node* page() { return game().pnlMgr.get("street2")->root(); }
    eng::Node* streetMap() {
        eng::Node* frame = page()->findChildByName("mapStreet");
        return frame;
    }
    // The district map's marker of a node (tagged with its id).
    eng::Widget* marker(int64_t node) { return findTagged(streetMap(), static_cast<int>(node)); }
    static eng::Widget* findTagged(eng::Node* n, int tag) {
        if (!n) return nullptr;
        for (const auto& c : n->getChildren()) {
            if (c->getTag() == tag)
                if (auto* w = dynamic_cast<eng::Widget*>(c.get())) return w;
            if (auto* w = findTagged(c.get(), tag)) return w;
        }
        return nullptr;
    }
    eng::Node* icon(int64_t district) {
        eng::Node* map = page()->findChildByName("map");
        return findTagged(map, static_cast<int>(district));
    }
    std::string toast() {
        auto* t = game().tipsMgr.centerTips();
        auto* label = t ? dynamic_cast<eng::Text*>(t->findChildByName("lab_tips")) : nullptr;
        return label ? label->getString() : std::string();
    }
    bool visible(const char* name) {
        eng::Node* n = page()->findChildByName(name);
        return n && n->isVisibleInTree();
    }
    size_t sentNamed(std::string_view name) {
        size_t n = 0;
        for (const auto& r : recorder.sent) n += r.name == name;
        return n;
    }
};

TEST_F(Street2Screen, OpensOnTheCurrentDistrictWithMarkersByState) {
    const auto nodes = nodesOf(101);
    ASSERT_GE(nodes.size(), 4u);
    progress(nodes[1], nodes[2]);
    openPage();
    EXPECT_TRUE(visible("mapStreet"));
    EXPECT_TRUE(visible("attack"));
    EXPECT_TRUE(visible("goBack"));
    EXPECT_EQ(screen().text("street2/btnText"), "Attack");

    eng::Widget* cleared = marker(nodes[0]);
    eng::Widget* current = marker(nodes[2]);
    eng::Widget* locked = marker(nodes[3]);
    ASSERT_TRUE(cleared && current && locked);
    EXPECT_EQ(cleared->getChildByTag(99), nullptr) << "a cleared small node shows no picture";
    EXPECT_FALSE(cleared->isTouchEnabled());
    auto* label = dynamic_cast<eng::Text*>(current->findChildByName("Text_3"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1-3");
    EXPECT_TRUE(label->isVisible()) << "the label shows on the current node only";
    EXPECT_FALSE(locked->findChildByName("Text_3")->isVisible());
    EXPECT_NE(current->getChildByTag(99), nullptr);
    EXPECT_NE(locked->getChildByTag(99), nullptr) << "a locked node shows the locked icon";

    screen().back();
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("street2")) << "the back key does nothing on this page";
}

TEST_F(Street2Screen, GoBackShowsTheWorldAndDistrictTapsFollowTheRules) {
    const auto nodes = nodesOf(103);
    ASSERT_GE(nodes.size(), 2u);
    progress(nodes[0], nodes[1]);
    openPage();
    ASSERT_TRUE(screen().tap("street2/goBack"));
    screen().wait(1.0);
    EXPECT_FALSE(visible("mapStreet"));
    EXPECT_FALSE(visible("goBack"));
    EXPECT_FALSE(visible("attack"));
    EXPECT_FALSE(visible("Panel_3")) << "the shield goes once the fade has ended";
    ASSERT_NE(icon(103), nullptr);
    ASSERT_TRUE(icon(103)->isVisibleInTree());

    screen().tapAt(ScreenDriver::centreOf(*icon(101)));
    screen().wait(0.2);
    EXPECT_EQ(toast(), "This district is already taken");
    screen().wait(3);
    screen().tapAt(ScreenDriver::centreOf(*icon(105)));
    screen().wait(0.2);
    EXPECT_EQ(toast(), "The stage is locked");
    EXPECT_EQ(sentNamed("ReqBlockAction"), 0u);

    screen().tapAt(ScreenDriver::centreOf(*icon(103)));
    screen().wait(1.0);
    EXPECT_TRUE(visible("mapStreet")) << "the current district is entered again";
}

TEST_F(Street2Screen, TheRevealPlaysItsHitAndTheNextDistrictIsUnlockedByATap) {
    const auto nodes = nodesOf(101);
    progress(nodes.back(), nodes.back());
    openPage();
    EXPECT_EQ(screen().text("street2/btnText"), "Unlock");
    ASSERT_TRUE(screen().tap("street2/goBack"));
    screen().wait(0.3);
    eng::Node* map = page()->findChildByName("map");
    EXPECT_NE(map->findChildByName("goNextBlock_png"), nullptr) << "the locked picture over the next icon";
    EXPECT_TRUE(visible("Panel_3"));
    EXPECT_EQ(icon(102)->getOpacity(), 0);
    screen().wait(0.6);  // the fade, then the animation's "hit" at 0.5 s
    screen().wait(0.3);
    EXPECT_EQ(map->findChildByName("goNextBlock_png"), nullptr) << "the hit fades the overlay out";
    EXPECT_EQ(icon(102)->getOpacity(), 255);
    screen().wait(0.6);  // the first loop ends
    EXPECT_FALSE(visible("Panel_3"));
    EXPECT_TRUE(icon(102)->findChildByName("handspine")->isVisible());

    screen().tapAt(ScreenDriver::centreOf(*icon(102)));
    screen().wait(0.2);
    ASSERT_EQ(sentNamed("ReqBlockAction"), 1u);
    EXPECT_EQ(recorder.sent.back().msg.getInt("action"), 10);
}

TEST_F(Street2Screen, AShadeIgnoresItsTransparentPixelsAndASecondFinger) {
    const auto nodes = nodesOf(103);
    progress(nodes[0], nodes[1]);
    openPage();
    ASSERT_TRUE(screen().tap("street2/goBack"));
    screen().wait(1.0);
    ShadeBase* found = nullptr;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (auto* s = dynamic_cast<ShadeBase*>(c.get()); s && s->getTag() == 103) found = s;
            walk(c.get());
        }
    };
    walk(page());
    ASSERT_NE(found, nullptr);
    eng::Sprite* pic = found->picture();
    ASSERT_NE(pic, nullptr);
    const eng::Size size = pic->getContentSize();
    EXPECT_FALSE(found->isTouchInFrame(pic->convertToWorldSpace({1, 1}))) << "a corner outside the disc";
    EXPECT_TRUE(found->isTouchInFrame(pic->convertToWorldSpace({size.width / 2, size.height * 0.8f})));

    // The shared claim refuses another shade while one holds a touch.
    auto claim = std::make_shared<ShadeClaim>();
    const eng::UiContextPtr ui = game().pnlMgr.context().ui;
    auto a = ShadeBase::create(ShadeEnv{.claim = claim, .ui = ui}, {});
    auto b = ShadeBase::create(ShadeEnv{.claim = claim, .ui = ui}, {});
    a->setShadeFrame("image/special/map/bigmap/r101.png");
    b->setShadeFrame("image/special/map/bigmap/r102.png");
    page()->addChild(a);
    page()->addChild(b);
    eng::Touch touch;
    touch.location = a->picture()->convertToWorldSpace({20, 20});
    EXPECT_TRUE(a->onBegan(*a, touch));
    touch.location = b->picture()->convertToWorldSpace({20, 20});
    EXPECT_FALSE(b->onBegan(*b, touch)) << "a second finger on another shade is ignored";
    a->setVisible(false);
    EXPECT_TRUE(b->onBegan(*b, touch)) << "hiding the holder gives the claim back";
    b->onEnded(*b, touch);
    EXPECT_FALSE(claim->held());
    a->removeFromParent();
    b->removeFromParent();
}

TEST_F(Street2Screen, AfterAWinTheTokenMovesAndTheNextStageButtonPressesAttack) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    openPage();
    progress(nodes[0], nodes[1]);
    game().runtime.otherHandler.call(
        "street_refreshMapAndUI",
        Value::record({{"lastVictoryBlockNodeId", Value(nodes[0])}, {"execType", Value(2)}}));
    screen().wait(1.0);
    EXPECT_TRUE(game().pnlMgr.isShow("battleTeamSet")) << "the next stage opens its formation screen";
    auto* current = marker(nodes[1]);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->findChildByName("Text_3")->isVisible());
    EXPECT_FALSE(marker(nodes[0])->findChildByName("Text_3")->isVisible());
    game().pnlMgr.close("battleTeamSet");

    // A record without ids (an idle collect) refreshes without tips or presses.
    const size_t tips = page()->findChildByName("pnlAttributeChange")->getChildrenCount();
    game().runtime.otherHandler.call("street_refreshMapAndUI", Value());
    screen().wait(0.2);
    EXPECT_EQ(page()->findChildByName("pnlAttributeChange")->getChildrenCount(), tips);
    EXPECT_FALSE(game().pnlMgr.isShow("battleTeamSet"));

    screen().close("street2");
    screen().wait(0.2);
    for (const char* key : {"street2_goNextBlock", "street_refreshMapAndUI", "street2_showMsg"})
        EXPECT_FALSE(game().runtime.otherHandler.has(key)) << key;
}

TEST_F(Street2Screen, TheFriendPopupListsFivePlayersARow) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    int64_t big = 0;
    for (int64_t id : nodes)
        if (isBigBlockNodeForShow(game().rules, id)) big = big ? big : id;
    ASSERT_NE(big, 0);
    Value list = Value::newTable();
    for (int64_t i = 1; i <= 11; ++i)
        list.push(Value::record(
            {{"user",
              Value::record({{"user_id", Value(500 + i)}, {"usr_lvl", Value(i)}, {"avatar", Value(1)}})},
             {"cur_node", Value(big)}}));
    game().chatMgr.FriendList(Value::record({{"friend", list}}));
    screen().open("blockFriend", PanelParams(Value::record({{"blockNodeId", Value(big)}})));
    screen().wait(0.5);
    eng::Node* root = game().pnlMgr.get("blockFriend")->root();
    EXPECT_EQ(dynamic_cast<eng::Text*>(root->findChildByName("lblTitle"))->getString(),
              getBlockNodeSeqno(game().rules, big) + " friends here");
    int shown = 0, hidden = 0;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5)
                (c->isVisible() ? shown : hidden)++;
            walk(c.get());
        }
    };
    walk(root);
    EXPECT_EQ(shown, 11);
    EXPECT_EQ(hidden, 4) << "three rows, the last with one visible item";
}

}  // namespace
}  // namespace zq
