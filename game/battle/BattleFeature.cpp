/*
 * Builds the one fight playback of a game and hands it to the screens that start or show it.
 * registerBattleFeature asks fightPlaybackOf for it, which creates it on first use through
 * makeFightPlayback and stores it in FightPlaybackState; registerBattlePlayback then gives the
 * same pointer to each screen. battleManagerOf and playShowcase only look that state up, so they
 * work once the playback exists. FightExits is how the playback leaves the fight for the city or
 * other panels.
 */
#include "game/battle/BattleFeature.h"

#include <tuple>
#include <utility>

#include "game/battle/BattleReport.h"
#include "game/battle/FightSpines.h"
#include "game/core/Define.h"
#include "game/core/FeatureStates.h"
#include "game/hero/ShowcasePlayer.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/Router.h"

namespace zq {
namespace {

// The playback's ways out over the Game's router, panels and offers, and its in-battle mark (none without
// the Game's fight offer); clearing the mark lets the top toasts held back during the fight out.
class FightExits final : public PlaybackExits {
public:
    // Keeps references and a raw pointer only, so the router, panels, offers and host must outlive
    // the playback. A null host turns the in-battle calls into no-ops.
    FightExits(const FeatureServices& s, const FightHost* host)
        : router_(s.router), panels_(s.panelMgr), offers_(s.offers), host_(host) {}

    // The mark is cleared before checkTopTips is called, the same two steps as setInBattle(false).
    void leaveBattle() const override {
        if (!host_) return;
        host_->setInBattle(false);
        host_->checkTopTips();
    }
    void setInBattle(bool on) const override {
        if (!host_) return;
        host_->setInBattle(on);
        if (!on) host_->checkTopTips();
    }
    // The scene host is looked up at each call, so one offered after the playback was built is
    // still found. Without one, nothing happens here, and toHeroList still opens its panel.
    void toCity() const override {
        if (const SceneHost* scenes = offers_.find<SceneHost>()) scenes->goToCityPage();
    }
    void openPnl(std::string_view name, const Value& params) const override { router_.openPnl(name, params); }
    void toHeroList() const override {
        toCity();
        router_.openPnl("heroList", Value::record({}));
    }
    // Goes to the city first, then selects its bottom tab, and only then clicks the hero star-up
    // entry through the gate, if one is offered.
    void toStarUp() const override {
        toCity();
        panels_.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        if (const FunctionGate* gate = offers_.find<FunctionGate>())
            gate->click(num(FuncType::FuncType_HeroStarUp));
    }

private:
    PanelRouter& router_;
    pnlMgr& panels_;
    const FeatureOffers& offers_;
    const FightHost* host_;
};

BattlePlaybackPtr makeFightPlayback(const FeatureServices& s) {
    // The fight host is looked up once, here. It must be offered before the playback is first
    // built, or the playback keeps a default BattleHost and gets no makeCard.
    const FightHost* fightHost = s.offers.find<FightHost>();
    BattleHost host = fightHost ? fightHost->battleHost() : BattleHost{};
    std::shared_ptr<FightSpines> spines;
    // Has to come before host.manager is moved into env below, because it reads the manager's log.
    if (host.skeletons) spines = std::make_shared<FightSpines>(*host.skeletons, host.manager.log);
    BattleMgrEnv env = std::move(host.manager);
    env.tutorial = &s.tutorial;
    env.spines = spines.get();
    if (fightHost) {
        // The host is asked for a new card environment per card, since each card takes its own by
        // move. Both captures are raw pointers: the spines live through playback->keep, the host
        // through the services.
        env.makeCard = [fightHost, spines = spines.get()](BattleManager& mgr, const ReportHero& hero,
                                                          int64_t party,
                                                          bool boss) -> std::unique_ptr<FighterCard> {
            BattleCardEnv made = fightHost->cardEnv();
            made.spines = spines;
            return std::make_unique<BattlePlayer>(std::move(made), mgr, hero, party, boss);
        };
    }
    auto mgr = std::make_shared<BattleManager>(std::move(env));
    auto playback = std::make_shared<BattlePlayback>();
    playback->mgr = mgr.get();
    playback->spines = spines.get();
    playback->tutorial = &s.tutorial;
    playback->random = host.random;
    auto exits = std::make_shared<FightExits>(s, fightHost);
    playback->exits = exits.get();
    // The playback's mgr, spines and exits are raw pointers, and keep is what owns the objects
    // behind them. Without it they would be destroyed when this function returns.
    playback->keep = std::make_shared<std::tuple<std::shared_ptr<BattleManager>, std::shared_ptr<FightSpines>,
                                                 std::shared_ptr<FightExits>>>(mgr, spines, exits);
    return playback;
}

}  // namespace

BattlePlaybackPtr fightPlaybackOf(const FeatureServices& services) {
    FightPlaybackState& state = services.states.get<FightPlaybackState>();
    if (!state.playback) state.playback = makeFightPlayback(services);
    return state.playback;
}

// Never creates the playback: the result is null until fightPlaybackOf has run on the same states.
BattleManager* battleManagerOf(const FeatureStates& states) {
    const FightPlaybackState* state = states.find<FightPlaybackState>();
    return state && state->playback ? state->playback->mgr : nullptr;
}

// Returns false, with nothing sent to the manager, when there is no playback yet or the report
// can't be read. The manager receives both the parsed report and the raw value.
bool playShowcase(const FeatureStates& states, const Value& rawReport, const LogHook& log) {
    BattleManager* mgr = battleManagerOf(states);
    auto report = readBattleReport(rawReport, log);
    if (!mgr || !report) return false;
    mgr->setMsg(PlaybackRequest{.report = std::move(*report),
                                .battleType = BattleType::BattleTypeForShow,
                                .resultData = {},
                                .closeCallback = {}},
                rawReport);
    return true;
}

namespace {

// The hero trial's fight report, played as a showcase on the Game's playback.
class FightShowcase final : public ShowcasePlayer {
public:
    explicit FightShowcase(const FeatureServices& s) : s_(s) {}
    bool playShowcase(const Value& rawReport) const override {
        // The zq:: qualifier is needed: inside the class the plain name finds this member, which
        // hides the three-argument function.
        return zq::playShowcase(s_.states, rawReport, s_.rules.log);
    }

private:
    const FeatureServices& s_;
};

}  // namespace

// The halo tips and hero select are registered even without services; the playback screens and the
// showcase offer are not.
void registerBattleFeature(FeatureRegistry& registry) {
    registerHaloTips(registry);
    registerBattleHeroSelect(registry);
    // The screens that start or show a playback need its manager, which only the services give.
    if (registry.services) {
        const FeatureServices& s = *registry.services;
        registerBattlePlayback(registry.panels, fightPlaybackOf(s));
        registry.owned.push_back(s.offers.provide<ShowcasePlayer>(std::make_shared<FightShowcase>(s)));
    }
}

void registerBattlePlayback(PanelFactory& panels, BattlePlaybackPtr playback) {
    registerBattleScreen(panels, playback);
    registerBattleStatics(panels, playback);
    registerBattleReport(panels, playback);
    registerBattleTeamSet(panels, playback);
    registerBattleVideoList(panels, playback);
    registerBattleDefeat(panels, playback);
    registerBattleVictory(panels, playback);
}

}  // namespace zq
