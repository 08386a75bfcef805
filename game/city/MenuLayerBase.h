#pragma once
// The hub menus' shared part: tiles that run a function type (greyed with their lock while it is shut,
// still tapped so the dispatcher shows the unlock tip), one red dot per tile, the tutorial steps that
// point at the tiles, and the close that lets the street map recompute its building dots first.
//
// Tile children: the tile widget named in the table, with "imgLock" and (except where noted) "imgRedPoint"
// beneath it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/city/CampHub.h"
#include "game/ui/Panel.h"

namespace zq {

class MenuLayerBase : public Panel {
public:
    struct Tile {
        std::string name;
        FuncType func;
        bool dot = true;
    };
    struct Guide {
        int64_t line = 0;
        int64_t step = 0;
    };

    MenuLayerBase(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks, std::vector<Tile> tiles,
                  std::vector<Guide> guides, std::string refreshKey);

    void init() override;
    void onEnter() override;
    void onReturn() override { closeMenu(); }

    // "refreshPointforAll" when the street map set it, then the close.
    void closeMenu();
    // Locks and red dots.
    virtual void refreshUI();

protected:
    virtual void tapTile(size_t index);
    bool unlocked(FuncType func) const;
    void refreshDots();
    const CampHubHooks& hooks() const { return *hooks_; }
    const std::vector<Tile>& tiles() const { return tiles_; }
    eng::Widget* tileWidget(size_t i) const { return widgets_[i]; }

private:
    std::shared_ptr<const CampHubHooks> hooks_;
    std::vector<Tile> tiles_;
    std::vector<Guide> guides_;
    std::string refreshKey_;
    std::vector<eng::Widget*> widgets_;
};

}  // namespace zq
