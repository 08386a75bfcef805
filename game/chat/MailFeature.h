#pragma once
// The registration of the mail panels: the mailbox list, the mail details, the folder screen and the
// union mail writer, over the game's mail manager and settings.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/rules/LoginOffers.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class MailMgr;
struct GameApis;

struct MailScreenHooks {
    MailMgr* mail = nullptr;
    // The login's device services (LoginOffers.h): the community page the welcome mail's button opens (a
    // setting), and the browser that opens it.
    const FeatureOffers* offers = nullptr;
    const DeviceServices* device() const { return deviceServicesOf(offers); }
};
using MailScreenHooksPtr = std::shared_ptr<const MailScreenHooks>;

void registerMailPanels(PanelFactory& panels, MailScreenHooksPtr hooks);

// What the mail panels share: "ReqRptAction" (seqno: that one mail, none: the whole folder) whose reply
// always reaches the mail manager, also once the panel has closed; `redraw` runs after it (the caller
// guards it with whileShown).
void sendMailAction(GameApis* apis, MailMgr* mail, int64_t action, int64_t folder, std::optional<int64_t> seqno,
                    std::function<void()> redraw);
// How far a mailbox row or a folder row slides open on a left swipe, baring its button.
inline constexpr float kMailRowSlide = 119;

}  // namespace zq
