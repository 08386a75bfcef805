#pragma once
// PanelRouter: openPnl, the one entry through which screens open the features that must start from fresh
// server data. The routes are a table of rows (RouteRow.h), looked up by name, and every row is a feature's:
// each folder adds its own through its registration, and the router starts empty. A row sends its feature's
// query through the request builders and opens the panel from the reply's callback, once the request layer
// has stored the reply; a few routes open without a request, and the bottom-page rows hand over to the
// bottom bar. Beyond its table the router keeps no state: each call lives in its reply callback.
//
// params is the caller's record (a new one when none is given) and the router writes into that same
// record: openMode (1 when absent; 2 first returns to the city page and opens the feature's hub menu),
// data (the reply) and mode on the routes that say so.
//
// A non-OK reply opens nothing (the request layer showed its toast); an unknown name logs one line and
// opens nothing. A route
// whose panel is not built yet opens nothing and logs one line naming the panel. The router does not test
// unlocks: callers apply the city hub's rule first.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/core/OtherHandler.h"
#include "game/core/Value.h"
#include "game/data/dataMgr.h"
#include "game/ui/RouteRow.h"

namespace zq {

class pnlMgr;
struct GameApis;

class PanelRouter {
public:
    // What some features' rows read of the game, through hooks() (an empty one answers 0, false or nothing).
    struct Hooks {
        std::function<double()> serverTime = {};
        std::function<void(const std::string& text, int type)> toast = {};  // tipsMgr open
    };

    // All must outlive the router.
    PanelRouter(GameApis& apis, pnlMgr& panels, dataMgr& data, const OtherHandler& otherHandler,
                const TextLookup& text, Hooks hooks, LogHook log = {});

    // `openPnl` of zq. params nil: a new record.
    void openPnl(std::string_view name, Value params = Value());
    // A feature's row. A name already in the table keeps its first row: false, and one log line.
    bool addRoute(RouteRow row);
    const RouteRow* findRoute(std::string_view name) const;
    const std::vector<RouteRow>& routes() const { return routes_; }

    // For the rows' own steps.
    void openPanel(std::string_view route, std::string_view panel, const Value& params);
    void openByMode(std::string_view route, std::string_view panel, std::string_view hub, const Value& params,
                    const Value& panelParams);
    GameApis& apis() const { return apis_; }
    dataMgr& data() const { return data_; }
    const TextLookup& text() const { return text_; }
    const LogHook& log() const { return log_; }
    const OtherHandler& otherHandler() const { return otherHandler_; }
    const Hooks& hooks() const { return hooks_; }

private:
    // The row's store step and panel, on its OK reply (nil without a request).
    void finish(const RouteRow& row, const Value& params, const Value& reply);

    GameApis& apis_;
    pnlMgr& panels_;
    dataMgr& data_;
    const OtherHandler& otherHandler_;
    const TextLookup& text_;
    Hooks hooks_;
    LogHook log_;
    std::vector<RouteRow> routes_;
};

}  // namespace zq
