/*
 * Connects a screen driver to a Game and records the traffic on the Game's request route through
 * two observers. The Game and this object may be destroyed in either order: a shared flag tells
 * the destructor whether the Game is still there. The logs are shared too, so the observers hold
 * them directly and need no pointer to this object.
 */
#include "game/app/GameScreens.h"

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/net/MsgPack.h"

namespace zq {

// The driver's requests lambda copies requests_ while the members are being initialised, so
// requests_ must stay declared before driver_.
GameScreens::GameScreens(Game& game, std::function<void(double seconds)> frame)
    : game_(game),
      requests_(std::make_shared<std::vector<std::string>>()),
      replies_(std::make_shared<std::vector<Reply>>()),
      driver_(ScreenDriver::Target{
          .director = game.host.director,
          .panels = game.pnlMgr,
          .all = game.allPanelMgr,
          .full = game.fullPanelMgr,
          .pop = game.popPanelMgr,
          .keys = game.keyMgr,
          .frame = std::move(frame),
          .requests = [log = requests_] { return *log; },
          .openOther = [&game](std::string_view name,
                               const Value& params) { return game.dialogs.openByName(name, params); },
          .findOther = [&game](std::string_view name) { return game.dialogs.newest(name); },
          .route = [&game](std::string_view name, const Value& params) { game.router.openPnl(name, params); },
          .serverBusy =
              [&game] {
                  // Before the network layer is wired no reply can be awaited, so the answer is
                  // false.
                  GameWiring* wiring = game.wiring();
                  return wiring && wiring->net().netRpc.awaitingServer();
              }}) {
    game_.requestRoute.setObserver(
        [log = requests_](const std::string& mod, const std::string& method, const Value& msg) {
            // Prefers the name carried in the message itself. Without one, the module and method
            // are joined: "shop" and "buy" are logged as "shop.buy".
            const std::string name = msg.getString(msgpack::kMsgTypeTag);
            log->push_back(name.empty() ? mod + "." + method : name);
        });
    game_.requestRoute.setReplyObserver([log = replies_](const std::string& name, int64_t result) {
        log->push_back(Reply{.name = name, .result = result});
    });
    // A full restart destroys the Game under this object: from then on it must not reach into it.
    game_.own(OwnerHandle([alive = gameAlive_] { *alive = false; }));
}

// With the Game gone, game_ is a dangling reference, so the flag has to be tested before it is
// touched. Otherwise both observers are replaced by empty ones and recording ends.
GameScreens::~GameScreens() {
    if (!*gameAlive_) return;
    game_.requestRoute.setObserver({});
    game_.requestRoute.setReplyObserver({});
}

}  // namespace zq
