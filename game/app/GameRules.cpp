#include "game/app/GameRules.h"

#include <fmt/format.h>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"

namespace zq {

CampaignUi campaignUiOf(Game& game) {
    return CampaignUi{
        .openPanel =
            [&game](std::string_view panel, Value params) {
                game.runtime.log.info("open panel %s %s", std::string(panel),
                                      game.json.encode(params).value_or(""));
            },
        .toast =
            [&game](const std::string& text) {
                GameWiring* wiring = game.wiring();
                if (wiring && wiring->net().noticeApi.context().screens.toast)
                    wiring->net().noticeApi.context().screens.toast(text, 1);
                else
                    game.runtime.log.info("toast: %s", text);
            },
        .callHandler = [&game](std::string_view key) { game.runtime.otherHandler.call(key); },
    };
}

}  // namespace zq
