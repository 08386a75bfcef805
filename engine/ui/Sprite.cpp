/*
 * Gives a sprite its picture and its mesh grid. The factories make an empty sprite and call a
 * setter; the setters turn a name or a texture into a Picture and hand it to take(), which stores
 * it and sizes the node. An empty name or a null texture leaves the picture as it was.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Sprite> Sprite::createWithFile(std::string_view file, UiContextPtr ctx) {
    auto s = create(std::move(ctx));
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(std::string_view frame, UiContextPtr ctx) {
    auto s = create(std::move(ctx));
    s->setSpriteFrame(frame);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, UiContextPtr ctx) {
    auto s = create(std::move(ctx));
    s->setTexture(std::move(texture));
    return s;
}

// A picture that was not found still replaces the old one, but the node keeps its last size.
void Sprite::take(Picture p) {
    picture_ = std::move(p);
    if (picture_.found()) setContentSize(picture_.size());
}

void Sprite::setTexture(std::string_view file) {
    markChanged();
    if (!file.empty()) take(resolvePicture(context(), file, TextureResType::Local));
}

void Sprite::setTexture(TexturePtr texture) {
    markChanged();
    if (!texture) return;
    Picture p{.name = texture->name, .type = TextureResType::Local, .texture = texture, .frame = nullptr};
    take(std::move(p));
}

void Sprite::setSpriteFrame(std::string_view frame) {
    markChanged();
    if (!frame.empty()) take(resolvePicture(context(), frame, TextureResType::Plist));
}

NodePtr Sprite::createClone() const {
    auto s = Sprite::create(ctx_);
    copyNodeProperties(*s);
    s->picture_ = picture_;
    s->flipX_ = flipX_;
    s->flipY_ = flipY_;
    s->gridColumns_ = gridColumns_;
    s->gridRows_ = gridRows_;
    s->gridColors_ = gridColors_;
    return s;
}

// One count of zero or less turns the whole grid off: 4 x 0 becomes 0 x 0, while 300 x 10 becomes
// 256 x 10.
void Sprite::setMeshGrid(int columns, int rows) {
    if (columns <= 0 || rows <= 0) {
        gridColumns_ = gridRows_ = 0;
    } else {
        gridColumns_ = std::min(columns, 256);
        gridRows_ = std::min(rows, 256);
    }
    markChanged();
}

}  // namespace eng
