/*
 * Hands out shared textures by name, reading only as much of an image file as it takes to learn
 * its size. Lookups go from the textures held now, to the names remembered as found or missing,
 * and last to the files. The remembered names count only while the file generation they were
 * gathered under is current; addImage() renews them, while exists() merely consults them.
 * Asynchronous requests wait in a queue until poll() runs them through addImage() on the caller's
 * thread.
 */
#include "engine/assets/TextureCache.h"

#include <fstream>

namespace eng {

std::optional<Size> pngSize(std::string_view head) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Enough for the signature (8 bytes), the first chunk's length and type (4 each), and the
    // width and height (4 each), which therefore start at 16 and 20.
    if (head.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(head[i]) != kSig[i]) return std::nullopt;
    if (head.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Big-endian, most significant byte first: 0, 0, 1, 0 gives 256. The cast to unsigned char
        // stops bytes above 127 from being sign-extended.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Walks the segments from the start of the file until a frame header gives the size. The result is
// empty if the bytes end first or the chain of markers breaks.
std::optional<Size> jpegSize(std::string_view head) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(head[at]); };
    auto be16 = [&](size_t at) { return static_cast<uint32_t>(byte(at) << 8 | byte(at + 1)); };
    if (head.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    size_t i = 2;
    // Four bytes are needed for a marker and the length after it.
    while (i + 4 <= head.size()) {
        if (byte(i) != 0xFF) return std::nullopt;
        const unsigned char marker = byte(i + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // markers without a segment
            i += 2;
            continue;
        }
        const uint32_t len = be16(i + 2);
        // The length counts its own two bytes, so anything smaller is malformed.
        if (len < 2) return std::nullopt;
        // Start of frame: every C0 to CF except the table markers C4, C8 and CC.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // From i the header holds the marker (2 bytes), length (2), sample precision (1),
            // height (2) and width (2), nine in all. Height comes before width.
            if (i + 9 > head.size()) return std::nullopt;
            const uint32_t h = be16(i + 5), w = be16(i + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return Size(static_cast<float>(w), static_cast<float>(h));
        }
        // Skips the marker and its segment: at i = 2 with a length of 16, the next marker is at
        // 20.
        i += 2 + len;
    }
    return std::nullopt;
}

bool TextureCache::exists(std::string_view name) const {
    if (name.empty()) return false;
    if (textures_.find(name) != textures_.end()) return true;
    // Cells ask about the same absent picture at every refill: a name addImage failed to find, with the
    // files unchanged since, is not looked for along every search path again.
    if (missingGeneration_ == FileUtils::filesGeneration()) {
        if (missing_.find(name) != missing_.end()) return false;
        if (known_.find(name) != known_.end()) return true;
    }
    return files_.isFileExist(name);
}

TexturePtr TextureCache::addImage(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    // The files have changed since these names were noted, so a missing one may now exist and a
    // known one may have another size. Both sets must be emptied before the new generation is
    // stored, or old answers would pass as current.
    if (missingGeneration_ != FileUtils::filesGeneration()) {
        missing_.clear();
        known_.clear();
        missingGeneration_ = FileUtils::filesGeneration();
    }
    if (missing_.find(name) != missing_.end()) return nullptr;
    // The texture was dropped from the cache but its file was measured in this generation, so it
    // is rebuilt without opening the file.
    if (auto k = known_.find(name); k != known_.end()) {
        auto tex = std::make_shared<Texture>();
        tex->name = k->first;
        tex->pixelSize = k->second;
        textures_.emplace(tex->name, tex);
        return tex;
    }
    auto path = files_.fullPathFor(name);
    if (!path) {
        missing_.emplace(name);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = std::string(name);
    // Only the header is read: the size is all the headless engine needs of the pixels. A JPEG's frame
    // header comes after its tables, so more of such a file is read.
    std::ifstream in(*path, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 24 bytes must not be judged by the zeros that filled the buffer.
    head.resize(static_cast<size_t>(in.gcount()));
    if (auto s = pngSize(head)) {
        tex->pixelSize = *s;
    } else if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
               static_cast<unsigned char>(head[1]) == 0xD8) {
        std::string more(size_t{64} << 10, '\0');
        in.read(more.data(), static_cast<std::streamsize>(more.size()));
        // Appended to the bytes already read, because jpegSize() has to start at the beginning of
        // the file.
        head.append(more.data(), static_cast<size_t>(in.gcount()));
        if (auto j = jpegSize(head)) tex->pixelSize = *j;
    }
    // A file that was found but whose size could not be read is kept as well, with the default
    // pixel size.
    known_.emplace(tex->name, tex->pixelSize);
    textures_.emplace(tex->name, tex);
    return tex;
}

TexturePtr TextureCache::addTexture(std::string key, Size pixelSize) {
    // The key is copied into the name here, since it is moved away below. An existing entry under
    // that key is replaced, while its holders keep the old texture.
    auto tex = std::make_shared<Texture>(
        Texture{.name = key, .pixelSize = pixelSize, .fromFile = false, .sampling = {}});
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
        // A count of one means only this map still holds the texture. Its size stays in known_, so
        // addImage() can bring it back cheaply.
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

// Runs the oldest requests first, and at least one even when maxLoads is 0. With five waiting and
// maxLoads 2, three remain for later calls, as does whatever a completion adds.
void TextureCache::poll(size_t maxLoads) {
    size_t n = std::min(maxLoads == 0 ? size_t{1} : maxLoads, pending_.size());
    // Taken out first: a completion may queue further loads.
    std::vector<std::pair<std::string, Completion>> batch(std::make_move_iterator(pending_.begin()),
                                                          std::make_move_iterator(pending_.begin() + n));
    pending_.erase(pending_.begin(), pending_.begin() + n);
    for (auto& [name, done] : batch) {
        TexturePtr t = addImage(name);
        // The texture is null when the image was not found, so completions must allow for that.
        if (done) done(t);
    }
}

}  // namespace eng
