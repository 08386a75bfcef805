// The formation screen by taps and drags: heads fill the lowest free position, a full line-up refuses,
// a tapped card leaves, a drag moves or exchanges, the enemy tab's tips and its locked heads, and the
// main team's save with too few heroes, and the heads the tutorial points at.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>

#include "engine/assets/ShaderCache.h"
#include "engine/ui/Layout.h"
#include "game/app/Game.h"
#include "game/rules/TeamPos.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/TutorialService.h"
#include "unit/app/ScreenFixture.h"
#include "unit/battle/BattleIds.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::kBlock;

// Drives the real screen through node paths, taps and drags. The helpers read the line-up back
// from what is visible, so a test checks what the player would see and not the screen's inner
// state.
struct FormationScreen : test::ScreenGame {
    // Six heroes of six codes, seqno 1 the strongest.
    void heroes() {
        const int64_t gids[] = {1000100, 1000200, 1000300, 1000400, 1000500, 1000600};
        // Level and power both fall as the seqno rises, from 59 and 999 to 54 and 994. The grid
        // therefore lists the heroes in seqno order, and head index i is seqno i + 1 as long as
        // nothing regroups them.
        for (int64_t i = 1; i <= 6; ++i)
            game().data.set("my_hero", KeyRef(i),
                            test::V(fmt::format(R"({{"uuid": {0}, "seqno": {0}, "gid": {1}, "level": {2},
                                                   "hero_power": {3}}})",
                                                i, gids[i - 1], 60 - i, 1000 - i)));
    }
    // The default table is made anew for every call, so the fields set below do not leak from one
    // opening into the next. A target passed in extra is kept, and otherwise stage node 1010111 is
    // used.
    void open(int64_t teamType = kBlock, Value extra = Value::newTable()) {
        extra.set("teamType", Value(teamType));
        if (!extra.has("target_uid")) extra.set("target_uid", Value(int64_t{1010111}));
        screen().open("battleTeamSet", PanelParams(extra));
        screen().wait(0.3);
    }
    bool filled(int position) {
        return screen().visible(fmt::format("battleTeamSet/pnlTop/nodeTeam{}/pnlCard", position));
    }
    // Tells which positions hold a card but not whose card it is, so two heroes changing places
    // leave the result the same.
    std::vector<int> filledPositions() {
        std::vector<int> out;
        for (int p = 1; p <= TeamPosMaxNum; ++p)
            if (filled(p)) out.push_back(p);
        return out;
    }
    // Looks the cells up anew at each call, so a test does not hold on to cells from before a tap.
    std::vector<eng::Node*> heads() { return gridCells("battleTeamSet/pnlBottom/pnlTableView2"); }
    void tapHead(size_t i) {
        // The index counts from 0. The assertion ends this helper when the cell is missing, and
        // the calling test goes on to its next check.
        auto cells = heads();
        ASSERT_LT(i, cells.size());
        // Aims at the head inside the cell and falls back to the middle of the cell when it has no
        // such child.
        eng::Node* head = cells[i]->findChildByName("pnlHeadBag02");
        screen().tapAt(ScreenDriver::centreOf(head ? *head : *cells[i]));
        screen().wait(0.1);
    }
    std::string slotPath(int position) {
        return fmt::format("battleTeamSet/pnlTop/nodeTeam{}/pnlCard", position);
    }
    // Searches all requests the driver reports for a part of the name. A check that nothing was
    // sent must therefore come before the step that sends it.
    bool sent(std::string_view name) {
        const auto r = screen().requests();
        return std::any_of(r.begin(), r.end(),
                           [&](const std::string& s) { return s.find(name) != std::string::npos; });
    }
};

TEST_F(FormationScreen, HeadsFillTheLowestFreePositionUntilFull) {
    heroes();
    // Must be stored before open(), since the screen takes its default line-up from the settings
    // when it opens.
    setClientTeamData(game().runtime.userDefault, kBlock, TeamPosMap{{1, 1}, {3, 2}, {4, 3}, {5, 4}});
    open();
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 3, 4, 5})) << "the stored stage team";
    ASSERT_EQ(heads().size(), 6u);
    tapHead(4);  // seqno 5, not placed
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2, 3, 4, 5})) << "position 2 was the lowest free one";
    tapHead(5);
    // All five positions are taken, so the sixth hero is refused with a toast and the line-up
    // stays as it was.
    EXPECT_EQ(toast(), game().text.lan("选中数量已达上限"));

    // A tapped card leaves and keeps the others where they stand; the freed position is refilled next.
    ASSERT_TRUE(screen().tap(slotPath(1)));
    screen().wait(0.1);
    EXPECT_EQ(filledPositions(), (std::vector<int>{2, 3, 4, 5}));
    // Seqno 6, refused a moment ago, now goes to position 1, the gap left by the tapped card. The
    // other heroes have not moved up.
    tapHead(5);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Tapping a placed hero's head takes it out again.
    tapHead(5);
    EXPECT_EQ(filledPositions(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(FormationScreen, TheTutorialFindsTheHeadsOfTheFirstRow) {
    heroes();
    open();
    // Steps 4 and 5 of the first fight point at the first and second head. The grid has to publish
    // its cells for this lookup, or the tutorial would have nothing to point at.
    const auto first = getTargetNode(game().pnlMgr, GUIDE_LINE_FIRST_BATTLE_1, 4);
    ASSERT_TRUE(first.has_value()) << "the first row's head is published";
    ASSERT_EQ(first->size(), 1u);
    // Compares node pointers: the target must be the very cell in the grid, so that the hand and
    // the tap meet on the same node.
    EXPECT_EQ((*first)[0].targetNode, heads()[0]);
    const auto second = getTargetNode(game().pnlMgr, GUIDE_LINE_FIRST_BATTLE_1, 5);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)[0].targetNode, heads()[1]);
}

TEST_F(FormationScreen, DragMovesOntoAnEmptySlotAndExchangesOnAFilledOne) {
    heroes();
    setClientTeamData(game().runtime.userDefault, kBlock, TeamPosMap{{1, 1}, {2, 2}});
    open();
    eng::Node* from = screen().find(slotPath(2));
    // The drop aims at the slot node itself, because the card panel inside an empty slot is
    // hidden.
    eng::Node* to = screen().find("battleTeamSet/pnlTop/nodeTeam5");
    ASSERT_TRUE(from && to);
    screen().dragAt(ScreenDriver::centreOf(*from), ScreenDriver::centreOf(*to), 8);
    screen().wait(0.1);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 5})) << "position 2 moved onto the empty 5";
    EXPECT_TRUE(screen().visible(slotPath(5)));

    // A drop outside every slot changes nothing; the card shows again.
    eng::Node* five = screen().find(slotPath(5));
    // The card is let go 400 units away from its slot along the y axis, clear of all five slots.
    screen().dragAt(ScreenDriver::centreOf(*five), ScreenDriver::centreOf(*five) + eng::Vec2{0, -400}, 8);
    screen().wait(0.1);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 5}));

    // Onto a filled slot: the two exchange; the fight then sends them where they now stand.
    eng::Node* one = screen().find("battleTeamSet/pnlTop/nodeTeam1");
    screen().dragAt(ScreenDriver::centreOf(*five), ScreenDriver::centreOf(*one), 8);
    screen().wait(0.1);
    // The same two positions are filled as before, which is what an exchange gives. Had the drop
    // pushed hero 1 out, position 1 or 5 would now be empty.
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 5}));
    ASSERT_TRUE(screen().tap("battleTeamSet/btnBattle"));
    screen().wait(0.1);
    EXPECT_TRUE(sent("BlockAction"));
    EXPECT_TRUE(game().battle.isInBattle()) << "the mark is set as the request goes out";
}

TEST_F(FormationScreen, ADraggedCardLightsTheSlotUnderItAndNoSlotStaysLitAfterTheDrop) {
    heroes();
    setClientTeamData(game().runtime.userDefault, kBlock, TeamPosMap{{1, 1}, {2, 2}});
    open();
    eng::ShaderCache& shaders = *game().ui->shaders;
    // A slot counts as lit when its node carries the highLight program. A missing slot or one
    // without a program state reads as not lit, so the lookup needs no guard.
    auto lit = [&](int position) {
        eng::Node* slot = screen().find(fmt::format("battleTeamSet/pnlTop/nodeTeam{}", position));
        const eng::ProgramStatePtr state = slot ? shaders.programStateOf(*slot) : nullptr;
        return state && state->programName() == "highLight";
    };
    // The frame is a separate layout named team1 to team5, beside the slot nodes. A frame that is
    // not found gives a default colour instead of a crash.
    auto frame = [&](int position) {
        auto* f =
            dynamic_cast<eng::Layout*>(screen().find(fmt::format("battleTeamSet/pnlTop/team{}", position)));
        return f ? f->getBackGroundColor() : eng::Color3B{};
    };
    // Read from slot 5 before the drag and used as the reference for all the frames, which relies
    // on their sharing one colour at rest.
    const eng::Color3B plain = frame(5);
    const eng::Vec2 from = ScreenDriver::centreOf(*screen().find(slotPath(2)));
    const eng::Vec2 over5 = ScreenDriver::centreOf(*screen().find("battleTeamSet/pnlTop/nodeTeam5"));
    const eng::Vec2 over1 = ScreenDriver::centreOf(*screen().find("battleTeamSet/pnlTop/nodeTeam1"));
    eng::EventDispatcher& touches = game().host.director.getEventDispatcher();
    // The touch is sent by hand and not through dragAt, because the lighting has to be checked
    // while the finger is still down.
    touches.injectTouchBegan(0, from);
    // Eight equal moves, with the last one exactly on the centre of slot 5, since i / 8 is then 1.
    // The first move already covers an eighth of the way.
    for (int i = 1; i <= 8; ++i)
        touches.injectTouchMoved(0, from + (over5 - from) * (static_cast<float>(i) / 8));
    EXPECT_TRUE(lit(5)) << "the empty slot under the card is a drop target";
    // The slot the card came from, 2, is not lit either. One slot at a time is the drop target.
    EXPECT_FALSE(lit(1) || lit(2) || lit(3) || lit(4));
    EXPECT_NE(frame(5), plain) << "its frame lights too";
    EXPECT_EQ(frame(1), plain);
    // The second leg goes on from slot 5 without lifting the finger, so slot 5 has to lose its
    // light on a move and not on a release.
    for (int i = 1; i <= 8; ++i)
        touches.injectTouchMoved(0, over5 + (over1 - over5) * (static_cast<float>(i) / 8));
    EXPECT_TRUE(lit(1)) << "a filled slot under the card lights";
    EXPECT_FALSE(lit(5)) << "the slot the card left goes plain again";
    EXPECT_EQ(frame(5), plain);
    touches.injectTouchEnded(0, over1);
    screen().wait(0.1);
    // The drop must also clear slot 1, which was lit at the moment of release. No further move
    // follows that could reset it.
    for (int p = 1; p <= TeamPosMaxNum; ++p) {
        EXPECT_FALSE(lit(p)) << "position " << p << " after the drop";
        EXPECT_EQ(frame(p), plain) << "position " << p;
    }
    // Slots 1 and 2 are both still filled: the card lifted from 2 was dropped on 1, and the card
    // from 1 took its place at 2.
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2})) << "the two exchanged";
}

TEST_F(FormationScreen, AStageNodesStartStoryPlaysOnceWhenItsFightIsSetUp) {
    heroes();
    // Plays a story at once and remembers it as played, while it stands as the driver's dialogue player.
    struct PlayedStories final : GuideStories {
        explicit PlayedStories(GuideLines& lines) : lines(lines) { lines.story = this; }
        // The tutorial driver holds a plain pointer to this object, which is a local of the test
        // and dies before the game does. Without the reset the driver would keep a dangling
        // pointer.
        ~PlayedStories() override { lines.story = nullptr; }
        void execStory(int64_t story, std::function<void()> done) override {
            // Recorded before done runs, so the story already counts as played for whatever the
            // continuation asks.
            played.push_back(story);
            if (done) done();
        }
        // This answer is what keeps the second opening of node 1010981 from playing story 1004
        // again.
        bool isStoryPlayed(int64_t story) const override {
            return std::find(played.begin(), played.end(), story) != played.end();
        }
        GuideLines& lines;
        std::vector<int64_t> played;
    } stories(game().guideLines);
    // A reference and not a copy, so the later checks see the stories added after this line.
    const std::vector<int64_t>& played = stories.played;
    // Node 1010981 starts with story 1004, node 1020131 with story 1006.
    open(kBlock, Value::record({{"target_uid", Value(int64_t{1010981})}}));
    EXPECT_EQ(played, (std::vector<int64_t>{1004}));
    game().pnlMgr.close("battleTeamSet");
    screen().wait(0.3);
    open(kBlock, Value::record({{"target_uid", Value(int64_t{1010981})}}));
    EXPECT_EQ(played, (std::vector<int64_t>{1004})) << "a story plays once";
    game().pnlMgr.close("battleTeamSet");
    screen().wait(0.3);
    // For an arena attack target_uid is a player's id, so 1020131 must not be read as a stage
    // node, even though the node of that number has story 1006.
    open(test::kArenaAtk, Value::record({{"target_uid", Value(int64_t{1020131})}}));
    EXPECT_EQ(played, (std::vector<int64_t>{1004})) << "an opponent whose id is a node's plays nothing";
}

TEST_F(FormationScreen, TheEnemyTabShowsTheNodeGroupAndLocksTheHeads) {
    heroes();
    open();
    ASSERT_TRUE(screen().tap("battleTeamSet/pnlTop/menu/tab2"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("battleTeamSet/pnlTop/restraint")) << "the counter button shows on tab 2";
    // The same five slots show the enemy on this tab, so the helper now reports the positions of
    // the node's group.
    const std::vector<int> enemy = filledPositions();
    ASSERT_FALSE(enemy.empty()) << "the node's group fills its positions";
    // On the own side this tap would take the card out. On the enemy tab it must open the hero's
    // details instead.
    ASSERT_TRUE(screen().tap(slotPath(enemy.front())));
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("commonInfoTips")) << "a tap opens the enemy hero's tip";
    // The tip is closed and given time to go, so that it does not catch the tap on the head that
    // follows.
    game().pnlMgr.close("commonInfoTips");
    screen().wait(0.3);

    tapHead(0);  // every head is locked on tab 2: the tap goes back to the own side
    // The counter button belongs to tab 2, so its absence shows that the tap switched back to the
    // own side.
    EXPECT_FALSE(screen().visible("battleTeamSet/pnlTop/restraint"));
    EXPECT_TRUE(filledPositions().empty()) << "nothing was placed; the own side is empty";
}

TEST_F(FormationScreen, TheMainTeamSavesOnlyWithFive) {
    heroes();
    // The main team is read from the teams data and not from the local settings that hold the
    // stage team.
    game().data.set(
        "teams", KeyRef(num(TeamType::TeamTypeMain)),
        test::V(R"({"team": 3, "team_heros": [{"position": 1, "seqno": 1}, {"position": 2, "seqno": 2},
                               {"position": 3, "seqno": 3}, {"position": 4, "seqno": 4}, {"position": 5, "seqno": 5}]})"));
    open(num(TeamType::TeamTypeMain));
    EXPECT_TRUE(screen().visible("battleTeamSet/btnSave"));
    EXPECT_FALSE(screen().visible("battleTeamSet/btnBattle"));
    EXPECT_FALSE(screen().visible("battleTeamSet/pnlTop/menu")) << "no enemy side for a standing team";
    // Empties the line-up card by card. Visibility is asked again for each position, so the loop
    // does not depend on which slots were filled at the start.
    for (int p = 1; p <= TeamPosMaxNum; ++p)
        if (filled(p)) {
            ASSERT_TRUE(screen().tap(slotPath(p)));
            screen().wait(0.1);
        }
    // Seqnos 1 to 4 fill positions 1 to 4 in order, one short of the five that saving needs.
    for (size_t i = 0; i < 4; ++i) tapHead(i);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(screen().tap("battleTeamSet/btnSave"));
    screen().wait(0.1);
    EXPECT_EQ(toast(), game().text.lan("需要选择{1}名头目", {Value(int64_t{5})}));
    // Checked before the fifth hero is added, because the later save puts a TeamSet request on the
    // list that this search goes through.
    EXPECT_FALSE(sent("TeamSet")) << "four heroes send nothing";
    screen().wait(3.0);  // the toast's time
    // The fifth head takes position 5, and the same button that refused before now sends the team.
    tapHead(4);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(screen().tap("battleTeamSet/btnSave"));
    screen().wait(0.1);
    EXPECT_TRUE(sent("TeamSet")) << "five heroes are sent";
}

TEST_F(FormationScreen, ThePickerMarksPlacedHeroesAndHandsBackTheReplacement) {
    heroes();
    std::optional<Value> handed;
    Value list = test::V(R"({"1": {"seqno": 1}, "2": {"seqno": 2}})");
    // The picker expects the line-up under integer positions, while the keys read from JSON are
    // strings, so the two entries are moved over to keys 1 and 2.
    Value line = Value::newTable();
    line.set(1, list.get("1"));
    line.set(2, list.get("2"));
    // Position 3 is the one being filled, and the line-up has nobody there, so there is no hero to
    // take off.
    PanelParams p(Value::record({{"selectedList", line}, {"selectedIndex", Value(int64_t{3})}}));
    // Runs inside the panel, while handed lives in the test, so the handed-over line-up can still
    // be checked after the panel has closed.
    p.callbacks["callback"] = [&](const Value& v) { handed = v; };
    screen().open("battleHeroSelect", std::move(p));
    screen().wait(0.3);
    EXPECT_FALSE(screen().visible("battleHeroSelect/btnHeroAction")) << "an empty position: no take-off";
    // Heroes 1 and 2 are placed and go to the end, so the order starts with seqno 3. That makes
    // cells[0] the first free hero and the last cell a placed one.
    const auto cells = gridCells("battleHeroSelect/pnlTableView1");
    ASSERT_EQ(cells.size(), 6u);
    auto tap = [&](eng::Node* cell) {
        eng::Node* head = cell->findChildByName("pnlHeadBag02");
        screen().tapAt(ScreenDriver::centreOf(head ? *head : *cell));
        screen().wait(0.1);
    };
    tap(cells.back());  // placed heroes sort last
    EXPECT_EQ(toast(), game().text.lan("此头目已经上阵"));
    // The refusal must not open the details row either, since that row holds the replace button.
    EXPECT_EQ(screen().find("battleHeroSelect/pnlTableView1")->findChildByName("pnlTips_u"), nullptr);

    tap(cells[0]);  // a free hero: its details row opens under its row
    // Looked up again after the tap, as the row did not exist before it.
    eng::Node* tips = screen().find("battleHeroSelect/pnlTableView1")->findChildByName("pnlTips_u");
    ASSERT_NE(tips, nullptr);
    eng::Node* replace = tips->findChildByName("btnReplace_u");
    ASSERT_NE(replace, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*replace));
    screen().wait(0.3);
    ASSERT_TRUE(handed.has_value()) << "replace hands the line-up back";
    EXPECT_EQ(handed->getTable(3).getInt("seqno"), 3) << "the first free hero, seqno 3, stands at position 3";
    // The whole line-up is handed back and not just the change, so the caller can take it over as
    // it stands.
    EXPECT_EQ(handed->getTable(1).getInt("seqno"), 1);
    EXPECT_FALSE(game().pnlMgr.isShow("battleHeroSelect"));
}

// The first fight's tutorial on the formation with two copies of one hero: the second head is greyed
// ("This hero is already in the team") once the first stands, so the forced step takes the next head that
// can be placed, or ends when there is none; it never waits on the greyed head.
struct FormationTutorial : FormationScreen {
    // Set in the constructor, so the tutorial is already switched on when the test body runs.
    FormationTutorial() { tutorialOn = true; }
    GuideLines& lines() { return game().guideLines; }
    // The tutorial's layer sits directly under the running scene. A null result means that no step
    // is being shown.
    eng::Node* overlay() {
        eng::Node* scene = screen().director().getRunningScene();
        return scene ? scene->getChildByName("guideLayer") : nullptr;
    }
    // Two copies of one code first, then `others` heroes of other codes.
    void copies(int64_t others) {
        // The first two entries share a gid, which makes them copies for the line-up rule. With
        // four entries in the array, others may be 2 at most.
        const int64_t gids[] = {1000100, 1000100, 1000300, 1000400};
        for (int64_t i = 1; i <= 2 + others; ++i)
            game().data.set("my_hero", KeyRef(i),
                            test::V(fmt::format(R"({{"uuid": {0}, "seqno": {0}, "gid": {1}, "level": {2},
                                                   "hero_power": {3}}})",
                                                i, gids[i - 1], 60 - i, 1000 - i)));
        // The progress is packed as line times 1000 plus step, so this saves step 4 and the head
        // step, 5, comes next. It has to be in the store before open().
        game().data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                                Value(GUIDE_LINE_FIRST_BATTLE_1 * 1000 + 4));
    }
};

TEST_F(FormationTutorial, TheHeadStepSkipsAGreyedCopyOrEndsWhenNoHeadCanBePlaced) {
    copies(1);
    open();
    tapHead(0);
    // One frame lets the tutorial driver take in the placed hero and bring up the next step before
    // it is asked for.
    screen().frame();
    ASSERT_EQ(lines().shownStep(), std::make_pair(GUIDE_LINE_FIRST_BATTLE_1, int64_t{5}));
    ASSERT_TRUE(overlay());
    const auto target = getTargetNode(game().pnlMgr, GUIDE_LINE_FIRST_BATTLE_1, 5);
    ASSERT_TRUE(target.has_value());
    // With six different heroes step 5 points at the second head. Here the second head is a copy
    // of the placed hero, so the third one is the target.
    EXPECT_EQ((*target)[0].targetNode, heads()[2]) << "the greyed copy is passed over";
    tapHead(1);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1})) << "the forced mask still holds the greyed head";
    tapHead(2);
    EXPECT_EQ(filledPositions(), (std::vector<int>{1, 2})) << "the head the hand points at is placed";
    // This pair has the step first and the line second, the reverse of shownStep above. Both name
    // step 5 of the first fight.
    EXPECT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{5}, GUIDE_LINE_FIRST_BATTLE_1));
}

TEST_F(FormationTutorial, WithOnlyAGreyedHeadLeftTheStepEndsAndTheScreenAnswers) {
    // Just the two copies exist, so once the first stands no head is left that could be placed.
    copies(0);
    open();
    tapHead(0);
    screen().wait(0.1);
    EXPECT_FALSE(overlay()) << "no step waits on the greyed copy";
    EXPECT_FALSE(lines().isPlayingGuideAnim());
    // Step 5 is recorded as done although nobody tapped a head for it, so the same step does not
    // come back and block the screen.
    EXPECT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{5}, GUIDE_LINE_FIRST_BATTLE_1))
        << "ended, so the line goes on";
    tapHead(1);
    // The toast comes from the grid's own check for the same hero. With the tutorial's mask still
    // up the tap would not get that far, as the test before this one shows.
    EXPECT_EQ(toast(), game().text.lan("队伍中已包含此头目")) << "the tap reaches the grid";
    screen().back();
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("battleTeamSet")) << "the back key works";
}

}  // namespace
}  // namespace zq
