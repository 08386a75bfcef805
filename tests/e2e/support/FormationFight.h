#pragma once
// The formation screen played as a person would, for the end-to-end tests: heads tapped into the line-up
// from the pick grid, and a fight from the battle button watched to the result screen's close.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/core/Define.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {

inline bool formationPlaced(SeededGame& g, int position) {
    return g.driver().visible("battleTeamSet/pnlTop/nodeTeam" + std::to_string(position) + "/pnlCard");
}

inline int formationPlacedCount(SeededGame& g) {
    int have = 0;
    for (int p = 1; p <= zq::TeamPosMaxNum; ++p) have += formationPlaced(g, p) ? 1 : 0;
    return have;
}

// The pick grid's shown heads in their order.
inline std::vector<eng::Node*> formationHeads(SeededGame& g) {
    std::vector<std::pair<int, eng::Node*>> heads;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5) {
                if (c->isVisible()) heads.emplace_back(c->getTag(), c.get());
            } else {
                walk(*c);
            }
        }
    };
    // The labyrinth's fights pick from their own grid.
    for (const char* grid :
         {"battleTeamSet/pnlBottom/pnlTableView2", "battleTeamSet/pnlBottom/pnlTableView3"})
        if (eng::Node* list = g.driver().find(grid); list && list->isVisible()) walk(*list);
    std::sort(heads.begin(), heads.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<eng::Node*> out;
    for (auto& [tag, head] : heads) out.push_back(head);
    return out;
}

inline void tapFormationHead(SeededGame& g, eng::Node& head) {
    eng::Node* cell = head.findChildByName("pnlHeadBag02");
    g.driver().tapAt(zq::ScreenDriver::centreOf(cell ? *cell : head));
    g.driver().wait(0.1);
}

// Taps the first heads of the pick grid in until `count` positions hold a hero.
inline void tapFormationHeroesIn(SeededGame& g, int count) {
    for (eng::Node* head : formationHeads(g)) {
        if (formationPlacedCount(g) >= count) break;
        tapFormationHead(g, *head);
    }
}

// From the formation screen to the result screen's close; true when the fight was won. An empty line-up
// is filled by tapping heads in first. A failure is reported where it happens and ends the fight early.
// atVictory runs while the victory screen shows its content, before it closes.
inline bool fightFromFormation(SeededGame& g, const std::function<void()>& atVictory = {}) {
    auto shown = [&](const char* name) { return g.game().pnlMgr.isShow(name); };
    if (formationPlacedCount(g) == 0) tapFormationHeroesIn(g, zq::TeamPosMaxNum);
    EXPECT_TRUE(g.driver().tap("battleTeamSet/btnBattle"));
    const bool started = g.pump([&] { return shown("battle"); });
    EXPECT_TRUE(started) << g.harness.logTail();
    if (!started) return false;
    EXPECT_FALSE(shown("battleTeamSet"));
    // At x25 the fight plays out where the skip is still locked.
    zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
    mgr.setTimeScale(25);
    g.driver().wait(0.3);
    g.driver().tap("battle/skip");
    for (int i = 0; i < 4000 && !mgr.isEnd(); ++i) g.driver().wait(0.05);
    EXPECT_TRUE(mgr.isEnd());
    g.driver().wait(1.3);
    const bool won = shown("battleVictory");
    EXPECT_TRUE(won || shown("battleDefeat"));
    // The victory screen closes once its content is in view, by a tap on the shade beside it.
    if (won) {
        g.driver().wait(2.2);
        if (atVictory) atVictory();
        g.driver().tapAt({20, 20});
    } else {
        EXPECT_TRUE(g.driver().tap("battleDefeat/btnConfirm"));
    }
    g.settle();
    g.driver().wait(1.0);
    // A level rise shows its popup first; its close goes on to the page's refresh.
    if (shown("playerUp")) {
        g.game().pnlMgr.close("playerUp");
        g.driver().wait(1.0);
    }
    return won;
}

}  // namespace e2e
