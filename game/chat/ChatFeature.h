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

struct ChatScreenHooks {
    ChatMgr* chat = nullptr;
    // The login's device services (LoginOffers.h): the chat language (0 en, 1 cn, 20 tw, 21 other), the UI
    // language number, the device language code a translation asks for, the installed app version and the
    // clipboard; none: the chat language 21, the UI language 0, "en", no version and no clipboard.
    const FeatureOffers* offers = nullptr;
    const DeviceServices* device() const { return deviceServicesOf(offers); }
    // The union's function is open; the tip of its unlock stage ("" without one).
    std::function<bool()> unionOpen = {};
    std::function<std::string()> unionLockStage = {};
    // btnGo: the union feature when open, else the campaign's attack.
    std::function<void()> goUnion = {};
    std::function<void()> goCampaign = {};
    // A hero's shown name, none without a configured row.
    std::function<std::optional<std::string>(int64_t)> heroName = {};
    // The server the account was born on (the language channel's sender record).
    std::function<int64_t()> bornServer = {};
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
