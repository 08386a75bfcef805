/*
 * Opens the union home from a server reply only when its `detail` is a table holding an `ally`
 * table; otherwise it logs a warning and opens no panel.
 */
#include "game/union/UnionHome.h"

#include <string>

#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

bool openUnionHome(pnlMgr& panels, const Value& reply, const LogHook& log) {
    const Value detail = reply.get("detail");
    if (!detail.isTable() || !detail.get("ally").isTable()) {
        log(LogHook::Level::Warn, std::string("unionMain: the reply carries no union detail; nothing opens"));
        return false;
    }
    panels.open("unionMain", PanelParams(detail));
    return true;
}

}  // namespace zq
