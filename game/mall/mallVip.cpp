// mallVip: the mall's VIP page (no open parameters).
// Until its screen is built: the tab strip and the page's keys, and its closing steps.

#include "game/mall/MallPage.h"

namespace zq {
namespace {

class mallVip final : public MallLeastPage {
public:
    mallVip(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : MallLeastPage(ctx, std::move(hooks), MallType::MallType_Vip) {}
};

}  // namespace

void registerMallVip(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    panels.add("mallVip", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallVip>(ctx, hooks);
    });
}

}  // namespace zq
