// The campaign page over a whole game with real touches: opening on the current district, the markers by
// class and state, back to the world map, the reveal of the next district with its "hit", the unlock tap,
// a shade's holes and its shared claim, the post-battle refresh and the next-stage press, the defeat
// refresh, the inert back key, the chat strip's channels, the red points, the chest's bands and the friend
// popup's rows and the friend's card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/campaign/CampaignMap.h"
#include "game/campaign/ShadeBase.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/MailMgr.h"
#include "game/city/CityTicker.h"
#include "game/core/Formats.h"
#include "game/friends/Mercenary.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/PicRules.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"
#include "unit/chat/ChatPlayer.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Plays the campaign page inside a running game: a test writes the player's progress, opens the
// panel, touches it or calls its registered handlers, waits, then reads the node tree. Progress
// goes in before the page opens, or before a refresh handler is called, since the page draws from
// that data. Requests end in a recorder, so a test can count what the page asked for. Waits are
// part of the checks, because fades, reveals and red points change over time.
struct Street2Screen : test::ScreenGame {
    RecordingRequestSink recorder;

    std::vector<int64_t> nodesOf(int64_t district) {
        // An unknown district gives an empty list, so the size assertions in the tests fail
        // cleanly where an index would read past the end.
        const auto* nodes = game().cfgMgr.indexes().getBlockNodeListByBlockId(district);
        return nodes ? *nodes : std::vector<int64_t>{};
    }
    // clr is the last node cleared and cur the one being played; a clr of 0 means nothing is
    // cleared yet. Equal values on a district's last node mean the district is finished.
    void progress(int64_t clr, int64_t cur, int64_t level = 30) {
        game().data.set("user", "user_id", Value(10010001));
        game().data.set("user", "usr_level", Value(level));
        game().data.set("block", "clr_node", Value(clr));
        game().data.set("block", "cur_node", Value(cur));
    }
    void openPage() {
        // The sink is set before the panel opens, so requests sent while opening are counted too.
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
    // Searches depth first and takes the first widget with the tag. A plain node with the same tag
    // is not returned, but its children are still searched.
    static eng::Widget* findTagged(eng::Node* n, int tag) {
        if (!n) return nullptr;
        for (const auto& c : n->getChildren()) {
            if (c->getTag() == tag)
                if (auto* w = dynamic_cast<eng::Widget*>(c.get())) return w;
            if (auto* w = findTagged(c.get(), tag)) return w;
        }
        return nullptr;
    }
    // World map icons are tagged with their district's id, and the search starts at "map" so that
    // it stays off the district map's markers.
    eng::Node* icon(int64_t district) {
        eng::Node* map = page()->findChildByName("map");
        return findTagged(map, static_cast<int>(district));
    }
    bool visible(const char* name) {
        eng::Node* n = page()->findChildByName(name);
        // Counts hidden ancestors too, so a child of a hidden panel is not visible even if its own
        // flag is set.
        return n && n->isVisibleInTree();
    }
    std::string text(const char* name) {
        auto* t = dynamic_cast<eng::Text*>(page()->findChildByName(name));
        // A missing label gives a text of its own, so it cannot pass for a label that is there but
        // empty.
        return t ? t->getString() : "<missing>";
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
    // With the second node cleared and the third current, index 0 is a cleared node, 2 the current
    // one and 3 a locked one.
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
    // Tag 99 is the marker's state picture; the current and locked markers below must have one.
    EXPECT_EQ(cleared->getChildByTag(99), nullptr) << "a cleared small node shows no picture";
    EXPECT_FALSE(cleared->isTouchEnabled());
    auto* label = dynamic_cast<eng::Text*>(current->findChildByName("Text_3"));
    ASSERT_NE(label, nullptr);
    // nodes[2] is the third node of the first district, hence 1-3.
    EXPECT_EQ(label->getString(), "1-3");
    EXPECT_TRUE(label->isVisible()) << "the label shows on the current node only";
    EXPECT_FALSE(locked->findChildByName("Text_3")->isVisible());
    EXPECT_NE(current->getChildByTag(99), nullptr);
    EXPECT_NE(locked->getChildByTag(99), nullptr) << "a locked node shows the locked icon";
    // Each picture stands on its node: its middle on the marker's, the point the node names on the map.
    for (eng::Widget* m : {current, locked}) {
        eng::Node* pic = m->getChildByTag(99);
        ASSERT_NE(pic, nullptr);
        const eng::Size size = pic->getContentSize(), own = m->getContentSize();
        // Both middles are taken in world space, so the picture's anchor, offset and scale inside
        // the marker do not matter.
        const eng::Vec2 middle = pic->convertToWorldSpace({size.width / 2, size.height / 2});
        const eng::Vec2 point = m->convertToWorldSpace({own.width / 2, own.height / 2});
        EXPECT_NEAR(middle.x, point.x, 1) << m->getName();
        EXPECT_NEAR(middle.y, point.y, 1) << m->getName();
    }

    screen().back();
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("street2")) << "the back key does nothing on this page";
}

// The district's traffic: each car starts at a stop of its own and keeps to the road, which runs from stop
// to stop in the nodes' order.
TEST_F(Street2Screen, CarsDriveTheDistrictRoadFromStopToStop) {
    const auto nodes = nodesOf(101);
    ASSERT_GE(nodes.size(), 5u);
    progress(nodes[1], nodes[2]);
    openPage();
    std::vector<eng::Vec2> road;
    std::vector<const conf::t_kd_cfg_stage_point_row*> rows;
    for (int64_t id : nodes) rows.push_back(game().cfgMgr.get_t_kd_cfg_stage_point_by(id));
    // The road joins stops by their Order value, so the rows are sorted here and the index's own
    // order is not relied on.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
    for (const auto* r : rows) road.push_back({static_cast<float>(r->X), static_cast<float>(r->Y)});
    // Distance from p to the nearest piece of road. p is projected on each segment and t is
    // clamped to its ends: for (0,0) to (10,0) and p at (12,3), t is 1.2, clamped to 1, and the
    // distance is that to (10,0), about 3.6.
    auto offRoad = [&](eng::Vec2 p) {
        float best = 1e9f;
        for (size_t i = 1; i < road.size(); ++i) {
            const eng::Vec2 a = road[i - 1], b = road[i];
            const float len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            const float t =
                std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2, 0.f, 1.f);
            best = std::min(best, std::hypot(p.x - a.x - t * (b.x - a.x), p.y - a.y - t * (b.y - a.y)));
        }
        return best;
    };
    std::vector<eng::Node*> cars;
    for (int64_t k = 1; k <= kDistrictCars; ++k)
        if (eng::Node* car = streetMap()->findChildByName(fmt::format("car{}", k))) cars.push_back(car);
    // Asserted, not expected, because the loops and before[1] below index these lists.
    ASSERT_EQ(cars.size(), static_cast<size_t>(kDistrictCars));
    std::vector<eng::Vec2> before;
    for (eng::Node* car : cars) {
        EXPECT_LT(offRoad(car->getPosition()), 1) << car->getName();
        before.push_back(car->getPosition());
    }
    EXPECT_NE(before[0], before[1]) << "the cars start at stops of their own";
    // Long enough for every car to have left its first position; the distance is then measured
    // again, so a car that moves by cutting across the map fails.
    screen().wait(2);
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_NE(cars[i]->getPosition(), before[i]) << cars[i]->getName() << " drives";
        EXPECT_LT(offRoad(cars[i]->getPosition()), 1) << cars[i]->getName() << " keeps to the road";
    }
}

TEST_F(Street2Screen, GoBackShowsTheWorldAndDistrictTapsFollowTheRules) {
    const auto nodes = nodesOf(103);
    ASSERT_GE(nodes.size(), 2u);
    // Being in district 103 puts 101 behind the player and 105 ahead, one icon for each refusal
    // below.
    progress(nodes[0], nodes[1]);
    openPage();
    ASSERT_TRUE(screen().tap("street2/goBack"));
    screen().wait(1.0);
    EXPECT_FALSE(visible("mapStreet"));
    EXPECT_FALSE(visible("goBack"));
    EXPECT_FALSE(visible("attack"));
    EXPECT_FALSE(visible("Panel_3")) << "the shield goes once the fade has ended";
    // The hand may not have been made at all, which is as good as hidden here.
    eng::Node* hand = page()->findChildByName("nodeSpHandParent")->findChildByName("nodeSpine");
    EXPECT_TRUE(!hand || !hand->isVisible()) << "no hand points at the hidden attack button";
    ASSERT_NE(icon(103), nullptr);
    ASSERT_TRUE(icon(103)->isVisibleInTree());

    screen().tapAt(ScreenDriver::centreOf(*icon(101)));
    screen().wait(0.2);
    EXPECT_EQ(toast(), "This district is already taken");
    screen().wait(3);
    screen().tapAt(ScreenDriver::centreOf(*icon(105)));
    screen().wait(0.2);
    EXPECT_EQ(toast(), "The stage is locked");
    // Both refusals are decided on the page, so neither tap may have reached the recorder.
    EXPECT_EQ(sentNamed("ReqBlockAction"), 0u);

    screen().tapAt(ScreenDriver::centreOf(*icon(103)));
    screen().wait(1.0);
    EXPECT_TRUE(visible("mapStreet")) << "the current district is entered again";
}

TEST_F(Street2Screen, TheRevealPlaysItsHitAndTheNextDistrictIsUnlockedByATap) {
    const auto nodes = nodesOf(101);
    // Cleared and current are both the last node, so no stage is left to attack and the button
    // offers the unlock.
    progress(nodes.back(), nodes.back());
    openPage();
    EXPECT_EQ(screen().text("street2/btnText"), "Unlock");
    ASSERT_TRUE(screen().tap("street2/goBack"));
    // Early enough to catch the page between the start of the fade and the hit, while the overlay
    // is up and the shield blocks touches.
    screen().wait(0.3);
    eng::Node* map = page()->findChildByName("map");
    EXPECT_NE(map->findChildByName("goNextBlock_png"), nullptr) << "the locked picture over the next icon";
    EXPECT_TRUE(visible("Panel_3"));
    // The icon is fully transparent under the overlay until the hit, then fully opaque, so the two
    // opacity checks bracket that moment.
    EXPECT_EQ(icon(102)->getOpacity(), 0);
    screen().wait(0.6);  // the fade, then the animation's "hit" at 0.5 s
    screen().wait(0.3);
    EXPECT_EQ(map->findChildByName("goNextBlock_png"), nullptr) << "the hit fades the overlay out";
    EXPECT_EQ(icon(102)->getOpacity(), 255);
    screen().wait(0.6);  // the first loop ends
    EXPECT_FALSE(visible("Panel_3"));
    // The hand on the icon shows that the reveal is over and that the icon waits for the tap.
    EXPECT_TRUE(icon(102)->findChildByName("handspine")->isVisible());

    screen().tapAt(ScreenDriver::centreOf(*icon(102)));
    screen().wait(0.2);
    // Asserted because the next line reads the last recorded request, which needs one to exist.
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
    // Shades sit at different depths, so the whole page is walked. The tag picks district 103's
    // shade out of the others.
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
    // Both points lie inside the picture's rectangle, so only the pixel test can tell them apart:
    // the corner is transparent, the point at four fifths of the height is not.
    EXPECT_FALSE(found->isTouchInFrame(pic->convertToWorldSpace({1, 1}))) << "a corner outside the disc";
    EXPECT_TRUE(found->isTouchInFrame(pic->convertToWorldSpace({size.width / 2, size.height * 0.8f})));

    // The shared claim refuses another shade while one holds a touch.
    auto claim = std::make_shared<ShadeClaim>();
    const eng::UiContextPtr ui = game().pnlMgr.context().ui;
    // Both shades get the same claim object; with one each, neither could refuse the other.
    auto a = ShadeBase::create(ShadeEnv{.claim = claim, .ui = ui}, {});
    auto b = ShadeBase::create(ShadeEnv{.claim = claim, .ui = ui}, {});
    // The picture is set first because the touch points below are worked out from picture().
    a->setShadeFrame("image/special/map/bigmap/r101.png");
    b->setShadeFrame("image/special/map/bigmap/r102.png");
    page()->addChild(a);
    page()->addChild(b);
    eng::Touch touch;
    touch.location = a->picture()->convertToWorldSpace({20, 20});
    // The handlers are called directly, which lets a second touch begin before the first has
    // ended.
    EXPECT_TRUE(a->onBegan(*a, touch));
    touch.location = b->picture()->convertToWorldSpace({20, 20});
    EXPECT_FALSE(b->onBegan(*b, touch)) << "a second finger on another shade is ignored";
    // The holder gets no end event here, so hiding it must release the claim, or every other shade
    // would stay dead to touches.
    a->setVisible(false);
    EXPECT_TRUE(b->onBegan(*b, touch)) << "hiding the holder gives the claim back";
    b->onEnded(*b, touch);
    // The normal end of a touch must free the claim as well, leaving nobody holding it.
    EXPECT_FALSE(claim->held());
    a->removeFromParent();
    b->removeFromParent();
}

TEST_F(Street2Screen, AfterAWinTheTokenMovesAndTheNextStageButtonPressesAttack) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    openPage();
    // The new progress is written before the handler runs, as the server's answer would be: the
    // refresh reads the current node from the data and only the node just won from its record.
    progress(nodes[0], nodes[1]);
    game().runtime.otherHandler.call(
        "street_refreshMapAndUI",
        Value::record({{"lastVictoryBlockNodeId", Value(nodes[0])}, {"execType", Value(2)}}));
    screen().wait(1.0);
    // An execType of 2 asks for the next stage, so the refresh ends by pressing the attack button
    // itself.
    EXPECT_TRUE(game().pnlMgr.isShow("battleTeamSet")) << "the next stage opens its formation screen";
    auto* current = marker(nodes[1]);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->findChildByName("Text_3")->isVisible());
    // The label marks the current node, so it must leave the old marker as well as appear on the
    // new one.
    EXPECT_FALSE(marker(nodes[0])->findChildByName("Text_3")->isVisible());
    // Closed here so that the check after the second refresh can only see a screen opened by that
    // refresh.
    game().pnlMgr.close("battleTeamSet");

    // A record without ids (an idle collect) refreshes without tips or presses.
    const size_t tips = page()->findChildByName("pnlAttributeChange")->getChildrenCount();
    game().runtime.otherHandler.call("street_refreshMapAndUI", Value());
    screen().wait(0.2);
    EXPECT_EQ(page()->findChildByName("pnlAttributeChange")->getChildrenCount(), tips);
    EXPECT_FALSE(game().pnlMgr.isShow("battleTeamSet"));

    screen().close("street2");
    screen().wait(0.2);
    // The handlers are registered under global names; one left behind would be called on a page
    // that is gone.
    for (const char* key : {"street2_goNextBlock", "street_refreshMapAndUI", "street2_showMsg"})
        EXPECT_FALSE(game().runtime.otherHandler.has(key)) << key;
}

TEST_F(Street2Screen, ADefeatRefreshesWithoutTipsOrMovesAndPressesAttackOnlyForTheNextStage) {
    const auto nodes = nodesOf(101);
    // A defeat moves no progress, so unlike after a win the data stays as it was when the page
    // opened.
    progress(nodes[0], nodes[1]);
    openPage();
    struct Case {
        int64_t execType;
        bool formation;
    };
    for (Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.execType);
        // Counted afresh in each pass, so tips left from an earlier pass cannot hide or fake a new
        // one.
        const size_t tips = page()->findChildByName("pnlAttributeChange")->getChildrenCount();
        game().runtime.otherHandler.call(
            "street_refreshMapAndUI",
            Value::record({{"lastDefeatBlockNodeId", Value(nodes[1])}, {"execType", Value(c.execType)}}));
        screen().wait(1.0);
        EXPECT_EQ(page()->findChildByName("pnlAttributeChange")->getChildrenCount(), tips) << "no gain tips";
        // Node 1 is the one just lost and is still current; node 2 is where the label would go if
        // the defeat were taken for a win.
        EXPECT_TRUE(marker(nodes[1])->findChildByName("Text_3")->isVisible()) << "the token stays";
        EXPECT_FALSE(marker(nodes[2])->findChildByName("Text_3")->isVisible());
        EXPECT_EQ(screen().text("street2/btnText"), "Attack");
        EXPECT_EQ(game().pnlMgr.isShow("battleTeamSet"), c.formation);
        // Called in both passes, so the next one starts without the formation screen whatever this
        // one did.
        game().pnlMgr.close("battleTeamSet");
        screen().wait(0.2);
    }
    EXPECT_EQ(sentNamed("ReqBlockAction"), 0u) << "the refresh itself asks nothing";
}

TEST_F(Street2Screen, TheChatStripShowsTheChosenChannelsNewestLineAsPlainText) {
    progress(0, nodesOf(101)[0]);
    ChatMgr& chat = game().chatMgr;
    // In a union as player 10010001; the rest as the wiring answers.
    struct Member final : test::FakeChatHooks {
        using FakeChatHooks::FakeChatHooks;
        // Must equal the user_id that progress() writes and the id in the private messages below,
        // or those would not count as sent by or to this player.
        int64_t myUserId() const override { return 10010001; }
        bool inUnion() const override { return true; }
    };
    // Wraps the hooks already in place, so everything but the two overrides answers as before. It
    // goes in before the messages, so that they arrive with the player's id and union known.
    chat.setHooks(std::make_shared<Member>(chat.hooks()));
    chat.AddMsg(test::V(R"([
        {"seqno":1,"channel":1,"category":1,"message":"world old","sender":{"user_id":7,"name":"Ann"}},
        {"seqno":2,"channel":1,"category":1,"message":"<b>world</b> new \t\r\n","sender":{"user_id":7,"name":"[Ann]"}},
        {"seqno":3,"channel":2,"category":1,"message":"union line","sender":{"user_id":8,"name":"Bo"}},
        {"seqno":4,"channel":4,"category":1,"message":"to Ed","sender":{"user_id":10010001,"name":"Me"},"target":12},
        {"seqno":6,"channel":4,"category":1,"message":"from Cy","sender":{"user_id":9,"name":"Cy"},"target":10010001},
        {"seqno":5,"channel":4,"category":1,"message":"from Di","sender":{"user_id":11,"name":"Di"},"target":10010001}])"));
    chat.AddLanMsg(
        test::V(R"({"message":[{"seqno":8,"message":"lan line","sender":{"user_id":13,"name":"Fa"}}]})"));
    openPage();
    EXPECT_EQ(text("lab3"), "<b>world</b> new") << "the world channel first, trailing blanks cut, no markup";

    struct Case {
        const char* option;
        int channel;
        const char* sender;
        const char* content;
    };
    for (Case c : {Case{"nodeChatUnion", 2, "Bo: ", "union line"},
                   Case{"nodeChatPrivate", 4, "Cy: ", "from Cy"},  // the newest over three partners
                   Case{"nodeChatOther", 21, "Fa: ", "lan line"},
                   Case{"nodeChatWorld", 1, "[Ann]: ", "<b>world</b> new"}}) {
        // The page starts on the world channel, so that row comes last: it is then a real change
        // of channel, and leaves world chosen for the grey check below.
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(screen().tap("street2/nodeChatToggle"));
        ASSERT_TRUE(visible("nodeDropBox"));
        // The option about to be tapped is not the current channel in any row, so it must be
        // white. For the private row, the seqnos 4, 6 and 5 belong to three partners, and 6 wins
        // though 5 was added after it.
        EXPECT_EQ(page()->findChildByName(c.option)->getColor(), (eng::Color3B{255, 255, 255}));
        ASSERT_TRUE(screen().tap(std::string("street2/") + c.option));
        EXPECT_FALSE(visible("nodeDropBox"));
        EXPECT_EQ(text("all"), tickerTag(game().text, c.channel));
        EXPECT_EQ(text("lab1"), "[" + tickerTag(game().text, c.channel) + "]");
        EXPECT_EQ(text("lab2"), c.sender);
        EXPECT_EQ(text("lab3"), c.content);
        auto* l1 = dynamic_cast<eng::Text*>(page()->findChildByName("lab1"));
        auto* l2 = dynamic_cast<eng::Text*>(page()->findChildByName("lab2"));
        // The sender starts exactly where the channel tag ends, so it has to be placed again
        // whenever the tag's width changes.
        EXPECT_FLOAT_EQ(l2->getPositionX(), l1->getPositionX() + l1->getContentSize().width);
    }
    ASSERT_TRUE(screen().tap("street2/nodeChatToggle"));
    EXPECT_EQ(page()->findChildByName("nodeChatWorld")->getColor(), (eng::Color3B{128, 128, 128}))
        << "the current channel's option is grey";

    // A line far over the strip is cut with "..." to the strip's width.
    chat.AddMsg(test::V(R"([{"seqno":20,"channel":1,"category":1,"sender":{"name":"Bo"},"message":")" +
                        std::string(100000, 'x') + R"("}])"));
    // The strip is redrawn through its handler, so the new line is on it by the time the label is
    // read.
    game().runtime.otherHandler.call("street2_showMsg");
    const std::string cut = text("lab3");
    // Guards the substr below, whose start would wrap round to a huge number for a text shorter
    // than three characters.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    auto* l3 = dynamic_cast<eng::Text*>(page()->findChildByName("lab3"));
    // The right edge of the text, not just its width, must stay inside the strip, since the tag
    // and the sender stand before it.
    EXPECT_LT(l3->getPositionX() + l3->getContentSize().width,
              page()->findChildByName("nodeChatList")->getContentSize().width);
}

TEST_F(Street2Screen, FriendAndMailPointsFollowTheirSourcesAndUnlocks) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    openPage();
    struct Case {
        bool lend;
        int64_t unread;
        bool unlocked;
        bool friendPoint, mailPoint;
        const char* count;
    };
    // The first two rows differ only in the unlock: the count reads 99 for 150 unread even while
    // the point is hidden. The later rows switch the sources off one at a time, and no unread mail
    // gives an empty count, not a 0.
    for (Case c : {Case{true, 150, false, false, false, "99"}, Case{true, 150, true, true, true, "99"},
                   Case{false, 3, true, false, true, "3"}, Case{false, 0, true, false, false, ""}}) {
        SCOPED_TRACE(testing::Message() << c.lend << " " << c.unread << " " << c.unlocked);
        game().states.get<MercenaryDots>().lend_me = c.lend;
        // Folders outlast a row, and a row without unread mail adds none, so without the clear it
        // would still show the 3 from the row before.
        game().mailMgr.clear();
        if (c.unread)
            game().mailMgr.AddFolder(Value::record({{"folder", Value(1)}, {"unread", Value(c.unread)}}));
        game().data.set("block", "clr_node", Value(c.unlocked ? int64_t{99999999} : int64_t{0}));
        screen().wait(1.1);  // the points are recomputed once a second
        EXPECT_EQ(visible("imgRedPoint_a6"), c.friendPoint);
        EXPECT_EQ(visible("imgRedPoint_a7"), c.mailPoint);
        EXPECT_EQ(text("tagNum"), c.count);
    }
}

TEST_F(Street2Screen, TheChestsThreeSkeletonsFollowTheIdleTimesBands) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    // The idle time starts at zero, below every band, so only the first skeleton is due when the
    // page opens.
    game().data.set("blockDrops", "bgn_time", Value(game().rules.now()));
    openPage();
    std::vector<std::weak_ptr<eng::Node>> held;
    std::vector<eng::SkeletonNode*> chests;
    for (const auto& c : page()->findChildByName("box")->getChildren())
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(c.get())) {
            chests.push_back(s);
            // Weak, so the test does not keep the skeletons alive past the page; the raw pointers
            // beside them are used only while it is open.
            held.push_back(c);
        }
    ASSERT_EQ(chests.size(), 3u) << "three skeletons made on the first tick";
    // Known by their drawing order: the second above the first, the third below it (the animations below
    // then tell them apart).
    std::sort(chests.begin(), chests.end(), [](eng::SkeletonNode* a, eng::SkeletonNode* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // Strict, since equal orders would leave the sort free to swap two skeletons and mix up the
    // checks below.
    EXPECT_LT(chests[0]->getLocalZOrder(), chests[1]->getLocalZOrder());
    EXPECT_LT(chests[1]->getLocalZOrder(), chests[2]->getLocalZOrder());
    // Sorted from back to front they are third, first, second; this puts them back as first,
    // second, third to match the case's fields.
    chests = {chests[1], chests[2], chests[0]};

    // What each skeleton shows over two seconds after the idle start moves, one entry per change ("-"
    // hidden): a skeleton's last entries are its intro, then its loop.
    auto watchFor2s = [&] {
        std::array<std::string, 3> seen;
        for (int step = 0; step < 20; ++step) {
            screen().wait(0.1);
            for (size_t i = 0; i < 3; ++i) {
                const std::string* a = chests[i]->getCurrentAnimation(0);
                // A hidden skeleton is noted as hidden whatever animation is set on it, and a
                // visible one with no animation as a question mark.
                const std::string now = !chests[i]->isVisible() ? "-" : a ? *a : "?";
                // Compares with the last word only: after " 4 5" another 5 adds nothing, while a 7
                // would make it " 4 5 7". Each entry starts with a space, so names of more than
                // one character stay whole.
                if (seen[i].empty() || seen[i].substr(seen[i].rfind(' ') + 1) != now) seen[i] += " " + now;
            }
        }
        return seen;
    };
    // Only the tail counts, because the first samples may still show the band before. The tail's
    // leading space keeps " 3" from matching a name such as 13.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    struct Case {
        double since;                        // seconds of idle time
        const char *first, *second, *third;  // the last entries seen
    };
    // In time order, as a player waits; the last is a collect, which starts the idle time again.
    for (Case c : {Case{0, " 10", " -", " -"}, Case{57, " 10", " -", " -"}, Case{60, " 3", " -", " -"},
                   Case{300, " 3", " 4 5", " -"}, Case{3600, " 3", " 5", " 6 7"},
                   Case{21600, " 3", " 5", " 8 9"}, Case{0, " 10", " -", " -"}}) {
        SCOPED_TRACE(c.since);
        // The handler takes the start time, not the length, so the idle time is subtracted from
        // now. It runs on during the watch: 57 becomes about 59 after two seconds, still under the
        // 60 where the next band begins.
        game().runtime.otherHandler.call("street_refreshTime", Value(game().rules.now() - c.since));
        const auto seen = watchFor2s();
        EXPECT_PRED2(endsWith, seen[0], c.first);
        EXPECT_PRED2(endsWith, seen[1], c.second);
        EXPECT_PRED2(endsWith, seen[2], c.third);
    }
    game().runtime.otherHandler.call("street_refreshTime", Value("soon"));
    // The last row left the idle time near zero, so the first skeleton must still be in its
    // opening band.
    EXPECT_EQ(watchFor2s()[0], " 10") << "a time that is not a number is ignored";

    screen().close("street2");
    screen().wait(0.2);
    for (const auto& w : held) {
        // A skeleton passes if it has been freed or merely detached; something else may still hold
        // a detached one for a while.
        const auto s = w.lock();
        EXPECT_TRUE(!s || !s->getParent()) << "removed at exit";
    }
}

TEST_F(Street2Screen, TheFriendPopupListsFivePlayersARow) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    int64_t big = 0;
    for (int64_t id : nodes)
        if (isBigBlockNodeForShow(game().rules, id)) big = big ? big : id;
    // The loop keeps the first big node it meets; a district without one would leave 0, and the
    // popup would be opened for no node.
    ASSERT_NE(big, 0);
    Value list = Value::newTable();
    for (int64_t i = 1; i <= 11; ++i)
        list.push(Value::record(
            {{"user",
              Value::record({{"user_id", Value(500 + i)}, {"usr_lvl", Value(i)}, {"avatar", Value(1)}})},
             {"cur_node", Value(big)}}));
    // The friends are stored before the popup opens, all standing on the node that it is opened
    // for.
    game().chatMgr.FriendList(Value::record({{"friend", list}}));
    screen().open("blockFriend", PanelParams(Value::record({{"blockNodeId", Value(big)}})));
    screen().wait(0.5);
    eng::Node* root = game().pnlMgr.get("blockFriend")->root();
    EXPECT_EQ(dynamic_cast<eng::Text*>(root->findChildByName("lblTitle"))->getString(),
              getBlockNodeSeqno(game().rules, big) + " friends here");
    int shown = 0, hidden = 0;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (const auto& c : n->getChildren()) {
            // Matches item plus one character, the cells of a row, and leaves out longer names
            // that begin the same way.
            if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5)
                (c->isVisible() ? shown : hidden)++;
            walk(c.get());
        }
    };
    walk(root);
    // Eleven friends at five a row need three rows, so 15 cells: 11 filled and 15 - 11 = 4 hidden
    // in the last row.
    EXPECT_EQ(shown, 11);
    EXPECT_EQ(hidden, 4) << "three rows, the last with one visible item";
}

TEST_F(Street2Screen, TheFriendsCardShowsTheProfileWithAnEmptyHeadWhereTheTeamHasNoHero) {
    const auto nodes = nodesOf(101);
    progress(0, nodes[0]);
    struct Case {
        const char* profile;
        const char *name, *unionName, *node, *power;
        std::array<const char*, 5> levels;  // "" an empty head
    };
    // Doubled braces are fmt's way to write one brace. The single pair takes the third node's id,
    // which the card shows as 1-3.
    const std::string full =
        fmt::format(R"({{"user":{{"user_id":77,"name":"<i>Zed</i>","usr_lvl":42,"avatar":1}},
        "ally":{{"flag":"AB","name":"Rovers"}},"power":[1234567,5],"cur_node":{},
        "team_block":{{"hero":[{{"gid":1000100,"lvl":9}},{{"gid":0}},{{"gid":1000100}}]}}}})",
                    nodes[2]);
    for (Case c : {Case{full.c_str(), "<i>Zed</i>", "[AB]Rovers", "1-3", "", {"Lv.9", "", "Lv.1", "", ""}},
                   Case{R"({"user":{"user_id":78,"name":"Yo"},"ally":{"flag":"","name":"Solo"}})",
                        "Yo",
                        "--",
                        "",
                        "0",
                        {"", "", "", "", ""}}}) {
        // The first profile covers the heads: a level of 9, a gid of 0 that leaves the head empty,
        // a hero without a level shown as 1, and two places past the end of the list. The second
        // leaves out power, node and team, and its union has a name but no flag, which shows as
        // two dashes.
        SCOPED_TRACE(c.name);
        screen().open("blockFriendTeam", PanelParams(Value::record({{"data", test::V(c.profile)}})));
        screen().wait(0.5);
        eng::Node* root = game().pnlMgr.get("blockFriendTeam")->root();
        auto label = [&](const std::string& name) {
            auto* t = dynamic_cast<eng::Text*>(root->findChildByName(name));
            // Hidden and missing labels both read as empty, so an expected empty text accepts
            // either.
            return t && t->isVisible() ? t->getString() : std::string();
        };
        EXPECT_EQ(label("lblName"), c.name) << "a player's name is plain text";
        EXPECT_EQ(label("lblUnion"), c.unionName);
        EXPECT_EQ(label("lblNode"), c.node);
        // An empty power in the case means the formatted value of 1234567, the first number of the
        // profile's power list; it cannot be a literal in the table because getPowerShow makes it.
        EXPECT_EQ(label("lblPower"), *c.power ? c.power : getPowerShow(1234567));
        for (int i = 1; i <= 5; ++i) {
            eng::Node* hero = root->findChildByName(fmt::format("nodeHero{}", i));
            ASSERT_NE(hero, nullptr);
            auto* level = dynamic_cast<eng::Text*>(hero->findChildByName("lblLevel_headBag00"));
            ASSERT_NE(level, nullptr) << i;
            // The level label exists in every head and is only hidden in an empty one, so its
            // visibility decides what is compared.
            EXPECT_EQ(level->isVisible() ? level->getString() : "", c.levels[i - 1]) << i;
        }
        // Closes the card by the back key, which also lets the next profile open on a fresh one.
        screen().back();
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("blockFriendTeam")) << "the back key closes the card";
    }
}

}  // namespace
}  // namespace zq
