#pragma once
// PictureWidget: the base of the widgets that show one picture (ImageView, LoadingBar), stretched plainly
// or by scale-9 cap insets. With content adapt ignored (the default, and off while scale-9 is on) the
// widget takes its picture's size when that is known.

#include "engine/ui/Widget.h"

namespace eng {

class PictureWidget : public Widget {
public:
    explicit PictureWidget(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) { ignoreSize_ = true; }

    // An empty name leaves the picture as it is.
    void loadTexture(std::string_view name, TextureResType type = TextureResType::Local);
    const Picture& getPicture() const { return picture_; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets) {
        capInsets_ = insets;
        markChanged();
    }
    Rect getCapInsets() const { return capInsets_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    std::optional<Size> naturalSize() const override {
        return picture_.found() ? std::optional<Size>(picture_.size()) : std::nullopt;
    }

protected:
    void copyPictureProperties(PictureWidget& to) const;

private:
    void adaptSize();

    Picture picture_;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace eng
