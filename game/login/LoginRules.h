#pragma once
// The login screen's rules, pure: the staged loading's steps and percents, the store-version check and the
// login bar's creep.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace zq {

// The UI sheets the staged loading brings in, in order: "ui/plist/" N ".plist" and its texture.
inline constexpr std::array<std::string_view, 22> kLoginSheets = {
    "common",    "common2", "bg",         "bg2",       "bigmap1", "bigmap1_01",
    "bigmap1_1", "bigmap2", "bigmap2_01", "bigmap2_1", "bigmap3", "bigmap3_01",
    "bigmap3_1", "bigmap4", "bigmap4_01", "bigmap4_1", "bigmap5", "bigmap5_01",
    "bigmap5_1", "bigmap6", "bigmap6_01", "bigmap6_1"};

// One step of the staged loading: the components it sets up, and the counter it leaves (the frame adds 1).
struct LoadStep {
    int step;
    std::span<const std::string_view> components;
    std::optional<int> counterTo;  // none: the counter stays
};
// The step numbered `percent`, or null when that percent runs none.
const LoadStep* loadStepAt(int percent);

inline constexpr int kSheetPhaseStep = 50;
inline constexpr int kSheetsDonePercent = 95;

// The percent after `loaded` of `requested` sheet loads: floor(loaded / requested x 40 + 50), at most 90.
int sheetPercent(int loaded, int requested);

// The app is too old for the patched resources: the third dot-separated part of the manifest's engine
// version, as a number, is greater than the second of the installed app version. A version without that
// part (the desktop's "0") never asks for the store.
bool storeUpdateNeeded(std::string_view engineVersion, std::string_view apkVersion);

// One step of the login bar every 0.05 s: 2 up towards the target, at most 100; never down.
constexpr int loginBarStep(int shown, int target) {
    if (target <= shown) return shown;
    return shown + 2 > 100 ? 100 : shown + 2;
}

}  // namespace zq
