// The hero tab over a whole game with real touches: it opens on the own heroes of every faction; the faction
// tabs filter (a second tap clears) and the top tabs switch to the gallery's sections and back; a card
// opens heroInfo over its view's list at its place; the own and gallery red dots and the story button's
// walk; the counter unclamped; the capacity purchase's three branches; the back key; openEvent 1 and the
// tutorial card.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/hero/heroList.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Runs the real game with a recording sink in place of the network. Requests pile up in
// `recorder`, and a test plays the server by calling a recorded request's callback itself.
struct HeroListScreen : test::ScreenGame {
    RecordingRequestSink recorder;
    int64_t nextSeqno = 1;

    // The base set-up has to come first, as the lines after it already use game().
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        game().data.set("user", "user_id", Value(10010001));
        game().data.set("user", "usr_level", Value(30));
    }
    // The first hero rows of a faction that are the top tier of their line (stars above 1).
    std::vector<int64_t> heroesOf(int64_t force, size_t n) {
        // Goes through the hero table in its own order and stops adding at n. The result is
        // shorter when the table has fewer matches, so tests that depend on the count assert it.
        std::vector<int64_t> out;
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
            if (row.Force == force && row.Star >= 2 && out.size() < n) out.push_back(row.Id);
        return out;
    }
    // A fresh seqno for each call lets the same gid be owned many times, as the counter test does
    // with 81 copies. The seqno is returned so a test can recognise the hero in a list.
    int64_t own(int64_t gid, int64_t level) {
        const int64_t seqno = nextSeqno++;
        game().data.set("my_hero", seqno,
                        test::V(fmt::format(R"({{"uuid": {}, "seqno": {}, "gid": {}, "level": {}}})", seqno,
                                            seqno, gid, level)));
        return seqno;
    }
    // Looked up anew on each call because tests close and reopen the tab. Gives null when no such
    // panel is there.
    heroList* tab() { return dynamic_cast<heroList*>(game().pnlMgr.get("heroList")); }
    void openTab(Value params = Value::newTable()) {
        screen().open("heroList", PanelParams(std::move(params)));
        screen().wait(0.3);
    }
    // The card node of entry `k` (from 1) of the view's table.
    eng::Node* card(int k, bool gallery = false) {
        // Searches only the cells currently in use, so an entry scrolled out of sight gives null.
        // A slot's tag is its entry number, and hidden slots are skipped because a short last row
        // leaves some of its four unused. The two views name the card node differently.
        TableViewWithBar* table = gallery ? tab()->galleryTable() : tab()->ownedTable();
        for (eng::TableViewCell* cell : table->tableView()->cellsInUse())
            for (int i = 1; i <= 4; ++i)
                if (eng::Node* slot = cell->getChildByName(fmt::format("item{}", i));
                    slot && slot->isVisible() && slot->getTag() == k)
                    return slot->findChildByName(gallery ? "pnl01_card2" : "pnl01");
        return nullptr;
    }
    // Counts visible slots in the cells in use, not entries in the data. The number equals the
    // list's length only while all rows fit on screen, which the short lists here do.
    size_t shownCards(bool gallery = false) {
        TableViewWithBar* table = gallery ? tab()->galleryTable() : tab()->ownedTable();
        size_t n = 0;
        for (eng::TableViewCell* cell : table->tableView()->cellsInUse())
            for (int i = 1; i <= 4; ++i)
                if (eng::Node* slot = cell->getChildByName(fmt::format("item{}", i));
                    slot && slot->isVisible())
                    ++n;
        return n;
    }
    // The assertion leaves only this helper, so the calling test goes on after a missing card.
    // Tests therefore check right afterwards that the page opened.
    void tapNode(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.3);
    }
    std::string lan(std::string_view s) { return game().text.lan(s); }
    // An absent panel gives an empty Value, so check isShow first where the difference matters.
    Value paramsOf(std::string_view panel) {
        Panel* p = game().pnlMgr.get(panel);
        return p ? p->params() : Value();
    }
    // The pointers lead into the recorder's own list, which lets a test run the callback of the
    // real record. Fetch them again after another request has been sent.
    std::vector<RecordedRequest*> sent(std::string_view name) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name) out.push_back(&r);
        return out;
    }
    // Gives the name of the last open dialog, used as the first part of a control's path, or an
    // empty string when none is open.
    std::string dialog() {
        const std::vector<std::string> open = game().dialogs.openNames();
        return open.empty() ? std::string() : open.back();
    }
};

TEST_F(HeroListScreen, OwnedViewFiltersByFactionAndSwitchesToTheGallery) {
    const auto syn = heroesOf(1, 5), maf = heroesOf(2, 2);
    ASSERT_EQ(syn.size(), 5u);
    ASSERT_EQ(maf.size(), 2u);
    // Five heroes of faction 1 and two of faction 2 make seven cards, so the table has two rows of
    // up to four.
    for (size_t i = 0; i < syn.size(); ++i) own(syn[i], 10 + static_cast<int64_t>(i));
    for (int64_t gid : maf) own(gid, 50);
    openTab();
    ASSERT_NE(tab(), nullptr);
    EXPECT_EQ(tab()->heroMode(), num(HeroMode::HeroModeMyHero));
    EXPECT_EQ(tab()->showForceType(), num(ForceType::ForceTypeAll));
    EXPECT_TRUE(screen().visible("heroList/pnlTableView1"));
    EXPECT_FALSE(screen().visible("heroList/pnlTableView2"));
    EXPECT_TRUE(screen().visible("heroList/bottom"));
    EXPECT_EQ(screen().text("heroList/lblLayerTitle"), lan("全部头目"));
    EXPECT_EQ(shownCards(), 7u);
    EXPECT_EQ(tab()->ownedTable()->tableView()->numberOfCells(), 2u);

    ASSERT_TRUE(screen().tap("heroList/ckForce1"));
    screen().wait(0.1);
    // The filter leaves five entries, still two rows, which is why the cards are counted and not
    // the cells.
    EXPECT_EQ(tab()->showForceType(), 1);
    EXPECT_EQ(shownCards(), 5u) << "five heroes: a row of four and a row of one";
    EXPECT_EQ(screen().text("heroList/lblLayerTitle"), lan("辛迪加"));
    ASSERT_TRUE(screen().tap("heroList/ckForce3"));  // a faction without heroes
    screen().wait(0.1);
    EXPECT_EQ(tab()->ownedTable()->tableView()->numberOfCells(), 0u);
    // The second tap on the selected tab clears the filter, so the tabs can be left with none
    // chosen.
    ASSERT_TRUE(screen().tap("heroList/ckForce3"));  // tapped again: every faction
    screen().wait(0.1);
    EXPECT_EQ(tab()->showForceType(), num(ForceType::ForceTypeAll));
    EXPECT_EQ(shownCards(), 7u);

    // Sets a filter before leaving the view, so the end of this test can show that it survived the
    // gallery.
    ASSERT_TRUE(screen().tap("heroList/ckForce2"));
    ASSERT_TRUE(screen().tap("heroList/ckTop2"));
    screen().wait(0.1);
    EXPECT_EQ(tab()->heroMode(), num(HeroMode::HeroModePokedex));
    EXPECT_FALSE(screen().visible("heroList/pnlTableView1"));
    EXPECT_TRUE(screen().visible("heroList/pnlTableView2"));
    EXPECT_FALSE(screen().visible("heroList/bottom"));
    EXPECT_TRUE(screen().visible("heroList/lblOn2"));
    EXPECT_FALSE(screen().visible("heroList/lblOn1"));
    EXPECT_EQ(screen().text("heroList/lblLayerTitle"), lan("头目图鉴"));
    // The gallery shows every faction whatever the filter; its first section is faction 32's.
    eng::TableViewCell* first = tab()->galleryTable()->tableView()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // Rows of the gallery are told apart by kind: section headers, card rows and a filler share
    // one table.
    EXPECT_EQ(first->getCellKind(), static_cast<int>(GalleryRowKind::Header));
    auto* title = dynamic_cast<eng::Text*>(first->findChildByName("lblCampTit"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), lan("佣兵"));
    // The list ends with its filler row, its text translated.
    AnimatedTableView* gallery = tab()->galleryTable()->tableView();
    // Offset 0 shows the end of this list. The wait gives the table time to build the last row
    // before it is fetched by index.
    gallery->setContentOffset({0, 0});
    screen().wait(0.1);
    eng::TableViewCell* last = gallery->cellAtIndex(gallery->numberOfCells() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getCellKind(), static_cast<int>(GalleryRowKind::Filler));
    auto* end = dynamic_cast<eng::Text*>(last->findChildByName("lblBottomFill"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getString(), lan("已经到底了"));
    // Unlike the faction tabs, a top tab can't be cleared by a second tap, so one of the two views
    // stays chosen.
    ASSERT_TRUE(screen().tap("heroList/ckTop2"));  // the selected top tab stays selected
    screen().wait(0.1);
    EXPECT_EQ(tab()->heroMode(), num(HeroMode::HeroModePokedex));
    ASSERT_TRUE(screen().tap("heroList/ckTop1"));
    screen().wait(0.1);
    EXPECT_EQ(tab()->showForceType(), 2) << "the filter stays across the views";
    EXPECT_EQ(shownCards(), 2u);
}

TEST_F(HeroListScreen, CardsOpenTheDetailPageOverTheirViewsList) {
    const auto syn = heroesOf(1, 3);
    // Gained in the order 5, 60, 30 so that the expected 60, 30, 5 can only come from sorting by
    // level, highest first.
    const int64_t low = own(syn[0], 5), high = own(syn[1], 60), mid = own(syn[2], 30);
    openTab();
    tapNode(card(2));
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
    // The page receives the whole list of the view and the place of the card in it, counted from
    // 1.
    Value p = paramsOf("heroInfo");
    EXPECT_EQ(p.getInt("heroMode"), num(HeroMode::HeroModeMyHero));
    EXPECT_EQ(p.getInt("showIndex"), 2);
    const Value list = p.get("showList");
    ASSERT_EQ(list.len(), 3);
    EXPECT_EQ(list.get(1).getInt("seqno"), high);
    EXPECT_EQ(list.get(2).getInt("seqno"), mid);
    EXPECT_EQ(list.get(3).getInt("seqno"), low);
    // Closed before the next part so that the parameters read later belong to the page opened from
    // the gallery.
    game().pnlMgr.close("heroInfo", true, true);
    screen().wait(0.3);

    ASSERT_TRUE(screen().tap("heroList/ckTop2"));
    screen().wait(0.1);
    tapNode(card(3, true));
    p = paramsOf("heroInfo");
    EXPECT_EQ(p.getInt("heroMode"), num(HeroMode::HeroModePokedex));
    EXPECT_EQ(p.getInt("showIndex"), 3);
    // A gallery entry stands for a hero kind and not for an owned hero, so it carries a gid but no
    // seqno.
    EXPECT_FALSE(p.get("showList").get(3).has("seqno"));
    EXPECT_NE(p.get("showList").get(3).getInt("gid"), 0);
}

TEST_F(HeroListScreen, RedDotsAndTheStoryButtonsWalk) {
    // A hero with a fitting piece in the bag: one-key equipping would change it.
    int64_t gid = 0, equip = 0;
    // Searches the tables for a pair that fits instead of fixing ids: the first piece whose type
    // matches a hero with at least 2 stars. The inner break leaves only the hero loop, so a found
    // gid ends the outer one.
    for (const auto& e : game().cfgMgr.t_kd_cfg_equip()) {
        for (const auto& h : game().cfgMgr.t_kd_cfg_hero())
            if (h.Type == e.HeroTpye && h.Star >= 2) {
                gid = h.Id;
                break;
            }
        if (gid != 0) {
            equip = e.Id;
            break;
        }
    }
    ASSERT_NE(gid, 0);
    own(gid, 20);
    // The piece lies in the bag with no wearer, so the owned hero has something to gain from
    // equipping.
    game().data.set("my_equip", 900,
                    test::V(fmt::format(R"({{"seqno": 900, "gid": {}, "level": 1}})", equip)));
    // Two gained heroes of the gallery above 1 star whose story reward is open.
    std::vector<int64_t> codes;
    // The first hero may come from any faction, the second from any but 32, so the two can't both
    // stand in that faction's section.
    for (const auto& row : game().cfgMgr.t_kd_cfg_gallery())
        if (const auto* hero = game().cfgMgr.get_t_kd_cfg_hero_by(row.HeroId);
            hero && hero->Star > 1 && codes.size() < 2 && (codes.empty() || row.Force != 32))
            codes.push_back(hero->Code);
    ASSERT_EQ(codes.size(), 2u);
    game().data.set("hero_gain", 1, Value(codes[0]));
    game().data.set("hero_gain", 2, Value(codes[1]));
    openTab();
    // Each top tab has a dot for its selected state and one for its unselected state. The owned
    // view is selected here, so its On dot and the gallery's Off dot show.
    EXPECT_TRUE(screen().visible("heroList/imgRedPointOn_a1"));
    EXPECT_FALSE(screen().visible("heroList/imgRedPointOff_a1"));
    EXPECT_TRUE(screen().visible("heroList/imgRedPointOff_a2"));
    EXPECT_FALSE(screen().visible("heroList/btnStory")) << "the story button is the gallery's";
    EXPECT_TRUE(screen().visible("heroList/imgRedPoint_card"));

    ASSERT_TRUE(screen().tap("heroList/ckTop2"));
    screen().wait(0.1);
    // Switching views swaps the pairs: the same two notices remain, drawn by the other dot of each
    // tab.
    EXPECT_TRUE(screen().visible("heroList/imgRedPointOff_a1"));
    EXPECT_TRUE(screen().visible("heroList/imgRedPointOn_a2"));
    ASSERT_TRUE(screen().visible("heroList/btnStory"));
    ASSERT_EQ(tab()->showDataPos().size(), 2u);
    // 0 means that no target has been visited yet; the first tap moves to 1.
    EXPECT_EQ(tab()->gonextindex(), 0);
    std::vector<int64_t> visits;
    // Three taps for two targets, so the third shows the walk starting over at 1.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(screen().tap("heroList/btnStory"));
        screen().wait(0.1);
        visits.push_back(tab()->gonextindex());
    }
    EXPECT_EQ(visits, (std::vector<int64_t>{1, 2, 1}));
    // The target's row stands at the top of the view, or the view's end when the row is near the end.
    const StoryTarget target = tab()->showDataPos()[0];
    AnimatedTableView* view = tab()->galleryTable()->tableView();
    eng::TableViewCell* row = view->cellAtIndex(static_cast<size_t>(target.index - 1));
    ASSERT_NE(row, nullptr);
    auto* pulsing = row->getChildByName(fmt::format("item{}", target.pos))->findChildByName("pnl01_card2");
    EXPECT_GT(pulsing->getNumberOfRunningActions(), 0u);
    // Waits until the pulse has darkened the card; at the start its red is still at the full 255.
    screen().wait(0.8);
    EXPECT_LT(pulsing->getColor().r, 255) << "the target pulses";

    // The tab's own hook redraws the dots.
    game().data.set("hero_gain_bonused", 1, Value(codes[0]));
    game().data.set("hero_gain_bonused", 2, Value(codes[1]));
    game().runtime.otherHandler.call("heroList_refresh", Value::record({{"isFirst", Value(true)}}));
    EXPECT_FALSE(screen().visible("heroList/btnStory"));
    EXPECT_FALSE(screen().visible("heroList/imgRedPointOn_a2"));
}

TEST_F(HeroListScreen, CounterIsUnclampedAndTheBackKeyLeavesTheTabOpen) {
    const auto syn = heroesOf(1, 1);
    // One hero more than the starting capacity of 80. The same kind is repeated, as owned copies
    // count one by one.
    for (int i = 0; i < 81; ++i) own(syn[0], 1);
    openTab();
    EXPECT_EQ(screen().text("heroList/lblHeroNum"), "81/80");
    // The hero tab is a main page of the bottom bar, so the back key must not close it as it would
    // a page on top.
    screen().back();
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("heroList"));
}

TEST_F(HeroListScreen, CapacityPurchaseBranches) {
    own(heroesOf(1, 1)[0], 1);
    // The price for zero packs bought, taken from the rules so the test follows the table. It must
    // be above 0, because the last branch holds one diamond less.
    const std::optional<int64_t> firstPrice = game().rules.prices.heroCapacityPrice(0);
    ASSERT_TRUE(firstPrice && *firstPrice > 0);

    // Enough diamonds: the priced confirm, then the request and the toast.
    game().data.set("user", "diamond", Value(*firstPrice));
    openTab();
    ASSERT_TRUE(screen().tap("heroList/addHero"));
    screen().wait(0.35);
    std::string d = dialog();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(screen().text(d + "/lblContent"),
              game().text.lan("是否花费{1}金币购买{2}个英雄携带上限", {Value(*firstPrice), Value(5)}));
    EXPECT_EQ(screen().text(d + "/lblPrice"), std::to_string(*firstPrice));
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    screen().wait(0.1);
    auto buys = sent("ReqHeroRecruit");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0]->msg.getInt("action"), 7);
    EXPECT_FALSE(buys[0]->msg.has("method"));
    const Value reply = test::V(R"({"recruit": {"ext_slot": 1}})");
    // The test stands in for the server in two steps. The reply goes into the data first and the
    // callback runs after, so the counter redrawn then reads ext_slot 1: 80 + 5 = 85.
    game().dataIndex.setData("ReqHeroRecruit", reply);
    buys[0]->callback(RpcRet{}, reply);
    screen().wait(0.1);
    EXPECT_EQ(toast(), lan("购买成功"));
    EXPECT_EQ(screen().text("heroList/lblHeroNum"), "1/85");

    // A refused purchase: no toast of success, the counter as it was.
    game().data.set("user", "diamond", Value(int64_t{1} << 40));
    ASSERT_TRUE(screen().tap("heroList/addHero"));
    screen().wait(0.35);
    ASSERT_TRUE(screen().tap(dialog() + "/btnConfirm"));
    screen().wait(0.1);
    buys = sent("ReqHeroRecruit");
    ASSERT_EQ(buys.size(), 2u);
    // The success toast of the first purchase could still be there and would make the check below
    // fail.
    game().tipsMgr.clear();
    // A retcode marks the refusal and the reply is empty. Nothing is put into the data, so the
    // counter stays at 85.
    buys[1]->callback(RpcRet{.retcode = 15}, Value::newTable());
    screen().wait(0.1);
    EXPECT_NE(toast(), lan("购买成功"));
    EXPECT_EQ(screen().text("heroList/lblHeroNum"), "1/85");

    // No pack left: the toast, nothing sent.
    game().data.set("recruit", "ext_slot", Value(int64_t{1000}));
    ASSERT_TRUE(screen().tap("heroList/addHero"));
    screen().wait(0.35);
    EXPECT_EQ(toast(), lan("购买次数已满"));
    EXPECT_TRUE(dialog().empty());
    EXPECT_EQ(sent("ReqHeroRecruit").size(), 2u);

    // Too few diamonds: the shop's confirm leads to the diamond shop and closes the tab.
    game().data.set("recruit", "ext_slot", Value(int64_t{0}));
    game().data.set("user", "diamond", Value(*firstPrice - 1));
    ASSERT_TRUE(screen().tap("heroList/addHero"));
    screen().wait(0.35);
    d = dialog();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(screen().text(d + "/lblContent"), lan("金币不足，是否前往商城购买？"));
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    screen().wait(0.5);
    // Still the two requests from before: confirming here opens the shop and buys nothing.
    EXPECT_EQ(sent("ReqHeroRecruit").size(), 2u);
    EXPECT_FALSE(game().pnlMgr.isShow("heroList"));
    EXPECT_TRUE(game().pnlMgr.isShow("mallGold"));
    EXPECT_EQ(paramsOf("mallGold").getInt("mType"), 2);
}

TEST_F(HeroListScreen, OpenEventOpensTheTutorialHerosPageAndTheTutorialCard) {
    ASSERT_NE(game().cfgMgr.get_t_kd_cfg_hero_by(kTutorialHeroGid), nullptr);
    const auto syn = heroesOf(2, 5);
    for (int64_t g : syn) own(g, 50);
    // Five heroes at 50 stand before this one at level 1, so it is entry 6: the second card of the
    // second row.
    const int64_t tutorialHero = own(kTutorialHeroGid, 1);  // sixth by level
    Value progress = Value::newTable();
    progress.set(int64_t{1}, Value(int64_t{14000005}));
    game().data.set("userKeyValue", 0, progress);

    openTab();
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfo")) << "without openEvent nothing opens";
    // Entry 6 with four cards to a row gives row 2 and place 2, which the tutorial uses to point
    // at the card.
    EXPECT_EQ(tab()->guide_cell_index, 2);
    EXPECT_EQ(tab()->guide_cell_i, 2);
    EXPECT_TRUE(tab()->guide_cellTable1.contains(2));
    // The tab has to be closed first, so that the next opening starts fresh and receives
    // openEvent.
    game().pnlMgr.close("heroList", true, true);
    screen().wait(0.3);

    // Through the bottom bar, as the campaign's tutorial opens it: the page comes a frame after the tab.
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_HERO),
                                       PanelParams(Value::record({{"openEvent", Value(1)}})));
    screen().wait(0.3);
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
    const Value p = paramsOf("heroInfo");
    // openEvent leads to the same page and list as a tap on the card would, here at entry 6.
    EXPECT_EQ(p.getInt("showIndex"), 6);
    EXPECT_EQ(p.get("showList").get(6).getInt("seqno"), tutorialHero);
}

TEST_F(HeroListScreen, WithoutTheTutorialHeroOpenEventOpensNothing) {
    own(heroesOf(1, 1)[0], 1);
    // The event is asked for, but the roster lacks the tutorial hero, so no page may open.
    openTab(Value::record({{"openEvent", Value(1)}}));
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfo"));
    // Without that hero the guide falls back to the first card of the first row.
    EXPECT_EQ(tab()->guide_cell_index, 1);
    EXPECT_EQ(tab()->guide_cell_i, 1);
}

}  // namespace
}  // namespace zq
