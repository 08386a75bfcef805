// setAccount: the account's links to outside logins. Each login service the device offers shows either its
// bind button or the name of the bound login; the bridge's answers report every outcome and refresh the
// rows through "getuserinfo" while the panel is open. It only sends codes to the native layer; on Windows
// it sends nothing.

#include <array>
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/keys/LoginKeys.h"
#include "game/login/AccountRows.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginPanels.h"
#include "game/login/PlatformFacade.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

class setAccount final : public Panel {
public:
    setAccount(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        if (auto* bg = bind<eng::Widget>("bg"))
            bg->setContentSize({static_cast<float>(ctx().define.adaptSize.width),
                                static_cast<float>(ctx().define.adaptSize.height)});
        if (auto* title = bind<eng::Text>("nodeTitle")) title->setString(ctx().lan("账号"));
        onTap("switchBtn", [this] { ctx().panels->open("setAccountSwitch"); });
        for (const AccountService service : kAccountServices) {
            const AccountRowNames names = accountRowNames(service);
            rows_[index(service)] = Row{.row = bind(names.row),
                                        .btn = bind<eng::Widget>(names.bindBtn),
                                        .lbl = bind<eng::Text>(names.bindLbl)};
            onTap(rows_[index(service)].btn, [this, service] { bindTo(service); });
        }
        // Noted once: the rows follow the system this build runs on.
        kind_ = accountDeviceKind(s_.target, s_.device ? *s_.device : std::optional<DeviceRecord>{});
    }

    void onEnter() override {
        refresh();
        setHandler(keys::getuserinfo, [this](const Value&) {
            refresh();
            return Value();
        });
    }

private:
    struct Row {
        eng::Node* row = nullptr;
        eng::Widget* btn = nullptr;
        eng::Text* lbl = nullptr;
    };
    static size_t index(AccountService s) { return static_cast<size_t>(s); }

    void refresh() {
        const LoginFields none;
        const LoginFields& f = s_.fields ? *s_.fields : none;
        for (const AccountService service : kAccountServices) {
            const Row& r = rows_[index(service)];
            const bool shown = accountRowShown(kind_, service);
            if (r.row) r.row->setVisible(shown);
            if (!shown) continue;
            const AccountBinding b = accountBinding(f, service);
            if (r.btn) r.btn->setVisible(!b.bound);
            if (r.lbl) {
                r.lbl->setVisible(b.bound);
                // A login's display name is its own, never a text id; without one the label keeps its text.
                if (b.bound && b.alias) r.lbl->setString(*b.alias + " " + ctx().lan("已绑定"));
            }
        }
    }

    void bindTo(AccountService service) {
        if (s_.target == TargetPlatform::Windows || !s_.platform) return;
        s_.platform->platformBindPlatform(std::string(accountBindCode(service)));
    }

    LoginServices& s_;
    std::array<Row, kAccountServices.size()> rows_{};
    AccountDeviceKind kind_ = AccountDeviceKind::Other;
};

}  // namespace

std::shared_ptr<Panel> makeSetAccount(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setAccount>(ctx, services);
}

}  // namespace zq
