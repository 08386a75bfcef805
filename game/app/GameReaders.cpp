/*
 * Gathers values that several screens read from one Game, either as a struct of pointers into it
 * or as functions that look things up when called. The results borrow from the Game and must not
 * be used after it is gone.
 */
#include "game/app/GameReaders.h"

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatRules.h"
#include "game/city/CityRedDots.h"
#include "game/config/HeroCfg.h"
#include "game/friends/Mercenary.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/summon/SummonFeature.h"

namespace zq {

CityDotSources cityDotSourcesOf(Game& g) {
    // The struct carries both the raw pointer and this shared owner, so the settings object lives
    // as long as any copy of the struct.
    auto settings = std::make_shared<UserDefaultSettings>(g.runtime.userDefault);
    // The push state belongs to the network layer, so it is null until the wiring exists. A struct
    // made earlier keeps that null, which is why callers should gather the sources when they need
    // them.
    GameWiring* wiring = g.wiring();
    return CityDotSources{
        .settings = settings.get(),
        .keepSettings = settings,
        .push = wiring ? &wiring->net().noticeApi.state() : nullptr,
        .arena = &g.states.get<ArenaRedDots>(),
        .wheels = &g.states.get<WheelDotFlags>(),
        .labyrinth = &g.states.get<LabyrinthDot>().isShowLabyrinth,
        .unionReminds = &g.unionMgr.reminds,
        .chat = &g.chatMgr,
        .summonAlreadyShown = [&g] { return g.states.get<SummonSeen>().isAlreadyShow == 1; },
    };
}

std::function<std::optional<std::string>(int64_t heroId)> heroNameOf(Game& g) {
    // A missing row gives nullopt rather than an empty name; otherwise the row's Name is passed
    // through the text lookup on each call.
    return [&g](int64_t heroId) -> std::optional<std::string> {
        const auto* row = heroRow(g.cfgMgr, g.runtime.log.hook(), heroId);
        if (!row) return std::nullopt;
        return g.text.lan(row->Name);
    };
}

std::function<bool()> friendNewsOf(Game& g) {
    // The checks stop at the first that holds: applications, then points, then the two loan dots.
    return [&g] {
        return isNewFriendApply(g.chatMgr) || isNewFriendPoint(g.chatMgr) ||
               g.states.get<MercenaryDots>().getMercenaryRedPoint_lend_me() ||
               g.states.get<MercenaryDots>().getMercenaryRedPoint_apply_me();
    };
}

}  // namespace zq
