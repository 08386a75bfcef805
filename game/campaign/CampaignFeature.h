#pragma once
// The registration of this folder: the campaign page, its friend popup and the friend's card, with the game's
// services they use beyond the panel context.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;
class DeviceServices;
class TutorialService;

// What the campaign's panels reach of the game, implemented by registerCampaignFeature over the Game's
// services. NoCampaignHooks answers for a registry without services: nothing found, nothing open.
class CampaignHooks {
public:
    virtual ~CampaignHooks() = default;
    // The chat strip and the friend list; null: none.
    virtual ChatMgr* chat() const = 0;
    // Steps and stories; null: none.
    virtual TutorialService* tutorial() const = 0;
    // The router's open: the features that fetch their data before their screen opens.
    virtual void openPnl(std::string_view route, const Value& params) const = 0;
    virtual bool isUnlock(int64_t funcType) const = 0;
    virtual void clickFuncType(int64_t funcType) const = 0;
    // The login's device services (LoginOffers.h): the chat language; null: a language channel shows.
    virtual const DeviceServices* device() const = 0;
    // A hero's shown name; nullopt: none.
    virtual std::optional<std::string> heroName(int64_t heroId) const = 0;
    // The friend button's red point: an application, a friendship point, a borrowed hero or a loan.
    virtual bool friendNews() const = 0;
    virtual int64_t unreadMails() const = 0;
    // The union trigger line is skipped for a player in a union.
    virtual bool isJoinUnion() const = 0;
};

class NoCampaignHooks final : public CampaignHooks {
public:
    ChatMgr* chat() const override { return nullptr; }
    TutorialService* tutorial() const override { return nullptr; }
    void openPnl(std::string_view, const Value&) const override {}
    bool isUnlock(int64_t) const override { return false; }
    void clickFuncType(int64_t) const override {}
    const DeviceServices* device() const override { return nullptr; }
    std::optional<std::string> heroName(int64_t) const override { return std::nullopt; }
    bool friendNews() const override { return false; }
    int64_t unreadMails() const override { return 0; }
    bool isJoinUnion() const override { return false; }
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
// NoCampaignHooks.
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
