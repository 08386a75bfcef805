/*
 * Adds a scene whose factory lists the clean-up steps and hands them to the scene object.
 */
#include "game/app/GameTeardown.h"

#include "engine/assets/TextureCache.h"
#include "game/app/Game.h"

namespace zq {

void addTeardownScene(Game& g) {
    g.sceneMgr.addScene("empty", [&g](const Value& params) -> std::shared_ptr<GameScene> {
        // The list is rebuilt on each entry. Closing the network comes before clearing the data,
        // and the director's restart stands last, after everything it should find emptied.
        std::vector<std::function<void()>> steps = {
            [&g] { g.wired().netRpcClose(); },
            [&g] { g.data.delAll(); },
            // removeImgView: no native launch image on the hosts this runs on.
            [&g] { g.wired().chatClearAll(); },
            [&g] { g.wired().clearUnionData(); },
            [&g] { g.wired().specialHandlerClear(); },
            [&g] {
                for (std::string_view sheet : kReloadSheets) g.wired().removeSpriteFrames(sheet);
            },
            [&g] {
                // The texture cache may be absent, in which case this step does nothing.
                if (g.ui->textures) g.ui->textures->removeAllTextures();
            },
            [&g] { g.wired().releaseUnusedSpriteFrames(); },
            [&g] { g.host.director.restart(); },
        };
        return std::make_shared<EmptyScene>(params, std::move(steps));
    });
}

}  // namespace zq
