#pragma once
// MapScrollView: the engine's 2D scroll view set up for maps. It scrolls both ways without bounce, takes
// its zoom limits, a usable zoom range and a default zoom from the sizes of view and map, and moves a map
// point to the screen's centre at a given zoom, at once or animated while the scene's input mask blocks
// every touch.
//
// Zooms. minScale = max(view w / map w, view h / map h), the smallest zoom at which the map still fills
// the view; useMinScale = minScale + 0.1, useMaxScale = maxScale - 0.2, defaultScale their middle (the
// engine keeps the zoom itself within minScale..maxScale). A map side of 0 gives minScale 1 (logged).
//
// Moves. The target offset is (cx, cy) - point x scale, (cx, cy) the centre of the design screen (not of
// the view). MapScrollToPointWithScale clamps the zoom to the limits and the offset to the map;
// MapScrollToPointWithScaleEx clamps neither; scrollToPointWithScale has its own horizontal limits (the
// city map) and needs a scale. Without a time the move happens at once, takes no mask and calls no
// callback. With a time the container moves (and zooms) by actions, which the engine view does not
// report as scrolling; the mask is taken at the start and released at the end, before the callback. A
// move stopped before its end (stopCurActions, a new move, the view leaving the stage) releases the mask
// it took and calls no callback.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/ScrollView2D.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

class MapScrollView : public eng::ScrollView2D {
public:
    static constexpr std::string_view kTouchNode = "_ScrollTouchNode";
    static constexpr float kSnapBackSeconds = 0.6f;
    using Callback = std::function<void()>;

    // `node` becomes the container, placed by its lower-left corner; its content size is the scrollable
    // area, so callers give it the map size too.
    static std::shared_ptr<MapScrollView> create(const WidgetEnv& env, eng::Size viewSize,
                                                 eng::Size contentSize, eng::NodePtr node,
                                                 float maxScale = 1);
    std::string_view kind() const override { return "MapScrollView"; }

    void setViewDidScroll(Callback fn) { m_callDidScroll = std::move(fn); }
    void setViewDidZoom(Callback fn) { m_callDidZoom = std::move(fn); }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    float getUseMinScale() const { return useMinScale_; }
    float getUseMaxScale() const { return useMaxScale_; }
    float getDefaultScale() const { return defaultScale_; }

    // Brings `point` (at zoom 1) to the screen's centre, clamped to the map and to the zoom limits. With
    // scroll2 (and no easing name) that view's map travels along in an animated move. Calls the zoom
    // callback once, at the call.
    void MapScrollToPointWithScale(eng::Vec2 point, std::optional<float> scale = std::nullopt, float time = 0,
                                   Callback callBack = {}, const std::string& easingName = {},
                                   MapScrollView* scroll2 = nullptr);
    // The same without any clamping (close-ups beyond the zoom limits).
    void MapScrollToPointWithScaleEx(eng::Vec2 point, std::optional<float> scale = std::nullopt,
                                     float time = 0, Callback callBack = {},
                                     const std::string& easingName = {});
    // The city map's variant: x held to [-2m, m/3] with m = (V.width/2 - map width/2) x scale, y to
    // [V.height - map height x scale x scaleEx, the largest offset]; V is viewSizeEx or the view size.
    // Without a scale nothing moves (logged). Calls the scroll callback once, at the call.
    void scrollToPointWithScale(eng::Vec2 point, std::optional<float> scale, float time = 0,
                                Callback callBack = {}, const std::string& easingName = {},
                                std::optional<eng::Size> viewSizeEx = std::nullopt, float scaleEx = 1);
    // Stops the actions of container and view and the view's own scrolling; releases the mask of a move
    // under way.
    void stopCurActions();
    bool isMoving() const { return holdsMask_; }

    // The zoom snap-back when a touch ends: above useMaxScale back to it, below useMinScale up to it, in
    // 0.6 s. addTouchEffect adds the touch node that fires it to the view's parent.
    void setEffectUse(bool on) { isUseEff_ = on; }
    bool isEffectUse() const { return isUseEff_; }
    void addTouchEffect();
    void checkZoomEffect();

protected:
    void onExit() override;

private:
    struct Target {
        eng::Vec2 offset;
        std::optional<float> scale;
    };
    eng::Vec2 screenCentre() const;
    eng::Vec2 clampToMap(eng::Vec2 o, std::optional<float> scale) const;
    void carryOut(const Target& t, float time, Callback callBack, const std::string& easingName,
                  MapScrollView* scroll2);
    void releaseMask();

    WidgetEnv env_;
    float minScale_ = 1, maxScale_ = 1, useMinScale_ = 1.1f, useMaxScale_ = 0.8f, defaultScale_ = 0.95f;
    bool isUseEff_ = false;
    Callback m_callDidScroll, m_callDidZoom;
    bool holdsMask_ = false;
    int moveGen_ = 0;
};

}  // namespace zq
