// The players' heroes: their power (HeroPower.h's rule) refreshed over the worn pieces, and new heroes
// made with theirs.

#include "tools/standin/HeroHandlers.h"

#include <algorithm>

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroPower.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

// heroPower over the hero's tier, level and the pieces it wears; none for a tier or level the tables lack.
std::optional<std::int64_t> figuredPower(const json& player, const HeroView& hero,
                                         const zq::CfgMgr& catalogue) {
    std::vector<WornPiece> worn;
    for (const PieceView& piece : piecesWornBy(player, hero)) worn.push_back({piece.gid, piece.level});
    return heroPower(catalogue, hero.gid(), hero.level(), worn);
}

}  // namespace

bool refreshHeroPowers(json& player, const zq::CfgMgr& catalogue, Logger& log) {
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) return false;
    bool changed = false;
    for (json& hero : player["my_hero"]) {
        if (!hero.is_object()) continue;
        const HeroView view(hero);
        const auto power = figuredPower(player, view, catalogue);
        if (!power) {  // a tier or level the tables lack keeps what the world says
            log.warn("hero power: no tier row {} or no level row; hero_power stays", view.gid());
            continue;
        }
        if (jsonInt(hero.value("hero_power", json()), -1) != *power) {
            hero["hero_power"] = *power;
            changed = true;
        }
    }
    return changed;
}

std::int64_t heroPowerNow(const json& player, const HeroView& hero, const zq::CfgMgr* catalogue) {
    if (catalogue)
        if (const auto power = figuredPower(player, hero, *catalogue)) return *power;
    return hero.power();
}

std::int64_t playerPower(const json& player, const zq::CfgMgr* catalogue) {
    const std::vector<HeroView> heroes = playerHeroes(player);
    if (heroes.empty()) {
        const std::int64_t recorded = powersOf(player);
        return recorded > 0 ? recorded : powerListSumOf(player);
    }
    std::int64_t sum = 0;
    for (const HeroView& h : heroes) sum += heroPowerNow(player, h, catalogue);
    return sum;
}

json addNewHero(json& player, std::int64_t gid, const zq::CfgMgr* catalogue) {
    json& heroes = player["my_hero"];
    if (!heroes.is_array()) heroes = json::array();
    std::int64_t top = 0;
    for (const json& h : heroes)
        if (h.is_object()) top = std::max(top, jsonInt(h.value("seqno", h.value("uuid", json())), 0));
    json hero = {{"uuid", top + 1}, {"seqno", top + 1}, {"gid", gid}, {"level", 1}, {"point", 0}};
    if (catalogue)
        if (const auto power = heroPower(*catalogue, gid, 1, {})) hero["hero_power"] = *power;
    heroes.push_back(hero);
    return hero;
}

}  // namespace standin
