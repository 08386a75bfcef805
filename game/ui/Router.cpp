/*
 * Opens panels by route name. openPnl completes the caller's record, finds the row and takes the
 * first course that applies: a bottom page, a special course, or an optional request followed by
 * finish. finish runs the store step, builds the arguments and opens the panel directly or, for a
 * row with a hub, through openByMode.
 */
#include "game/ui/Router.h"

#include <fmt/format.h>
#include <algorithm>

#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

bool ok(const RpcRet& ret) {
    return ret.retcode == WCODE::OK;
}

}  // namespace

PanelRouter::PanelRouter(GameApis& apis, pnlMgr& panels, dataMgr& data, const OtherHandler& otherHandler,
                         const TextLookup& text, Hooks hooks, LogHook log)
    : apis_(apis),
      panels_(panels),
      data_(data),
      otherHandler_(otherHandler),
      text_(text),
      hooks_(std::move(hooks)),
      log_(std::move(log)) {}

Value routeCallerParams(const Value& params, const Value&) {
    return params;
}

Value routeParamsWithData(const Value& params, const Value& reply) {
    Value p = params;
    p.set("data", reply);
    return p;
}

bool PanelRouter::addRoute(RouteRow row) {
    if (findRoute(row.route)) {
        log_.info(
            fmt::format("openPnl {}: the route is in the table already; the first row stays", row.route));
        return false;
    }
    routes_.push_back(std::move(row));
    return true;
}

// The pointer leads into routes_, so it is valid only until the next addRoute, which may move the
// rows.
const RouteRow* PanelRouter::findRoute(std::string_view name) const {
    auto it =
        std::find_if(routes_.begin(), routes_.end(), [name](const RouteRow& r) { return r.route == name; });
    return it == routes_.end() ? nullptr : &*it;
}

void PanelRouter::openPanel(std::string_view route, std::string_view panel, const Value& params) {
    const PanelRow* row = panels_.rows().find(panel);
    // The row is tested for null before its path is read; a panel lacking a row, a path or a
    // factory is logged and not opened.
    if (!row || row->path.empty() || !panels_.factories().find(panel)) {
        log_.info(fmt::format("openPnl {}: panel {} is not built yet", route, panel));
        return;
    }
    panels_.open(panel, params.isNil() ? PanelParams() : PanelParams(params));
}

void PanelRouter::openByMode(std::string_view route, std::string_view panel, std::string_view hub,
                             const Value& params, const Value& panelParams) {
    // Mode 2 opens city page, hub and panel in that order, so the panel comes last. A mode other
    // than 1 or 2 opens nothing.
    const int64_t mode = params.getInt("openMode", 1);
    if (mode == 1) {
        openPanel(route, panel, panelParams);
    } else if (mode == 2) {
        panels_.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        openPanel(route, hub, Value());
        openPanel(route, panel, panelParams);
    }
}

void PanelRouter::openPnl(std::string_view name, Value params) {
    // From here on the row's callbacks can rely on a table that has an openMode.
    if (!params.isTable()) params = Value::newTable();
    if (!params.has("openMode")) params.set("openMode", Value(int64_t{1}));
    const RouteRow* row = findRoute(name);
    if (!row) {
        log_.info(fmt::format("openPnl {}: no such route; nothing opens", name));
        return;
    }
    if (row->bottomPage != 0) return panels_.showLayerByBottomTag(row->bottomPage, PanelParams(params));
    if (row->special) return row->special(*this, params);
    if (!row->request) return finish(*row, params, Value());
    // The row is copied into its callback: a row added meanwhile may move the table.
    row->request(apis_, params, [this, copy = *row, params](const RpcRet& ret, const Value& reply) {
        // The callback uses this, so the router must outlive the request. A reply that is not OK
        // ends the route here.
        if (ok(ret)) finish(copy, params, reply);
    });
}

void PanelRouter::finish(const RouteRow& row, const Value& params, const Value& reply) {
    // The store step runs even for a row without a panel, and before args, which may therefore
    // read what it stored.
    if (row.store && !row.store(*this, params, reply)) return;
    if (row.panel.empty()) return;
    const Value args = row.args ? row.args(params, reply) : Value();
    if (row.hub.empty()) return openPanel(row.route, row.panel, args);
    openByMode(row.route, row.panel, row.hub, params, args);
}

}  // namespace zq
