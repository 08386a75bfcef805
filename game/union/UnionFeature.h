#pragma once
// The registration of this folder: the union detail card, the union home and its level-up popup, the
// union boss with its best damage and kill log, the invitations. The panels reach the game through
// UnionPanelHooks, which the application fills once the managers exist; a hook left empty does nothing.

#include <functional>
#include <memory>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

struct UnionReminds;

struct UnionPanelHooks {
    const UnionReminds* reminds = nullptr;
    // The member list of a members reply becomes the union state's (myAlly.members).
    std::function<void(const Value& members)> setMembers = {};
};
using UnionPanelHooksPtr = std::shared_ptr<const UnionPanelHooks>;

void registerUnionFeature(FeatureRegistry& registry);
// unionMain, unionUp, unionBoss, unionBossFirst, unionBossLog and unionInvite over these hooks.
void registerUnionPanels(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionMain(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionUp(PanelFactory& panels);
void registerUnionBoss(PanelFactory& panels);
void registerUnionBossFirst(PanelFactory& panels);
void registerUnionBossLog(PanelFactory& panels);
// The recommended players to invite, opened with {msg = the recommendation list}.
void registerUnionInvite(PanelFactory& panels);

}  // namespace zq
