// The star-up screen with real taps: the main hero and materials chosen from the list reach the
// confirmation, which sends one entry; the toasts of a locked cell and a short star-up; the presentation
// on the virtual clock ending on the result layer, with the items popup only when something was obtained;
// the two warnings asked before the confirmation, naming their heroes in red.

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/growth/ComposeRules.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Plays the star-up screen from choosing heroes to the outgoing request, and its result
// presentation. Heroes are put in the store before the panel opens, taps on the grid choose the
// main hero and then the materials, and the recorder takes what is sent. The presentation tests
// skip the request: they change the store themselves and raise the event by hand. A second fixture
// covers the dialogs that stand before the confirmation.
constexpr int64_t kThreeStar = 1010202;  // needs two copies of itself
constexpr int64_t kFourStar = 1010203;   // needs two faction heroes of four stars

using test::hero;

// Holds three copies of one three-star hero under sequence numbers 1 to 3 and a four-star as
// number 4, exactly enough for one star-up: one main hero and two copies.
struct ComposeScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        for (int64_t s = 1; s <= 3; ++s) game().data.set("my_hero", s, hero(s, kThreeStar));
        game().data.set("my_hero", 4, hero(4, kFourStar));
        screen().open("compose");
        screen().wait(0.5);
    }
    std::vector<eng::Node*> cells() { return gridCells("compose/myTableView"); }
    // Cells are fetched anew for each tap, so no node from an earlier fill of the list is kept.
    // The index counts from 0 in grid order.
    void tapCell(size_t index) {
        auto shown = cells();
        ASSERT_LT(index, shown.size());
        screen().tapAt(ScreenDriver::centreOf(*shown[index]->findChildByName("pnlHeadBag02")));
        screen().wait(0.2);
    }
    RecordingRequestSink recorder;
};

TEST_F(ComposeScreen, TappedHeroesReachTheConfirmationWhichSendsOneEntry) {
    ASSERT_EQ(cells().size(), 4u) << "the three copies first (they can star up), the four-star last";
    EXPECT_FALSE(screen().visible("compose/mHead01"));
    // With nothing chosen yet, the first tap picks the main hero, and that brings the material
    // slots into view; later taps offer materials.
    tapCell(0);
    EXPECT_TRUE(screen().visible("compose/mHead01"));
    EXPECT_TRUE(screen().visible("compose/mHead02"));

    // The refused hero must not take up a slot: the next tap is the first material, which leaves
    // one of the two slots open for the following check.
    tapCell(3);
    EXPECT_EQ(toast(), game().text.lan("不满足进阶材料要求")) << "a four-star is no material of a three-star";
    tapCell(1);
    ASSERT_TRUE(screen().tap("compose/btnCompose"));
    screen().wait(0.2);
    EXPECT_EQ(toast(), game().text.lan("升星材料不足")) << "one of two slots filled";
    EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp"));

    tapCell(2);
    ASSERT_TRUE(screen().tap("compose/btnCompose"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("heroStarUp"));
    ASSERT_TRUE(screen().tap("heroStarUp/btn01"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].name, "ReqBatchHeroGradate");
    const Value gradate = recorder.sent[0].msg.getTable("gradate");
    ASSERT_EQ(gradate.len(), 1);
    const Value entry = gradate.get(1);
    EXPECT_EQ(entry.getTable("maj_uuid").len(), 2) << "copies go to the major list";
    EXPECT_EQ(entry.getTable("min_uuid").len(), 0);
    // The main hero and its materials are gathered in a set because the test does not care which
    // copy became which. A hero sent twice would leave the set short of {1, 2, 3}.
    std::set<int64_t> all{entry.getInt("uuid")};
    for (int64_t i = 1; i <= 2; ++i) all.insert(entry.getTable("maj_uuid").get(i).asInt());
    EXPECT_EQ(all, (std::set<int64_t>{1, 2, 3}));
}

TEST_F(ComposeScreen, ThePresentationEndsOnTheResultAndOpensTheItemsOnlyWhenOwed) {
    struct Case {
        bool drops;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.drops);
        // The store already holds the reply: the hero raised, its materials gone.
        game().data.set("my_hero", 1, hero(1, kFourStar));
        // The record carries what the store no longer knows, the hero's gid and power before the
        // star-up; the state after it is read from the store, which is why that is updated first.
        Value record = Value::record({{"seqno", Value(1)},
                                      {"lastGid", Value(kThreeStar)},
                                      {"lastPower", Value(10)},
                                      {"extGifts", Value::newTable(0)}});
        // Without drops the record has no such key, and the items popup must then stay away.
        if (c.drops) record.set("drops", test::V(R"({"details":[{"cat":1,"gid":1004,"cur":2,"chg":2}]})"));
        host.runtime.otherHandler.call("compose_starUp", record);
        screen().frame();
        EXPECT_TRUE(screen().visible("compose/pnlResult_e"));
        // This tap comes one frame after the start, while the presentation is still running, and
        // must not dismiss it. The same tap closes the layer once the 4 s wait is over.
        ASSERT_TRUE(screen().tap("compose/pnlResult_e/shadow_e"));
        EXPECT_TRUE(screen().visible("compose/pnlResult_e")) << "taps wait for the result";
        screen().wait(4);
        EXPECT_TRUE(screen().visible("compose/pnlResult_e"));
        EXPECT_TRUE(screen().visible("compose/pnlResult_e/pnlResultBottom_e"));
        EXPECT_EQ(screen().text("compose/pnlResult_e/pnlResultBottom_e/pnl01_c/lblRight2"), "Lv.111");
        EXPECT_EQ(game().pnlMgr.isShow("commonGet"), c.drops);
        // The popup is closed first so that the tap below meets the result layer.
        if (c.drops) game().pnlMgr.close("commonGet");
        screen().wait(0.5);
        ASSERT_TRUE(screen().tap("compose/pnlResult_e/shadow_e"));
        screen().wait(0.2);
        EXPECT_FALSE(screen().visible("compose/pnlResult_e"));
    }
}

TEST_F(ComposeScreen, TheResultPartsArriveOneAfterAnother) {
    game().data.set("my_hero", 1, hero(1, kFourStar));
    host.runtime.otherHandler.call("compose_starUp", Value::record({{"seqno", Value(1)},
                                                                    {"lastGid", Value(kThreeStar)},
                                                                    {"lastPower", Value(10)},
                                                                    {"extGifts", Value::newTable(0)}}));
    const std::string bottom = "compose/pnlResult_e/pnlResultBottom_e";
    // Steps frame by frame up to the moment the panel shows, so the times below are counted from
    // there. The limit of 600 ends the loop if it does not show, and the assertion then reports
    // it.
    for (int i = 0; i < 600 && !screen().visible(bottom); ++i) screen().frame();
    ASSERT_TRUE(screen().visible(bottom)) << "the result panel shows";
    auto shown = [&](const std::string& part) { return screen().visible(part); };
    const std::string light = "compose/pnlResult_e/pnlLight_e";
    // The row lists are in order of arrival: the full row c first, then its fainter copies b and
    // a.
    const std::string levels[] = {bottom + "/pnl01_c", bottom + "/pnl01_b", bottom + "/pnl01_a"};
    const std::string powers[] = {bottom + "/pnl02_c", bottom + "/pnl02_b", bottom + "/pnl02_a"};
    EXPECT_FALSE(shown(light));
    for (const std::string& row : levels) EXPECT_FALSE(shown(row)) << row;
    eng::Node* banner = screen().find(bottom + "/imgSuccessful_e");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->getOpacity(), 0) << "the banner waits";
    eng::Node* bar = screen().find(bottom + "/imgColorBar_e");
    ASSERT_TRUE(bar);
    EXPECT_LT(bar->getScaleX(), 0.5f) << "the colour bar opens from nothing";

    // A frame is 1/30 s: the light at 18, the level rows at 23, 24 and 25, the power rows at 27 to 29.
    screen().wait(20.0 / 30);
    EXPECT_TRUE(shown(light));
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1) << "the bar has settled";
    EXPECT_GT(banner->getOpacity(), 0);
    EXPECT_FALSE(shown(levels[0]));
    // This brings the clock to frame 23.25: a quarter frame past the first row keeps rounding from
    // deciding the check, and the second row at 24 is still to come.
    screen().wait(3.25 / 30);
    EXPECT_TRUE(shown(levels[0])) << "the full row first";
    EXPECT_FALSE(shown(levels[1]));
    EXPECT_FALSE(shown(powers[0]));
    // Frame 27.25: the three level rows and the first power row are in, while the last power row
    // waits for 29.
    screen().wait(4.0 / 30);
    EXPECT_TRUE(shown(levels[2]));
    EXPECT_TRUE(shown(powers[0]));
    EXPECT_FALSE(shown(powers[2]));
    // Frame 42.25 lies well past the last arrival, so positions, opacities and scales can be
    // compared at rest.
    screen().wait(15.0 / 30);
    for (const std::string& row : powers) EXPECT_TRUE(shown(row)) << row;
    eng::Node* full = screen().find(levels[0]);
    eng::Node* faint = screen().find(levels[2]);
    ASSERT_TRUE(full && faint);
    EXPECT_FLOAT_EQ(full->getPositionX(), faint->getPositionX()) << "every row has settled on its place";
    EXPECT_GT(full->getOpacity(), faint->getOpacity()) << "the copies fade";
    EXPECT_FLOAT_EQ(banner->getScale(), 1);
}

// A six-star hero whose seven-star copy is owned, raised with two six-star faction heroes, whose lines all
// reach past ten stars: both warnings stand between the star-up button and the confirmation.
constexpr int64_t kSixStar = 1010105;
constexpr int64_t kSevenStarCopy = 1010106;
constexpr int64_t kMaterialA = 1010205;
constexpr int64_t kMaterialB = 1010305;

// Stores the four heroes under sequence numbers 1 to 4 in the order of the gids array. Number 2,
// the higher copy, is not tapped in the test: that it is held is enough to bring the first
// warning.
struct ComposeWarnings : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        const int64_t gids[] = {kSixStar, kSevenStarCopy, kMaterialA, kMaterialB};
        for (int64_t s = 1; s <= 4; ++s) game().data.set("my_hero", s, hero(s, gids[s - 1]));
        screen().open("compose");
        screen().wait(0.5);
    }
    void tapHero(int64_t seqno) {
        // The cell is found by working out the candidate list with the same rules and looking up
        // the hero's place in it, so the test does not depend on a fixed sort order. It does
        // depend on the grid showing the list unfiltered and in that order.
        const auto order = filterComposeCandidates(getComposeCandidates(game().rules), 0);
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&](const ComposeCandidate& c) { return c.seqno == seqno; });
        ASSERT_NE(at, order.end()) << seqno;
        const auto shown = gridCells("compose/myTableView");
        const auto index = static_cast<size_t>(at - order.begin());
        ASSERT_LT(index, shown.size());
        screen().tapAt(ScreenDriver::centreOf(*shown[index]->findChildByName("pnlHeadBag02")));
        screen().wait(0.2);
    }
    std::string name(int64_t gid) { return game().text.lan(game().cfgMgr.get_t_kd_cfg_hero_by(gid)->Name); }
    // The one dialog open, after its opening animation.
    std::string dialog() {
        // Returns an empty name when no dialog is open and also when several are, so a name that
        // is not empty means exactly one.
        screen().wait(0.35);
        const std::vector<std::string> open = game().dialogs.openNames();
        return open.size() == 1 ? open.front() : std::string();
    }
    // The runs of the dialog's body drawn in red, and the whole body.
    std::pair<std::vector<std::string>, std::string> body(const std::string& d) {
        // The first part lists the runs in pure red (255, 0, 0) one by one, the second joins the
        // text of every run. Without a rich text node both stay empty.
        std::pair<std::vector<std::string>, std::string> out;
        auto* rich = dynamic_cast<eng::RichText*>(screen().find(d + "/_richText"));
        if (!rich) return out;
        for (const eng::RichElement& e : rich->getElements()) {
            out.second += e.text;
            if (e.color.r == 255 && e.color.g == 0 && e.color.b == 0) out.first.push_back(e.text);
        }
        return out;
    }
    RecordingRequestSink recorder;
};

TEST_F(ComposeWarnings, AHigherCopyThenLegendaryMaterialsAreAskedInRedAndACancelStopsTheStarUp) {
    tapHero(1);
    tapHero(3);
    tapHero(4);
    // The same choice of heroes serves both rounds. Cancelling comes first, so the second round
    // also shows that a cancel leaves the chosen heroes in their slots.
    for (const char* way : {"btnCancel", "btnConfirm"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(screen().tap("compose/btnCompose"));
        const std::string higher = dialog();
        ASSERT_FALSE(higher.empty()) << "the higher-copy warning asks first";
        const auto [red, text] = body(higher);
        EXPECT_EQ(red, std::vector<std::string>{name(kSixStar)}) << text;
        // The whole text must be longer than the name, or the warning would consist of the name
        // alone.
        EXPECT_GT(text.size(), name(kSixStar).size()) << "the sentence around the name";
        EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp"));
        ASSERT_TRUE(screen().tap(higher + "/" + way));
        if (std::string_view(way) == "btnCancel") {
            EXPECT_TRUE(dialog().empty()) << "a cancel asks nothing more";
            EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp"));
            continue;
        }
        const std::string legendary = dialog();
        ASSERT_FALSE(legendary.empty()) << "then the legendary materials";
        const auto [names, sentence] = body(legendary);
        // One red run is expected, both names joined by a comma, material 3 before material 4 as
        // they were tapped.
        EXPECT_EQ(names, std::vector<std::string>{name(kMaterialA) + "," + name(kMaterialB)})
            << "the materials in their slots' order, the main hero not among them: " << sentence;
        EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp"));
        ASSERT_TRUE(screen().tap(legendary + "/btnConfirm"));
        screen().wait(0.5);
        EXPECT_TRUE(game().pnlMgr.isShow("heroStarUp")) << "both confirmed: the star-up's own confirmation";
    }
    // Checked after both rounds: neither the cancelled nor the confirmed way sends a request while
    // heroStarUp is still waiting for its own button.
    EXPECT_TRUE(recorder.sent.empty()) << "nothing is sent before the confirmation's own button";
}

}  // namespace
}  // namespace zq
