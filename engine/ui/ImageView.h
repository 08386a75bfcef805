#pragma once
// ImageView: one picture, from a file or a sprite frame, stretched plainly or by scale-9 cap insets.
// With content adapt ignored (the default, and off while scale-9 is on) the view takes its picture's size
// when that is known.

#include "engine/ui/Widget.h"

namespace eng {

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create(UiContextPtr ctx = nullptr) { return std::make_shared<ImageView>(std::move(ctx)); }
    static std::shared_ptr<ImageView> create(std::string_view name, TextureResType type = TextureResType::Local,
                                             UiContextPtr ctx = nullptr);
    explicit ImageView(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) { ignoreSize_ = true; }
    std::string_view kind() const override { return "ImageView"; }

    void loadTexture(std::string_view name, TextureResType type = TextureResType::Local);
    const Picture& getPicture() const { return picture_; }
    const std::string& getTextureName() const { return picture_.name; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets) { capInsets_ = insets; }
    Rect getCapInsets() const { return capInsets_; }
    Size getVirtualRendererSize() const { return picture_.size(); }
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::optional<Size> naturalSize() const override {
        return picture_.found() ? std::optional<Size>(picture_.size()) : std::nullopt;
    }

protected:
    NodePtr createClone() const override;

private:
    void adaptSize();
    Picture picture_;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace eng
