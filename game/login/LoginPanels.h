#pragma once
// The login folder's panels beside the login screen, for its registration.

#include <memory>
#include <string_view>

#include "game/ui/Panel.h"

namespace zq {

struct LoginServices;

// The id the login screens' fetches of the resource host's lists carry (HttpFileDownLoad), by which each
// screen knows its own outcome.
inline constexpr std::string_view kServerInfoTaskId = "tag_name";

std::shared_ptr<Panel> makeSetServer(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeNotice(PanelContext& ctx);
std::shared_ptr<Panel> makeEvaluate(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetAccount(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetAccountSwitch(PanelContext& ctx, LoginServices& services);

}  // namespace zq
