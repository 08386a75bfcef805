// The championship's screens over a whole game with real touches and recorded requests: panel match from a
// stored reply on each tab (pagers, arrows and swipes, the group menu, set-team, heads by mode, replay
// buttons, the clock's re-query), the fight record, the past champions and the championship teams with their
// redraw from the stored teams and heroes.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/ui/widget/SwipePager.h"
#include "unit/app/ScreenFixture.h"
#include "unit/arena/ArenaRows.h"
#include "unit/arena/ArenaScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

using test::kArenaMe;

// Group g's entrants are g * 100 + 1 ... g * 100 + 8; the seeds 901 and 908.
int64_t entrant(int g, int k) {
    // Group 3's sixth entrant is 306. For groups 1 to 6 the results run from 101 to 608, so they
    // cannot collide with the seeds.
    return g * 100 + k;
}

// Drives the real panels against a reply written straight into the store. Requests are recorded
// and stay unanswered until a test calls their callback itself, which lets it choose when and with
// what the server replies.
struct ChampionshipScreens : test::ArenaScreenGame {
    double now() { return game().getServerTime(); }
    std::string lan(std::string_view s, LanParams p = {}) { return game().text.lan(s, p); }

    // A stored championship reply: `groups` overrides a bracket's 15 ids (default: the entrants only).
    void store(int64_t round, std::map<int, std::vector<int64_t>> groups = {}, int64_t roundEnd = 3600,
               std::string honor = "[]") {
        // Every time in the reply is an offset from the server clock, because the panel's
        // countdown compares against that same clock.
        const auto t = static_cast<int64_t>(now());
        std::string players, list;
        // Skips empty slots, since 0 is no player. An id that stands in several slots gets an
        // identical row for each. Levels vary with the id: 302 gives 10 + 302 % 7 = 11. Odd ids
        // carry a union flag and even ones an empty string, so both forms occur.
        auto addPlayer = [&](int64_t id) {
            if (id == 0) return;
            players +=
                fmt::format(R"({}{{"user_id":{},"name":"P{}","avatar":1,"usr_lvl":{},"ally_flag":"{}"}})",
                            players.empty() ? "" : ",", id, id, 10 + id % 7, id % 2 ? "UF" : "");
        };
        for (int b = 0; b <= 6; ++b) {
            std::vector<int64_t> ids(15, 0);
            // Bracket 0 starts empty and then gets just the two seeds in slots 1 and 8; slots 2 to
            // 7 wait for the group winners.
            for (int k = 1; k <= 8; ++k) ids[static_cast<size_t>(k - 1)] = b == 0 ? 0 : entrant(b, k);
            if (b == 0) ids[0] = 901, ids[7] = 908;
            // An override replaces the whole list, seeds included, so a test that passes bracket 0
            // must put 901 and 908 in again. It should hold all fifteen ids, with zeros for the
            // empty slots.
            if (groups.count(b)) ids = groups[b];
            for (int64_t id : ids) addPlayer(id);
            std::string row;
            for (int64_t id : ids) row += (row.empty() ? "" : ",") + std::to_string(id);
            list += fmt::format(R"({}{{"group":{},"user_id":[{}]}})", list.empty() ? "" : ",", b, row);
        }
        // Added even when the player is in no bracket, so the own record can be found in every
        // stored reply.
        addPlayer(kArenaMe);
        // Braces are doubled because fmt reads a single one as a placeholder. The group stage ends
        // a day after the round, so the two countdowns can never show the same time.
        const std::string reply = fmt::format(
            R"({{"action":0,"match":{{"season_bgn":{},"season_end":{},"round":{},"round_end":{},"group_end":{}}},)"
            R"("honor":{},"player":[{}],"group":[{}]}})",
            t - 100, t + 7 * 86400, round, t + roundEnd, t + roundEnd + 86400, honor, players, list);
        game().dataIndex.setData("ReqArenaUserChampionshipAction", V(reply));
    }
    // Group 3 after round 1, the player in slot 1 and through to slot 9.
    std::vector<int64_t> groupAfterRound1() {
        // The player takes the place of 301 and beats 302; 303, 306 and 307 win the other three
        // fights. Slots 13 to 15 stay empty, so the semi-finals are still open.
        std::vector<int64_t> ids(15, 0);
        for (int k = 1; k <= 8; ++k) ids[static_cast<size_t>(k - 1)] = entrant(3, k);
        ids[0] = kArenaMe;
        ids[8] = kArenaMe, ids[9] = entrant(3, 3), ids[10] = entrant(3, 6), ids[11] = entrant(3, 7);
        return ids;
    }
    void open() {
        screen().open("match");
        screen().wait(0.4);
    }
    // Returns null when the node is missing or is no SwipePager. page() passes that null on, so
    // slot() gives null too instead of crashing.
    SwipePager* pager(const char* name = "myScrollView") {
        return dynamic_cast<SwipePager*>(screen().find(std::string("match/") + name));
    }
    eng::Node* page() { return pager() ? pager()->getCurPageCell() : nullptr; }
    // The head cell of a slot in the shown group page, or in the finals bracket.
    eng::Node* slot(int s, bool finals = false) {
        // The search starts at the page on show because other pages of the pager hold slots under
        // the same names; a search from the panel's root could find a neighbour's slot.
        eng::Node* item = finals ? screen().find("match/nodeFinalsMatchItem") : page();
        eng::Node* holder = item ? item->findChildByName(fmt::format("nodeHeadSlot{}", s)) : nullptr;
        return holder ? holder->findChildByName("pnl01_a3") : nullptr;
    }
    std::string nameIn(eng::Node* cell) { return textIn(cell, "lblPlayerName_a3"); }
    std::string plate() {
        SwipePager* names = pager("myScrollView1");
        // The name pager is separate from the bracket pager, so comparing this text and a player's
        // name after a move checks that both moved together.
        return names ? textIn(names->getCurPageCell(), "lblGroupName_m") : "<none>";
    }
    void tapNode(eng::Node* n) {
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with the touch missing and fails at its next expectation.
        ASSERT_NE(n, nullptr);
        // The touch goes to the node's position on screen, so it takes the normal input path, and
        // a disabled or covered node gets no direct call.
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
    }
    void tapIn(eng::Node* parent, const char* name) {
        tapNode(parent ? parent->findChildByName(name) : nullptr);
    }
    std::vector<const RecordedRequest*> champRequests(int64_t action) {
        std::vector<const RecordedRequest*> out;
        // A request without an action reads as -1 and so never counts as action 0. The pointers
        // refer to entries of the recorder's list, so tests fetch them again after further
        // requests may have been sent.
        for (const RecordedRequest& r : recorder.sent)
            if (r.name == "ReqArenaUserChampionshipAction" && r.msg.getInt("action", -1) == action)
                out.push_back(&r);
        return out;
    }
    std::string tab(int i) { return screen().visible(fmt::format("match/lblTabOn{}", i)) ? "on" : "off"; }
};

TEST_F(ChampionshipScreens, TheGroupsTabPagesLoopsAndIgnoresOtherTabs) {
    // Only group 3 is overridden, so the other groups still have their plain entrants and no
    // winners.
    store(2, {{3, groupAfterRound1()}});
    open();
    ASSERT_TRUE(isShown("match"));
    EXPECT_EQ(tab(2), "on") << "before the finals the groups tab comes first";
    EXPECT_EQ(plate(), lan("{1}组", {Value("C")})) << "the own group";
    EXPECT_EQ(screen().text("match/lblRoundTitle"), lan("晋级赛第{1}轮", {Value(int64_t{2})}));
    EXPECT_TRUE(screen().visible("match/lblCountdown"));
    EXPECT_NE(screen().text("match/lblCountdown")->find(lan("战斗开始倒计时")), std::string::npos);

    // Round 1 is decided: winners lit, losers grey, slot 9 with its replay and fight id 3009.
    EXPECT_EQ(nameIn(slot(9)), "P" + std::to_string(kArenaMe));
    EXPECT_TRUE(shownIn(slot(9), "btnVideo_a3"));
    // The replay button carries its fight id as its tag: 3 * 1000 + 9.
    EXPECT_EQ(slot(9)->findChildByName("btnVideo_a3")->getTag(), 3009);
    EXPECT_TRUE(shownIn(page(), "img01_09"));
    EXPECT_FALSE(shownIn(page(), "img02_09"));
    EXPECT_TRUE(shownIn(page(), "sp09_13")) << "slot 9 waits for its semi-final";
    EXPECT_EQ(textIn(slot(13), "lblArenaRank_a3"), "2") << "an empty slot shows its stage number";
    EXPECT_FALSE(shownIn(slot(13), "imgPlayerHead_a3"));

    // Arrows: right to D, left twice to B; left from A shows F (looping), and the name pager follows.
    tapNode(screen().find("match/btnRightArrow"));
    // The slide has to finish first, because an arrow tap during a slide is dropped and the next
    // step would go missing.
    screen().wait(0.5);
    EXPECT_EQ(plate(), lan("{1}组", {Value("D")}));
    EXPECT_EQ(nameIn(slot(1)), "P401");
    // Three steps from D lead over C and B to A, the first page, so that the next tap has to wrap
    // around.
    for (int i = 0; i < 3; ++i) {
        tapNode(screen().find("match/btnleftArrow"));
        screen().wait(0.5);
    }
    EXPECT_EQ(plate(), lan("{1}组", {Value("A")}));
    tapNode(screen().find("match/btnleftArrow"));
    screen().wait(0.5);
    EXPECT_EQ(plate(), lan("{1}组", {Value("F")}));
    EXPECT_EQ(nameIn(slot(1)), "P601");

    // A second arrow tap mid-slide is ignored.
    tapNode(screen().find("match/btnRightArrow"));
    // tapNode waits only 0.1 seconds, so this second touch falls inside the slide. From F one step
    // shows A; had both counted, the plate would read B.
    tapNode(screen().find("match/btnRightArrow"));
    screen().wait(0.5);
    EXPECT_EQ(plate(), lan("{1}组", {Value("A")}));

    // Swipes: 30 px left pages to the next group, 15 px does nothing.
    const eng::Vec2 at = ScreenDriver::centreOf(*screen().find("match/pnlScrollView")) + eng::Vec2{0, -300};
    // The two drags place the swipe threshold somewhere between 15 and 30 px without fixing its
    // exact value.
    screen().dragAt(at, {at.x - 30, at.y}, 3);
    screen().wait(0.5);
    EXPECT_EQ(plate(), lan("{1}组", {Value("B")}));
    screen().dragAt(at, {at.x - 15, at.y}, 3);
    screen().wait(0.5);
    EXPECT_EQ(plate(), lan("{1}组", {Value("B")}));

    // On the finals tab the arrows and swipes do nothing.
    tapNode(screen().find("match/tab3"));
    EXPECT_EQ(tab(3), "on");
    // The pagers are out of sight here, so the effect is checked after going back: the groups tab
    // must still be on B.
    tapNode(screen().find("match/btnRightArrow"));
    screen().dragAt(at, {at.x - 60, at.y}, 3);
    screen().wait(0.5);
    tapNode(screen().find("match/tab2"));
    EXPECT_EQ(plate(), lan("{1}组", {Value("B")}));
}

TEST_F(ChampionshipScreens, HeadsReplaysSetTeamAndTheGroupMenu) {
    store(2, {{3, groupAfterRound1()}});
    open();
    // Round 2: an entrant head opens the card with the championship layer; the own head nothing.
    tapIn(slot(3), "imgPlayerHead_a3");
    ASSERT_TRUE(isShown("friendInfo2"));
    game().pnlMgr.close("friendInfo2");
    // The card has to be gone before the next touch, or it could take the touch meant for the
    // bracket underneath.
    screen().wait(0.4);
    tapIn(slot(1), "imgPlayerHead_a3");
    EXPECT_FALSE(isShown("friendInfo2")) << "the player's own head";
    // The empty slot hides its head picture, so the touch goes to the centre of the cell itself.
    tapNode(slot(13));
    EXPECT_FALSE(isShown("friendInfo2")) << "an empty slot";

    // The replay routes to the record with the fight id.
    tapIn(slot(9), "btnVideo_a3");
    // Action 3 asks for one fight's record. The id sent is the button's tag, so it must survive
    // the way from the bracket to the request.
    auto fights = champRequests(3);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]->msg.getInt("fight_id"), 3009);

    // Set-team opens the own teams while the player is in.
    tapNode(screen().find("match/btnSetTeam"));
    // The player won slot 1 and now waits in slot 9, so the out test lets the button through.
    EXPECT_TRUE(isShown("matchTeam"));
    game().pnlMgr.close("matchTeam");
    screen().wait(0.4);

    // The group menu marks C; a tap outside hides it; choosing E re-pages both pagers.
    tapNode(pager("myScrollView1")->getCurPageCell()->findChildByName("imgGroupBg_m"));
    EXPECT_TRUE(screen().visible("match/menuGroup"));
    // The mark follows the page on show, and group letters count from 1: C is 3 and E is 5.
    EXPECT_TRUE(screen().visible("match/lblGroupOn3"));
    EXPECT_FALSE(screen().visible("match/lblGroupOn5"));
    screen().tapAt({360, 300});
    screen().wait(0.1);
    EXPECT_FALSE(screen().visible("match/menuGroup"));
    tapNode(pager("myScrollView1")->getCurPageCell()->findChildByName("imgGroupBg_m"));
    tapNode(screen().find("match/group5"));
    EXPECT_FALSE(screen().visible("match/menuGroup"));
    EXPECT_EQ(plate(), lan("{1}组", {Value("E")}));
    // Slot 2 of group 5 is 502, which shows that the bracket pager moved along with the plate.
    EXPECT_EQ(nameIn(slot(2)), "P502");
}

TEST_F(ChampionshipScreens, AnOutPlayerCannotSetTeams) {
    // Group 3 after round 1 with the player beaten in slot 1.
    std::vector<int64_t> ids = groupAfterRound1();
    // With 302 in slot 9 the player's fight is decided against them. The player is still listed in
    // slot 1, so what blocks the button is being out, not being absent.
    ids[8] = entrant(3, 2);
    store(2, {{3, ids}});
    open();
    EXPECT_TRUE(slot(1)->findChildByName("imgPlayerHead_a3")->getTag() == kArenaMe);
    tapNode(screen().find("match/btnSetTeam"));
    EXPECT_FALSE(isShown("matchTeam"));
    // Out is a property of the player's bracket, not of the tab, so the finals tab must refuse as
    // well.
    tapNode(screen().find("match/tab3"));
    tapNode(screen().find("match/btnSetTeam"));
    EXPECT_FALSE(isShown("matchTeam"));
}

TEST_F(ChampionshipScreens, TheFinalsTabBeforeAndFromRound4) {
    store(3);
    open();
    tapNode(screen().find("match/tab3"));
    // Until round 4 the finals tab shows the seeds alone, on their own head nodes, and not the
    // bracket item that slot(s, true) searches.
    EXPECT_TRUE(screen().visible("match/pnlSeedInfo"));
    EXPECT_FALSE(screen().visible("match/pnlBottom"));
    EXPECT_FALSE(screen().visible("match/nodeFinalsMatchItem"));
    EXPECT_EQ(screen().text("match/lblRoundTitle"), lan("决赛"));
    eng::Node* seed = screen().find("match/nodeFinalsHead8")->findChildByName("pnl01_a3");
    EXPECT_EQ(nameIn(seed), "P908");
    tapIn(seed, "imgPlayerHead_a3");
    ASSERT_TRUE(isShown("friendInfo2"));
    EXPECT_FALSE(screen().visible("friendInfo2/btnLineup")) << "seed heads open mode 1";
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);

    // Round 4: the finals bracket with the plate, both arrows grey; group winners in slots 2-7.
    std::vector<int64_t> finals(15, 0);
    // Group g's winner goes to index g, which is slot g + 1: group 1's winner 101 stands in slot 2
    // and group 6's winner 601 in slot 7.
    finals[0] = 901, finals[7] = 908;
    for (int g = 1; g <= 6; ++g) finals[static_cast<size_t>(g)] = entrant(g, 1);
    store(4, {{0, finals}});
    // Writing the store does not redraw this panel by itself; the refresh event makes the open
    // panel read the new reply.
    game().runtime.otherHandler.call("match_refresh");
    screen().wait(0.1);
    EXPECT_EQ(tab(3), "on");
    EXPECT_TRUE(screen().visible("match/nodeFinalsMatchItem"));
    EXPECT_TRUE(screen().visible("match/pnlBottom"));
    EXPECT_EQ(textIn(screen().find("match/nodeFinalsMacthGroupItem"), "lblGroupName_m"), lan("决赛"));
    EXPECT_EQ(screen().text("match/lblRoundTitle"), lan("{1}强争夺赛", {Value(int64_t{4})}));
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(screen().find("match/btnleftArrow"))->isTouchEnabled());
    EXPECT_EQ(nameIn(slot(2, true)), "P101");
    tapIn(slot(2, true), "imgPlayerHead_a3");
    ASSERT_TRUE(isShown("friendInfo2"));
    EXPECT_FALSE(screen().visible("friendInfo2/btnLineup")) << "finals entrants open mode 1 before round 5";
    game().pnlMgr.close("friendInfo2");
    screen().wait(0.4);

    // Round 5: finals entrants open mode 2.
    finals[8] = 901, finals[9] = entrant(2, 1), finals[10] = entrant(4, 1), finals[11] = 908;
    // Round of eight decided: 901 beat 101, 201 beat 301, 401 beat 501 and 908 beat 601. The head
    // tapped next, 101, has already lost, so the card's mode follows the round and not the
    // player's fate.
    store(5, {{0, finals}});
    game().runtime.otherHandler.call("match_refresh");
    screen().wait(0.1);
    tapIn(slot(2, true), "imgPlayerHead_a3");
    ASSERT_TRUE(isShown("friendInfo2"));
    EXPECT_FALSE(screen().visible("friendInfo2/btnLineup")) << "the buttons come with the profile";
    const RecordedRequest* profile = nullptr;
    // Keeps the last match on purpose: cards opened earlier in this test may have sent the same
    // request, and only the newest one belongs to the card on show.
    for (const RecordedRequest& r : recorder.sent)
        if (r.name == "ReqGetUserProfile") profile = &r;
    ASSERT_NE(profile, nullptr);
    // Answers with the id that was asked for, so the card receives the profile of the player it
    // was opened with.
    profile->callback(RpcRet{},
                      Value::record({{"user", Value::record({{"user_id", profile->msg.get("user_id")}})}}));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("friendInfo2/btnLineup"));
    // The finals are bracket 0, so the fight id is 0 * 1000 + 9 and equals the slot number.
    EXPECT_EQ(slot(9, true)->findChildByName("btnVideo_a3")->getTag(), 9);
}

TEST_F(ChampionshipScreens, TheClockRequeriesOnceAndRedrawsOnANewRound) {
    std::vector<int64_t> entrants = groupAfterRound1();
    // Clears slots 9 to 15 and keeps the eight entrants, which is how the group looks while round
    // 1 is still being fought.
    std::fill(entrants.begin() + 8, entrants.end(), 0);
    // The round ends two seconds after storing, so the countdown reaches zero within the test's
    // own waiting time.
    store(1, {{3, entrants}}, 2);
    open();
    EXPECT_TRUE(screen().visible("match/lblCountdown"));
    // Just past zero the label is already hidden, while the re-query is still due; the next 0.6
    // seconds carry the test past it.
    screen().wait(2.2);
    EXPECT_FALSE(screen().visible("match/lblCountdown"));
    screen().wait(0.6);
    auto queries = champRequests(0);
    ASSERT_EQ(queries.size(), 1u) << "one re-query half a second after zero";
    // The same round again: silence, no further request.
    RpcCallback answer = queries[0]->callback;
    // The reply table is empty and the store still holds round 1, so the panel finds no change.
    // The three seconds after it would reveal a clock that keeps asking.
    answer(RpcRet{.retcode = WCODE::OK}, Value::newTable());
    screen().wait(3);
    EXPECT_EQ(champRequests(0).size(), 1u);
    EXPECT_FALSE(screen().visible("match/lblCountdown"));
    // A tab change starts the clock again, which finds zero and asks once more; a new round re-derives.
    tapNode(screen().find("match/tab3"));
    tapNode(screen().find("match/tab2"));
    screen().wait(1.2);
    queries = champRequests(0);
    // At least two, because the exact number depends on how often the tab changes restarted the
    // clock; the last request is the one answered below.
    ASSERT_GE(queries.size(), 2u);
    // The new round must be in the store before the callback runs, since the answer's own table is
    // empty and the panel takes the round from the store.
    store(2, {{3, groupAfterRound1()}}, 3600);
    queries.back()->callback(RpcRet{.retcode = WCODE::OK}, Value::newTable());
    screen().wait(0.1);
    EXPECT_EQ(screen().text("match/lblRoundTitle"), lan("晋级赛第{1}轮", {Value(int64_t{2})}));
    EXPECT_EQ(plate(), lan("{1}组", {Value("C")})) << "the pagers show the current group again";
    EXPECT_EQ(nameIn(slot(9)), "P" + std::to_string(kArenaMe));
    // The clock had stopped at zero, so a visible countdown shows that the new round started it
    // again.
    EXPECT_TRUE(screen().visible("match/lblCountdown"));
}

TEST_F(ChampionshipScreens, TheHonourTabHasNoTitleNorTimer) {
    store(
        7, {}, 3600,
        R"([{"user_id":901,"name":"","avatar":1,"usr_lvl":20,"ally_flag":"AB"},{"user_id":0},{"user_id":5005,"name":"Zed"}])");
    // The three winners differ on purpose: the first has an empty name, the second has id 0 and so
    // no panel, and the third lacks a level and a union flag, which fall back to Lv.1 and two
    // dashes.
    open();
    tapNode(screen().find("match/tab1"));
    EXPECT_TRUE(screen().visible("match/pnlPlayer1"));
    EXPECT_FALSE(screen().visible("match/pnlPlayer2"));
    EXPECT_TRUE(screen().visible("match/pnlPlayer3"));
    EXPECT_EQ(screen().text("match/lblPlayerName1"), lan("新玩家"));
    EXPECT_EQ(screen().text("match/lblPlayerUnion1"), "[AB]");
    EXPECT_EQ(screen().text("match/lblPlayerUnion3"), "--");
    EXPECT_EQ(screen().text("match/lblPlayerLevel3"), "Lv.1");
    EXPECT_FALSE(screen().visible("match/pnlRoundInfo"));
    // Player 5005 is in no bracket and so not in the reply's player list, whereas 901 is there as
    // a seed; that decides which of the two heads opens a card.
    tapNode(screen().find("match/imgHead3"));
    EXPECT_FALSE(isShown("friendInfo2")) << "no championship record for that player";
    tapNode(screen().find("match/imgHead1"));
    EXPECT_TRUE(isShown("friendInfo2"));
}

// ---- The fight record ------------------------------------------------------------------------------------

TEST_F(ChampionshipScreens, TheRecordListsBattlesByNumberAndReplaysThem) {
    // The battles arrive as 3, 1 and one without a number, so the list has to sort by seqno and
    // drop the last. Battle 1 has an empty right side, and battle 3 has heroes on both, with a win
    // for the right.
    screen().open("matchRecord", V(R"({"fight_id":3009,"data":{"fight":{"fight_id":3009,
        "player_a":{"user_id":301,"name":"Ann","avatar":1,"usr_lvl":9,"ally_flag":"AB","ally_name":"Alpha"},
        "player_b":{"user_id":0},
        "overview":[
          {"seqno":3,"result":2,"team_a":{"hero":[{"gid":1000100,"lvl":5,"cur_hp":-1}]},"team_b":{"hero":[{"gid":1000200,"lvl":6}]}},
          {"seqno":1,"result":1,"team_a":{"hero":[{"gid":1000100,"lvl":5,"cur_hp":10}]},"team_b":{"hero":[]}},
          {"result":1}]}}})"));
    screen().wait(0.6);
    EXPECT_TRUE(screen().visible("matchRecord/pnlPlayer1"));
    EXPECT_FALSE(screen().visible("matchRecord/pnlPlayer2")) << "player_b without an id";
    EXPECT_EQ(screen().text("matchRecord/lblUnion1"), "[AB]Alpha");
    const auto rows = test::arenaRows(screen(), "matchRecord");
    ASSERT_EQ(rows.size(), 2u) << "the entry without a number is skipped; the gap hides nothing";
    EXPECT_EQ(textIn(rows[0], "lblRoundName"), lan("第{1}轮", {Value(int64_t{1})}));
    EXPECT_EQ(textIn(rows[1], "lblRoundName"), lan("第{1}轮", {Value(int64_t{3})}));
    EXPECT_FALSE(shownIn(rows[0], "btnVideo")) << "one side fielded nobody";
    EXPECT_TRUE(shownIn(rows[1], "btnVideo"));
    // Returns a marker when the picture is missing, so the search for "Win" fails as an
    // expectation instead of dereferencing null.
    auto pic = [](eng::Node* row, const char* name) {
        auto* img = dynamic_cast<eng::ImageView*>(row->findChildByName(name));
        return img ? img->getTextureName() : std::string("<none>");
    };
    EXPECT_NE(pic(rows[0], "imgResultL").find("Win"), std::string::npos);
    EXPECT_NE(pic(rows[1], "imgResultR").find("Win"), std::string::npos) << "result 2: the right side won";
    // The words are labels over the pictures, so they follow the language.
    EXPECT_EQ(textIn(rows[0]->findChildByName("imgResultL"), "lblResult"), lan("战斗胜利"));
    EXPECT_EQ(textIn(rows[0]->findChildByName("imgResultR"), "lblResult"), lan("战斗失败"));
    EXPECT_EQ(textIn(rows[1]->findChildByName("imgResultL"), "lblResult"), lan("战斗失败"));
    tapIn(rows[1], "btnVideo");
    auto battles = champRequests(4);
    ASSERT_EQ(battles.size(), 1u);
    EXPECT_EQ(battles[0]->msg.getInt("fight_id"), 3009);
    // Sending the row index would ask for battle 2, which does not exist here; the button has to
    // carry the battle's own number.
    EXPECT_EQ(battles[0]->msg.getInt("seqno"), 3) << "row 2 replays battle 3";
}

// ---- Past champions
// ----------------------------------------------------------------------------------------

TEST_F(ChampionshipScreens, PastChampionsInTheServersOrder) {
    // One champion is the player, without a union, and the other a stranger with an empty name, so
    // the two rows cover both fallbacks and both answers to a tapped head.
    screen().open("matchPastChampion", V(fmt::format(R"({{"data":{{"champion":[
        {{"season":1700000000,"user":{{"user_id":{},"name":"Me","avatar":1,"usr_lvl":30}}}},
        {{"season":1600000000,"user":{{"user_id":4242,"name":"","avatar":1,"usr_lvl":30,"ally_flag":"X","ally_name":"Ex"}}}}]}}}})",
                                                     kArenaMe)));
    screen().wait(0.6);
    const auto rows = test::arenaRows(screen(), "matchPastChampion");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(textIn(rows[0], "lblPlayerName_a1"), "Me");
    EXPECT_EQ(textIn(rows[0], "lblPlayerUnion_a1"), "--");
    EXPECT_EQ(textIn(rows[1], "lblPlayerName_a1"), lan("新玩家"));
    EXPECT_EQ(textIn(rows[1], "lblPlayerUnion_a1"), "[X]Ex");
    // The expected date comes from the same formatter that the game has, so the check does not
    // depend on the machine's time zone.
    EXPECT_NE(textIn(rows[0], "lblTime_a1").find(getYearMonthDayTime(1700000000)), std::string::npos);
    tapIn(rows[0], "imgHead_a1");
    EXPECT_FALSE(isShown("friendInfo2")) << "the player's own win";
    tapIn(rows[1], "imgHead_a1");
    EXPECT_TRUE(isShown("friendInfo2"));
    EXPECT_FALSE(screen().visible("matchPastChampion/lblEmpty"));

    // Both panels are closed first so that the second open starts from its own parameters, where
    // the champion list is missing altogether rather than empty.
    game().pnlMgr.close("friendInfo2");
    game().pnlMgr.close("matchPastChampion");
    screen().wait(0.5);
    screen().open("matchPastChampion", V(R"({"data":{}})"));
    screen().wait(0.6);
    EXPECT_TRUE(test::arenaRows(screen(), "matchPastChampion").empty());
    EXPECT_TRUE(screen().visible("matchPastChampion/lblEmpty")) << "no champion yet says so";
    EXPECT_EQ(screen().text("matchPastChampion/lblEmpty"), lan("暂无记录"));
}

// ---- Championship teams -----------------------------------------------------------------------------------

TEST_F(ChampionshipScreens, TeamsInBothModesAndAfterASave) {
    // Mode 2 shows teams handed over in the parameters instead of the player's own. Team 1 has two
    // heroes and teams 2 and 3 are absent, so all three blocks show the red node, and nothing can
    // be edited.
    screen().open("matchTeam",
                  V(R"({"mode":2,"data":{"team":[{"hero":[{"gid":1000100},{"gid":1000200,"lvl":7}]}]}})"));
    screen().wait(0.6);
    EXPECT_EQ(screen().text("matchTeam/lblTitle"), lan("常用阵容"));
    eng::Node* root = screen().find("matchTeam");
    for (int i = 1; i <= 3; ++i) {
        eng::Node* block = root->findChildByName(fmt::format("nodeTeam{}", i));
        EXPECT_TRUE(shownIn(block, "nodeRed_a4")) << i;
        EXPECT_FALSE(shownIn(block, "btnEdit_a4")) << i;
    }
    eng::Node* head1 = root->findChildByName("nodeTeam1")->findChildByName("nodeTeamHead1_a4");
    EXPECT_EQ(textIn(head1, "lblLevel_headBag00"), "Lv.1") << "a hero without lvl shows level 1";
    game().pnlMgr.close("matchTeam");
    screen().wait(0.4);

    // Mode 1: team 1 full, team 2 with a hero no longer held; saving team 2 redraws it in place.
    for (int64_t i = 1; i <= 6; ++i)
        game().data.set("my_hero", KeyRef(i),
                        V(fmt::format(R"({{"uuid":{0},"seqno":{0},"gid":{1},"level":{2}}})", i,
                                      1000000 + i * 100, 10 + i)));
    // Writes one team the way the store keeps it, with positions counted from 1 in list order: {6,
    // 99} puts hero 6 at position 1 and hero 99 at position 2.
    auto team = [&](int64_t type, std::vector<int64_t> seqnos) {
        std::string heroes;
        for (size_t p = 0; p < seqnos.size(); ++p)
            heroes += fmt::format(R"({}{{"position":{},"seqno":{}}})", p ? "," : "", p + 1, seqnos[p]);
        game().data.set("teams", KeyRef(type),
                        V(fmt::format(R"({{"team_type":{},"team_heros":[{}]}})", type, heroes)));
    };
    team(num(TeamType::TeamTypeMatch1), {1, 2, 3, 4, 5});
    // Hero 99 was never written to my_hero, so the team names two heroes but only one can be
    // resolved, and the block keeps its red node.
    team(num(TeamType::TeamTypeMatch2), {6, 99});
    screen().open("matchTeam");
    screen().wait(0.6);
    root = screen().find("matchTeam");
    EXPECT_EQ(screen().text("matchTeam/lblTitle"), lan("配置阵容"));
    eng::Node* b1 = root->findChildByName("nodeTeam1");
    eng::Node* b2 = root->findChildByName("nodeTeam2");
    EXPECT_FALSE(shownIn(b1, "nodeRed_a4"));
    EXPECT_TRUE(shownIn(b1, "btnEdit_a4"));
    EXPECT_TRUE(shownIn(b2, "nodeRed_a4"));
    // Hero 6 was stored with level 10 + 6, so this head proves that levels come from my_hero and
    // not from the team record.
    EXPECT_EQ(textIn(b2->findChildByName("nodeTeamHead1_a4"), "lblLevel_headBag00"), "Lv.16");
    team(num(TeamType::TeamTypeMatch2), {6, 1, 2, 3, 4});  // as storing the save's reply writes it
    screen().wait(0.05);
    // b2 was fetched before the write, so the redraw must change the existing block; a rebuilt one
    // would leave this pointer stale.
    EXPECT_FALSE(shownIn(b2, "nodeRed_a4")) << "redrawn from the store";
    tapIn(b2, "btnEdit_a4");
    EXPECT_TRUE(isShown("battleTeamSet"));
}

// A hero's new level alone redraws the player's teams; once the panel has closed, and in the read-only
// mode, what it would watch is not watched.
TEST_F(ChampionshipScreens, StoredHeroesAloneRedrawTheTeamsAndNotOnceTheyHaveClosed) {
    game().data.set("my_hero", KeyRef(1), V(R"({"uuid":1,"seqno":1,"gid":1000100,"level":11})"));
    game().data.set("teams", KeyRef(num(TeamType::TeamTypeMatch1)),
                    V(fmt::format(R"({{"team_type":{},"team_heros":[{{"position":1,"seqno":1}}]}})",
                                  num(TeamType::TeamTypeMatch1))));
    screen().open("matchTeam");
    screen().wait(0.6);
    Panel* panel = game().pnlMgr.get("matchTeam");
    ASSERT_NE(panel, nullptr);
    // Taken while the panel watches the store, as the reference for the two counts below.
    const size_t owned = panel->ownedCount();
    eng::Node* block = screen().find("matchTeam/nodeTeam1");
    ASSERT_NE(block, nullptr);
    eng::Node* head = block->findChildByName("nodeTeamHead1_a4");
    EXPECT_EQ(textIn(head, "lblLevel_headBag00"), "Lv.11");
    // Only the hero is written and the team record stays untouched, so the redraw cannot come from
    // a change of the team.
    game().data.set("my_hero", KeyRef(1), V(R"({"uuid":1,"seqno":1,"gid":1000100,"level":12})"));
    screen().wait(0.05);
    EXPECT_EQ(textIn(head, "lblLevel_headBag00"), "Lv.12") << "redrawn from the store";

    game().pnlMgr.close("matchTeam");
    screen().wait(0.4);
    // Reads the panel through the pointer taken before the close, so the panel object has to
    // outlive its closing.
    EXPECT_EQ(panel->ownedCount(), 0u) << "the watch goes at the close";
    game().data.set("my_hero", KeyRef(1), V(R"({"uuid":1,"seqno":1,"gid":1000100,"level":13})"));
    screen().wait(0.3);
    EXPECT_EQ(test::errorReports(host), 0u) << "a write after the close reaches nothing";

    screen().open("matchTeam", V(R"({"mode":2,"data":{"team":[]}})"));
    screen().wait(0.6);
    panel = game().pnlMgr.get("matchTeam");
    ASSERT_NE(panel, nullptr);
    // Compared with the player's own teams exactly one owned item is missing, the watch on the
    // store; the other owned items are the same in number in both modes.
    EXPECT_EQ(panel->ownedCount(), owned - 1) << "another player's teams watch nothing";
}

}  // namespace
}  // namespace zq
