#pragma once
// The registration of this folder: the union list, the union detail card, the union home and its level-up
// popup, the union boss with its best damage and kill log, the members and applications with member
// management, the union log and the invitations. The panels reach the game through UnionPanelHooks, which
// registerUnionFeature fills from the registry's services; a hook left empty does nothing.

#include <memory>

#include "game/core/Value.h"
#include "game/rules/LoginOffers.h"
#include "game/ui/PanelFactory.h"
#include "game/union/MemberGroups.h"

namespace zq {

struct MyAlly;
struct UnionMgr;
struct UnionReminds;

struct UnionPanelHooks {
    const UnionReminds* reminds = nullptr;
    // The member list of a members reply becomes the union state's (myAlly.members); nothing before the
    // network exists.
    void setMembers(const Value& members) const;
    // The union state the pushes keep (war-god slots); null before the network exists.
    const MyAlly* ally() const;
    // Where member management and the player card report a member action.
    const UnionMgr* mgr = nullptr;
    // The member screen's expanded rank groups: the player's choice for the whole run.
    std::shared_ptr<GroupFlags> memberGroupsExpanded = std::make_shared<GroupFlags>();
    // The login's device services (LoginOffers.h): the UI language number a founded union takes (0, 1 or
    // 20), 0 without them; the network's push state (HostOffers.h NetState).
    const FeatureOffers* offers = nullptr;
    int64_t uiLan() const {
        const DeviceServices* device = deviceServicesOf(offers);
        return device ? device->uiLan() : 0;
    }
    // Another union's page: its officer and member groups' expanded flags, kept for the run.
    std::shared_ptr<GroupFlags> pageGroupsExpanded = std::make_shared<GroupFlags>();
};
using UnionPanelHooksPtr = std::shared_ptr<const UnionPanelHooks>;

void registerUnionFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerUnionEntries(FeatureRegistry& registry);
// unionMain, unionUp, unionBoss, unionBossFirst, unionBossLog, unionMember, unionMemberManage, unionEvent
// unionInvite, unionSet, unionNoticeEdit, unionBadgeEdit, unionApply and unionCreate over these hooks.
void registerUnionPanels(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionMain(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionUp(PanelFactory& panels);
void registerUnionBoss(PanelFactory& panels);
void registerUnionBossFirst(PanelFactory& panels);
void registerUnionBossLog(PanelFactory& panels);
void registerUnionMember(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionMemberManage(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionEvent(PanelFactory& panels);
// The recommended players to invite, opened with {msg = the recommendation list}.
void registerUnionInvite(PanelFactory& panels);
// The union function board {rank}, the notice and declaration editor {type, callback}, the badge picker
// {avatar, callback} and the join conditions.
void registerUnionSet(PanelFactory& panels, UnionPanelHooksPtr hooks);
void registerUnionNoticeEdit(PanelFactory& panels);
void registerUnionBadgeEdit(PanelFactory& panels);
void registerUnionApply(PanelFactory& panels);
// Founding a union, opened without params.
void registerUnionCreate(PanelFactory& panels, UnionPanelHooksPtr hooks);
// The union list {data, type} and another union's page {info, members, mars, isJoin, callback}.
void registerUnionList(PanelFactory& panels);
void registerUnionInfo(PanelFactory& panels, UnionPanelHooksPtr hooks);

}  // namespace zq
