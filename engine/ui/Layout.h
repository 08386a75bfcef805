/*
 * Holds a panel's background and clipping settings as plain state. Setters store a value and
 * mostly call markChanged; only the picture setter does more, resolving a name. Colour, gradient
 * and picture are kept side by side, so choosing one erases none of the others. Clones receive
 * everything through copyLayoutProperties.
 */
#pragma once
// Layout (panel): a container widget with an optional background (solid colour, gradient or picture) and
// optional clipping of its children to its box. Children placed by percentages follow its size through
// Node::doLayout. Touch is off from creation.

#include "engine/ui/Widget.h"

namespace eng {

enum class BackGroundColorType { None, Solid, Gradient };
enum class ClippingType { Stencil, Scissor };

class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create(UiContextPtr ctx = nullptr) { return std::make_shared<Layout>(std::move(ctx)); }
    explicit Layout(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) {}
    std::string_view kind() const override { return "Layout"; }

    // Switching the type leaves the stored colours alone, so switching back restores the earlier
    // look.
    void setBackGroundColorType(BackGroundColorType t) {
        bgType_ = t;
        markChanged();
    }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    void setBackGroundColor(Color3B c) {
        bgColor_ = c;
        markChanged();
    }
    // Fills the gradient pair only; the one-colour overload writes bgColor_. Neither changes the
    // type, which starts as None, so set that as well.
    void setBackGroundColor(Color3B start, Color3B end) {
        gradStart_ = start, gradEnd_ = end;
        markChanged();
    }
    Color3B getBackGroundColor() const { return bgColor_; }
    Color3B getBackGroundStartColor() const { return gradStart_; }
    Color3B getBackGroundEndColor() const { return gradEnd_; }
    // Direction of the gradient, from start to end colour; default straight down.
    void setBackGroundColorVector(Vec2 v) {
        gradVector_ = v;
        markChanged();
    }
    Vec2 getBackGroundColorVector() const { return gradVector_; }
    void setBackGroundColorOpacity(uint8_t o) {
        bgOpacity_ = o;
        markChanged();
    }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    void setBackGroundImage(std::string_view name, TextureResType type = TextureResType::Local);
    // Puts back an empty Picture; the scale-9 flag and cap insets stay and apply to the next
    // picture set.
    void removeBackGroundImage() { bgImage_ = {}; }
    const Picture& getBackGroundImage() const { return bgImage_; }
    void setBackGroundImageScale9Enabled(bool on) {
        bgScale9_ = on;
        markChanged();
    }
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(Rect r) {
        bgCapInsets_ = r;
        markChanged();
    }
    Rect getBackGroundImageCapInsets() const { return bgCapInsets_; }

    void setClippingEnabled(bool on) {
        clipping_ = on;
        markChanged();
    }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType t) {
        clippingType_ = t;
        markChanged();
    }
    ClippingType getClippingType() const { return clippingType_; }
    // Depends on the switch alone: the clipping type has no effect while clipping is off.
    bool clipsChildren() const override { return clipping_; }

protected:
    NodePtr createClone() const override;
    // For createClone here and in derived panels; it includes the base widget properties, so
    // callers need not copy those separately.
    void copyLayoutProperties(Layout& to) const;

private:
    BackGroundColorType bgType_ = BackGroundColorType::None;
    Color3B bgColor_;
    Color3B gradStart_;
    Color3B gradEnd_;
    // The y axis points up, so -1 runs the gradient downwards.
    Vec2 gradVector_{0, -1};
    // Runs from 0 to 255; the default is fully opaque.
    uint8_t bgOpacity_ = 255;
    Picture bgImage_;
    bool bgScale9_ = false;
    Rect bgCapInsets_;
    bool clipping_ = false;
    ClippingType clippingType_ = ClippingType::Stencil;
};

}  // namespace eng
