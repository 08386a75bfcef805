#pragma once
// A battle screen double: it shows nothing and has no layers or slots, and its goFight goes on to FIGHT at
// once on the manager it is given, as the manager does without a screen. A test overrides what it watches.

#include <optional>
#include <string_view>

#include "game/battle/BattleManager.h"

namespace zq::test {

struct QuietBattleScreen : BattleScreen {
    void startHero() override {}
    void goFight() override {
        if (fightsOn) fightsOn->doLoadEvent("FIGHT");
    }
    void setHui(int64_t) override {}
    void setProVisible(bool) override {}
    void battleStart() override {}
    void releaseStage() override {}
    void teardown() override {}
    void setPro(int64_t) override {}
    eng::Node* stageLayer() const override { return nullptr; }
    eng::Node* effectLayer(std::string_view) const override { return nullptr; }
    std::optional<eng::Vec2> slotAt(int64_t, int64_t) const override { return std::nullopt; }
    void leaveFieldUnder(std::string_view) override {}

    // The manager the screen is attached to, for goFight.
    BattleManager* fightsOn = nullptr;
};

}  // namespace zq::test
