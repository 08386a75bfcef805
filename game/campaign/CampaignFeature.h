#pragma once
// The registration of this folder: the campaign page, its friend popup and the friend's card, with the game's
// services they use beyond the panel context.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;
class FeatureOffers;
class TutorialService;

struct CampaignHooks {
    ChatMgr* chat = nullptr;              // the chat strip and the friend list
    TutorialService* tutorial = nullptr;  // steps and stories; null: none
    // The router's open: the features that fetch their data before their screen opens.
    std::function<void(std::string_view route, const Value& params)> openPnl = {};
    std::function<bool(int64_t funcType)> isUnlock = {};
    std::function<void(int64_t funcType)> clickFuncType = {};
    // The login's device services (LoginOffers.h): the chat language; none: a language channel shows.
    const FeatureOffers* offers = nullptr;
    std::function<std::optional<std::string>(int64_t heroId)> heroName = {};
    // The friend button's red point: an application, a friendship point, a borrowed hero or a loan.
    std::function<bool()> friendNews = {};
    std::function<int64_t()> unreadMails = {};
    // The union trigger line is skipped for a player in a union.
    std::function<bool()> isJoinUnion = {};
};

// The campaign's panels over the given hooks.
void registerCampaignPanels(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks);
// The attack button's screen services over the Game's: panels through the panel manager, toasts through
// the request client's (only logged while no network layer is wired), and the otherHandler keys. The
// services must outlive the result.
struct CampaignUi;
struct FeatureServices;
CampaignUi campaignUiOver(const FeatureServices& services);

// With the Game's services: the panels over hooks made of them; without (tests of the screens alone), over
// empty hooks.
void registerCampaignFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerCampaignEntries(FeatureRegistry& registry);

// Each panel from its own file.
void registerStreet2(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks);
void registerBlockFriend(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks);
void registerBlockFriendTeam(PanelFactory& panels);
void registerBlockHangUp(PanelFactory& panels);
void registerBlockBattleRpg(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks);
void registerBlockHangUpQuick(PanelFactory& panels);

}  // namespace zq
