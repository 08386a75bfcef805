#pragma once
// Nodes that change how other nodes draw: ProgressTimer, ClippingNode, RenderTexture, and the
// ParticleSystem placeholder.
//
// Sections
//   ProgressTimer    part of a sprite, swept or barred
//   ClippingNode     children shown through a stencil
//   RenderTexture    a drawing target
//   ParticleSystem   the headless placeholder
//
// ProgressTimer. Shows part of a sprite: a radial sweep (clockwise from twelve o'clock, counter-clockwise
// when reversed) or a bar that grows from the midpoint along the change rate's axes. Percent 0..100;
// ProgressTo actions drive it. The sprite is the timer's picture, not a child.
// ClippingNode. Its children show only where the stencil node draws pixels with an alpha above the
// threshold (1 by default: the stencil's box), or only outside that when inverted. The stencil runs
// (enters and exits) with the clipping node but is not a child.
// RenderTexture. A drawing target of a fixed size. Headless it records what was drawn into it (the nodes
// visited between begin and end, with the clear colour) and holds a texture of its size, which its sprite
// shows upside up; the renderer does the pixels from the same records. Made with a context, it is one of
// the context's render targets while it lives, so the renderer draws it without being told.
// ParticleSystem. Headless a placeholder: it "plays" from when it enters (or resetSystem) for its
// duration (below 0: until stopped), and can remove itself when it finishes.

#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace eng {

// ---- ProgressTimer -----------------------------------------------------------------------------------------

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node, public ProgressTarget {
public:
    static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);
    std::string_view kind() const override { return "ProgressTimer"; }

    void setSprite(SpritePtr sprite);
    const SpritePtr& getSprite() const { return sprite_; }
    void setType(ProgressTimerType t) {
        type_ = t;
        markChanged();
    }
    ProgressTimerType getType() const { return type_; }
    void setReverseDirection(bool on) {
        reverse_ = on;
        markChanged();
    }
    bool isReverseDirection() const { return reverse_; }
    void setMidpoint(Vec2 p) {
        midpoint_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
        markChanged();
    }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) {
        changeRate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
        markChanged();
    }
    Vec2 getBarChangeRate() const { return changeRate_; }

    float getPercentage() const override { return percent_; }
    void setPercentage(float percent) override;

protected:
    NodePtr createClone() const override;

private:
    SpritePtr sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percent_ = 0;
};

// ---- ClippingNode ------------------------------------------------------------------------------------------

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
    std::string_view kind() const override { return "ClippingNode"; }

    void setStencil(NodePtr stencil);
    const NodePtr& getStencil() const { return stencil_; }
    void setInverted(bool on) {
        inverted_ = on;
        markChanged();
    }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float a) {
        alpha_ = std::clamp(a, 0.0f, 1.0f);
        markChanged();
    }
    float getAlphaThreshold() const { return alpha_; }

protected:
    void onEnter() override;
    void onExit() override;
    NodePtr createClone() const override;

private:
    NodePtr stencil_;
    bool inverted_ = false;
    float alpha_ = 1;
};

// ---- RenderTexture -----------------------------------------------------------------------------------------

class RenderTexture : public Node {
public:
    // The texture goes into the context's texture cache under a key of its own when there is one.
    static std::shared_ptr<RenderTexture> create(int width, int height, UiContextPtr ctx = nullptr);
    ~RenderTexture() override;
    std::string_view kind() const override { return "RenderTexture"; }

    struct Capture {
        WeakNode node;
        std::string name;    // the node's name and kind at the time, kept after the node has gone
        std::string kind;
        Vec2 position;
        float scaleX = 1, scaleY = 1;
    };
    struct Pass {
        bool cleared = false;
        Color4B clearColor{0, 0, 0, 0};
        std::vector<Capture> captures;
    };

    Size getPixelSize() const { return pixelSize_; }
    const TexturePtr& getTexture() const { return texture_; }
    // The sprite that shows the texture, flipped vertically so the picture stands upright.
    const SpritePtr& getSprite() const { return sprite_; }

    // begin / visit / end, as one pass; a visit outside a pass starts one.
    void begin();
    void beginWithClear(Color4B c);
    void visit(Node& node);
    void end();
    void clear(Color4B c);
    const std::vector<Pass>& getPasses() const { return passes_; }
    bool isDrawing() const { return drawing_; }

protected:
    NodePtr createClone() const override;

private:
    Size pixelSize_;
    TexturePtr texture_;
    SpritePtr sprite_;
    std::vector<Pass> passes_;
    bool drawing_ = false;
    std::weak_ptr<RenderHost> host_;  // the context may go first
};

// ---- ParticleSystem ----------------------------------------------------------------------------------------

class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(std::string file = {});
    std::string_view kind() const override { return "Particle"; }

    const std::string& getFile() const { return file_; }
    void setFile(std::string f) {
        file_ = std::move(f);
        markChanged();
    }
    void setDuration(float seconds) {
        duration_ = seconds;
        markChanged();
    }
    float getDuration() const { return duration_; }
    void setAutoRemoveOnFinish(bool on) {
        autoRemove_ = on;
        markChanged();
    }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    bool isActive() const { return active_; }
    // Starts again from the beginning (at once when running, else when it enters).
    void resetSystem();
    void stopSystem();

protected:
    void onEnter() override;
    NodePtr createClone() const override;

private:
    void start();
    std::string file_;
    float duration_ = -1;
    bool autoRemove_ = false;
    bool active_ = true;
    TimerId timer_ = 0;
};

}  // namespace eng
