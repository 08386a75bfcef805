/*
 * Compares two version texts and, when they call for it, clears the patches and records the
 * installed version.
 */
#include "game/core/AppVersion.h"

#include "engine/platform/KeyValueStore.h"
#include "game/core/Base.h"

namespace zq {

bool apkVersionResets(std::string_view stored, std::string_view installed) {
    if (stored.empty()) return true;
    const std::optional<Value> s = readNumber(stored);
    const std::optional<Value> i = readNumber(installed);
    return s && i && i->asNumber() > s->asNumber();
}

bool checkAppVersion(eng::KeyValueStore& settings, std::string_view installed,
                     const std::function<void()>& deletePatch) {
    const std::string stored = settings.getStringForKey(kApkVerNameKey, "");
    if (!apkVersionResets(stored, installed)) return false;
    // Deletion comes before storing: if the app stops between the two, the old text is still there
    // and the next check resets again.
    if (deletePatch) deletePatch();
    settings.setStringForKey(kApkVerNameKey, installed);
    settings.flush();
    return true;
}

}  // namespace zq
