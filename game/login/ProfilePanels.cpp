// Registration of the settings menu, its pages and the profile popups, and the addresses they open.

#include "game/login/ProfilePanels.h"

#include "engine/platform/KeyValueStore.h"
#include "game/core/Formats.h"
#include "game/login/LoginFeature.h"

namespace zq {

namespace {

// A stored value wins over the built-in address, so a link can be changed through the settings. A
// null store or an absent key gives the fallback.
std::string setting(const eng::KeyValueStore* settings, std::string_view key, std::string_view fallback) {
    if (!settings || !settings->hasKey(key)) return std::string(fallback);
    return settings->getStringForKey(key, fallback);
}

}  // namespace

std::string ProfileLinks::terms(const eng::KeyValueStore* settings) {
    return setting(settings, kTermsKey, "https://www.example.com/terms-of-service");
}

std::string ProfileLinks::privacy(const eng::KeyValueStore* settings) {
    return setting(settings, kPrivacyKey, "https://www.example.com/privacy-policy");
}

// Buttons count from 1 and the defaults from 0: button 2 reads the key ending in "2" and falls
// back to entry 1, the news page. A number outside 1 to 5 gives an empty address. Button 5 shares
// the default of privacy() but has its own key.
std::string ProfileLinks::community(const eng::KeyValueStore* settings, int button) {
    static constexpr std::string_view kDefaults[] = {
        "https://www.example.com/community/forum", "https://www.example.com/community/news",
        "https://www.example.com/community/video", "https://www.example.com/community/chat",
        "https://www.example.com/privacy-policy"};
    if (button < 1 || button > 5) return {};
    return setting(settings, std::string(kCommunityKey) + std::to_string(button),
                   kDefaults[static_cast<size_t>(button - 1)]);
}

int64_t profile::entryLength(std::string_view text) {
    return getStringLen(text, 1);
}

void registerProfilePanels(FeatureRegistry& registry, LoginServices& services) {
    using Make = std::shared_ptr<Panel> (*)(PanelContext&, LoginServices&);
    // The name is what a panel is opened by, so it must match the callers' spelling exactly,
    // including the lower-case l in "setlanguage".
    static constexpr std::pair<const char*, Make> kPanels[] = {
        {"setMain", &makeSetMain},
        {"setSound", &makeSetSound},
        {"setSenior", &makeSetSenior},
        {"setClause", &makeSetClause},
        {"setNotice", &makeSetNotice},
        {"setCountry", &makeSetCountry},
        {"setlanguage", &makeSetLanguage},
        {"playerMain", &makePlayerMain},
        {"playerNameChange", &makePlayerNameChange},
        {"playerUp", &makePlayerUp},
        {"code", &makeCode},
        {"playerChange", &makePlayerChange},
        {"playerCommunity", &makePlayerCommunity},
    };
    // Registering builds no panel; the factory does so when it is called. It holds services by
    // reference, so services must outlive the registry's use of these factories, while make is
    // copied because the loop variable ends with each round.
    for (const auto& [name, make] : kPanels)
        registry.panels.add(name, [&services, make](PanelContext& ctx) { return make(ctx, services); });
}

}  // namespace zq
