// setClause: the terms-of-service and privacy-policy links, opened in the system browser; the page closes
// after either. A desktop build opens no browser and only notes the address.

#include "game/login/LoginFeature.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ProfilePanels.h"

namespace zq {
namespace {

class setClause final : public Panel {
public:
    setClause(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        const TouchParams grow{.scale = 0.2f};
        onTap(
            "link01", [this] { openLink(ProfileLinks::terms(s_.settings)); }, grow);
        onTap(
            "link02", [this] { openLink(ProfileLinks::privacy(s_.settings)); }, grow);
        onTap("btn01", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

private:
    void openLink(const std::string& url) {
        if (s_.target == TargetPlatform::Windows || !s_.platform)
            ctx().log.debug("setClause: " + url);
        else
            s_.platform->platformURL(url);
        close();
    }

    LoginServices& s_;
};

}  // namespace

std::shared_ptr<Panel> makeSetClause(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setClause>(ctx, services);
}

}  // namespace zq
