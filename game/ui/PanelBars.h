#pragma once
// The shared bars every panel's layout carries its own copy of (the top resource bar, the bottom bar, the
// two corner menus), as the panel manager drives them: filled at every open of a panel whose row names the
// part, cleared at every close, and all state reset when the game leaves its scene. They are not panels.
//
// PanelBars is the seam the panel manager calls; ScreenBars.h is the game's bars. This base does nothing,
// which is what a test of the manager alone wants.

#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace zq {

class Panel;
struct PanelParams;

class PanelBars {
public:
    virtual ~PanelBars() = default;

    // At open, in this order: the corner menus, then (after the blurred background) the top bar and the
    // bottom bar. `part` is the row's child, bound on itself; `name` the panel's name.
    virtual void initLeftTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void initRightTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void initTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void initBottom(eng::Node& /*part*/, std::string_view /*name*/, Panel& /*panel*/) {}
    // At close, after the panel's onEnd: top, bottom, left corner, right corner.
    virtual void clearTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void clearBottom(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void clearLeftTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    virtual void clearRightTop(eng::Node& /*part*/, std::string_view /*name*/) {}
    // The scene switch and the restarts.
    virtual void resetData() {}

    // The bottom pages (1 to 5) and the bars' redraws, reached through the panel manager.
    virtual void showLayerByBottomTag(int /*curTag*/, const PanelParams& /*params*/) {}
    virtual void refreshBottomLayer() {}
    virtual void refrseshBottonRedPoint() {}
    virtual int getlastTag() const { return 1; }
    virtual void refreshTop() {}
    virtual void refrseshTopRedPoint(bool /*isForceRefresh*/) {}
};

}  // namespace zq
