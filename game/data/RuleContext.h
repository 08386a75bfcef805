#pragma once
// RuleContext: what the feature rules (hero, campaign, mall, formation, friends ...) read, handed to every
// rule function. The rules keep no state of their own: each call reads the catalogue, the store, the push
// state and the server clock at that moment, so an answer is always the answer for now.
//
// Views derived from the store (views) are kept between calls and built again after the store is written
// to, so they too answer for now.
//
// The game keeps one over its own managers for its life; a test builds one over fixtures. Everything it
// refers to must outlive it. It also holds the table readers whose missing-row reports are once per
// (table, key), so a rule asked every frame over broken data logs one line, not one a frame.

#include <functional>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/config/NpcGroupCfg.h"
#include "game/config/PriceCfg.h"
#include "game/config/StageCfg.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/data/StoreViews.h"
#include "game/data/dataMgr.h"
#include "game/net/push/PushState.h"

namespace zq {

class RuleContext {
public:
    RuleContext(const CfgMgr& cfg, dataMgr& store, const TextLookup& text,
                std::function<double()> serverTime = {}, std::function<const PushState*()> pushState = {},
                LogHook log = {})
        : cfg(cfg),
          store(store),
          text(text),
          serverTime(std::move(serverTime)),
          pushState(std::move(pushState)),
          log(log),
          stage(cfg, log),
          npc(cfg, log),
          prices(cfg, log),
          missingRows(log),
          views(store) {}
    RuleContext(const RuleContext&) = delete;
    RuleContext& operator=(const RuleContext&) = delete;

    double now() const { return serverTime ? serverTime() : 0.0; }
    const PushState* push() const { return pushState ? pushState() : nullptr; }

    const CfgMgr& cfg;
    dataMgr& store;
    // Words of the player's language (toasts, labels).
    const TextLookup& text;
    // getServerTime(); none: 0.
    std::function<double()> serverTime;
    // The push handlers' state (new day, faction bonds); none, or null, before a network layer exists.
    std::function<const PushState*()> pushState;
    LogHook log;

    const StageCfg stage;
    const NpcGroupCfg npc;
    const PriceCfg prices;
    // Once-only reports of rows the rules need and the tables lack.
    const MissingRows missingRows;
    // Sorted and filtered views over the store, kept per store change (StoreViews.h).
    mutable StoreViews views;
    // The friend-point total the chat manager holds; none: 0.
    std::function<int64_t()> friendPoint;
};

}  // namespace zq
