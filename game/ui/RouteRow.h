#pragma once
// RouteRow: one route of the router's table. Most routes are a request and a panel: the row names the
// request, the store step that runs on its OK reply, and the panel with what it opens with. The bottom pages
// hand over to the bar, and the few routes that are more than that carry their own course. Every row is a
// feature's, added through its FeatureRegistry from its own folder; the router keeps the first row of a
// name.

#include <functional>
#include <string>

#include "game/core/Value.h"
#include "game/net/NetRpc.h"

namespace zq {

class PanelRouter;
struct GameApis;

struct RouteRow {
    std::string route;
    // The request sent first, answering `done`; none: the route goes on at once with a nil reply.
    std::function<void(GameApis& apis, const Value& params, RpcCallback done)> request = {};
    // The panel the route ends on; empty: none opens (the reply only lands in the caller's record).
    std::string panel = {};
    // The feature's hub menu: the caller's openMode 2 returns to the city page and opens it first.
    std::string hub = {};
    // On the OK reply, before the panel opens; false: nothing opens.
    std::function<bool(PanelRouter& router, const Value& params, const Value& reply)> store = {};
    // What the panel opens with; none: a nil record.
    std::function<Value(const Value& params, const Value& reply)> args = {};
    // Set: the route hands the caller's record to this bottom page (a BottomTag) and does nothing else.
    int bottomPage = 0;
    // Set: the route's own course, in place of all the above but `panel`, which still names its target.
    std::function<void(PanelRouter& router, const Value& params)> special = {};
};

// The usual `args`: the caller's record; the caller's record holding the reply under "data".
Value routeCallerParams(const Value& params, const Value& reply);
Value routeParamsWithData(const Value& params, const Value& reply);

}  // namespace zq
