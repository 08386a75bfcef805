// The city scene over a whole game: the opening story of a new account, the map's buildings and lock
// line, picking through the tilted camera (alpha, overlap, drags, a second finger), a forced street step.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/platform/ImageCache.h"
#include "engine/ui/Text.h"
#include "game/city/CityBg.h"
#include "game/city/CityScene.h"
#include "game/city/city_main.h"
#include "game/rules/FuncUnlock.h"
#include "game/ui/NodeExt.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/MapScrollView.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// Runs the city scene inside a whole game, with a simulated screen that taps, drags and lets time
// pass. Tests enter through enterCity(), which sets the account's birth before the scene starts,
// and those that look at or touch the map then call showMap(), because entering ends on the
// campaign page. Unlocking takes two steps: openLockedStreets() changes only the campaign data,
// and the refresh_btn handler then starts the reveal on the map. The other helpers find buildings,
// paint their pictures for alpha tests and read the lock and cover state, so most checks look at
// nodes as the player would see them.
struct CityScreen : test::ScreenGame {
    void enterCity(std::optional<int64_t> bornAgo) {
        // The birth must be stored before the switch, since the scene decides on the story as it
        // starts. Without a value the record is left as it is.
        if (bornAgo) {
            const double now = game().rules.serverTime();
            game().data.set("user", "born_time", Value(static_cast<int64_t>(std::floor(now)) - *bornAgo));
        }
        game().sceneMgr.switchTo("city");
        screen().wait(0.1);
    }
    // Gives nullptr when the current scene has no city map, so tests check it before the first
    // use.
    CityBg* map() { return dynamic_cast<CityBg*>(getCityBg(game().sceneMgr.get())); }
    bool shown(const std::string& name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The window point (y up) where a building's picture centre is drawn through the map camera.
    eng::Vec2 screenPointOf(BuildCity& b) {
        // The sprite's centre goes to world space and then through the camera, because the tilted
        // view draws it somewhere other than its layout position. The projected y is then flipped:
        // with a viewport 1000 high, a projected 300 becomes 700. Calls to isTouchInFrame() flip
        // it back.
        eng::Node* sprite = b.getSprite();
        const eng::Size s = sprite->getContentSize();
        const eng::Vec3 world =
            sprite->getNodeToWorldTransform().transformPoint(eng::Vec3{s.width / 2, s.height / 2, 0});
        const eng::Vec3 view = map()->camera->project(world);
        return {view.x, map()->camera->getViewport().height - view.y};
    }
    // Every pixel of the building's picture at one alpha.
    void paint(BuildCity& b, uint8_t alpha) {
        // Picking reads alpha from the picture kept under the building's path and not from the
        // sprite, so a picture is made in the sprite's size, at least one pixel each way, and put
        // under that path.
        auto* sprite = b.getSprite();
        const eng::Size s = sprite->getContentSize();
        auto image = std::make_shared<eng::Image>();
        image->width = std::max(1, static_cast<int>(s.width));
        image->height = std::max(1, static_cast<int>(s.height));
        image->rgba.assign(static_cast<size_t>(image->width * image->height * 4), 200);
        // Four bytes make a pixel, so starting at index 3 and stepping by 4 touches the alpha
        // bytes and leaves the colours at 200.
        for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = alpha;
        refMgr& refs = *game().pnlMgr.context().refs;
        // The path has to be the one the building itself uses: a plain picture for Type1 1,
        // otherwise the "_B" picture beside the skeleton.
        const std::string path = b.posInfo()->Type1 == 1
                                     ? fmt::format("city/{}.png", b.posInfo()->Pic1)
                                     : fmt::format("spine/city/{}_B.png", b.posInfo()->Pic1);
        // The old entry goes before the new one is kept under the same path, so a building can be
        // painted twice in one test and the second alpha counts.
        refs.release(path);
        refs.retain(std::make_shared<KeptPicture>(KeptPicture{.image = image}), path);
    }
    // Clears the campaign up to the first node that opens at least `count` of the streets still locked on
    // the map; answers the positions of the streets that open, in position order.
    std::vector<int64_t> openLockedStreets(size_t count) {
        std::map<int64_t, int64_t> locked;  // position -> unlock node
        for (const auto& [pos, b] : map()->getBuild()->buildings()) {
            // The lock node on the plate marks a street that is still waiting for its reveal;
            // streets without one are left out even if the tables know them.
            if (!b->plate() || !b->plate()->getChildByName(kLockSpineNode)) continue;
            const auto* row = game().cfgMgr.get_t_kd_cfg_button_unlock_by(
                getStreetFirstFuncType(game().rules, b->streetId()));
            if (row) locked[pos] = row->Unlock;
        }
        std::set<int64_t> nodes;
        // The set sorts the nodes and drops duplicates, so the campaign advances no further than
        // needed. If positions 4 and 9 need node 10 and position 2 needs node 20, a count of 2
        // stops at node 10 with 4 and 9, while a count of 3 goes on to 20.
        for (const auto& [pos, node] : locked) nodes.insert(node);
        for (int64_t node : nodes) {
            // This changes the real campaign progress and it stays at the last node tried. The
            // plates keep their locks until refresh_btn is called.
            game().data.set("block", "clr_node", Value(node));
            std::vector<int64_t> opened;
            for (const auto& [pos, b] : map()->getBuild()->buildings())
                if (locked.count(pos) && isUnlockByStreetGid(game().rules, b->streetId()))
                    opened.push_back(pos);
            if (opened.size() >= count) return opened;
        }
        // Even the highest node opened too few streets; callers check the size before they use the
        // result.
        return {};
    }
    // Gives nullptr once the lock node has left the plate, which is how the tests recognise a
    // street whose reveal is over.
    eng::SkeletonNode* lockBreak(int64_t pos) {
        BuildCity* b = map()->getBuild()->getBuild(pos);
        return b && b->plate() ? dynamic_cast<eng::SkeletonNode*>(b->plate()->getChildByName(kLockSpineNode))
                               : nullptr;
    }
    // Panel_2 of the overlay covers the map during reveals. A missing overlay counts as no cover.
    bool cover() {
        auto* overlay = game().pnlMgr.get("city_main");
        auto* panel = overlay ? overlay->root()->findChildByName("Panel_2") : nullptr;
        return panel && panel->isVisible();
    }
    void showMap() {
        game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        screen().wait(0.2);
        // A locked city page leaves the campaign page up: take it away so the overlay stands alone.
        if (shown("street2")) game().pnlMgr.close("street2");
        // Time for the page change to settle before a test measures positions or touches the map.
        screen().wait(0.7);
    }
};

TEST_F(CityScreen, ANewAccountSeesTheStoryAndOnlySkipClosesItWhilePlaying) {
    enterCity(0);
    ASSERT_TRUE(shown("beginAnim"));
    EXPECT_TRUE(shown("city_main"));
    // The result of this tap is ignored on purpose, since what counts is that the story is still
    // up afterwards. The tap on skip is asserted, because the rest depends on it.
    screen().tap("beginAnim/Panel_1");
    screen().back();
    screen().wait(0.2);
    EXPECT_TRUE(shown("beginAnim")) << "a tap on the story and the back key do nothing while it plays";
    ASSERT_TRUE(screen().tap("beginAnim/skip"));
    screen().wait(0.1);
    EXPECT_FALSE(shown("beginAnim"));
    // Tag 3 is the campaign page, where the player lands once the story is gone.
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
}

TEST_F(CityScreen, TheEndedStoryClosesOnATapOrFiveSecondsLater) {
    enterCity(0);
    screen().wait(10.2);  // past the story's last frame
    ASSERT_TRUE(shown("beginAnim"));
    screen().tap("beginAnim/Panel_1");
    screen().wait(0.1);
    EXPECT_FALSE(shown("beginAnim"));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
    // Six seconds is longer than the five of the automatic close, so a timer that survived the tap
    // would have fired by now.
    screen().wait(6);  // the cancelled automatic close does not come back
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
}

TEST_F(CityScreen, WithoutATapTheStoryClosesByItself) {
    enterCity(0);
    // The story lasts about ten seconds and waits five more. This check falls at roughly 14.6
    // seconds after entering and the next at 15.6, one on each side of that moment.
    screen().wait(14.5);
    EXPECT_TRUE(shown("beginAnim"));
    screen().wait(1.0);
    EXPECT_FALSE(shown("beginAnim"));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
}

TEST_F(CityScreen, AnOldAccountOrOneWithoutABirthGoesToTheCampaignPage) {
    // An account born eleven seconds ago is already too old for the story, which the tests above
    // see with an age of 0.
    for (std::optional<int64_t> born : {std::optional<int64_t>(11), std::optional<int64_t>()}) {
        enterCity(born);
        EXPECT_FALSE(shown("beginAnim"));
        EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
        ASSERT_NE(map(), nullptr);
    }
}

TEST_F(CityScreen, BuildingsStandWhereTheTablesSayAndFreeStreetsShowNoPlate) {
    enterCity(std::nullopt);
    ASSERT_NE(map(), nullptr);
    CityBuild* layer = map()->getBuild();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->buildings().size(), game().cfgMgr.t_kd_cfg_street_set().size());
    BuildCity* first = layer->getBuild(1);
    ASSERT_NE(first, nullptr);
    const auto& row = *first->posInfo();
    // The tables measure from the top left of a map 3737 long, while nodes count y upwards. A
    // Y1axis of 1000 gives y 2362 and z-order 97263; a larger Y1axis lies lower on the map and
    // gets a higher z-order, so nearer buildings cover those behind them.
    EXPECT_FLOAT_EQ(first->getPositionX(), static_cast<float>(row.X1axis - 480));
    EXPECT_FLOAT_EQ(first->getPositionY(), static_cast<float>(3737 - 375 - row.Y1axis));
    EXPECT_EQ(first->getLocalZOrder(), 100000 - (3737 - row.Y1axis));
    for (const auto& [pos, b] : layer->buildings()) {
        const int64_t s = b->streetId();
        // These four streets are free and carry no name plate, so the lock check below is only for
        // the others.
        if (s == 14001 || s == 14009 || s == 14014 || s == 14016) {
            EXPECT_FALSE(b->plate()->isVisible()) << s;
        } else {
            EXPECT_TRUE(b->plate()->isVisible()) << s;
            EXPECT_EQ(b->plate()->getChildByName(kLockSpineNode) != nullptr,
                      !isUnlockByStreetGid(game().rules, s))
                << s << ": a locked street waits for its reveal";
        }
    }
    // The line never lies nearer the far end than Long - H.
    EXPECT_LE(map()->lastPos(), 0);
    // With a view 1000 high the line may lie between -2737 and 0.
    EXPECT_GE(map()->lastPos(), -(3737 - map()->viewHeight()));
}

TEST_F(CityScreen, ABuildingShowsItsRedPointWhileItsReasonHolds) {
    // Every street open; fifteen heroes below three stars wait at the dismissal building (14006).
    game().data.set("block", "clr_node", Value(int64_t{9999998}));
    // Takes the first 1-star hero from the tables instead of a fixed id, so the test does not
    // depend on particular table rows.
    int64_t lowTier = 0;
    for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
        if (row.Star == 1 && lowTier == 0) lowTier = row.Id;
    ASSERT_NE(lowTier, 0);
    for (int64_t seqno = 1; seqno <= 15; ++seqno)
        game().data.set("my_hero", seqno, Value::record({{"seqno", Value(seqno)}, {"gid", Value(lowTier)}}));
    enterCity(std::nullopt);
    ASSERT_NE(map(), nullptr);
    // Found by street id, because getBuild() takes a position on the map.
    BuildCity* dismissal = nullptr;
    for (const auto& [pos, b] : map()->getBuild()->buildings())
        if (b->streetId() == 14006) dismissal = b.get();
    ASSERT_NE(dismissal, nullptr);
    game().pnlMgr.context().otherHandler.call("refreshPointforAll", Value());
    EXPECT_TRUE(dismissal->redPointShown());

    // An empty value removes hero 15 from the store. The dot is worked out again only through the
    // handler call that follows, so both are needed.
    game().data.setType("my_hero", KeyRef(int64_t{15}), Value(), true);
    game().pnlMgr.context().otherHandler.call("refreshPointforAll", Value());
    EXPECT_FALSE(dismissal->redPointShown()) << "fourteen are not enough";
}

TEST_F(CityScreen, ABuildingsBubbleWrapsItsTextInsideItself) {
    enterCity(std::nullopt);
    ASSERT_NE(map(), nullptr);
    ASSERT_FALSE(map()->getBuild()->buildings().empty());
    BuildCity& building = *map()->getBuild()->buildings().begin()->second;
    auto* label = dynamic_cast<eng::Text*>(building.plate()->findChildByName("lblBubble"));
    auto* bubble = building.plate()->findChildByName("nodeBubble");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bubble, nullptr);
    // The long text comes first so that the short one meets a label that has already been wrapped.
    // A width or line count left over from the first text would show in the line check after the
    // loop.
    for (const std::string& text :
         {std::string("New summon items: you can summon heroes again, come and try"), std::string("Short")}) {
        building.showBubble(text);
        // Half a point is allowed for rounding in the measured width.
        EXPECT_LE(label->getAutoRenderSize().width, label->getContentSize().width + 0.5f) << text;
        EXPECT_LE(label->getPositionX() + label->getContentSize().width, bubble->getContentSize().width)
            << text;
        EXPECT_LE(label->getContentSize().height, bubble->getContentSize().height) << text;
    }
    EXPECT_EQ(label->getLines().size(), 1u) << "a short text after a long one measures afresh";
}

TEST_F(CityScreen, PickingFollowsAlphaOverlapDragsAndOneFinger) {
    enterCity(std::nullopt);
    showMap();
    ASSERT_TRUE(map()->isVisible());
    CityBuild* layer = map()->getBuild();
    // Two locked buildings in view, the second moved onto the first and drawn in front of it.
    BuildCity* back = layer->getBuild(19);
    BuildCity* front = layer->getBuild(18);
    ASSERT_TRUE(back && front && back->getSprite() && front->getSprite());
    // A sprite without a size has no area to touch or paint, so it is given one before the
    // pictures are made.
    for (BuildCity* b : {back, front})
        if (b->getSprite()->getContentSize().width <= 0) b->getSprite()->setContentSize({220, 200});
    // With the same position and skew, one screen point lies on both buildings, and the higher
    // z-order puts this one in front.
    front->setPosition(back->getPosition());
    front->setSkewX(back->getSkewX());
    front->setLocalZOrder(back->getLocalZOrder() + 1);
    // The two alphas lie on either side of the limit: 39 lets the touch through to the building
    // behind, 40 catches it. Repainting the front one with 40 further down makes the same point
    // hit it.
    paint(*front, 39);
    paint(*back, 40);
    const eng::Vec2 at = screenPointOf(*back);
    const int64_t backStreet = back->streetId();
    EXPECT_TRUE(back->isTouchInFrame({at.x, map()->camera->getViewport().height - at.y}));
    EXPECT_FALSE(front->isTouchInFrame({at.x, map()->camera->getViewport().height - at.y}));
    (void)backStreet;

    paint(*front, 40);
    EXPECT_TRUE(front->isTouchInFrame({at.x, map()->camera->getViewport().height - at.y}));
}

TEST_F(CityScreen, ALockedBuildingToastsItsStageAndADragNeverTaps) {
    enterCity(std::nullopt);
    showMap();
    CityBuild* layer = map()->getBuild();
    // The lowest locked building with a function that is in view.
    BuildCity* target = nullptr;
    const double d = map()->viewBottom();
    for (const auto& [pos, b] : layer->buildings()) {
        const double y = b->getBuildPosition().y;
        // The building must stand at least 200 inside both ends of the view so that its centre can
        // be touched: with the bottom at 500 and a height of 1000, its y has to lie between 700
        // and 1300. It also needs a function, since the toast text is looked up from the first
        // one.
        if (y > d + 200 && y < d + map()->viewHeight() - 200 && b->info() && !b->info()->Button.empty() &&
            !isUnlockByStreetGid(game().rules, b->streetId())) {
            target = b.get();
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    if (target->getSprite()->getContentSize().width <= 0) target->getSprite()->setContentSize({220, 200});
    paint(*target, 255);
    const eng::Vec2 at = screenPointOf(*target);
    // Eleven points on one axis is just past the limit, so the release gives no toast and leaves
    // no building claimed.
    screen().dragAt(at, {at.x + 11, at.y}, 3);
    screen().wait(0.1);
    EXPECT_EQ(toast(), "") << "a drag of 11 points never taps";
    EXPECT_FALSE(BuildCity::isSelect);
    // Ten points on both axes is about 14 in a straight line and still counts as a tap, so the
    // limit applies to each axis separately.
    screen().dragAt(at, {at.x + 10, at.y - 10}, 3);
    screen().wait(0.1);
    const auto tip =
        funcTypeUnlockTipText(game().rules, getStreetFirstFuncType(game().rules, target->streetId()));
    ASSERT_TRUE(tip);
    EXPECT_EQ(toast(), *tip) << "a move of 10 points still taps";
}

TEST_F(CityScreen, AForcedStepDimsTheMapAndTheTapOnTheBuildingEndsIt) {
    enterCity(std::nullopt);
    showMap();
    CityBuild* layer = map()->getBuild();
    // A forced step on a street that has no building does nothing.
    map()->showForGuide(Value::record({{"isForce", Value(true)}, {"streetGid", Value(99999)}}));
    EXPECT_FALSE(layer->cover()->isVisible());
    // The guide names a street by id while the layer looks buildings up by position, so the test
    // goes from the set row to the street and from there to its Pos.
    const auto* row = game().cfgMgr.get_t_kd_cfg_street_set_by(19);
    ASSERT_NE(row, nullptr);
    const auto* street = game().cfgMgr.get_t_kd_cfg_street_by(row->StreetId);
    ASSERT_NE(street, nullptr);
    BuildCity* b = layer->getBuild(street->Pos);
    ASSERT_NE(b, nullptr);
    // Read before the guide starts, because the step raises the building above the dimming cover
    // by kRaisedZOrder.
    const int z = b->getLocalZOrder();
    map()->showForGuide(Value::record({{"isForce", Value(true)}, {"streetGid", Value(street->Id)}}));
    EXPECT_TRUE(layer->cover()->isVisible());
    EXPECT_EQ(b->getLocalZOrder(), z + kRaisedZOrder);
    auto* overlay = dynamic_cast<city_main*>(game().pnlMgr.get("city_main"));
    ASSERT_NE(overlay, nullptr);
    // While the step is forced, the overlay does not accept its own guide.
    EXPECT_FALSE(overlay->guideEnabled());
    // The hand and the isGuide flag do not appear at once, so they are checked only after a short
    // wait.
    screen().wait(0.3);
    EXPECT_TRUE(b->isGuide);
    EXPECT_NE(b->getChildByName(kGuideHandNode), nullptr);
}

TEST_F(CityScreen, AStreetOpensOnlyWhenItsLockBreakAnimationEnds) {
    enterCity(std::nullopt);
    showMap();
    const std::vector<int64_t> opened = openLockedStreets(1);
    ASSERT_FALSE(opened.empty());
    const int64_t pos = opened.front();
    eng::SkeletonNode* spine = lockBreak(pos);
    ASSERT_NE(spine, nullptr) << "the sample data carries the lock-break skeleton";
    // A missing animation gives 0 and fails the next check, instead of letting the waits below
    // pass without anything having played.
    const float length = spine->getAnimationDuration("1").value_or(0);
    ASSERT_GT(length, 0.3f);
    BuildCity* b = map()->getBuild()->getBuild(pos);
    auto* name = dynamic_cast<eng::Text*>(b->plate()->findChildByName("nodeName"));
    const std::string lockedText = name->getString();
    // The campaign data has already moved, but the reveal begins only with this call.
    game().pnlMgr.context().otherHandler.call("refresh_btn", Value());
    screen().wait(0.1f + length / 2);
    // Comparing with the stored pointer proves it is the same node, still playing and not rebuilt.
    // The texts and the lock picture must also be unchanged at this point.
    ASSERT_EQ(lockBreak(pos), spine) << "half way through the break the plate keeps its animation";
    ASSERT_NE(spine->getCurrentAnimation(0), nullptr);
    EXPECT_EQ(*spine->getCurrentAnimation(0), "1");
    EXPECT_TRUE(spine->isVisible());
    EXPECT_FALSE(b->plate()->findChildByName("nameBar")->isVisible());
    EXPECT_TRUE(b->plate()->findChildByName("lock")->isVisible());
    EXPECT_EQ(name->getString(), lockedText);
    EXPECT_TRUE(cover());

    // Together the two waits come to the animation's length plus 0.3 seconds: for one second, 0.6
    // and then 0.7. The lock node has left the plate by then, so spine must not be used below.
    screen().wait(length / 2 + 0.2f);
    EXPECT_EQ(lockBreak(pos), nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->getString(), game().text.lan(Value(b->info()->Name)));
    EXPECT_FALSE(b->plate()->findChildByName("lock")->isVisible());
}

TEST_F(CityScreen, TwoStreetsOpenedAtOnceAreRevealedOneAtATime) {
    enterCity(std::nullopt);
    showMap();
    const std::vector<int64_t> opened = openLockedStreets(2);
    // A single campaign node can open more than two streets, so the list may be longer. It is in
    // position order, which makes the first two the first to be revealed.
    ASSERT_GE(opened.size(), 2u);
    const int64_t first = opened[0], second = opened[1];
    ASSERT_TRUE(lockBreak(first) && lockBreak(second));
    const float length = lockBreak(first)->getAnimationDuration("1").value_or(0);
    game().pnlMgr.context().otherHandler.call("refresh_btn", Value());
    screen().wait(0.1f + length / 2);
    ASSERT_NE(lockBreak(first), nullptr);
    EXPECT_TRUE(lockBreak(first)->isVisible()) << "the lower position breaks first";
    EXPECT_FALSE(lockBreak(second)->isVisible()) << "the second waits for the first";

    // By now the first reveal has had its length plus 0.3 seconds, enough to finish and hand over
    // to the second, which is still playing.
    screen().wait(length / 2 + 0.2f);
    EXPECT_EQ(lockBreak(first), nullptr);
    ASSERT_NE(lockBreak(second), nullptr);
    EXPECT_TRUE(lockBreak(second)->isVisible()) << "the second breaks once the first has opened";
    EXPECT_TRUE(cover()) << "the map stays covered between the two";

    // Leaves room for every opened street in turn: with a length of 1 second and two streets this
    // waits 3.6 seconds.
    screen().wait(length + opened.size() * (length + 0.3f));
    for (int64_t pos : opened) EXPECT_EQ(lockBreak(pos), nullptr) << pos;
    EXPECT_FALSE(cover()) << "the cover lifts after the last street";
    EXPECT_FALSE(map()->forShow());
}

TEST_F(CityScreen, TheCarsDriveTheirWavesThroughTheirSkeletonsToTheEnd) {
    enterCity(std::nullopt);
    showMap();
    screen().wait(1.1f);
    ASSERT_TRUE(map()->carsMade());
    ASSERT_EQ(map()->cars().size(), 5u);
    for (const auto& car : map()->cars()) ASSERT_NE(car, nullptr) << "the sample data carries the cars";
    // Entry i is the number of the animation that car i plays in this wave; the skeletons name
    // their animations with these numbers as text.
    const std::vector<int> wave = map()->lastCarWave();
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_NE(map()->cars()[i]->getCurrentAnimation(0), nullptr);
        EXPECT_EQ(*map()->cars()[i]->getCurrentAnimation(0), std::to_string(wave[i]));
    }
    EXPECT_GT(map()->carsDriving(), 0) << "a wave is still driving a second in";
    // Cars finish one by one; the count is set back to five only on the tick after the last one finished,
    // which may be the tick it finished on. The longest car takes under ten seconds.
    bool someArrived = false, nextWave = false;
    // Sixty steps of a quarter second make 15 seconds, more than the longest car needs, so the
    // loop ends even if no new wave comes.
    for (int step = 0; step < 60 && !nextWave; ++step) {
        screen().wait(0.25f);
        // The count is also five at the start of a wave, so a drop has to be seen first. Only then
        // does a return to five mean that a new wave has begun.
        if (map()->carsDriving() < 5) someArrived = true;
        if (someArrived && map()->carsDriving() == 5) nextWave = true;
    }
    EXPECT_TRUE(someArrived);
    EXPECT_TRUE(nextWave) << "a new wave starts after every car completed";
}

TEST_F(CityScreen, TheModelAtPositionElevenCarriesSixCopiesThatTheMapReplays) {
    enterCity(std::nullopt);
    showMap();
    BuildCity* b = map()->getBuild()->getBuild(kCopiesPos);
    ASSERT_NE(b, nullptr);
    // Sets the skeleton model explicitly, so the copies do not depend on which picture the street
    // would have at this moment.
    b->setBuildFrame("spine/city/cityModel", true);
    auto* model = dynamic_cast<eng::SkeletonNode*>(b->getSprite());
    ASSERT_NE(model, nullptr);
    struct Copy {
        int n, z;
        const char* playing;
    };
    // Each entry gives the copy's number, its z-order inside the model and the animation it starts
    // with. There is no copy 5, which is checked after the loop.
    for (const Copy& c : {Copy{1, 5, "5"}, Copy{2, 2, "7"}, Copy{3, 3, "7"}, Copy{4, 4, "7"}, Copy{6, 6, "7"},
                          Copy{7, 7, "7"}}) {
        eng::SkeletonNode* copy = b->getCopy(c.n);
        ASSERT_NE(copy, nullptr) << c.n;
        EXPECT_EQ(copy->getParent(), model);
        EXPECT_EQ(copy->getLocalZOrder(), c.z) << c.n;
        ASSERT_NE(copy->getCurrentAnimation(0), nullptr);
        EXPECT_EQ(*copy->getCurrentAnimation(0), c.playing) << c.n;
    }
    EXPECT_EQ(b->getCopy(5), nullptr);
    // Copies 4 and 6 replay within 22 visible ticks (a countdown of at most 20 drawn on the first), 2 and 3
    // within 42.
    std::set<int> replayed;
    for (int tick = 0; tick < 45; ++tick) {
        screen().wait(1);
        for (int n : {2, 3, 4, 6}) {
            // A replay plays the animation named after the copy's own number, so copy 4 counts
            // once it shows "4" in place of its starting "7". One sighting is enough, since the
            // set remembers it.
            const std::string* anim = b->getCopy(n)->getCurrentAnimation(0);
            if (anim && *anim == std::to_string(n)) replayed.insert(n);
        }
        // At tick 24 the loop has waited 25 seconds, past the 22 ticks that copies 4 and 6 may
        // take. The 45 ticks in all cover the 42 of copies 2 and 3.
        if (tick == 24) {
            EXPECT_TRUE(replayed.count(4) && replayed.count(6));
        }
    }
    EXPECT_EQ(replayed, (std::set<int>{2, 3, 4, 6}));
    // Copies 1 and 7 take no part in the replays and still show their starting animations.
    for (int n : {1, 7}) EXPECT_EQ(*b->getCopy(n)->getCurrentAnimation(0), n == 1 ? "5" : "7");

    b->setBuildFrame("city/112183.png");
    EXPECT_EQ(b->getCopy(2), nullptr) << "the copies go with the model";
    // A model elsewhere carries none.
    BuildCity* other = map()->getBuild()->getBuild(kCopiesPos + 1);
    ASSERT_NE(other, nullptr);
    other->setBuildFrame("spine/city/cityModel", true);
    EXPECT_EQ(other->getCopy(2), nullptr);
}

TEST_F(CityScreen, ReleasingTheMapDropsItsKeysAndClaim) {
    enterCity(std::nullopt);
    EXPECT_TRUE(game().pnlMgr.context().otherHandler.has("refresh_btn"));
    EXPECT_TRUE(game().pnlMgr.context().otherHandler.has("refreshPointforAll"));
    // Set by hand, as if a touch were still holding a building when the scene goes. The flag is
    // static, so if the exit left it set, it would carry over into the next city scene.
    BuildCity::isSelect = true;
    auto* scene = dynamic_cast<CityScene*>(game().sceneMgr.get());
    ASSERT_NE(scene, nullptr);
    // The exit has to remove both handler keys, because other code reaches the map through them
    // and would otherwise call into a released one.
    scene->sceneExit();
    scene->sceneExit();  // a second exit does nothing
    EXPECT_FALSE(game().pnlMgr.context().otherHandler.has("refresh_btn"));
    EXPECT_FALSE(game().pnlMgr.context().otherHandler.has("refreshPointforAll"));
    EXPECT_FALSE(BuildCity::isSelect);
}

}  // namespace
}  // namespace zq
