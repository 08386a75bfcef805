#pragma once
// The login folder's panels beside the login screen, for its registration.

#include <memory>

#include "game/ui/Panel.h"

namespace zq {

struct LoginServices;

std::shared_ptr<Panel> makeSetServer(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeNotice(PanelContext& ctx);
std::shared_ptr<Panel> makeEvaluate(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetAccount(PanelContext& ctx, LoginServices& services);
std::shared_ptr<Panel> makeSetAccountSwitch(PanelContext& ctx, LoginServices& services);

}  // namespace zq
