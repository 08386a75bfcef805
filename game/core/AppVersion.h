#pragma once
// The app-version check of start-up: patches downloaded for an older app must not override a newer one.
//
// The stored "APKVerName" names the app version the patch folder belongs to. Nothing stored: the patch
// folder goes and the installed version is stored. Both readable as decimal numbers and the installed one
// greater: the same. Anything else (equal, older, not numbers) changes nothing. Versions compare as
// numbers, so 1.40 > 1.39, 1.4 == 1.40, and 1.10 reads as 1.1 (below 1.9).

#include <functional>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace zq {

inline constexpr std::string_view kApkVerNameKey = "APKVerName";
inline constexpr std::string_view kPatchFolder = "patch";

// Whether the patch folder must go for these versions.
bool apkVersionResets(std::string_view stored, std::string_view installed);

// Runs the check on the shared settings; `deletePatch` removes the patch folder. True when it reset.
bool checkAppVersion(eng::KeyValueStore& settings, std::string_view installed,
                     const std::function<void()>& deletePatch);

}  // namespace zq
