/*
 * Turns JSON atlases into named frames that share one sheet texture, and keeps them until they are
 * removed. Loading from a file reads the text and hands it to the string loader, which checks the
 * whole outline before it changes the frame map. Two maps work together: one holds the frames by
 * name, the other records which atlases count as loaded, so that a repeated request can return
 * early. Frames are handed out as shared pointers, so one removed or replaced here lives on while
 * somebody holds it.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

namespace eng {

using nlohmann::json;

namespace {

// Demands exactly n numbers. On failure out may be partly filled, so callers use it only when this
// returns true.
bool readNumbers(const json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.json" gives "ui/",
// and "a.json" gives an empty string.
std::string folderOf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

AtlasLoad SpriteFrameCache::addSpriteFramesWithFile(std::string_view atlas) {
    // Success with zero frames means nothing new was added, not that the atlas is empty.
    if (isSpriteFramesWithFileLoaded(atlas)) return {.ok = true, .frames = 0, .error = {}, .warnings = {}};
    auto text = files_.readResource(atlas);
    if (!text) return {.ok = false, .frames = 0, .error = "atlas \"" + std::string(atlas) + "\" not found", .warnings = {}};
    return addSpriteFramesFromString(*text, atlas);
}

AtlasLoad SpriteFrameCache::addSpriteFramesFromString(std::string_view text, std::string_view atlasName) {
    AtlasLoad r;
    std::string where = "atlas \"" + std::string(atlasName) + "\"";
    // With exceptions turned off, bad text comes back as a discarded value and is reported as an
    // error below.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = where + ": not a JSON object";
        return r;
    }
    if (!j.contains("frames") || !j["frames"].is_object()) {
        r.error = where + ": no \"frames\" object";
        return r;
    }
    std::string texName;
    if (j.contains("texture") && j["texture"].is_string()) texName = j["texture"].get<std::string>();
    if (texName.empty()) {
        r.error = where + ": no \"texture\"";
        return r;
    }
    std::string beside = folderOf(atlasName) + texName;
    // For "ui/a.json" naming "sheet.png", "ui/sheet.png" wins if it exists. Without a folder both
    // names are equal and the check is skipped.
    if (beside != texName && textures_.exists(beside)) texName = beside;
    // This may be null; the frames are still added and keep the texture's name.
    TexturePtr tex = textures_.addImage(texName);

    std::vector<SpriteFrame> loaded;
    for (auto& [name, f] : j["frames"].items()) {
        float rect[4], off[2] = {0, 0}, src[2];
        // The order matters: the numbers in rect are read only after readNumbers has filled them.
        // A zero width or height passes, a negative one does not.
        if (!f.is_object() || !f.contains("rect") || !readNumbers(f["rect"], 4, rect) || rect[2] < 0 || rect[3] < 0) {
            r.warnings.push_back(where + ": frame \"" + name + "\" has no valid \"rect\"; skipped");
            continue;
        }
        SpriteFrame sf{.name = name, .textureName = texName, .texture = tex, .rect = Rect(rect[0], rect[1], rect[2], rect[3]),
                       .rotated = false, .offset = {}, .originalSize = Size(rect[2], rect[3]), .atlas = std::string(atlasName)};
        // The optional fields fail one by one: a bad one adds a warning and leaves the default set
        // above, and the frame is still loaded.
        if (f.contains("rotated")) {
            if (f["rotated"].is_boolean()) sf.rotated = f["rotated"].get<bool>();
            else r.warnings.push_back(where + ": frame \"" + name + "\": bad \"rotated\"");
        }
        if (f.contains("offset")) {
            if (readNumbers(f["offset"], 2, off)) sf.offset = Vec2(off[0], off[1]);
            else r.warnings.push_back(where + ": frame \"" + name + "\": bad \"offset\"");
        }
        if (f.contains("sourceSize")) {
            if (readNumbers(f["sourceSize"], 2, src) && src[0] >= 0 && src[1] >= 0) sf.originalSize = Size(src[0], src[1]);
            else r.warnings.push_back(where + ": frame \"" + name + "\": bad \"sourceSize\"");
        }
        loaded.push_back(std::move(sf));
    }
    // A frame whose name is already cached replaces the old entry, whichever atlas that came from.
    for (auto& sf : loaded) addSpriteFrame(std::move(sf));
    r.ok = true;
    r.frames = loaded.size();
    // Recorded only here, so an atlas that failed with an error is tried again on the next
    // request.
    loadedAtlases_[std::string(atlasName)] = loaded.size();
    return r;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame frame) {
    // The name is copied out first because the frame itself is moved in the next statement.
    std::string key = frame.name;
    frames_[std::move(key)] = std::make_shared<const SpriteFrame>(std::move(frame));
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view atlas) const {
    return loadedAtlases_.find(atlas) != loadedAtlases_.end();
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto it = frames_.find(name); it != frames_.end()) frames_.erase(it);
}

// Goes by the atlas stored in each frame, so a name since taken over by another atlas stays.
// Dropping the record lets the next request read the file again.
void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view atlas) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->atlas == atlas) it = frames_.erase(it);
        else ++it;
    }
    if (auto it = loadedAtlases_.find(atlas); it != loadedAtlases_.end()) loadedAtlases_.erase(it);
}

size_t SpriteFrameCache::removeUnusedSpriteFrames() {
    size_t n = 0;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means the map is the only holder. Each frame also holds its texture, so
        // run this before TextureCache::removeUnusedTextures() if the sheets are to go too.
        if (it->second.use_count() == 1) {
            // An atlas that lost frames must load again on the next request.
            if (auto a = loadedAtlases_.find(it->second->atlas); a != loadedAtlases_.end()) loadedAtlases_.erase(a);
            it = frames_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

}  // namespace eng
