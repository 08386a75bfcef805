// mallGold: the mall's gold page (month cards, gold packs; open parameter mType 1 month cards, 2 gold packs).
// Until its screen is built: the tab strip and the page's keys, and its closing steps.

#include "game/mall/MallPage.h"

namespace zq {
namespace {

class mallGold final : public MallLeastPage {
public:
    mallGold(PanelContext& ctx, std::shared_ptr<const MallHooks> hooks)
        : MallLeastPage(ctx, std::move(hooks), MallType::MallType_Gold) {}
};

}  // namespace

void registerMallGold(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    panels.add("mallGold", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<mallGold>(ctx, hooks);
    });
}

}  // namespace zq
