#pragma once
// Button: three pictures (normal, pressed, disabled), a title, and an optional zoom while pressed.
//
// The look follows the state: the pressed picture while highlighted (the normal one when none is set),
// the disabled picture while not bright (again falling back to normal). The title and the press zoom are
// properties the renderer draws over the picture; the zoom scales the drawing, not the node, so code that
// scales the button itself is not disturbed. Touch is on from creation.

#include "engine/ui/Widget.h"

namespace eng {

enum class ButtonLook { Normal, Pressed, Disabled };

class Button : public Widget {
public:
    static std::shared_ptr<Button> create(UiContextPtr ctx = nullptr);
    static std::shared_ptr<Button> create(std::string_view normal, std::string_view pressed = {},
                                          std::string_view disabled = {}, TextureResType type = TextureResType::Local,
                                          UiContextPtr ctx = nullptr);
    explicit Button(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) { ignoreSize_ = true; }
    std::string_view kind() const override { return "Button"; }

    // Empty names leave that picture as it is.
    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::Local);
    const Picture& getNormalPicture() const { return normal_; }
    const Picture& getPressedPicture() const { return pressed_; }
    const Picture& getDisabledPicture() const { return disabled_; }
    ButtonLook getLook() const { return look_; }
    // The picture on show for the current look.
    const Picture& getDisplayedPicture() const;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets) {
        capInsets_ = insets;
        markChanged();
    }
    Rect getCapInsets() const { return capInsets_; }

    void setTitleText(std::string text) {
        title_ = std::move(text);
        markChanged();
    }
    const std::string& getTitleText() const { return title_; }
    void setTitleFontName(std::string font) {
        titleFont_ = std::move(font);
        markChanged();
    }
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size) {
        titleSize_ = size;
        markChanged();
    }
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B c) {
        titleColor_ = c;
        markChanged();
    }
    Color3B getTitleColor() const { return titleColor_; }
    // The title's measured size.
    Size getTitleRenderSize() const;

    void setPressedActionEnabled(bool on) {
        zoomOnPress_ = on;
        markChanged();
    }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float s) {
        zoomScale_ = s;
        markChanged();
    }
    float getZoomScale() const { return zoomScale_; }
    // The factor the drawing is scaled by now: 1 + zoom scale while pressed with the press action on.
    float getRendererZoom() const { return rendererZoom_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    std::optional<Size> naturalSize() const override {
        return normal_.found() ? std::optional<Size>(normal_.size()) : std::nullopt;
    }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    NodePtr createClone() const override;

private:
    void adaptSize();
    Picture normal_, pressed_, disabled_;
    ButtonLook look_ = ButtonLook::Normal;
    bool scale9_ = false;
    Rect capInsets_;
    std::string title_;
    std::string titleFont_ = "Arial";
    float titleSize_ = 14;
    Color3B titleColor_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    float rendererZoom_ = 1;
};

}  // namespace eng
