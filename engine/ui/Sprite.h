#pragma once
// Sprite: a node that draws one picture (a file or a sprite frame), or nothing when made empty; it takes
// its picture's size when that is known. Flips mirror the drawing, not the node. With a grid the picture is
// drawn as a mesh of columns x rows cells, whose vertices a mesh program (the water programs) moves.

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/UiContext.h"

namespace eng {

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create(UiContextPtr ctx = nullptr) { return std::make_shared<Sprite>(std::move(ctx)); }
    static std::shared_ptr<Sprite> createWithFile(std::string_view file, UiContextPtr ctx = nullptr);
    static std::shared_ptr<Sprite> createWithSpriteFrameName(std::string_view frame, UiContextPtr ctx = nullptr);
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, UiContextPtr ctx = nullptr);
    explicit Sprite(UiContextPtr ctx = nullptr) : ctx_(std::move(ctx)) {}
    std::string_view kind() const override { return "Sprite"; }

    const UiContext& context() const { return ctx_ ? *ctx_ : defaultUiContext(); }

    void setTexture(std::string_view file);
    void setTexture(TexturePtr texture);
    void setSpriteFrame(std::string_view frame);
    const Picture& getPicture() const { return picture_; }
    bool isEmpty() const { return picture_.empty(); }

    void setFlippedX(bool on) {
        flipX_ = on;
        markChanged();
    }
    void setFlippedY(bool on) {
        flipY_ = on;
        markChanged();
    }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // 0 x 0 (the default): a plain quad. Counts are kept within 1 to 256 a side otherwise.
    void setMeshGrid(int columns, int rows);
    int getMeshColumns() const { return gridColumns_; }
    int getMeshRows() const { return gridRows_; }
    // Vertex colours for mesh programs that read them: (columns + 1) x (rows + 1), row by row from the
    // bottom-left; missing ones are white.
    void setMeshColors(std::vector<Color4B> colors) {
        gridColors_ = std::move(colors);
        markChanged();
    }
    const std::vector<Color4B>& getMeshColors() const { return gridColors_; }

protected:
    NodePtr createClone() const override;

private:
    void take(Picture p);
    UiContextPtr ctx_;
    Picture picture_;
    bool flipX_ = false;
    bool flipY_ = false;
    int gridColumns_ = 0, gridRows_ = 0;
    std::vector<Color4B> gridColors_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
