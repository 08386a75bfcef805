#include "engine/assets/TextureCache.h"

#include <fstream>

namespace eng {

std::optional<Size> pngSize(std::string_view head) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(head[i]) != kSig[i]) return std::nullopt;
    if (head.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool TextureCache::exists(std::string_view name) const {
    if (name.empty()) return false;
    if (textures_.find(name) != textures_.end()) return true;
    return files_.isFileExist(name);
}

TexturePtr TextureCache::addImage(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto path = files_.fullPathFor(name);
    if (!path) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->name = std::string(name);
    // Only the header is read: the size is all the headless engine needs of the pixels.
    std::ifstream in(*path, std::ios::binary);
    char head[24] = {};
    in.read(head, sizeof head);
    if (auto s = pngSize(std::string_view(head, static_cast<size_t>(in.gcount())))) tex->pixelSize = *s;
    textures_.emplace(tex->name, tex);
    return tex;
}

TexturePtr TextureCache::addTexture(std::string key, Size pixelSize) {
    auto tex = std::make_shared<Texture>(Texture{.name = key, .pixelSize = pixelSize, .fromFile = false});
    textures_[std::move(key)] = tex;
    return tex;
}

TexturePtr TextureCache::getTextureForKey(std::string_view key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(std::string_view key) {
    if (auto it = textures_.find(key); it != textures_.end()) textures_.erase(it);
}

size_t TextureCache::removeUnusedTextures() {
    size_t n = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1) {
            it = textures_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void TextureCache::addImageAsync(std::string name, Completion done) {
    pending_.emplace_back(std::move(name), std::move(done));
}

void TextureCache::poll(size_t maxLoads) {
    size_t n = std::min(maxLoads == 0 ? size_t{1} : maxLoads, pending_.size());
    // Taken out first: a completion may queue further loads.
    std::vector<std::pair<std::string, Completion>> batch(std::make_move_iterator(pending_.begin()),
                                                          std::make_move_iterator(pending_.begin() + n));
    pending_.erase(pending_.begin(), pending_.begin() + n);
    for (auto& [name, done] : batch) {
        TexturePtr t = addImage(name);
        if (done) done(t);
    }
}

}  // namespace eng
