// The players' heroes.

#include "game/rules/HeroAttribute.h"
#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

// The pieces a hero wears, in slot order: equip_1 to equip_4 name seqnos of my_equip.
std::vector<zq::HeroEquipPiece> wornPieces(const json& hero, const json& equips) {
    std::vector<zq::HeroEquipPiece> pieces;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::int64_t seqno = jsonInt(hero.value("equip_" + std::to_string(slot), json()), 0);
        if (seqno == 0 || !equips.is_array()) continue;
        for (const json& e : equips)
            if (e.is_object() && jsonInt(e.value("seqno", json()), -1) == seqno) {
                pieces.push_back({jsonInt(e.value("gid", json()), 0), jsonInt(e.value("level", json()), 0)});
                break;
            }
    }
    return pieces;
}

}  // namespace

bool refreshHeroPowers(json& player, const zq::CfgMgr& catalogue, Logger& log) {
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) return false;
    const json equips = player.value("my_equip", json::array());
    const zq::LogHook ruleLog{
        [&log](zq::LogHook::Level, std::string_view line) { log.warn("hero rule: {}", line); }};
    bool changed = false;
    for (json& hero : player["my_hero"]) {
        if (!hero.is_object()) continue;
        zq::HeroAttrInputs in;
        in.gid = jsonInt(hero.value("gid", json()), 0);
        in.level = jsonInt(hero.value("level", json()), 1);
        in.equips = wornPieces(hero, equips);
        const auto info = zq::heroAttributeOf(catalogue, ruleLog, in);
        if (!info) continue;  // a tier or level the tables lack keeps what the world says
        if (jsonInt(hero.value("hero_power", json()), -1) != info->attr.numPower) {
            hero["hero_power"] = info->attr.numPower;
            changed = true;
        }
    }
    return changed;
}

}  // namespace standin
