// The task page, the events hub, the 7-day page and the novice page over a whole game with real touches:
// the page's tab from its bottom-bar opening, its redraw from stored task records, a task claim's shrink,
// re-sort and particle, a chest claim with its opening hold, the hub's entries and its redraw from the stored
// records (none once closed), a 7-day claim and the novice page's go and its own close.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// The shipped daily tasks of level 1 (categories 11 hero level-ups, 23 campaign fights, ...) and chests at
// 20, 40, 60, 80 and 100 points.
struct TaskScreens : test::ScreenGame {
    // It keeps the requests the screens send, with their callbacks. A request stays unanswered
    // until the test calls answer, which gives the tests control over what happens in between.
    RecordingRequestSink recorder;

    void SetUp() override {
        // The base setup comes first, because the request route belongs to the game used on the
        // next line.
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }
    // Stored times are built from the game's server clock, the one the countdowns and periods are
    // measured against.
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    // The weekly record is written as well, so that the weekly tab has a level and a reset time
    // when a test opens it.
    void daily(int64_t point, int64_t taken = 0) {
        game().data.set("taskDaily", "usr_level", Value(int64_t{1}));
        game().data.set("taskDaily", "point", Value(point));
        game().data.set("taskDaily", "taken", Value(taken));
        game().data.set("taskDaily", "next_refresh", Value(now() + 3600));
        game().data.set("taskWeekly", "usr_level", Value(int64_t{1}));
        game().data.set("taskWeekly", "next_refresh", Value(now() + 7200));
    }
    void progress(int64_t category, int64_t have) {
        game().data.set("taskDailyProgress", category,
                        Value::record({{"category", Value(category)}, {"progress", Value(have)}}));
    }
    // The pointers lead into recorder.sent itself, so they must not be used after it is cleared.
    // The list grows over a whole test, and a count of one means one request since the last clear.
    std::vector<RecordedRequest*> sent(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    // It runs just the callback of the request and then a short stretch of frames. Nothing from
    // the reply is stored on the way, so a test writes the records that go with a claim itself,
    // before it calls this.
    void answer(RecordedRequest& r, const Value& reply) {
        r.callback(RpcRet{}, reply);
        screen().wait(0.02);
    }
    // The 0.4 seconds let the opening finish before anything is tapped. Calling it again with
    // another tab while the page is open switches the tab.
    void openPage(int tab) {
        game().pnlMgr.showLayerByBottomTag(2,
                                           PanelParams(Value::record({{"tabCurTag", Value(int64_t{tab})}})));
        screen().wait(0.4);
    }
    // The name finds the wrapper with the bar, and the table inside it holds the cells. A missing
    // node or one of another type gives null, which row passes on.
    AnimatedTableView* table(std::string_view name) {
        eng::Node* n = screen().find(fmt::format("taskDailyLayer/{}", name));
        auto* list = n ? dynamic_cast<TableViewWithBar*>(n) : nullptr;
        return list ? list->tableView() : nullptr;
    }
    eng::Node* row(size_t idx, std::string_view list = "myTableView1") {
        AnimatedTableView* t = table(list);
        eng::TableViewCell* c = t ? t->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName("pnl01_c") : nullptr;
    }
    // A missing node counts as not shown, the same as a hidden one.
    bool shownIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }
    // The tap goes through a real touch at the node's centre, so it also depends on the node being
    // reachable on screen. ASSERT_NE returns from this helper alone; the calling test goes on.
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.1);
    }
    bool isShown(std::string_view name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // A child of a named node (screen paths name a node, or a path from the layout root).
    eng::Node* under(std::string_view node, std::string_view name) {
        // The search has two steps because child names such as btnGift_g repeat under each chest's
        // node; the parent path picks the right one.
        eng::Node* n = screen().find(node);
        return n ? n->findChildByName(name) : nullptr;
    }
    bool visibleUnder(std::string_view node, std::string_view name) {
        eng::Node* c = under(node, name);
        return c && c->isVisible();
    }
    eng::Node* chestButton(int pos) {
        return under(fmt::format("taskDailyLayer/nodeGift{}", pos), "btnGift_g");
    }
    // It reads the running animation of track 0, whose name is the state digit followed by the
    // chest's position. If any node on the way is missing the result is empty, which matches no
    // expected name.
    std::string chestAnim(int pos) {
        eng::Node* holder = under(fmt::format("taskDailyLayer/nodeGift{}", pos), "spGift_g");
        auto* spine =
            holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName("nodeSpine")) : nullptr;
        const std::string* a = spine ? spine->getCurrentAnimation(0) : nullptr;
        return a ? *a : "";
    }
    // The count of holds that keep the back key from acting: 1 while a chest opens, 0 when nothing
    // holds it.
    int guard() { return screen().stacks().guard; }
    // A claimable chest 1 tapped and its claim answered: the opening runs.
    void openChestOne() {
        eng::Node* btn = chestButton(1);
        ASSERT_NE(btn, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*btn));
        screen().wait(0.1);
        auto asked = sent("ReqTaskDailyAction");
        ASSERT_EQ(asked.size(), 1u);
        // Action 1 claims a chest and param is its position; a task claim sends action 2 with the
        // task's category.
        EXPECT_EQ(asked[0]->msg.getInt("action"), 1);
        EXPECT_EQ(asked[0]->msg.getInt("param"), 1);
        // The claimed bit has to be in the store before the callback runs, so that whatever draws
        // the chest after the opening finds it claimed.
        game().data.set("taskDaily", "taken", Value(int64_t{1}));
        answer(*asked[0],
               test::V(R"({"drops": {"details": [{"cat": 1, "gid": 1003, "num": 20, "cur": 20}]}})"));
        // Cleared so that later checks count new requests alone; asked points into this list and
        // is not used after this.
        recorder.sent.clear();
        screen().wait(0.4);  // the rewards popup's own open animation, which holds the guard too
    }
};

TEST_F(TaskScreens, TheBottomPageOpensOnTheAskedTabAndAGetShrinksReSortsAndFliesAParticle) {
    daily(0);
    progress(11, 1);
    openPage(2);
    ASSERT_TRUE(isShown("taskDailyLayer"));
    EXPECT_TRUE(screen().visible("taskDailyLayer/lblOn2"));
    EXPECT_FALSE(screen().visible("taskDailyLayer/lblOn1"));
    EXPECT_FALSE(screen().text("taskDailyLayer/resetTime").value_or("").empty());

    // The page is already open on tab 2, so this switches it to the daily tab before the rows are
    // read.
    openPage(1);
    eng::Node* first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shownIn(first, "btnGet_c")) << "the reached task first";
    tapIn(first, "btnGet_c");
    auto asked = sent("ReqTaskDailyAction");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->msg.getInt("action"), 2);
    EXPECT_EQ(asked[0]->msg.getInt("param"), 11);
    // The negative progress and the new points are stored before the answer, as the state the
    // redraw after the shrink will find.
    progress(11, -1);
    game().data.set("taskDaily", "point", Value(int64_t{20}));
    answer(*asked[0], test::V("{}"));
    EXPECT_FALSE(shownIn(first, "btnGet_c")) << "hidden at once";
    // Long enough for the row's shrink to end and the redraw to start the particle, yet short
    // enough to catch the particle in flight.
    screen().wait(0.12);
    eng::Node* particles = screen().find("taskDailyLayer/nodeArmParticlePatent");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getChildrenCount(), 1u) << "the particle flies after the redraw";
    screen().wait(1.2);
    EXPECT_EQ(particles->getChildrenCount(), 0u) << "removed at the end of its flight";
    EXPECT_TRUE(shownIn(row(0), "btnGo_c")) << "the claimed task left the top";
    EXPECT_EQ(screen().text("taskDailyLayer/lblAllScore"), "20/100");
    // Digit 2 for claimable and position 1: the 20 points just stored open the first chest.
    EXPECT_EQ(chestAnim(1), "21") << "chest 1 reached after the bar moved";
}

TEST_F(TaskScreens, ClosingWithinTheShrinkDrawsNothingMore) {
    daily(0);
    progress(11, 1);
    openPage(1);
    tapIn(row(0), "btnGet_c");
    auto asked = sent("ReqTaskDailyAction");
    ASSERT_EQ(asked.size(), 1u);
    answer(*asked[0], test::V("{}"));
    // The page is left about 0.02 seconds after the answer, while the claimed row is still
    // shrinking. The redraw and the particle that would follow are pending at this moment.
    game().pnlMgr.showLayerByBottomTag(1);
    screen().wait(0.5);
    EXPECT_FALSE(isShown("taskDailyLayer"));
    eng::Node* particles = nullptr;
    // The closed page may be gone or kept built. If it is kept, it must own nothing that could
    // still run, and its particle node is looked up for the last check.
    if (Panel* page = game().pnlMgr.isExist("taskDailyLayer")) {
        EXPECT_EQ(page->ownedCount(), 0u) << "nothing of the page is left to redraw it";
        particles = page->child("nodeArmParticlePatent");
    }
    EXPECT_TRUE(!particles || particles->getChildrenCount() == 0u) << "no redraw, no particle";
}

TEST_F(TaskScreens, StoredTaskRecordsAloneRedrawThePageAndNotOnceItHasClosed) {
    daily(0);
    progress(11, 0);
    openPage(1);
    ASSERT_TRUE(isShown("taskDailyLayer"));
    EXPECT_FALSE(shownIn(row(0), "btnGet_c")) << "fixture: nothing reached yet";
    EXPECT_EQ(screen().text("taskDailyLayer/lblAllScore"), "0/100");

    // What a push or a new period writes, with no call to the page.
    progress(11, 1);
    game().data.set("taskDaily", "point", Value(int64_t{40}));
    screen().wait(0.05);
    EXPECT_TRUE(shownIn(row(0), "btnGet_c")) << "the reached task comes first with its get button";
    EXPECT_EQ(screen().text("taskDailyLayer/lblAllScore"), "40/100");
    EXPECT_EQ(chestAnim(2), "22") << "chest 2 reached";

    game().pnlMgr.showLayerByBottomTag(1);
    screen().wait(0.5);
    ASSERT_FALSE(isShown("taskDailyLayer"));
    Panel* page = game().pnlMgr.isExist("taskDailyLayer");
    ASSERT_NE(page, nullptr) << "fixture: the page stays built";
    // The page is closed but still exists, so a watcher left behind would change the score text to
    // 60/100. The text staying at 40/100 shows that there is none.
    game().data.set("taskDaily", "point", Value(int64_t{60}));
    screen().wait(0.5);
    auto* score = dynamic_cast<eng::Text*>(page->child("lblAllScore"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "40/100") << "a write after the close reaches nothing";
    EXPECT_EQ(test::errorReports(host), 0u);
}

TEST_F(TaskScreens, AChestClaimsOnATapNotOnALongPressAndHoldsTheBackKeyWhileItOpens) {
    daily(20);
    openPage(1);
    EXPECT_EQ(chestAnim(1), "21");
    EXPECT_EQ(chestAnim(2), "12");
    eng::Node* btn = chestButton(1);
    ASSERT_NE(btn, nullptr);
    // The touch is sent in two halves through the dispatcher to hold it for 0.7 seconds; tapAt
    // stands for a short press.
    eng::EventDispatcher& d = game().host.director.getEventDispatcher();
    d.injectTouchBegan(0, ScreenDriver::centreOf(*btn));
    screen().wait(0.7);
    d.injectTouchEnded(0, ScreenDriver::centreOf(*btn));
    screen().wait(0.1);
    EXPECT_TRUE(sent("ReqTaskDailyAction").empty()) << "a long press claims nothing";

    openChestOne();
    EXPECT_TRUE(isShown("commonGet"));
    // 4 is the digit of the opening and 1 the position.
    EXPECT_EQ(chestAnim(1), "41");
    EXPECT_EQ(guard(), 1);
    // The popup goes first, so that the back key below would reach the task page if the opening
    // did not hold it.
    game().pnlMgr.close("commonGet", true);
    screen().wait(0.1);
    screen().back();
    screen().wait(0.1);
    EXPECT_TRUE(isShown("taskDailyLayer"));
    screen().tapAt(ScreenDriver::centreOf(*btn));
    screen().wait(0.1);
    EXPECT_TRUE(sent("ReqTaskDailyAction").empty()) << "taps wait for the opening";
    screen().wait(1.0);
    EXPECT_EQ(guard(), 0) << "released when the opening ends";
    EXPECT_EQ(chestAnim(1), "51") << "redrawn as claimed";
    EXPECT_EQ(screen().find("taskDailyLayer/_shieldLayer"), nullptr);
    screen().tapAt(ScreenDriver::centreOf(*btn));
    screen().wait(0.2);
    EXPECT_TRUE(sent("ReqTaskDailyAction").empty()) << "a claimed chest only toasts";
    EXPECT_FALSE(toast().empty());

    // A locked chest previews its rewards.
    screen().tapAt(ScreenDriver::centreOf(*chestButton(3)));
    screen().wait(0.4);
    EXPECT_TRUE(isShown("commonRewardPop"));
}

TEST_F(TaskScreens, TheOpeningsHoldGoesOnceOnARedrawOrAClose) {
    daily(20);
    openPage(1);
    openChestOne();
    ASSERT_EQ(guard(), 1);
    // 25 points change no chest's state, the next one opening at 40. The redraw itself is what
    // ends the opening here.
    game().data.set("taskDaily", "point", Value(int64_t{25}));  // a push's records
    screen().wait(0.05);
    EXPECT_EQ(guard(), 0) << "a redraw replaces the opening";
    // The wait runs past the moment the opening would have ended. A second release at that point
    // would push the count below zero.
    screen().wait(1.2);
    EXPECT_EQ(guard(), 0) << "and the animation's end does not lower it again";

    game().pnlMgr.close("commonGet", true);
    // Clearing the bit makes chest 1 claimable again, so the same opening can run a second time,
    // now to be cut off by leaving the page.
    game().data.set("taskDaily", "taken", Value(int64_t{0}));
    screen().wait(0.1);
    openChestOne();
    ASSERT_EQ(guard(), 1);
    game().pnlMgr.close("commonGet", true);
    game().pnlMgr.showLayerByBottomTag(1);
    screen().wait(1.5);
    EXPECT_EQ(guard(), 0) << "leaving the screen releases it";
}

TEST_F(TaskScreens, TheHubListsTheRunningEventsAndASevenDayClaimRefreshesIt) {
    const int64_t t = now();
    // Ten days after creation all seven days are reached. Mask 0x7E has bits 1 to 6 set and bit 0
    // clear, so day 1 is the one left to claim.
    game().data.set("user", "born_time", Value(t - 10 * 86400));
    game().data.set("user", "bit_flag_evt_7days_login", Value(int64_t{0x7E}));
    game().data.set("taskNovice", "expired", Value(t + 5000));
    game().data.set("investUser", "info",
                    test::V(fmt::format(R"({{"expired": {}, "money": 60}})", t + 9000)));
    screen().open("activityBegin");
    screen().wait(0.4);
    // The banner names go with the events and not with the place in the list: banner2 keeps its
    // name after banner1 has gone.
    eng::Node* seven = screen().find("activityBegin/banner1");
    eng::Node* novice = screen().find("activityBegin/banner2");
    eng::Node* invest = screen().find("activityBegin/banner3");
    ASSERT_TRUE(seven && novice && invest);
    EXPECT_FLOAT_EQ(seven->getPosition().y - novice->getPosition().y, 244);
    EXPECT_FLOAT_EQ(novice->getPosition().y - invest->getPosition().y, 244);
    EXPECT_TRUE(visibleUnder("activityBegin/banner1", "red01")) << "day 1 reached, unclaimed";
    EXPECT_TRUE(visibleUnder("activityBegin/banner3", "red03")) << "60 investment points";
    const float noviceY = novice->getPosition().y;
    auto noviceTime = [&] {
        auto* t = dynamic_cast<eng::Text*>(under("activityBegin/banner2", "time02"));
        return t ? t->getString() : std::string();
    };
    // The text is read twice with a second in between, because the countdown is expected to change
    // without any new record.
    const std::string before = noviceTime();
    EXPECT_FALSE(before.empty());
    screen().wait(1.0);
    EXPECT_NE(noviceTime(), before) << "the countdown ticks";

    ASSERT_TRUE(screen().tap("activityBegin/banner1"));
    screen().wait(0.5);
    ASSERT_TRUE(isShown("activitySeven"));
    eng::Node* day1 = screen().find("activitySeven/day1");
    ASSERT_NE(day1, nullptr);
    tapIn(day1, "nodeReceiveBtn");
    auto asked = sent("ReqTakeEventBonus");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->msg.getInt("event"), 1);
    EXPECT_EQ(asked[0]->msg.getTable("param").getInt(1), 1);
    // event_info carries the new mask, 127 or 0x7F. Here the mask reaches the store through the
    // reply's handling, with no write by the test.
    answer(*asked[0], test::V(R"({"event": 1, "event_info": [127],
                                 "drops": {"details": [{"cat": 2, "gid": 0, "num": 500}]}})"));
    EXPECT_EQ(game().data.get("user", "bit_flag_evt_7days_login").asInt(), 127);
    EXPECT_EQ(screen().find("activityBegin/banner1"), nullptr) << "the last day claimed removes the entry";
    ASSERT_NE(screen().find("activityBegin/banner2"), nullptr);
    EXPECT_GT(screen().find("activityBegin/banner2")->getPosition().y, noviceY)
        << "the entries below move up";
}

// Between two of the hub's ticks, a stored mask alone takes the claimed-out entry away: nobody calls the hub.
// Once it has closed, what it watched goes with it.
TEST_F(TaskScreens, AStoredMaskAloneRedrawsTheHubAndNotOnceItHasClosed) {
    const int64_t t = now();
    game().data.set("user", "born_time", Value(t - 10 * 86400));
    game().data.set("user", "bit_flag_evt_7days_login", Value(int64_t{0x7E}));
    game().data.set("taskNovice", "expired", Value(t + 5000));
    screen().open("activityBegin");
    screen().wait(0.4);
    ASSERT_NE(screen().find("activityBegin/banner1"), nullptr) << "fixture: day 1 unclaimed";
    game().data.set("user", "bit_flag_evt_7days_login", Value(int64_t{0x7F}));  // as the claim stores it
    // Far shorter than the one-second step of the countdown, so the redraw can be put down to the
    // stored mask.
    screen().wait(0.05);
    EXPECT_EQ(screen().find("activityBegin/banner1"), nullptr) << "redrawn from the store before the tick";

    game().pnlMgr.close("activityBegin", true);
    screen().wait(0.3);
    if (Panel* kept = game().pnlMgr.isExist("activityBegin")) {
        EXPECT_EQ(kept->ownedCount(), 0u) << "the hub's watch goes at its close";
    }
    // 0x7E would bring the seven-day entry back, so a hub still watching would have something to
    // redraw.
    game().data.set("user", "bit_flag_evt_7days_login", Value(int64_t{0x7E}));
    game().data.set("taskNovice", "expired", Value(t + 4000));
    screen().wait(0.3);
    EXPECT_EQ(test::errorReports(host), 0u) << "a write after the close reaches nothing";
}

TEST_F(TaskScreens, AClaimReplyWithoutEventInfoKeepsTheMask) {
    // A hundred seconds after creation day 1 is the one reached day, and no mask is stored, which
    // counts as 0.
    game().data.set("user", "born_time", Value(now() - 100));
    screen().open("activitySeven");
    screen().wait(0.4);
    tapIn(screen().find("activitySeven/day1"), "nodeReceiveBtn");
    auto asked = sent("ReqTakeEventBonus");
    ASSERT_EQ(asked.size(), 1u);
    // Without event_info there is no new mask to store, so the claim must not mark the day on its
    // own.
    answer(*asked[0], test::V(R"({"event": 1})"));
    EXPECT_EQ(game().data.get("user", "bit_flag_evt_7days_login").asInt(0), 0);
    EXPECT_TRUE(visibleUnder("activitySeven/day1", "red01")) << "still claimable";
}

TEST_F(TaskScreens, TheNoviceGoClosesBothPanelsAndThePageClosesAtThePeriodsEnd) {
    const int64_t t = now();
    game().data.set("user", "born_time", Value(t - 100));
    // Seven days less 100 seconds leaves six whole days, which is day 1 of the training; day 2 is
    // locked.
    game().data.set("taskNovice", "expired", Value(t + 7 * 86400 - 100));
    screen().open("activityBegin");
    screen().wait(0.4);
    ASSERT_TRUE(screen().tap("activityBegin/banner2"));
    screen().wait(0.5);
    ASSERT_TRUE(isShown("activityTrain"));
    EXPECT_TRUE(visibleUnder("activityTrain/menu02", "lock2")) << "day 2 not reached";
    ASSERT_TRUE(screen().tap("activityTrain/menu02"));
    screen().wait(0.3);
    EXPECT_FALSE(toast().empty()) << "the training opens soon";
    auto* holder = screen().find("activityTrain/myTableView1");
    auto* list = holder ? dynamic_cast<TableViewWithBar*>(holder) : nullptr;
    ASSERT_NE(list, nullptr);
    eng::TableViewCell* cell = list->tableView()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    eng::Node* go = cell->findChildByName("btnGo_e1");
    ASSERT_TRUE(go && go->isVisible());
    // Following a task's go leads away from both the novice page and the hub under it, so the two
    // checks below cover both panels.
    screen().tapAt(ScreenDriver::centreOf(*go));
    screen().wait(0.5);
    EXPECT_FALSE(isShown("activityTrain"));
    EXPECT_FALSE(isShown("activityBegin"));

    // The clock is read again because the waits above have moved it on; with t from the start the
    // period could end too early.
    game().data.set("taskNovice", "expired", Value(now() + 2));
    screen().open("activityTrain");
    screen().wait(0.4);
    ASSERT_TRUE(isShown("activityTrain"));
    // Together with the 0.4 seconds above this passes the 2 seconds of the period, and nothing but
    // the clock asks the page to close.
    screen().wait(2.5);
    EXPECT_FALSE(isShown("activityTrain")) << "closed at the period's end";
}

}  // namespace
}  // namespace zq
