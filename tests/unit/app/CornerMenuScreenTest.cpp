// The corner menus' entries on the city page, tapped as a player taps them, through the bars' corner hooks
// as the game wires them: the first top-up entry by max_point (absent, -1, 0, 1, 2), the novice entry, and
// the mall entry opening the first dotted mall page, else the gold page; and the symbol each entry wears.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/app/Game.h"
#include "game/ui/Panel.h"
#include "game/ui/PicRules.h"
#include "unit/app/FakeAnswers.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Stands in for the screens the corner entries open, which other features build.
class Target final : public Panel {
public:
    using Panel::Panel;
};

constexpr std::string_view kTargets[] = {"giftFirstRecharge", "cumulative",    "giftNovice",
                                         "giftTrigger",       "activityBegin", "mallGold",
                                         "mallGiftTime",      "mallActivity",  "mallVip"};

struct CornerMenus : test::ScreenGame {
    CornerMenus() {
        wiring = [](Game& g) {
            for (std::string_view name : kTargets) {
                if (g.popInfo.find(name)) continue;  // built by its feature already
                g.popInfo.set(std::string(name),
                              PanelRow{.path = "game.ui.fixture.fixtureBox", .csbName = "fixtureBox"});
                g.panels.add<Target>(std::string(name));
            }
        };
    }
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().sceneMgr.switchTo("city");
        screen().wait(0.1);
        // The city lands on the campaign page, which hides the overlay and its corner menus (a tap there
        // reaches nothing): go to the city page (its tab opens at this node) and let its opening settle.
        game().data.set("block", "clr_node", Value(1010981));
        game().pnlMgr.refreshBottomLayer();
        ASSERT_TRUE(screen().tap("street2/ckMenu1_b"));
        screen().wait(1);
        // The streets this node opens are revealed one by one under the overlay's cover, then the map
        // scrolls home under the scene's touch mask: the menus are arranged and tapped after both.
        for (int i = 0; i < 600 && (screen().visible("city_main/Panel_2") || game().sceneMgr.maskCount() > 0);
             ++i)
            screen().wait(0.1);
        ASSERT_FALSE(screen().visible("city_main/Panel_2")) << "the reveal ended";
        ASSERT_EQ(game().sceneMgr.maskCount(), 0) << "the map's move ended";
        ASSERT_EQ(screen().shown(), std::vector<std::string>{"city_main"});
        ScreenBars& bars = game().bars;
        test::setCornerGifts(bars, false, [](int) -> size_t { return 1; });
        bars.showLeftTopByArrowState(false, 1);
        bars.showRightTopByArrowState(false, 1);
        screen().wait(0.1);
    }
    // Taps the entry of that kind on its corner menu; false when the menu does not list it.
    bool tapEntry(bool left, TopFuncType type) {
        ScreenBars& bars = game().bars;
        const auto& items = left ? bars.getLeftTopMenuTable() : bars.getRightTopMenuTable();
        const auto& copies = left ? bars.leftTopObjTable() : bars.rightTopObjTable();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] != type || copies.empty()) continue;
            auto menu = copies.front().obj.lock();
            eng::Node* button =
                menu ? menu->findChildByName("btnTop" + std::to_string(i + 1) + "_t") : nullptr;
            if (!button) return false;
            screen().tapAt(ScreenDriver::centreOf(*button));
            screen().wait(0.2);
            return true;
        }
        return false;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (std::string_view name : kTargets)
            if (game().pnlMgr.isShow(name)) out.emplace_back(name);
        return out;
    }
    void closeAll() {
        for (std::string_view name : kTargets) game().pnlMgr.close(name, true);
        screen().wait(0.2);
    }
};

TEST_F(CornerMenus, TheFirstTopUpEntryFollowsMaxPoint) {
    struct Case {
        const char* maxPoint;  // nullptr: absent
        std::vector<std::string> opens;
    };
    for (const Case& c : {Case{nullptr, {}}, Case{"-1", {}}, Case{"0", {"giftFirstRecharge"}},
                          Case{"1", {"giftFirstRecharge"}}, Case{"2", {"cumulative"}}}) {
        const std::string what = c.maxPoint ? c.maxPoint : "absent";
        if (c.maxPoint)
            game().data.setOneValue("evt_1st_topup_bonus", {KeyRef("max_point")},
                                    Value(int64_t{std::stoll(c.maxPoint)}));
        else
            game().data.del("evt_1st_topup_bonus");
        ASSERT_TRUE(tapEntry(true, TopFuncType::TopFuncType_Gift_FirstRecharge)) << what;
        EXPECT_EQ(shown(), c.opens) << what;
        closeAll();
    }
    // The novice popup shows the first novice pack on offer (and closes without one).
    const int64_t now = static_cast<int64_t>(game().getServerTime());
    game().data.set(
        "topupItem", 9,
        Value::record(
            {{"topup_gid", Value(int64_t{9})},
             {"maj_type", Value(int64_t{26})},
             {"limitation", Value::record({{"can_buy", Value(int64_t{1})}})},
             {"duration", Value::record({{"bgn_time", Value(now - 10)}, {"end_time", Value(now + 3600)}})}}));
    if (tapEntry(true, TopFuncType::TopFuncType_Gift_Novice)) {
        EXPECT_EQ(shown(), std::vector<std::string>{"giftNovice"});
    }
}

// A slot wears the symbol of the item listed there, so the items differ at a glance; the same slot of the
// other column shows another item and so another symbol.
TEST_F(CornerMenus, EachEntryWearsTheSymbolOfItsItem) {
    ScreenBars& bars = game().bars;
    for (bool left : {true, false}) {
        const auto& items = left ? bars.getLeftTopMenuTable() : bars.getRightTopMenuTable();
        const auto& copies = left ? bars.leftTopObjTable() : bars.rightTopObjTable();
        ASSERT_FALSE(items.empty() || copies.empty()) << (left ? "left" : "right") << " menu is listed";
        auto menu = copies.front().obj.lock();
        ASSERT_TRUE(menu);
        for (size_t i = 0; i < items.size(); ++i) {
            auto* button =
                dynamic_cast<eng::Button*>(menu->findChildByName("btnTop" + std::to_string(i + 1) + "_t"));
            ASSERT_TRUE(button) << "slot " << i + 1;
            EXPECT_EQ(button->getNormalPicture().name, topFuncTypeIconPic(num(items[i])).path)
                << (left ? "left" : "right") << " slot " << i + 1;
        }
    }
}

TEST_F(CornerMenus, TheMallEntryOpensTheFirstDottedPageElseGold) {
    struct Case {
        MallRedDots dots;
        const char* opens;
    };
    for (const Case& c :
         {Case{{}, "mallGold"}, Case{{.giftTime = true, .activity = false, .vip = true}, "mallGiftTime"},
          Case{{.giftTime = false, .activity = true, .vip = true}, "mallActivity"},
          Case{{.giftTime = false, .activity = false, .vip = true}, "mallVip"}}) {
        game().states.get<MallRedDots>() = c.dots;
        ASSERT_TRUE(tapEntry(false, TopFuncType::TopFuncType_Mall)) << c.opens;
        EXPECT_EQ(shown(), std::vector<std::string>{c.opens});
        closeAll();
    }
}

}  // namespace
}  // namespace zq
