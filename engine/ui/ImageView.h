#pragma once
// ImageView: one picture, from a file or a sprite frame, stretched plainly or by scale-9 cap insets.
// With content adapt ignored (the default, and off while scale-9 is on) the view takes its picture's size
// when that is known.

#include "engine/ui/PictureWidget.h"

namespace eng {

class ImageView : public PictureWidget {
public:
    static std::shared_ptr<ImageView> create(UiContextPtr ctx = nullptr) { return std::make_shared<ImageView>(std::move(ctx)); }
    static std::shared_ptr<ImageView> create(std::string_view name, TextureResType type = TextureResType::Local,
                                             UiContextPtr ctx = nullptr);
    explicit ImageView(UiContextPtr ctx = nullptr) : PictureWidget(std::move(ctx)) {}
    std::string_view kind() const override { return "ImageView"; }

    const std::string& getTextureName() const { return getPicture().name; }
    Size getVirtualRendererSize() const { return getPicture().size(); }

protected:
    NodePtr createClone() const override;
};

}  // namespace eng
