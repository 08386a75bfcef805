// The result screens over a whole game, on virtual frames: the defeat screen's suggestions, its arena
// block and its closing by the confirm button and the back key; the victory screen's banner, its reward
// list, the boss tier animation finished by a tap outside, and the close record a stage fight hands on.

#include <gtest/gtest.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/data/globalListenMgr.h"
#include "game/rules/RatingOffer.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/battle/BattleIds.h"

namespace zq {
namespace {

using test::kNode;

// Opens the defeat and victory panels with hand-built fight results and steps virtual time to
// check what they show and how they close. The small builders make the result and report tables,
// openResult hands them to a panel, and the fixture's text and visible read nodes back by path. A
// handler registered in SetUp collects in closed the records that a closing stage fight passes on,
// so a test sees both that a close was reported and what it carried. The waits matter: taps and
// the back key count only once a panel's opening or banner is over.
Value member(int64_t position, int64_t seqno, int64_t owner = 0) {
    return Value::record({{"position", Value(position)}, {"seqno", Value(seqno)}, {"owner", Value(owner)}});
}

// The fields are told apart by position alone, so the order category, id, count has to stay:
// gift(1, 1001, 3) is three of item 1001.
Value gift(int64_t category, int64_t id, int64_t count) {
    return Value::list({Value(category), Value(id), Value(count)});
}

// A report whose defender's first user lost `hurt` hit points, for the boss tiers.
Value bossReport(int64_t hurt) {
    // Builds one user of a party; the hero list is moved in, so each call needs a list of its own.
    auto user = [](int64_t id, Value heroes) {
        return Value::record({{"user_id", Value(id)},
                              {"user_name", Value("p")},
                              {"usr_level", Value(int64_t{20})},
                              {"avatar", Value(int64_t{1})},
                              {"hero", std::move(heroes)}});
    };
    auto party = [](int64_t n, Value u) {
        return Value::record({{"party", Value(n)}, {"user", Value::list({std::move(u)})}});
    };
    // The same hero record goes into both parties, so the loss stands on each side; the boss tiers
    // are expected to follow the one in party 2.
    const Value hero = Value::record(
        {{"gid", Value(int64_t{1010105})}, {"position", Value(int64_t{1})}, {"hp_loss", Value(hurt)}});
    return Value::record({{"result", Value(int64_t{1})},
                          {"party", Value::list({party(1, user(10010001, Value::list({hero}))),
                                                 party(2, user(7, Value::list({hero})))})},
                          {"round", Value::list({})}});
}

// Adds to the screen fixture a record of what the campaign map is told, and lookups that give a
// plain value even when a node is missing.
struct ResultScreen : test::ScreenGame {
    std::vector<Value> closed;  // the records the campaign map was handed
    // Holds the registration for as long as the fixture lives. The handler captures this and
    // writes to closed; members are destroyed in reverse order, so the handle goes before the
    // vector.
    OwnerHandle hook_;

    // The base SetUp has to run first, because the registration needs the game it brings up.
    void SetUp() override {
        test::ScreenGame::SetUp();
        // Answers in place of the campaign map's own refresh: it keeps the record and returns nil.
        hook_ = game().runtime.otherHandler.set("street_refreshMapAndUIEx", [this](const Value& record) {
            closed.push_back(record);
            return Value();
        });
    }
    bool shown(const char* name) { return game().pnlMgr.isShow(name); }
    // A label that is not found reads as "?", so it cannot pass for one that is there without
    // text.
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<eng::Text*>(screen().find(path));
        return t ? t->getString() : "?";
    }
    // False covers both a hidden node and a missing one, so a check for false does not prove that
    // the node exists.
    bool visible(const std::string& path) {
        eng::Node* n = screen().find(path);
        return n && n->isVisible();
    }
    // The battle type travels as its integer value, and a report left out arrives as nil. The
    // short wait shows the panel but does not outlast its opening animation, so tests wait longer
    // before they tap or go back.
    void openResult(const char* name, BattleType type, Value resultData, Value report = Value()) {
        screen().open(name, PanelParams(Value::record({{"battleType", Value(static_cast<int64_t>(type))},
                                                       {"resultData", std::move(resultData)},
                                                       {"report", std::move(report)}})));
        screen().wait(0.1);
    }
    // A tap on the shade beside the content (its middle is the shield, which takes taps for nothing).
    void tapOutside() { screen().tapAt({20, 20}); }
    std::string lan(const char* s) { return game().text.lan(s); }
};

TEST_F(ResultScreen, DefeatSuggestionsLiftRosterSeqnosOnceAndTheBackKeyClosesAsConfirmDoes) {
    // Only the second member has an owner other than 0, and only its seqno is checked for the
    // lift; four members leave one of the five places open, which brings up the lineup suggestion.
    Value team = Value::list({member(1, 1), member(2, 2, 1), member(3, 3), member(4, 4)});
    Value result = Value::record({{"blockNodeId", Value(kNode)}, {"team_heros", team}});
    openResult("battleDefeat", BattleType::BattleTypeBlock, result);
    ASSERT_TRUE(shown("battleDefeat"));
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/pnlOther/btnPromote1/lblPromote1"), lan("阵容补全"))
        << "four of five";
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/btnConfirm/lblConfirm"), lan("确认"));
    EXPECT_FALSE(visible("battleDefeat/layerBg/Panel_1/pnlArenaInfo100"));
    // The screen writes into the very table the test holds, so the lift shows up in team. Indexes
    // start at 1, so getTable(2) is the member with seqno 2.
    EXPECT_EQ(team.getTable(2).getInt("seqno"), 2 + PillageHeroMinSeqno);
    // Runs the suggestions again on the open screen. A seqno that is already lifted must be left
    // alone, or it would end up at 2 plus twice the minimum.
    game().runtime.otherHandler.call("battleDefeat_refresh", Value::record({}));
    EXPECT_EQ(team.getTable(2).getInt("seqno"), 2 + PillageHeroMinSeqno) << "lifted once";

    screen().wait(0.25);  // the back key waits for the open animation
    screen().back();
    screen().wait(0.3);
    EXPECT_FALSE(shown("battleDefeat"));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].getInt("lastDefeatBlockNodeId"), kNode);

    // The result is used a second time with its seqno already lifted; this round looks only at the
    // way the screen closes.
    openResult("battleDefeat", BattleType::BattleTypeBlock, result);
    screen().wait(0.25);  // the open animation's shield takes the taps until it ends
    ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/btnConfirm"));
    screen().wait(0.3);
    EXPECT_FALSE(shown("battleDefeat"));
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1].getInt("lastDefeatBlockNodeId"), kNode) << "the back key closes as confirm does";
}

TEST_F(ResultScreen, AnArenaDefeatShowsPointsAndRankAndAReplayWithoutTeamHasNoSuggestions) {
    // The present rank comes from the stored arena data and the earlier one from the result's
    // atk_rank_b4. Both are 1234, so the change is 1234 - 1234 = 0.
    game().data.set("arena", "arena_user", Value::record({{"rank", Value(int64_t{1234})}}));
    const Value fight =
        Value::record({{"atk_point", Value(int64_t{1500})}, {"atk_chg_point", Value(int64_t{-20})}});
    openResult("battleDefeat", BattleType::BattleTypeArena,
               Value::record({{"arena_fight", fight}, {"atk_rank_b4", Value(int64_t{1234})}}));
    EXPECT_TRUE(visible("battleDefeat/layerBg/Panel_1/pnlArenaInfo100"));
    // The points are shown as sent, with the change beside them and not added in: 1500 and -20
    // read 1,500 and (-20), not 1,480.
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/pnlArenaInfo100/lblPoint100"),
              lan("积分") + lan(":") + "1,500  (-20)");
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/pnlArenaInfo100/pnlRank100/lblRank100"),
              lan("排名") + lan(":") + "1,234");
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/pnlArenaInfo100/pnlRank100/lblChgRank100"), "0")
        << "rank unchanged";
    EXPECT_EQ(text("battleDefeat/layerBg/Panel_1/pnlOther/btnPromote1/lblPromote1"), "") << "no team_heros";
    // The button still takes the tap although it offers nothing; the assertion makes sure the tap
    // landed, so the screen staying open is the button's doing.
    ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/pnlOther/btnPromote1"));
    screen().wait(0.2);
    EXPECT_TRUE(shown("battleDefeat")) << "a suggestion without a choice does nothing";
    ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/btnConfirm"));
    screen().wait(0.2);
    EXPECT_TRUE(closed.empty()) << "only a stage fight hands a record on";
}

TEST_F(ResultScreen, VictoryClosesOnlyOnceInViewAndATapOutsideClosesAsAPlainClose) {
    Value rewards = Value::list({gift(1, 1001, 3)});
    openResult("battleVictory", BattleType::BattleTypeBlock,
               Value::record({{"blockNodeId", Value(kNode)}, {"rewards", rewards}}));
    ASSERT_TRUE(shown("battleVictory"));
    EXPECT_FALSE(visible("battleVictory/layerBg/pnlMain1/pnlContent")) << "the banner first";
    // About 0.1 seconds have passed since the opening, so the banner is still playing and the key
    // must be ignored, not kept for later: the screen is still there after the next two seconds.
    screen().back();
    screen().wait(0.2);
    EXPECT_TRUE(shown("battleVictory")) << "the back key during the banner does nothing";
    screen().wait(2.0);
    EXPECT_TRUE(visible("battleVictory/layerBg/pnlMain1/pnlContent"));
    EXPECT_TRUE(visible("battleVictory/layerBg/pnlMain1/pnlContent/lblClickTips"));
    EXPECT_TRUE(visible("battleVictory/layerBg/pnlMain1/pnlContent/pnlOther"));
    tapOutside();
    screen().wait(0.3);
    EXPECT_FALSE(shown("battleVictory"));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].getInt("lastVictoryBlockNodeId"), kNode);
    // An execType of 1 in the record marks a close that asks for nothing further.
    EXPECT_EQ(closed[0].getInt("execType"), 1);
}

TEST_F(ResultScreen, ATapOutsideDuringTheTierAnimationFinishesItAndTheNextCloses) {
    // Union boss 1: thresholds 5000, 10000, 20000 ...; 12000 completes two tiers.
    Value rewards =
        Value::list({gift(8, 2011101, 1), gift(8, 2011101, 1), gift(8, 2011101, 1), gift(1, 1001, 2)});
    openResult("battleVictory", BattleType::BattleTypeUnionBoss,
               Value::record({{"target_uid", Value(int64_t{1})}, {"rewards", rewards}}), bossReport(12000));
    // Counting openResult's own wait this is about 2.15 seconds in: the content is in view, but
    // the tier count has not yet reached 2. A longer wait could let the animation finish by itself
    // and leave the first tap nothing to cut short.
    screen().wait(2.05);
    const std::string top = "battleVictory/layerBg/pnlMain1/pnlContent/pnlTopHurt/";
    // The path ends in a slash so that child names can be appended; it is cut off here to look up
    // the panel itself.
    EXPECT_TRUE(visible(top.substr(0, top.size() - 1)));
    EXPECT_NE(text(top + "lblHurtLevel"), "2") << "the animation is under way";
    {
        eng::Node* box = screen().find("battleVictory/layerBg/pnlMain1/pnlContent/pnlOther/imgBg");
        eng::Node* chest = screen().find(top + "imgChest");
        ASSERT_TRUE(box && chest);
        // The chest and the box hang under different parents, so their edges are compared in world
        // coordinates.
        auto topOf = [](const eng::Node& n) {
            return n.convertToWorldSpace({0, n.getContentSize().height}).y;
        };
        auto bottomOf = [](const eng::Node& n) { return n.convertToWorldSpace({0, 0}).y; };
        EXPECT_LT(topOf(*chest), topOf(*box)) << "the chest and its bar stand inside the reward box";
        EXPECT_GT(bottomOf(*chest), bottomOf(*box));
    }
    tapOutside();
    screen().wait(0.05);
    EXPECT_TRUE(shown("battleVictory")) << "the first tap only finishes the animation";
    EXPECT_EQ(text(top + "lblHurtLevel"), "2");
    EXPECT_EQ(text(top + "lblHurt"), "12K/20K");
    auto* bar = dynamic_cast<eng::LoadingBar*>(screen().find(top + "barHurt2"));
    ASSERT_TRUE(bar);
    // The bar measures progress within the current tier, not from zero: (12000 - 10000) / (20000 -
    // 10000) is 20 percent, while 12000 of 20000 would be 60.
    EXPECT_FLOAT_EQ(bar->getPercent(), 20.f);
    tapOutside();
    screen().wait(0.3);
    EXPECT_FALSE(shown("battleVictory"));
    EXPECT_TRUE(closed.empty()) << "a boss fight hands nothing to the campaign map";
}

// The rating popup follows the close of a won fight at its node, with the switch where the login reply
// stores it and the device's setting: the victory screen as the player closes it.
TEST_F(ResultScreen, AWinAtTheRatingNodeOffersTheRatingAsTheVictoryCloses) {
    // One round of the loop: what the login reply and the device hold, the node that was won, and
    // whether the popup must follow.
    struct Case {
        const char* name;
        int64_t node;
        Value scoreOff;  // nil: the login reply left it out
        int64_t rated;   // the device's "showPingfen"
        bool offered;
    };
    // The offer needs the rating node, a switch that is nil or 0, and a device that has not rated
    // yet. The first two rows meet all three conditions; each later row breaks just one.
    const Case cases[] = {
        {"the rating node", kRatingNode, Value(), 0, true},
        {"the rating node, the switch sent as 0", kRatingNode, Value(int64_t{0}), 0, true},
        {"another node", kNode, Value(), 0, false},
        {"ratings turned off", kRatingNode, Value(int64_t{1}), 0, false},
        {"rated on this device", kRatingNode, Value(), 1, false},
    };
    for (const Case& c : cases) {
        // The rounds share one game, so the switch and the device setting are both written every
        // time; otherwise a value from the round before would decide this one.
        game().data.set("user", "is_score_off", c.scoreOff);
        host.runtime.settings().setIntegerForKey(kShowPingfenKey, c.rated);
        closed.clear();
        openResult("battleVictory", BattleType::BattleTypeBlock,
                   Value::record({{"blockNodeId", Value(c.node)}}));
        // Long enough for the banner to pass, since a tap made earlier would not close the screen.
        screen().wait(2.5);
        tapOutside();
        screen().wait(0.5);
        EXPECT_FALSE(shown("battleVictory")) << c.name;
        EXPECT_EQ(closed.size(), 1u) << c.name << ": the campaign map is handed its record all the same";
        EXPECT_EQ(shown("evaluate"), c.offered) << c.name;
        // Takes the popup down before the next round, where one left over from an offered round
        // would make a false expectation fail.
        game().pnlMgr.close("evaluate", true);
        screen().wait(0.2);
    }
}

// A fight's gold is stored while its screens are up, and the page's top bar holds such a rise for the
// result screen's ending: every mode, won or lost, ends with the bar showing what the player holds.
TEST_F(ResultScreen, EveryModesResultEndsWithThePagesBarShowingTheGold) {
    // Each mode is run once with either screen, sixteen rounds in all, on one page that stays open
    // throughout.
    const BattleType modes[] = {BattleType::BattleTypeBlock,       BattleType::BattleTypeArena,
                                BattleType::BattleTypeTower,       BattleType::BattleTypePillage,
                                BattleType::BattleTypePillageBoss, BattleType::BattleTypeUnionBoss,
                                BattleType::BattleTypeForceBoss,   BattleType::BattleTypeMatchVideo};
    // Storing the amount does not by itself tell the page; the event after it does, so the order
    // is store first, then notify.
    auto setGold = [this](int64_t cur) {
        game().data.set("items", 1001, Value::record({{"gid", Value(int64_t{1001})}, {"cur", Value(cur)}}));
        game().listen.execListenEvent(kListenRefreshGold);
    };
    setGold(5000);
    screen().open("street2");
    screen().wait(0.2);
    auto gold = [this] { return text("street2/lblGold_t"); };
    ASSERT_EQ(gold(), "5000");
    // Grows by 40000 a round and is never reset, so the first round ends at 45000 and the last at
    // 645000. The step has to stay larger than what the shortened format rounds away, or the old
    // and new texts would be equal and a held rise could not be told from a shown one.
    int64_t held = 5000;
    for (const char* screenName : {"battleVictory", "battleDefeat"})
        for (BattleType mode : modes) {
            const std::string name = std::string(screenName) + " " + std::to_string(static_cast<int>(mode));
            openResult(screenName, mode, Value::record({{"blockNodeId", Value(kNode)}}));
            held += 40000;
            // The gold must rise after the result screen is up, since it is that screen which
            // makes the bar hold the old amount.
            setGold(held);
            screen().wait(0.3);
            EXPECT_NE(gold(), getFormatUnit(held)) << name << ": the rise waits under the result screen";
            // Compared as a std::string because == on two const char pointers would compare
            // addresses, not text.
            if (std::string(screenName) == "battleVictory") {
                screen().wait(2.5);
                tapOutside();
            } else {
                screen().wait(0.25);
                ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/btnConfirm")) << name;
            }
            // Leaves time for the screen to close and for the bar to catch up with the amount it
            // held back.
            screen().wait(0.6);
            EXPECT_FALSE(shown(screenName)) << name;
            EXPECT_EQ(gold(), getFormatUnit(held)) << name;
            game().pnlMgr.close("evaluate", true);
        }
}

TEST_F(ResultScreen, TheVictoryBannerMovesOnWhenItsFirstAnimationEnds) {
    openResult("battleVictory", BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(kNode)}}));
    auto* spine = dynamic_cast<eng::SkeletonNode*>(
        screen().find("battleVictory/layerBg/pnlMain1/spineEffect/nodeSpine"));
    ASSERT_TRUE(spine);
    // The length is read from the skeleton, so the waits below follow the animation if its data
    // changes.
    const std::optional<float> first = spine->getAnimationDuration("1");
    ASSERT_TRUE(first);
    // At half speed the banner's first animation lasts twice as long; the content waits for it.
    spine->setTimeScale(0.5f);
    eng::Node* banner = screen().find("battleVictory/layerBg/pnlMain1/spineEffect");
    const float startY = banner->getPositionY();
    // openResult has already played 0.1 seconds at full speed, so a first animation of 1 second
    // has 0.9 left, which takes 1.8 at half speed. This waits 1.75 and stops just before the end;
    // a banner timed by the normal length would have moved on by then.
    screen().wait(2 * *first - 0.25);
    EXPECT_FLOAT_EQ(banner->getPositionY(), startY) << "the banner holds while its animation plays";
    ASSERT_TRUE(spine->getCurrentAnimation(0));
    EXPECT_EQ(*spine->getCurrentAnimation(0), "1");
    // Carries time past the end of the slowed animation, so that the rise and the second animation
    // have begun.
    screen().wait(0.5);
    EXPECT_GT(banner->getPositionY(), startY) << "then it rises";
    EXPECT_EQ(*spine->getCurrentAnimation(0), "2");
}

TEST_F(ResultScreen, TheTierAnimationMovesTheListOnARowAndBackBeforeItTakesTaps) {
    // 25000 completes three tiers of union boss 1; three items, then three equipment rewards at tags 4 to 6.
    Value rewards = Value::list({gift(1, 1001, 1), gift(1, 1002, 1), gift(1, 1003, 1), gift(8, 2011101, 1),
                                 gift(8, 2011101, 1), gift(8, 2011101, 1)});
    // With thresholds of 5000, 10000 and 20000, a loss of 25000 passes three, one for each of the
    // equipment rewards.
    openResult("battleVictory", BattleType::BattleTypeUnionBoss,
               Value::record({{"target_uid", Value(int64_t{1})}, {"rewards", rewards}}), bossReport(25000));
    const std::string content = "battleVictory/layerBg/pnlMain1/pnlContent/";
    eng::Node* area = screen().find(content + "pnlOther/pnlTableView");
    ASSERT_TRUE(area);
    // The rewards are revealed once the content is in view.
    for (int i = 0; i < 400 && !area->getChildByName("myTableView"); ++i) screen().frame();
    // Looked up afresh after the loop, which also ends when its 400 frames run out; in that case
    // the assertion below stops the test before the list is used.
    auto* holder = dynamic_cast<TableViewWithBar*>(area->getChildByName("myTableView"));
    ASSERT_TRUE(holder && holder->tableView());
    AnimatedTableView* list = holder->tableView();
    // Taken before the list moves, as the mark for both the step down and the return.
    const float top = list->getContentOffset().y;
    EXPECT_FALSE(list->isTouchEnabled()) << "no taps while rewards pop in";
    // Lands between the two moves: the fifth reward has its turn, and the sixth has not yet sent
    // the list back.
    screen().wait(0.8);
    EXPECT_GT(list->getContentOffset().y, top) << "the fifth reward moved the list on to the second row";
    EXPECT_FALSE(list->isTouchEnabled());
    screen().wait(0.9);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "the last reward brought it back to the first row";
    // Touch comes back only with the list at its starting offset; until then a drag could disturb
    // the scripted moves.
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_EQ(text(content + "pnlTopHurt/lblHurtLevel"), "3");
}

}  // namespace
}  // namespace zq
