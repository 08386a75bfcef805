#pragma once
// The registration of this folder: its panels (the chat screen, the share picker, the conversation, the
// group member picker and the mail panels), and what the chat screen reaches of the game.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/rules/LoginOffers.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;

// What the chat screens reach of the game, provided by the folder's registration over the Game's services;
// without them a registration over hooks that answer neutrally (the union shut without a stage, no way to
// the union or the campaign, no hero names, server 0).
class ChatScreenHooks {
public:
    virtual ~ChatScreenHooks() = default;
    ChatMgr* chat = nullptr;
    // The login's device services (LoginOffers.h): the chat language (0 en, 1 cn, 20 tw, 21 other), the UI
    // language number, the device language code a translation asks for, the installed app version and the
    // clipboard; none: the chat language 21, the UI language 0, "en", no version and no clipboard.
    const FeatureOffers* offers = nullptr;
    const DeviceServices* device() const { return deviceServicesOf(offers); }
    // The union's function is open.
    virtual bool unionOpen() const = 0;
    // The tip of the union's unlock stage ("" without one).
    virtual std::string unionLockStage() const = 0;
    // btnGo: the union feature when open.
    virtual void goUnion() const = 0;
    // btnGo: else the campaign's attack.
    virtual void goCampaign() const = 0;
    // A hero's shown name, none without a configured row.
    virtual std::optional<std::string> heroName(int64_t heroId) const = 0;
    // The server the account was born on (the language channel's sender record).
    virtual int64_t bornServer() const = 0;
    // heroName as the message rules take it.
    std::function<std::optional<std::string>(int64_t)> heroNames() const {
        return [this](int64_t heroId) { return heroName(heroId); };
    }
};

// The chat screen, the share picker, the conversation window and the group member picker, over the given
// hooks.
void registerChatPanels(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks);
void registerChatSharePanel(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks);
void registerFriendChatPanel(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks);
void registerFriendSelectPanel(PanelFactory& panels);
// With the Game's services: the chat panels over hooks made of them and the mail panels over the mailbox;
// without, the chat panels alone over empty hooks.
void registerChatScreens(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerChatEntries(FeatureRegistry& registry);

}  // namespace zq
