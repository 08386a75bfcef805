// setMain: the settings menu, the door to the language, sound, server, country, notification, advanced and
// terms pages and to the gift-code screen. It has no close button of its own: the back key closes it.

#include "engine/assets/FileUtils.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/RichTextRuns.h"

namespace zq {
namespace {

class setMain final : public Panel {
public:
    setMain(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        if (auto* bg = bind<eng::Widget>("bg"))
            bg->setContentSize({static_cast<float>(Define::uiDesignWidth),
                                static_cast<float>(ctx().define.adaptSize.height)});
        profile::setText(bind("nodeTitle"), ctx().lan("设置"));
        const std::string version = ctx().files ? getGameVersion(*ctx().files) : std::string();
        profile::setText(bind("version"), ctx().lan("版本") + ": V" + version);
        static constexpr std::pair<const char*, const char*> kEntries[] = {
            {"language", "setlanguage"}, {"sound", "setSound"},   {"server", "setServer"},
            {"country", "setCountry"},   {"notice", "setNotice"}, {"senior", "setSenior"},
            {"clause", "setClause"},     {"code", "code"}};
        for (const auto& [button, panel] : kEntries)
            onTap(button, [this, panel = std::string(panel)] {
                if (ctx().panels) ctx().panels->open(panel);
            });
    }

private:
    LoginServices& s_;
};

}  // namespace

std::shared_ptr<Panel> makeSetMain(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setMain>(ctx, services);
}

}  // namespace zq
