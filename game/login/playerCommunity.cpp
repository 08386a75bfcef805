// playerCommunity: five buttons opening community pages in the system browser; a desktop build only notes
// the address. No screen opens it yet.

#include "game/login/LoginFeature.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ProfilePanels.h"

namespace zq {
namespace {

// Numbers the buttons btn01 to btn05 and gives each one found a tap handler that holds its own
// number. That number, together with the settings, selects the address in openLink, which then
// logs it or hands it to the platform.
class playerCommunity final : public Panel {
public:
    playerCommunity(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        if (auto* bg = bind<eng::Widget>("bg"))
            bg->setContentSize({Define::uiDesignWidth, static_cast<float>(ctx().define.adaptSize.height)});
        for (int tag = 1; tag <= 5; ++tag) {
            auto* button = dynamic_cast<eng::Widget*>(child("btn0" + std::to_string(tag)));
            // A layout without one of the buttons loses that link alone; the loop goes on with the
            // next number.
            if (!button) continue;
            button->setTag(tag);
            onTap(button, [this, tag] { openLink(tag); });
        }
        profile::setText(bind("nodeTitle"), ctx().lan("社区"));
        profile::show(bind("list"), false);
    }

private:
    void openLink(int tag) {
        const std::string url = ProfileLinks::community(s_.settings, tag);
        // A null platform takes the logging branch too, so the call below has a platform to work
        // with.
        if (s_.target == TargetPlatform::Windows || !s_.platform)
            ctx().log.debug("playerCommunity: " + url);
        else
            s_.platform->platformURL(url);
    }

    LoginServices& s_;
};

}  // namespace

std::shared_ptr<Panel> makePlayerCommunity(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<playerCommunity>(ctx, services);
}

}  // namespace zq
