// chatShareMain: where to share a hero.
//   {type 302 (a hero share), gid, level, equip1Info .. equip4Info {gid, level}}
// Until the chat screens exist it shows the hero being shared and closes; the share itself is sent by the
// chat screens.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/chat/ChatFeature.h"
#include "game/config/HeroCfg.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

class chatShareMain final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        hero_ = bind<eng::Text>("lblShareHero");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(params().getInt("gid"));
        hero_->setString(fmt::format("{} Lv.{}", row ? ctx().text.lan(Value(row->Name)) : std::string(),
                                     params().getInt("level")));
    }

private:
    eng::Text* hero_ = nullptr;
};

}  // namespace

void registerChatFeature(FeatureRegistry& registry) {
    registry.panels.add<chatShareMain>("chatShareMain");
}

}  // namespace zq
