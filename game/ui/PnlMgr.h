#pragma once
// pnlMgr: the panel manager. It turns a panel name into a shown screen and back; every screen of the game
// opens and closes through open, close and closeAll.
//
// Sections
//   Operations   open, close, closeAll, getWidget (the build)
//   Queries      get, isShow, isExist, getTop, getTopName, getSize, and the lists tests read
//
// A panel is not built, shown (built, attached, on the stacks and in the shown list), cached (built,
// detached and invisible, off every stack) or released (gone). open builds a panel the first time and
// caches it; close takes it to cached, or releases it when its row says `free` or the caller forces it;
// closeAll closes every built panel (scene switch, restarts, bottom-page switch).
//
// Build (getWidget): the row's defaults written, the panel made by its factory and named, its layout loaded
// (createWidget) under it at z-order 5 and bound (iterChild), the bar parts bound on themselves (the top
// part's nodeBack closes the panel, its nodeTitle shows the row's `name`), the touch barrier of a
// swallowTouches row, and the notch bands of a full-screen row on a notched iPhone.
//
// open(name, params), in order: nothing when shown; build and init when not built; the parameters (kept
// and merged with isUseOldParams); the corner menus; the blurred background; the top and bottom bars;
// visible; pushed on the full-screen stack, the popup stack, the all-panel list and the back-key stack; the
// name appended to the shown list; attached under its parent (onEnter runs); for a popup the open
// animation; onStart; on the next frame the blur of a city-map background. The stacks come before the
// attach, so a panel opened from onEnter stacks above the one opening it.
//
// close(name, noEff, forceRelease), in order: onEnd; the bars cleared (top, bottom, left, right); the
// back-key entry removed; for a popup the close step (no animation); invisible, popped from the stacks,
// detached (its actions stop, onExit runs), the blurred background removed, released when asked, taken off
// the shown list; then the textures nothing uses are purged.
//
// Faults: an unknown name or a row without path shows nothing (logged); a missing factory or layout is one
// error-hook report naming the panel and what is missing, and nothing is shown. Calls re-enter freely: a
// panel's hooks may open and close other panels while an open or close runs.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/KeyMgr.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelBars.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelFactory.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PopInfo.h"

namespace zq {

class pnlMgr {
public:
    struct Hooks {
        std::function<eng::Node*()> scene = {};   // the running scene panels attach to (sceneMgr get)
        std::function<eng::Node*()> cityBg = {};  // the running city scene's map layer (game/city)
        std::function<void(std::string_view sheet)> removeSpriteFrames = {};
        std::function<void()> removeUnusedTextures = {};
    };

    // Everything given must outlive the manager; the manager sets itself and `keys` into `ctx`.
    pnlMgr(PanelContext& ctx, popInfo& rows, const PanelFactory& factories, allPanelMgr& all,
           fullPanelMgr& full, popPanelMgr& pop, keyMgr& keys, PanelBars& bars, Hooks hooks);
    ~pnlMgr();
    pnlMgr(const pnlMgr&) = delete;
    pnlMgr& operator=(const pnlMgr&) = delete;

    // ---- Operations --------------------------------------------------------------------------------------
    // False when the panel is not shown after it: no row or class, a required child missing (logged), or
    // its own onEnter closed it again.
    bool open(std::string_view name, PanelParams params = {});
    // noEff: skip the popup close step; forceRelease: release whatever the row says, and close (release) a
    // built panel that is not shown.
    void close(std::string_view name, bool noEff = false, bool forceRelease = false);
    // Every built panel but the ignored ones, without the popup step; a row's free_s (default true) forces
    // its release.
    void closeAll(bool forceRelease, std::span<const std::string> ignoreList = {});
    // Builds a panel (used by open); null when its row, path, factory or layout is missing.
    std::shared_ptr<Panel> getWidget(std::string_view name);
    // The bars back to their start: part of every scene switch and restart.
    void resetData() { bars_.resetData(); }
    // The bottom pages and the bars' redraws (PanelBars.h, ScreenBars.h).
    void showLayerByBottomTag(int curTag, const PanelParams& params = {}) {
        bars_.showLayerByBottomTag(curTag, params);
    }
    void refreshBottomLayer() { bars_.refreshBottomLayer(); }
    int getlastTag() const { return bars_.getlastTag(); }
    void refreshTop() { bars_.refreshTop(); }

    // ---- Queries -----------------------------------------------------------------------------------------
    // The panel when shown, else null.
    Panel* get(std::string_view name) const;
    // Built and attached to a parent.
    bool isShow(std::string_view name) const;
    // The built panel, shown or cached, else null.
    Panel* isExist(std::string_view name) const;
    Panel* getTop() const;
    // The newest shown name, "" when none is shown.
    std::string getTopName() const { return popList_.empty() ? std::string() : popList_.back(); }
    size_t getSize() const { return popList_.size(); }
    // The shown names, oldest first (_popList).
    const std::vector<std::string>& shownNames() const { return popList_; }
    std::vector<std::string> builtNames() const;

    popInfo& rows() { return rows_; }
    const PanelFactory& factories() const { return factories_; }
    PanelBars& bars() { return bars_; }
    PanelContext& context() { return ctx_; }

private:
    std::shared_ptr<Panel> built(std::string_view name) const;
    eng::Node* parentFor(const PanelRow& row, const Panel& panel) const;
    void wrapInAdaptBands(Panel& panel);
    void backgroundPicture(PanelRow& row, Panel& panel);
    void finishClose(const std::shared_ptr<Panel>& panel, const PanelRow& row, bool release);

    PanelContext& ctx_;
    popInfo& rows_;
    const PanelFactory& factories_;
    allPanelMgr& all_;
    fullPanelMgr& full_;
    popPanelMgr& pop_;
    keyMgr& keys_;
    PanelBars& bars_;
    Hooks hooks_;
    std::map<std::string, std::shared_ptr<Panel>, std::less<>> built_;  // _pop: the built panels
    std::vector<std::string> popList_;                                  // _popList: the shown names
};

}  // namespace zq
