// The summon screens over a whole game with real touches on virtual frames: each draw button's request,
// page moves by a tap on the tab strip and by a swipe over the pages,
// the camp pool's query after its countdown ends, the gauge's rise, the deal of ten cards and its stop on
// the back key, a draw again restarting the result screen in place, the switch closing itself after an
// unlock, and the wish list's change requests.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/summon/SummonRules.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/PopupAnim.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// The reveal test looks this id up in the hero table, so it has to be a real row there, not an
// invented number.
constexpr int64_t kRare = 1010202;  // a rare tier (Star 3) of the shipped tables

// Requests stop at the recorder and stay unanswered until a test calls answer, so each test
// decides when a reply comes, if at all. Game state is written straight into the data store.
struct SummonScreen : test::ScreenGame {
    RecordingRequestSink recorder;

    void SetUp() override {
        test::ScreenGame::SetUp();
        // Installed after the base set-up, so that whatever the test body makes the screens send
        // ends in recorder.sent.
        game().requestRoute.setSink(recorder.sink());
    }
    // Writes the record of one held item under its own id. Doubled braces are fmt's escape for a
    // literal one: hold(1004, 10) stores {"gid": 1004, "cur": 10}.
    void hold(int64_t item, int64_t count) {
        game().data.set("items", item, test::V(fmt::format(R"({{"gid": {}, "cur": {}}})", item, count)));
    }
    // Stores a camp pool of kingdom 2 that ends expiresIn seconds from server time. The cast drops
    // the fraction, so the end can fall up to a second early: at 1000.7 with 3600 it is 4600. The
    // countdown test needs an exact end and writes its own record.
    void pool(double expiresIn) {
        const int64_t expired = static_cast<int64_t>(game().rules.now() + expiresIn);
        game().data.set(
            "recruit", "kingdom",
            test::V(fmt::format(R"({{"kingdom": 2, "tdy_kingdom": [], "expired": {}}})", expired)));
    }
    // The pointers lead into recorder.sent, so they end when that list is cleared. Call this again
    // after a further request instead of keeping an old result, which would not hold the new one
    // either.
    std::vector<RecordedRequest*> sent(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    // Answers a request as the server would, storing the reply first.
    void answer(RecordedRequest& r, const Value& reply) {
        // A callback that reads the store has to find the reply there already, so this line must
        // stay ahead of the callback.
        game().dataIndex.setData(r.name, reply);
        r.callback(RpcRet{}, reply);
    }
    // All ten entries carry the same gid. The tests using it count cards or watch the guide, so
    // equal heroes do no harm.
    static Value tenHeroes(int64_t gid = kRare) {
        Value details = Value::newTable();
        for (int i = 0; i < 10; ++i)
            details.push(Value::record({{"cat", Value(int64_t{5})}, {"gid", Value(gid)}}));
        return Value::record({{"drops", Value::record({{"details", details}})}});
    }
    // Entries hold a gid and nothing else, which is enough for the result screen to deal its
    // cards.
    Value showList(int n) {
        Value list = Value::newTable();
        for (int i = 0; i < n; ++i) list.push(Value::record({{"gid", Value(kRare)}}));
        return list;
    }
    // n is how many entries the screen is given and counts is how many draws were asked for. They
    // are separate so that a test can hand over a list shorter than the draw.
    void openResult(int n, int64_t counts) {
        screen().open("summonResult2", PanelParams(Value::record({{"showList", showList(n)},
                                                                  {"recruitType", Value(int64_t{1})},
                                                                  {"counts", Value(counts)}})));
    }
    // The node named `name` with tag `tag` under `root`, searched depth first.
    static eng::Node* tagged(eng::Node* root, std::string_view name, int tag) {
        // Accepting null lets callers pass the result of a find straight in; a missing root then
        // shows up as a missing node at their own check.
        if (!root) return nullptr;
        // Name and tag must both match because rows repeat the same node names: "item1" with tag 3
        // is the third row of the wish table.
        if (root->getName() == name && root->getTag() == tag) return root;
        for (const auto& c : root->getChildren())
            if (eng::Node* n = tagged(c.get(), name, tag)) return n;
        return nullptr;
    }
    // The confirm dialog, once it has grown in and answers taps.
    std::string confirmDialog() {
        screen().wait(kOpenAnimSeconds);
        // The test is for a prefix, since a dialog's name may go on after kTipsName. The full name
        // is returned so that callers can build a path such as dialog + "/btnConfirm"; an empty
        // string means that no dialog is open.
        for (const std::string& n : screen().stacks().all)
            if (n.rfind(ConfirmDialogs::kTipsName, 0) == 0) return n;
        return "";
    }
    // Counts the cards dealt so far as the children of pnlCard. The -1 tells a panel that cannot
    // be found from one that holds no card yet.
    int cardsIn() {
        eng::Node* area = screen().find("summonResult2/pnlCard");
        return area ? static_cast<int>(area->getChildren().size()) : -1;
    }
};

TEST_F(SummonScreen, EachDrawButtonSendsItsRequest) {
    struct Case {
        int mode;
        const char* button;
        int64_t action, method, counts;
    };
    // Mode and action are different numbers: mode 3 sends action 4, and with method 0 where the
    // other two modes send 2. The count is the only field that differs between the two buttons of
    // a mode.
    const std::vector<Case> cases = {
        {1, "summon2/btnOne", 1, 2, 1},  {1, "summon2/btnTen", 1, 2, 10}, {2, "summon2/btnOne", 2, 2, 1},
        {2, "summon2/btnTen", 2, 2, 10}, {3, "summon2/btnOne", 4, 0, 1},  {3, "summon2/btnTen", 4, 0, 10},
    };
    // This stock serves all six cases, because no draw is answered and so nothing is spent between
    // them.
    hold(1004, 10);
    hold(1005, 10);
    game().rules.friendPoint = [] { return int64_t{100}; };
    // An hour left keeps the pool from running out during the test. The query at its end is a
    // ReqHeroRecruit too and would upset the count of one below.
    pool(3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("mode {} {}", c.mode, c.button));
        // Cleared before the screen opens, so the single request expected also proves that opening
        // sends no ReqHeroRecruit of its own.
        recorder.sent.clear();
        screen().open("summon2", PanelParams(Value::record({{"mode", Value(int64_t{c.mode})}})));
        screen().wait(0.2);
        ASSERT_TRUE(screen().tap(c.button));
        const auto draws = sent("ReqHeroRecruit");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->msg.getInt("action"), c.action);
        EXPECT_EQ(draws[0]->msg.getInt("method"), c.method);
        EXPECT_EQ(draws[0]->msg.getInt("counts"), c.counts);
        // Closed after each case so that the next open starts from its own mode.
        screen().close("summon2");
        screen().wait(0.1);
    }
}

// The steps run on one open screen, and each starts from the page the step before it left. The
// pages form a ring by action, 1, 2, 4 and back to 1, so adding or moving a step changes what the
// later ones must expect.
TEST_F(SummonScreen, ATapOnTheTabStripOrASwipeOverThePagesMovesOnePage) {
    hold(1004, 10);
    hold(1005, 10);
    game().rules.friendPoint = [] { return int64_t{100}; };
    pool(3600);
    screen().open("summon2");
    screen().wait(0.3);
    // The page shown is the pool a draw button draws from (action 1 normal, 2 camp, 4 friendship).
    const auto drawAction = [this]() -> int64_t {
        recorder.sent.clear();
        if (!screen().tap("summon2/btnOne")) return -1;
        const auto draws = sent("ReqHeroRecruit");
        return draws.size() == 1 ? draws[0]->msg.getInt("action") : -1;
    };
    eng::Node* pages = screen().find("summon2/pnlScrollView");
    ASSERT_NE(pages, nullptr);
    // Taken once, before any page has moved, so all swipes over the pages start at the same point.
    const eng::Vec2 centre = ScreenDriver::centreOf(*pages);
    struct Step {
        const char* what;
        std::function<void()> touch;
        int64_t action;
    };
    const std::vector<Step> steps = {
        {"a tap on the right third", [this] { screen().tap("summon2/m3"); }, 2},
        {"a tap on the left third", [this] { screen().tap("summon2/m1"); }, 1},
        {"past the first page", [this] { screen().tap("summon2/m1"); }, 4},
        {"a tap in the middle", [this] { screen().tap("summon2/pnlScrollView1"); }, 4},
        {"a swipe to the left",
         [&] {
             // From action 4, the last page, a swipe to the left goes on round the ring to action
             // 1.
             screen().dragAt(centre, {centre.x - 100, centre.y});
         },
         1},
        {"a swipe to the right",
         [&] {
             screen().dragAt(centre, {centre.x + 100, centre.y});
         },
         4},
        {"19 px is no swipe",
         [&] {
             // 19 and 20 px sit on either side of the threshold: this drag leaves the page at 4,
             // and the next one, a pixel longer, moves it to 1.
             screen().dragAt(centre, {centre.x - 19, centre.y});
         },
         4},
        {"20 px is one",
         [&] {
             screen().dragAt(centre, {centre.x - 20, centre.y});
         },
         1},
        {"a swipe over the tab strip",
         [this] {
             // The strip takes swipes in the same direction as the pages: to the left goes from 1
             // to 2. Here drag gets a node path and an offset, where dragAt gets two points.
             screen().drag("summon2/pnlScrollView1", {-100, 0});
         },
         2},
    };
    for (const Step& s : steps) {
        s.touch();
        // Gives the page move time to finish before drawAction presses the button of the page
        // shown.
        screen().wait(0.35);
        EXPECT_EQ(drawAction(), s.action) << s.what;
    }
}

// The stored tutorial step is 4 and the draw carries 5, the step that follows. The guide stays up
// while the request is out and goes when the reply is handled.
TEST_F(SummonScreen, TheTutorialStepRidesWithTheDrawAndEndsWithItsReply) {
    hold(1004, 1);
    game().guideLines.isOpenGuide = true;
    // The step is stored before the screen opens, and the guide is expected to be up 0.2 s after
    // that.
    game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(GUIDE_LINE_TRIGGER_SUMMON)},
                            Value(int64_t{4}));
    screen().open("summon2");
    screen().wait(0.2);
    ASSERT_TRUE(game().guideLines.showing());
    ASSERT_TRUE(screen().tap("summon2/btnOne"));
    auto draws = sent("ReqHeroRecruit");
    ASSERT_EQ(draws.size(), 1u);
    const Value kv = draws[0]->msg.get("key_value");
    // key_value is a list of key and value pairs counted from 1; one draw adds exactly one pair.
    ASSERT_EQ(kv.len(), 1);
    EXPECT_EQ(kv.get(1).getInt("key"), GUIDE_LINE_TRIGGER_SUMMON);
    EXPECT_EQ(kv.get(1).getInt("val"), 5);
    answer(*draws[0], tenHeroes());
    EXPECT_FALSE(game().guideLines.showing());
}

TEST_F(SummonScreen, TheCountdownAtZeroSendsOneQueryHalfASecondLater) {
    // Open just after a whole second of server time, so the 1 s ticks fall just after whole seconds and
    // the tick that shows zero is the one that finds the pool over.
    for (int i = 0; i < 120 && game().rules.now() - std::floor(game().rules.now()) > 1.0 / 60; ++i)
        screen().frame();
    // The end lies on a whole second, three after the current one: at 1000.01 it is 1003. With the
    // clock just past a whole second, the tick at about 1003.01 is then the first to find the pool
    // over.
    game().data.set("recruit", "kingdom",
                    test::V(fmt::format(R"({{"kingdom": 2, "expired": {}}})",
                                        static_cast<int64_t>(std::floor(game().rules.now())) + 3)));
    screen().open("summon2", PanelParams(Value::record({{"mode", Value(int64_t{2})}})));
    screen().wait(0.1);
    const std::string prefix = game().text.lan("阵营刷新：");
    // A search limited to position 0 asks whether the text starts with the prefix. A missing label
    // reads as empty and fails here without throwing.
    EXPECT_EQ(screen().text("summon2/lblTime").value_or("").rfind(prefix, 0), 0u);
    // Frames until the tick that finds the pool over.
    const std::string over = prefix + getLeftTime(0);
    // At 1/60 s a frame, 400 frames are more than six seconds, twice what the countdown needs. The
    // bound only stops a label that does not get there from hanging the test, and the assertion
    // after the loop reports that case.
    for (int i = 0; i < 400 && screen().text("summon2/lblTime") != over; ++i) screen().frame();
    ASSERT_EQ(screen().text("summon2/lblTime"), over);
    EXPECT_EQ(sent("ReqHeroRecruit").size(), 0u);
    // The two waits bracket the half second: nothing is sent by 0.45 s after the zero, and one
    // query is out by 0.55 s.
    screen().wait(0.45);
    EXPECT_EQ(sent("ReqHeroRecruit").size(), 0u);
    screen().wait(0.1);
    const auto queries = sent("ReqHeroRecruit");
    ASSERT_EQ(queries.size(), 1u);
    // Action 0 is the query, which shares its request name with the draws and the unlock; only the
    // action tells them apart.
    EXPECT_EQ(queries[0]->msg.getInt("action"), 0);
    // Three more seconds of ticks pass with the pool still over and the query unanswered.
    screen().wait(3);
    EXPECT_EQ(sent("ReqHeroRecruit").size(), 1u) << "no reply yet: no second query";
}

// The rise from 40 to 100 is 60 points in three equal steps of 20, one each 0.1 s, hence 60, 80
// and 100.
TEST_F(SummonScreen, TheGaugeRisesInThreeSteps) {
    // Stored before the screen opens, so the gauge starts at 40 without a rise.
    game().data.set("recruit", "recruit_point", Value(int64_t{40}));
    screen().open("summon2");
    screen().wait(0.1);
    EXPECT_EQ(screen().text("summon2/lblPoint"), "40/100");
    game().data.set("recruit", "recruit_point", Value(int64_t{100}));
    // The rise is started by this named handler once the new value is in the store; calling it
    // first would leave it the old 40 to read.
    game().runtime.otherHandler.call("summon2_refresh");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        screen().wait(0.1);
        // A missing label becomes "?" in the list, so a failure shows at which step it was gone.
        seen.push_back(screen().text("summon2/lblPoint").value_or("?"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"60/100", "80/100", "100/100"}));
    EXPECT_TRUE(screen().visible("summon2/effectRecruitPoint"));
}

TEST_F(SummonScreen, TenCardsLandOnTheirPlacesAndTheAutoRevealFollows) {
    openResult(10, 10);
    // Long enough for the whole deal; the back key test shows that 0.12 s is not.
    screen().wait(2.5);
    ASSERT_EQ(cardsIn(), 10);
    eng::Node* first = screen().find("summonResult2/pnlCard/item1");
    ASSERT_NE(first, nullptr) << "the first entry's card is item1";
    const eng::Vec2 place = screen().find("summonResult2/nodeCard1")->getPosition();
    // Cards are children of pnlCard, whose coordinates differ from those of nodeCard1 by 360
    // across and 550 up. A place at (360, 550) would put the card at (0, 0).
    EXPECT_NEAR(first->getPositionX(), place.x - 360, 0.5);
    EXPECT_NEAR(first->getPositionY(), place.y - 550, 0.5);
    // Until the cards are revealed the screen offers the automatic reveal and holds back the close
    // button, so the player cannot leave by it with cards unturned.
    EXPECT_TRUE(screen().visible("summonResult2/btnAuto"));
    EXPECT_FALSE(screen().visible("summonResult2/btnClose"));
    ASSERT_TRUE(screen().tap("summonResult2/btnAuto"));
    screen().wait(3);
    EXPECT_TRUE(screen().visible("summonResult2/btnClose"));
    EXPECT_TRUE(screen().visible("summonResult2/btnTen"));
}

// A single draw's card is turned by a tap: its tier glow turns edge-on with it mid-turn, and once the
// front is round the hero's name is on the card and its stars under it.
TEST_F(SummonScreen, ARevealedCardShowsTheHerosNameAndStarsAndItsGlowTurnsWithIt) {
    // One entry gives a single card, which waits for a tap instead of the automatic reveal.
    openResult(1, 1);
    screen().wait(1.5);
    ASSERT_EQ(cardsIn(), 1);
    eng::Node* card = screen().find("summonResult2/pnlCard/item1");
    ASSERT_NE(card, nullptr);
    eng::Node* stars = card->getChildByName("nodeRevealStars");
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->isVisible()) << "nothing of the hero shows on the back";
    const auto* row = game().cfgMgr.get_t_kd_cfg_hero_by(kRare);
    ASSERT_NE(row, nullptr);
    // The stars are built with the card and merely hidden, so their number can be checked before
    // the turn. It must equal the Star of the hero's row, 3 for kRare.
    EXPECT_EQ(stars->getChildrenCount(), static_cast<size_t>(row->Star));
    ASSERT_TRUE(screen().tap("summonResult2/pnlCard/item1"));
    bool turnedEdgeOn = false;
    // Looks every 0.02 s because the edge-on moment is short and one long wait would pass over it.
    // The loop ends when the stars appear, or after three seconds if they do not.
    for (double t = 0; t < 3 && !stars->isVisible(); t += 0.02) {
        screen().wait(0.02);
        const float y = card->findChildByName("nodeSpine1")->getRotation3D().y;
        // Folding the angle into half a turn treats both edge-on positions and both directions
        // alike. 270 folds to 90 and counts; -100 becomes 100, 10 away from 90, and counts too; 0
        // and 180 do not.
        turnedEdgeOn = turnedEdgeOn || std::fabs(std::fmod(std::fabs(y), 180.f) - 90.f) < 20.f;
    }
    EXPECT_TRUE(turnedEdgeOn) << "the glow turns with the card";
    EXPECT_TRUE(stars->isVisible());
    // The comparison is exact, so the turn has to end on 0 itself and not on 360 or a rounding
    // remainder.
    EXPECT_EQ(card->findChildByName("nodeSpine1")->getRotation3D().y, 0) << "and faces the player again";
    // The cast gives null both for a missing node and for one that is not a text, and the next
    // check catches either.
    auto* name = dynamic_cast<eng::Text*>(card->findChildByName("lblName_c1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), game().text.lan(Value(row->Name)));
    EXPECT_GT(card->getScale(), 1.2f) << "a single card fills the stage";
}

// The deal goes by the length of the list, 3, and not by counts, 10. Waiting for ten cards would
// leave the screen without its close button.
TEST_F(SummonScreen, AShortListDealsWhatItHoldsAndTheButtonsStillCome) {
    openResult(3, 10);
    screen().wait(2);
    EXPECT_EQ(cardsIn(), 3);
    ASSERT_TRUE(screen().tap("summonResult2/btnAuto"));
    screen().wait(2);
    EXPECT_TRUE(screen().visible("summonResult2/btnClose"));
}

TEST_F(SummonScreen, APointDrawCountsTheDrawsLeft) {
    struct Case {
        int64_t points;
        bool shown;
        const char* button;
    };
    // A draw costs 100 points, so 199 leaves one draw, from whole division, and 99 leaves none.
    // With none left the count is hidden and the button takes its other caption.
    for (const Case& c : {Case{199, true, "再次召唤"}, Case{99, false, "确定"}}) {
        SCOPED_TRACE(c.points);
        game().data.set("recruit", "recruit_point", Value(c.points));
        screen().open("summonResult2", PanelParams(Value::record({{"showList", showList(1)},
                                                                  {"recruitType", Value(int64_t{3})},
                                                                  {"counts", Value(int64_t{1})}})));
        screen().wait(0.1);
        EXPECT_EQ(screen().visible("summonResult2/lblAgain"), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen().text("summonResult2/lblAgain"),
                      game().text.lan("剩余{1}次", {Value(int64_t{1})}));
        }
        EXPECT_EQ(screen().text("summonResult2/lblBtnAgain"), game().text.lan(c.button));
        // Closed so that the next case opens anew and reads its own points.
        screen().close("summonResult2");
        screen().wait(0.1);
    }
}

TEST_F(SummonScreen, TheBackKeyDuringTheDealStopsIt) {
    openResult(10, 10);
    screen().wait(0.12);
    // These two checks hold the premise: the back key must come in mid-deal, with some cards out
    // and some still to come.
    EXPECT_GT(cardsIn(), 0);
    EXPECT_LT(cardsIn(), 10);
    screen().back();
    // The rest of the deal would go on in this second if closing had not stopped it.
    screen().wait(1);
    EXPECT_FALSE(game().pnlMgr.isShow("summonResult2"));
    // A closed panel is kept, so isExist still finds it when isShow says no. Its cards are counted
    // through that kept panel.
    Panel* cached = game().pnlMgr.isExist("summonResult2");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->child("pnlCard")->getChildren().size(), 0u) << "no card dealt after the close";
}

TEST_F(SummonScreen, ADrawAgainRestartsTheOpenResultScreen) {
    // Enough for two draws of ten; the replies here do not touch the item count.
    hold(1004, 30);
    screen().open("summon2");
    screen().wait(0.2);
    ASSERT_TRUE(screen().tap("summon2/btnTen"));
    answer(*sent("ReqHeroRecruit").back(), tenHeroes());
    screen().wait(0.1);
    ASSERT_TRUE(game().pnlMgr.isShow("summonResult2"));
    screen().wait(2.5);
    // The draw-again button only appears once all cards are revealed, so the reveal has to run
    // first.
    ASSERT_TRUE(screen().tap("summonResult2/btnAuto"));
    screen().wait(2);
    ASSERT_TRUE(screen().tap("summonResult2/btnTen"));
    // The recorder is not cleared in this test, so the second draw makes two requests, and back()
    // picks the newer.
    ASSERT_EQ(sent("ReqHeroRecruit").size(), 2u);
    answer(*sent("ReqHeroRecruit").back(), tenHeroes());
    // Shorter than a frame at 1/60 s, so at most the first card of the new deal can be out.
    screen().wait(0.01);
    EXPECT_LE(cardsIn(), 1) << "the old cards went and a new deal began";
    EXPECT_FALSE(screen().visible("summonResult2/btnTen"));
    screen().wait(2.5);
    // Ten and not twenty: the cards of the first draw were removed.
    EXPECT_EQ(cardsIn(), 10);
}

TEST_F(SummonScreen, AnUnlockClosesTheSwitchOneSecondLater) {
    pool(3600);
    // Exactly the price, which is the edge where the unlock is still affordable.
    game().data.set("user", "diamond", Value(int64_t{300}));
    screen().open("summonCampChange");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("summonCampChange/lblPrice"), "300") << "the price is a label over the picture";
    ASSERT_TRUE(screen().tap("summonCampChange/camp3"));  // camp 8, locked
    const std::string dialog = confirmDialog();
    ASSERT_NE(dialog, "") << "exactly 300 diamonds: the confirmation";
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    auto unlocks = sent("ReqHeroRecruit");
    ASSERT_EQ(unlocks.size(), 1u);
    // Action 5 is the unlock, sent under the same request name as the draws, with the camp's own
    // number, 8, and not its position, 3.
    EXPECT_EQ(unlocks[0]->msg.getInt("action"), 5);
    EXPECT_EQ(unlocks[0]->msg.getInt("kingdom"), 8);
    // The reply is an empty table, so the close follows from the reply's arrival and not from what
    // it holds.
    answer(*unlocks[0], Value::newTable());
    // Open at 0.9 s and gone at 1.1 s after the reply, which brackets the one second.
    screen().wait(0.9);
    EXPECT_TRUE(game().pnlMgr.isShow("summonCampChange"));
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("summonCampChange"));
}

TEST_F(SummonScreen, WishChangesSendTheRowsFiveSlots) {
    const std::vector<int64_t> camp8 = wishCandidates(game().cfgMgr, 8);
    // Three heroes fill the wish and the fourth is the one added at the end.
    ASSERT_GE(camp8.size(), 4u);
    // The store keeps the wish under the camp's number, 8, while the request names it by row,
    // idx_kingdom 3. Only three slots are stored, though the screen sends five.
    game().data.set("heroWish", 8, test::V(fmt::format("[{}, {}, {}]", camp8[0], camp8[1], camp8[2])));
    screen().open("summonWish");
    screen().wait(0.5);
    eng::Node* rows = screen().find("summonWish/pnlTableView2");
    eng::Node* row3 = tagged(rows, "item1", 3);
    ASSERT_NE(row3, nullptr);
    // With the drawer hidden a head only opens the drawer on its row.
    eng::Node* head2 = tagged(row3, "pnlHeadWish", 302);
    ASSERT_NE(head2, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*head2));
    screen().wait(0.3);
    EXPECT_TRUE(sent("ReqHeroWishAction").empty());
    EXPECT_TRUE(screen().visible("summonWish/pnlBottom1"));
    // The same head tapped again, now with the drawer open, takes its hero out of the wish.
    screen().tapAt(ScreenDriver::centreOf(*head2));
    auto changes = sent("ReqHeroWishAction");
    ASSERT_EQ(changes.size(), 1u);
    const Value wish = changes[0]->msg.get("hero_wish").get(1);
    EXPECT_EQ(wish.getInt("idx_kingdom"), 3) << "the third row is camp 8";
    const Value gids = wish.get("hero_gid");
    // The list has five slots whatever the store held, with 0 for an empty one. The removed hero
    // leaves a 0 in slot 2 and the third stays in slot 3; closing the gap would move heroes the
    // player did not touch.
    ASSERT_EQ(gids.len(), 5);
    EXPECT_EQ(gids.get(1).asInt(), camp8[0]);
    EXPECT_EQ(gids.get(2).asInt(), 0);
    EXPECT_EQ(gids.get(3).asInt(), camp8[2]);
    answer(*changes[0],
           test::V(fmt::format(R"({{"hero_wish": [{{"idx_kingdom": 3, "hero_gid": [{}, 0, {}, 0, 0]}}]}})",
                               camp8[0], camp8[2])));
    screen().wait(0.1);
    // The next added hero goes into slot 2.
    eng::Node* candidate = tagged(screen().find("summonWish/pnlTableView1"), "item4", 4);
    ASSERT_NE(candidate, nullptr);
    // Candidates are tagged from 1 while camp8 counts from 0, so the fourth one is camp8[3].
    screen().tapAt(ScreenDriver::centreOf(*candidate));
    changes = sent("ReqHeroWishAction");
    ASSERT_EQ(changes.size(), 2u);
    // With [a, 0, c, 0, 0] stored by the reply, the first 0 is slot 2, so the gap is filled before
    // the empty tail.
    EXPECT_EQ(changes[1]->msg.get("hero_wish").get(1).get("hero_gid").get(2).asInt(), camp8[3]);
}

}  // namespace
}  // namespace zq
