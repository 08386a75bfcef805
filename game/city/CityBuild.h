#pragma once
// The city's buildings: BuildCity, one node per layout position (its picture, name plate, red point and
// speech bubble, and the tap picked through the map's tilted camera), and CityBuild, the layer that holds
// them with the side pictures and street animations, runs a tap, paces the bubbles and carries out the
// forced street steps of the tutorial.
//
// Picking: a touch point is cast through the map camera onto the building picture's own plane; the
// building takes the touch when the point lies on a pixel of at least kPickAlpha. One claim is shared by
// all buildings, so where pictures overlap the frontmost opaque one takes it and a second finger is
// refused while the first is held. The listeners do not swallow, so the map still scrolls under a finger
// that landed on a building; a move beyond the tap slop makes the touch a drag, which never taps.
//
// Sections
//   What the nodes use of the game     CityEnv
//   Node names and the bubble's size   the child names the layer looks for, the bubble's measure
//   BuildCity: one building            picture, plate, red point, bubble and picking
//   CityBuild: the buildings' layer    the buildings, side pictures, street animations and forced steps

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Camera.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/city/StreetMap.h"
#include "game/config/StreetCfg.h"
#include "game/core/Value.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

struct PanelContext;
class RuleContext;
class FuncDispatcher;
class CityBg;
class CityBuild;

// ---- What the nodes use of the game -----------------------------------------------------------------------

// What the city's nodes use of the game.
// What the map asks of the rest of the game, implemented by the city's registration.
class CityMapHooks {
public:
    virtual ~CityMapHooks() = default;
    // A street's bubble text when one of its red-point reasons holds (the first that holds), else nullopt;
    // full: the full pass, which counts reasons without a bubble as well.
    virtual std::optional<std::string> streetDot(int64_t streetId, bool full) const = 0;
    // A tutorial step is playing on screen (the lock line then snaps back without its message).
    virtual bool isPlayingGuideAnim() const = 0;
};

struct CityEnv {
    PanelContext& ui;
    const RuleContext& rules;
    FuncDispatcher* funcs = nullptr;
    Random* random = nullptr;
    // Null: no street has a dot and no step plays.
    std::shared_ptr<const CityMapHooks> hooks = {};
    // False once the game is gone: a scene that leaves the stage after it touches nothing of it.
    std::shared_ptr<const bool> gameAlive = {};
};

// ---- Node names and the bubble's size ---------------------------------------------------------------------

inline constexpr std::string_view kBuildNameNode = "_buildName";
inline constexpr std::string_view kGuideHandNode = "guideHand";
inline constexpr std::string_view kLockSpineNode = "spineNode";
inline constexpr int kRaisedZOrder = 100000;
// The layout position whose model carries six overlay copies that the street map replays.
inline constexpr int64_t kCopiesPos = 11;

// Bubble size for a text of rendered one-line width w: lines of 20 points, 180 wide.
struct BubbleSize {
    eng::Size text;
    double iconY = 0;
    eng::Size background;
};
BubbleSize cityBubbleSize(double textWidth);

// ---- BuildCity: one building ------------------------------------------------------------------------------

class BuildCity final : public TouchBase {
public:
    BuildCity(int64_t pos, CityBuild& layer, CityEnv& env);
    std::string_view kind() const override { return "BuildCity"; }

    // Name plate, picture, place and draw order.
    void setBuild();
    eng::Vec2 getBuildPosition() const { return {static_cast<float>(x_), static_cast<float>(y_)}; }
    // The periodic pass: red point and the current bubble; answers whether the red point shows.
    bool refreshPoint();
    // The full pass: red point only; ends a bubble running here.
    void refreshPointForBuild();
    void onRelease();

    // A picture (animation false) or a model path; "0" clears the building. The same path changes nothing.
    void setBuildFrame(const std::string& path, bool animation = false);
    eng::Node* getSprite() const { return sprite_.get(); }
    // Overlay copy n (1, 2, 3, 4, 6 or 7) of a model at kCopiesPos, or null.
    eng::SkeletonNode* getCopy(int n) const;
    // Whether a view point falls on a pixel of the building at least kPickAlpha opaque.
    bool isTouchInFrame(eng::Vec2 viewPoint) const;
    // The screen point (y up) where the picture's centre is drawn through the map camera; none while the
    // picture is hidden.
    std::optional<eng::Vec2> tapPoint() const;

    int64_t pos() const { return pos_; }
    int64_t streetId() const;
    const conf::t_kd_cfg_street_set_row* posInfo() const { return posInfo_; }
    const conf::t_kd_cfg_street_row* info() const { return info_; }
    eng::Node* plate() const { return btn_.get(); }
    bool redPointShown() const;
    bool bubbleShown() const;
    // The tip bubble over the plate, its text wrapped inside it; endBubble hides it.
    void showBubble(const std::string& text);
    void endBubble();

    // Tutorial highlight, kept by the layer.
    bool isGuide = false;
    std::optional<Value> guideParams;

    // The one claim shared by every building.
    static bool isSelect;

private:
    bool began(const eng::Touch& touch);
    void moved(const eng::Touch& touch);
    void ended();
    std::string testPath() const;
    void addCopies(eng::SkeletonNode& model, const std::string& name);
    static std::string copyName(int n);

    static bool lockSpineLogged_;
    int64_t pos_;
    CityBuild& layer_;
    CityEnv& env_;
    const conf::t_kd_cfg_street_set_row* posInfo_ = nullptr;
    const conf::t_kd_cfg_street_row* info_ = nullptr;
    std::string path_;
    bool animation_ = false;
    std::shared_ptr<eng::Node> sprite_;
    std::shared_ptr<eng::Sprite> spriteEx_;
    std::shared_ptr<eng::Node> btn_;
    double x_ = 0;
    double y_ = 0;
    bool drag_ = false;
};

// ---- CityBuild: the buildings' layer ----------------------------------------------------------------------

class CityBuild final : public eng::Node {
public:
    CityBuild(eng::Size size, CityBg& parent, CityEnv& env);
    std::string_view kind() const override { return "CityBuild"; }

    BuildCity* getBuild(int64_t pos) const;
    const std::map<int64_t, std::shared_ptr<BuildCity>>& buildings() const { return build_; }
    void onBtn(int64_t pos);
    void refreshPoint();
    void refreshPointforAll();
    // params {isForce, guideData: {guideCfgData}, streetGid}.
    void ShowButtonGuide(const Value& params);
    void onRelease();

    CityBg& map() const { return parent_; }
    eng::Node* cover() const { return cover_.get(); }
    bool guideOn() const { return guideOn_; }

private:
    void setAll();
    void endGuide(BuildCity& building);

    CityBg& parent_;
    CityEnv& env_;
    StreetMapSize size_;
    std::map<int64_t, std::shared_ptr<BuildCity>> build_;
    std::vector<std::shared_ptr<eng::Sprite>> buildForShow_;
    std::vector<std::shared_ptr<eng::Node>> spineForShow_;
    std::shared_ptr<eng::Node> cover_;
    std::shared_ptr<TouchBase> coverTouch_;
    bool guideOn_ = false;
};

}  // namespace zq
