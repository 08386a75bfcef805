// city_main: the city overlay, bottom page 1. It carries the shared bars (top, both corners, bottom) over
// the city map and stays open under every other page. It has no back-key step of its own.

#include "game/city/city_main.h"

#include "engine/ui/Text.h"
#include "game/city/CityFeature.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

constexpr float kLockMsgSeconds = 2;
constexpr int64_t kLockMsgText = 607001;

}  // namespace

void city_main::init() {
    if (auto* bar = child("pnlLockMsg")) bar->setVisible(false);
    if (auto* cover = child("Panel_2")) cover->setVisible(false);
}

void city_main::onEnter() {
    guideEnabled_ = true;
    watchPlayerLevel();
    lockMsg_ = false;
    if (auto* bar = child("pnlLockMsg")) bar->setVisible(false);
}

void city_main::onExit() {
    lockMsg_ = false;
}

// The level-up popup follows the end of a campaign fight or an idle-income collection, only when the
// stored level changed since it was last shown; otherwise the chain goes straight on to the offer check.
void city_main::watchPlayerLevel() {
    shownLevel_ = ctx().data.get("user", "usr_level").asInt(0);
    levelUp_ = false;
    watch("user", "usr_level", [this](const Value& now, const Value&, KeyRef) {
        const int64_t level = now.asInt(0);
        if (level == shownLevel_) return;
        levelUp_ = true;
        shownLevel_ = level;
    });
    setHandler("show_Player_Up", [this](const Value& params) {
        if (levelUp_) {
            levelUp_ = false;
            if (ctx().panels) ctx().panels->open("playerUp", PanelParams(Value::record({{"call", params}})));
        } else if (ctx().hooks.refreshGift) {
            ctx().hooks.refreshGift(params);
        }
        return Value();
    });
}

void city_main::showLockMsg() {
    if (lockMsg_) return;
    auto* bar = child("pnlLockMsg");
    if (!bar) return;
    if (auto* label = dynamic_cast<eng::Text*>(bar->findChildByName("lblLockMsg")))
        label->setString(ctx().text.lan(Value(kLockMsgText)));
    lockMsg_ = true;
    bar->setVisible(true);
    after(kLockMsgSeconds, [this] {
        lockMsg_ = false;
        if (auto* shown = child("pnlLockMsg")) shown->setVisible(false);
    });
}

void city_main::setGuide(bool enabled) {
    guideEnabled_ = enabled;
    for (const char* name : {"nodeTop", "nodeBottom", "nodeLeftTop", "nodeRightTop"}) {
        if (auto* w = dynamic_cast<eng::Widget*>(child(name))) w->setTouchEnabled(enabled);
    }
}

void registerCityFeature(FeatureRegistry& registry) {
    registry.panels.add<city_main>("city_main");
    registerBeginAnimPanel(registry);
}

}  // namespace zq
