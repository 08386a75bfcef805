#pragma once
// The shared sprite sheets: their frames go into the sprite-frame cache during the login's staged loading,
// and the picture rules of load kind 1 look them up there. A sheet is the atlas "ui/plist/" + sheet +
// ".plist"; one whose file does not resolve is skipped.

#include <array>
#include <string_view>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "game/core/LogHook.h"

namespace zq {

inline constexpr std::array<std::string_view, 1> kSharedSheets = {"common"};

// Adds the frames of one sheet when its atlas resolves; false when it does not or does not load.
bool loadSheet(eng::SpriteFrameCache& frames, const eng::FileUtils& files, std::string_view sheet,
               const LogHook& log = {});

// Loads every shared sheet that resolves; returns how many did.
size_t loadSharedSheets(eng::SpriteFrameCache& frames, const eng::FileUtils& files, const LogHook& log = {});

}  // namespace zq
