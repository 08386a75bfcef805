// The labyrinth map screen over a whole game with real touches and recorded requests: the load and its
// board (card states, highlight, progress, countdown, "已过期"), the heal confirm sending action 1, the
// toast of a hidden enemy, the shop 0.5 s after a step and never after an exit, the end buttons by map and
// hard lock, the chest's animations, and the roster emptied on close.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// An empty Panel that inherits its constructors; with it the tests can ask whether a follow-up
// panel was opened without running that panel's own code or layout.
class Stub final : public Panel {
public:
    using Panel::Panel;
};

// Builds the JSON array of ten levels: odd levels hold oddNodes, even ones evenNodes, and level 10
// the single node 10. Levels up to pathUpTo carry path 1 and the others 0, so pathUpTo 2 marks
// levels 1 and 2 as walked and the default 0 marks none.
std::string levels(const char* oddNodes = "[17,11]", const char* evenNodes = "[18,12,16]",
                   int64_t pathUpTo = 0) {
    std::string out;
    for (int64_t l = 1; l <= 10; ++l)
        out += fmt::format(R"({}{{"level":{},"path":{},"nodes":{}}})", l == 1 ? "" : ",", l,
                           l <= pathUpTo ? 1 : 0, l == 10 ? "[10]" : (l % 2 ? oddNodes : evenNodes));
    return "[" + out + "]";
}

// Runs the game's real wiring with requests held back: a request stays in recorder until the test
// calls its callback, so the test decides when the answer comes and what it holds. Toasts land in
// a vector in the order shown.
struct LabyrinthScreen : test::ScreenGame {
    LabyrinthScreen() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;
    std::vector<std::string> toasts;

    void SetUp() override {
        test::ScreenGame::SetUp();
        // The sink has to be in place before the screen opens, since opening is what sends the
        // load that openWith answers.
        game().requestRoute.setSink(recorder.sink());
        for (const char* p : {"pillageShop", "pillageRewardSelect", "pillageVictory", "pillageEnemyInfo"}) {
            // A real screen keeps its own layout: with the fixture's it would lack the children it needs.
            if (game().panels.find(p)) continue;
            game().popInfo.set(
                p, PanelRow{.path = std::string("game.ui.fixture.") + p, .csbName = "fixtureBox"});
            game().panels.add(p, [](PanelContext& c) { return std::make_shared<Stub>(c); });
        }
        game().panelContext.hooks.showToast = [this](const std::string& t, int) { toasts.push_back(t); };
    }
    double now() { return game().getServerTime(); }
    // Searches from the newest request back, so a repeated action gives its latest sending, and
    // null when there is none. The pointer leads into recorder.sent and must not be used after
    // that list is cleared.
    RecordedRequest* last(int64_t action) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == "ReqLabyrinthAction" && it->msg.getInt("action", -1) == action) return &*it;
        return nullptr;
    }
    // lv goes in as raw JSON and must be a whole array, as levels() returns it. cur_level and
    // cur_node say where the run stands; 0 and 0 is a run with no step taken.
    std::string map(int64_t cur_map, int64_t level, int64_t node, int64_t status, const std::string& lv) {
        return fmt::format(
            R"({{"cur_map":{},"cur_level":{},"cur_node":{},"status":{},"hero_lvl":20,"level":{}}})", cur_map,
            level, node, status, lv);
    }
    // Opens the screen and answers its load.
    void openWith(const std::string& mapJson, double expiresIn = 3600) {
        screen().open("pillage");
        screen().wait(0.1);
        RecordedRequest* load = last(0);
        ASSERT_NE(load, nullptr) << "the screen loads the run itself";
        // The expiry is an absolute server time in whole seconds, so a negative expiresIn loads a
        // run that has already ended. The lab_npc entry gives level 1, node 2 a power of 123456,
        // which card 3 shows as 123K.
        load->callback(
            RpcRet{},
            V(fmt::format(
                R"({{"action":0,"expired":{},"map":{},"lab_hero":[{{"slot":1,"owner":0,"hero_id":3,"cur_hp":5,"max_hp":10}}],)"
                R"("lab_npc":[{{"level":1,"node":2,"team_hero":[{{"gid":1000100,"hero_power":123456}}]}}]}})",
                static_cast<int64_t>(now() + expiresIn), mapJson)));
        screen().wait(1.5);
    }
    eng::Node* card(int k) { return screen().find(fmt::format("pillage/card{}", k)); }
    eng::Node* part(int k, const char* name) {
        eng::Node* c = card(k);
        return c ? c->findChildByName(name) : nullptr;
    }
    // A missing card, a missing part and a hidden part all read as false, so a false result alone
    // doesn't prove that the part exists.
    bool shownPart(int k, const char* name) {
        eng::Node* p = part(k, name);
        return p && p->isVisible();
    }
    void tapFace(int k) {
        eng::Node* face = part(k, "Button");
        ASSERT_NE(face, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*face));
        screen().wait(0.1);
    }
    bool isShown(const char* panel) { return game().pnlMgr.isShow(panel); }
    // The two-button dialog on screen, by its registry name ("showConfirmTips" and its handle).
    std::string dialogShown() {
        // Handle 0 is the bare name and later handles append their number, as in showConfirmTips3.
        // The search stops at handle 9, and an empty result means no dialog is visible.
        for (int handle = 0; handle < 10; ++handle) {
            const std::string name =
                handle == 0 ? "showConfirmTips" : fmt::format("showConfirmTips{}", handle);
            if (eng::Node* n = screen().find(name); n && n->isVisible()) return name;
        }
        return "";
    }
    // Reads track 0 of the nodeSpine child. A null holder, a missing or different child and an
    // idle track all give "none", so a comparison fails with a readable value instead of
    // dereferencing null.
    std::string playing(eng::Node* holder) {
        auto* s = holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName("nodeSpine")) : nullptr;
        const std::string* a = s ? s->getCurrentAnimation(0) : nullptr;
        return a ? *a : "none";
    }
};

TEST_F(LabyrinthScreen, TheLoadedBoardAndItsTaps) {
    openWith(map(1, 0, 0, 9, levels()));
    EXPECT_EQ(screen().text("pillage/number"), "0/30");
    ASSERT_NE(card(2), nullptr);
    EXPECT_TRUE(card(2)->isVisible());
    EXPECT_TRUE(shownPart(2, "spine1")) << "a selectable level-1 node is highlighted";
    EXPECT_TRUE(shownPart(3, "spine1"));
    EXPECT_FALSE(shownPart(4, "spine1")) << "level 2 is face up, not selectable";
    EXPECT_TRUE(shownPart(4, "Button"));
    EXPECT_TRUE(shownPart(8, "Image_58")) << "an enemy three levels ahead is hidden";
    auto* power = dynamic_cast<eng::Text*>(part(3, "nodePowerNum"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getString(), "123K");
    const std::string left = screen().text("pillage/endTime").value_or("");
    // The expiry lay 3600 s ahead and the wait in openWith used about 1.5 s, which leaves 59
    // minutes and some seconds; comparing five characters leaves the seconds free.
    EXPECT_EQ(left.substr(0, 5), "00:59") << left;
    EXPECT_EQ(game().data.get("my_pillage_hero").size(), 1u);

    // A hidden enemy: the toast only.
    tapFace(8);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], game().panelContext.text.lan("未解锁"));

    // The heal node in state 7: the confirm sends action 1 with its index.
    tapFace(2);
    screen().wait(0.4);
    const std::string dialog = dialogShown();
    ASSERT_FALSE(dialog.empty()) << "the confirm dialog";
    EXPECT_EQ(screen().text(dialog + "/lblTitle"), game().panelContext.text.lan("治疗"));
    ASSERT_TRUE(screen().tap(dialog + "/btnConfirm"));
    screen().wait(0.3);
    RecordedRequest* step = last(1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->msg.getInt("path"), 1);
    // The answer moves the run to level 1, node 1 and marks level 1 as walked, which turns the
    // progress from 0/30 into 1/30.
    step->callback(RpcRet{}, V(fmt::format(R"({{"action":1,"map":{}}})",
                                           map(1, 1, 1, 9, levels("[17,11]", "[18,12,16]", 1)))));
    screen().wait(1.0);
    EXPECT_EQ(screen().text("pillage/number"), "1/30");
    EXPECT_NE(part(2, "token"), nullptr) << "the token stands on the heal node";

    // The run's end passes: "已过期".
    game().data.setOneValue("user", {"x"}, Value(1));
    screen().wait(0.1);
    screen().back();
    screen().wait(0.5);
    EXPECT_FALSE(isShown("pillage"));
    EXPECT_EQ(game().data.get("my_pillage_hero").size(), 0u) << "closing empties the roster";
}

TEST_F(LabyrinthScreen, TheShopFollowsAStepButNeverAnExit) {
    // An expiry 5 s in the past shows the ended text in place of a countdown. Node 16 stands first
    // in the even levels here, so that node 1 of level 2 is the shop.
    openWith(map(1, 1, 1, 9, levels("[17,11]", "[16,12,18]", 1)), -5);
    EXPECT_EQ(screen().text("pillage/endTime"), game().panelContext.text.lan("已过期"));
    // Feeds the step's result straight to the "pillage_refresh" handler, without a tap or a
    // recorded request, so the delay is measured from this call.
    auto stepOntoShop = [&] {
        game().runtime.otherHandler.call("pillage_refresh",
                                         V(fmt::format(R"({{"action":1,"map":{}}})",
                                                       map(1, 2, 1, 0, levels("[17,11]", "[16,12,18]", 2)))));
    };
    stepOntoShop();
    screen().wait(0.4);
    EXPECT_FALSE(isShown("pillageShop"));
    screen().wait(0.2);
    EXPECT_TRUE(isShown("pillageShop")) << "0.5 s after the step";
    // The shop has to be shut again, or the last check would see the one opened by the first step.
    game().pnlMgr.close("pillageShop", true);
    screen().wait(0.3);

    stepOntoShop();
    screen().wait(0.1);
    screen().back();
    // The exit came 0.1 s after the step; this wait runs well past the moment the shop would have
    // opened.
    screen().wait(1.0);
    EXPECT_FALSE(isShown("pillageShop")) << "the exit cancels the follow-up";
}

TEST_F(LabyrinthScreen, ReloadsBackOffAndGiveUp) {
    openWith(map(1, 0, 0, 9, levels()));
    auto loads = [&] {
        return std::count_if(recorder.sent.begin(), recorder.sent.end(), [](const RecordedRequest& r) {
            return r.name == "ReqLabyrinthAction" && r.msg.getInt("action", -1) == 0;
        });
    };
    ASSERT_EQ(loads(), 1);
    game().runtime.otherHandler.call("pillage_refresh", V(R"({"action":-2})"));
    // Each gap is checked 0.1 s before and 0.1 s after its end. The next refusal is delivered
    // after the second check, so the following gap starts from there and the extra 0.1 s doesn't
    // add up.
    for (const double gap : {1.0, 2.0, 4.0}) {
        const auto before = loads();
        screen().wait(gap - 0.1);
        EXPECT_EQ(loads(), before) << "not before " << gap << " s";
        screen().wait(0.2);
        ASSERT_EQ(loads(), before + 1) << "after " << gap << " s";
        last(0)->callback(RpcRet{}, V(R"({"action":-2})"));
    }
    // One load and three reloads make 4. Ten seconds outlast the 8 s that a further doubling would
    // take.
    screen().wait(10);
    EXPECT_EQ(loads(), 4) << "three reloads in a row at most";
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], game().panelContext.text.lan("迷宫数据已变化，请重新进入"));
}

TEST_F(LabyrinthScreen, EndButtonsByMapAndTheChest) {
    // Map 2 done with the hard map shut: one "下一局" button in the middle.
    openWith(map(2, 10, 1, 9, levels("[11,11]", "[12,12,12]", 10)));
    eng::Node* easy = screen().find("pillage/easyBtn");
    ASSERT_NE(easy, nullptr);
    std::vector<eng::Node*> easies;
    // The whole tree is walked because find returns a single node, and a second visible button of
    // that name must be caught too. A std::function lets the lambda call itself.
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName() == "easyBtn" && c->isVisible()) easies.push_back(c.get());
            walk(*c);
        }
    };
    walk(*game().pnlMgr.get("pillage")->root());
    ASSERT_EQ(easies.size(), 1u);
    EXPECT_EQ(easies[0]->getPositionX(), 360);
    auto* lbl = dynamic_cast<eng::Text*>(easies[0]->findChildByName("easyLbl"));
    ASSERT_NE(lbl, nullptr);
    EXPECT_EQ(lbl->getString(), game().panelContext.text.lan("下一局"));
    auto* w = dynamic_cast<eng::Widget*>(easies[0]);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isTouchEnabled());
    screen().tapAt(ScreenDriver::centreOf(*easies[0]));
    screen().wait(0.1);
    RecordedRequest* start = last(1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->msg.getInt("path"), 3);
    screen().back();
    screen().wait(0.5);

    // Map 1 with the chest ready: the ready loop, then its opening and the next button.
    recorder.sent.clear();
    // The list was cleared so that a load which isn't sent shows as null, not as the first run's
    // load. Status 2 marks the chest as ready, and the answer to action 10 below brings status 9.
    openWith(map(1, 10, 1, 2, levels("[11,11]", "[12,12,12]", 10)));
    eng::Node* chest = screen().find("pillage/chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(playing(chest), "13") << "made ready: the ready loop at once";
    screen().tapAt(ScreenDriver::centreOf(*chest));
    screen().wait(0.1);
    RecordedRequest* open = last(10);
    ASSERT_NE(open, nullptr);
    open->callback(RpcRet{}, V(fmt::format(R"({{"action":10,"map":{},"drops":{{"details":[]}}}})",
                                           map(1, 10, 1, 9, levels("[11,11]", "[12,12,12]", 10)))));
    screen().wait(0.1);
    EXPECT_EQ(playing(chest), "14") << "the opening";
    screen().wait(1.0);
    EXPECT_FALSE(chest->isVisible());
    eng::Node* next = nullptr;
    std::function<void(eng::Node&)> findNext = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName() == "nextBtn" && c->isVisible()) next = c.get();
            findNext(*c);
        }
    };
    findNext(*game().pnlMgr.get("pillage")->root());
    EXPECT_NE(next, nullptr) << "map 1 leads on to map 2";
}

}  // namespace
}  // namespace zq
