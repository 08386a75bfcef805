// setAccountSwitch: one button per login service the device offers, moving to the account of that login
// where one is bound (else binding it first). It sends the code to the native layer and closes; on Windows
// it sends nothing and stays open.

#include <array>
#include <memory>
#include <string>

#include "game/login/AccountRows.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginPanels.h"
#include "game/login/PlatformFacade.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

class setAccountSwitch final : public Panel {
public:
    setAccountSwitch(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        for (const AccountService service : kAccountServices) {
            buttons_[static_cast<size_t>(service)] = bind<eng::Widget>(accountRowNames(service).switchBtn);
            onTap(buttons_[static_cast<size_t>(service)], [this, service] { switchTo(service); });
        }
        kind_ = accountDeviceKind(s_.target, s_.device ? *s_.device : std::optional<DeviceRecord>{});
    }

    void onEnter() override {
        for (const AccountService service : kAccountServices)
            if (eng::Widget* b = buttons_[static_cast<size_t>(service)])
                b->setVisible(accountRowShown(kind_, service));
    }

private:
    void switchTo(AccountService service) {
        if (s_.target == TargetPlatform::Windows) return;
        const LoginFields none;
        const std::string code(accountSwitchCode(s_.fields ? *s_.fields : none, service));
        if (s_.platform) s_.platform->platformBindPlatform(code);
        close();
    }

    LoginServices& s_;
    std::array<eng::Widget*, kAccountServices.size()> buttons_{};
    AccountDeviceKind kind_ = AccountDeviceKind::Other;
};

}  // namespace

std::shared_ptr<Panel> makeSetAccountSwitch(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setAccountSwitch>(ctx, services);
}

}  // namespace zq
