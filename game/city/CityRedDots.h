#pragma once
// The city's red dots: the bottom bar's campaign and hero tabs, the buildings' dots and their bubble
// texts, the faction districts' bond dots. Each answer is worked out from the data at the moment it is
// asked. A building may also light for another feature's reasons (StreetDotOffer), asked before the city's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/RuleContext.h"
#include "game/rules/TeamPos.h"

namespace zq {

class ChatMgr;
class FeatureOffers;
class UserSettings;
struct ArenaRedDots;
struct PushState;
struct UnionReminds;
struct WheelDotFlags;

inline constexpr int64_t kForceTypeQLH = 1;
inline constexpr int64_t kForceTypeHSD = 2;
inline constexpr int64_t kForceTypeXDH = 4;
inline constexpr int64_t kForceTypeJT = 8;
// A fetter slot whose occupant has this star or more is never improved.
inline constexpr int64_t kCampTopStar = 8;
// One lender fills at most this many of the player's fetter slots.
inline constexpr int64_t kLenderFetterMax = 3;

// What the dots read beyond the rule context; a source left null answers no dot for what needs it.
struct CityDotSources {
    UserSettings* settings = nullptr;
    std::shared_ptr<UserSettings> keepSettings = {};  // owns settings when the sources made it
    const ArenaRedDots* arena = nullptr;
    WheelDotFlags* wheels = nullptr;
    std::optional<bool>* labyrinth = nullptr;
    const UnionReminds* unionReminds = nullptr;
    const ChatMgr* chat = nullptr;
    std::function<bool()> summonAlreadyShown = {};
    const FeatureOffers* offers = nullptr;  // the features' building reasons (StreetDotOffer)
};

// A feature's reasons for a city building's bubble dot, offered by the feature they belong to (the dispatch
// missions for the task board). The city asks it before its own reasons of the building. One feature
// offers it today; the newest offer answers.
class StreetDotOffer {
public:
    virtual ~StreetDotOffer() = default;
    // The bubble text (through lan) of the feature's first reason that holds on the street; none else.
    virtual std::optional<std::string> streetDot(int64_t streetId) const = 0;
};

// The labyrinth's once-a-day dot. While its flag is unset or true and the last new-day push carries
// additional.labyrinth_bgn: whether the per-user setting "ShowPillageRed", read as a whole decimal number
// (other text: never seen), differs from that day end (through the flag); else false.
bool isShowLabyrinthRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowLabyrinth);

class CityRedDots {
public:
    CityRedDots(const RuleContext& ctx, CityDotSources sources) : ctx_(ctx), src_(std::move(sources)) {}

    bool isShowRedPoint_city_hero() const;
    bool isShowRedPoint_hero_gain_bonused() const;
    bool isShowRedPoint_heroList_hero(int64_t seqno) const;
    // Of `seqnos`, those whose hero-list dot shows, in their order, from one walk of the spare pieces.
    std::vector<int64_t> heroListHeroesWithDot(const std::vector<int64_t>& seqnos) const;
    std::vector<int64_t> getNeedCheckRedPointHeroInHeroListLayer() const;
    bool isShowPointRank() const;
    bool isShowCampRed(int64_t forceType) const;
    // The faction bosses light no dot.
    bool isShowCampBossRed(int64_t) const { return false; }
    // The hero tab's dot is worked out at every read: nothing to recompute.
    void initIsShowRedPoint_city_hero() {}

    // A street's dot: the bubble text of the first of its reasons that holds (through lan), else none.
    // full: the full pass, where the arena's incomplete defence team also counts (with an empty text).
    std::optional<std::string> streetDot(int64_t streetId, bool full);

private:
    const RuleContext& ctx_;
    CityDotSources src_;
};

}  // namespace zq
