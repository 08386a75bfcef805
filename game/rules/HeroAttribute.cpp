/*
 * Turns a request for a hero into a panel record of stats, power and optional rates, and into the
 * tables and texts that hero screens show. getPnlInfo_hero resolves a request against the store
 * into HeroAttrInputs, and heroAttributeOf then computes the record from configuration and those
 * inputs alone. Equipment, bond and skill values are first pooled into one EffectTable keyed by
 * effect id, and the id lists at the top decide which pooled values reach which attribute and at
 * what stage. Tech values travel separately, in a map. The later functions format single effects
 * and pieces, list the differences between two records, and pack records into the parameters of
 * the hero page.
 */
#include "game/rules/HeroAttribute.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "game/config/FactionCfg.h"
#include "game/config/HeroCfg.h"
#include "game/config/SkillCfg.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Geometry.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/UserPlus.h"

namespace zq {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Which ids each attribute reads
// ---------------------------------------------------------------------------------------------------------

struct StatIds {
    // Flat values, summed onto the base before any multiplier, so the multipliers raise them too.
    std::vector<int64_t> added;
    std::vector<int64_t> beforePower;  // multiplied, in this order, before the power share is taken
    std::vector<int64_t> afterPower;   // multiplied after it: they raise the attribute, never the power
};
// Defence has no tech ids here; its tech step is switched off where heroAttributeOf calls stat.
const StatIds kHpIds{{9501, 9601}, {9551, 9602}, {9301}};
const StatIds kAtkIds{{9502, 9603}, {9552, 9604}, {9302}};
const StatIds kDefIds{{9605}, {9606}, {9303}};
const std::vector<int64_t> kSpdAdded = {9504, 9304};

// One rate: a base column of the tier row plus flat per-mille values from the table and from tech.
// Nothing multiplies a rate.
struct RateIds {
    std::string_view key;    // the record's num field
    std::string_view label;  // the change list's name
    int64_t conf::t_kd_cfg_hero_row::*base;
    std::vector<int64_t> added;
    // Points into a constant tech id array, with the length beside it because the arrays differ in
    // size; null and 0 mean that no tech feeds the rate.
    const int* tech = nullptr;  // the tech list whose values add, with its length
    size_t techCount = 0;
};
// The order must stay that of the HeroRate enum. HeroAttribute::rate indexes the computed array by
// enum value, and compareTwoPnlInfo pairs entry i here with rate i of both records.
const std::array<RateIds, kHeroRateCount> kRates = {{
    {"numDex",
     "命中",
     &conf::t_kd_cfg_hero_row::DEX,
     {9508, 9308, 9607},
     TechEffectIdTable_Dex.data(),
     TechEffectIdTable_Dex.size()},
    {"numAgl",
     "闪避",
     &conf::t_kd_cfg_hero_row::AGL,
     {9509, 9309, 9608},
     TechEffectIdTable_Agl.data(),
     TechEffectIdTable_Agl.size()},
    {"numCri",
     "暴击",
     &conf::t_kd_cfg_hero_row::CRI,
     {9505, 9305, 9609},
     TechEffectIdTable_Dmg.data(),
     TechEffectIdTable_Dmg.size()},
    {"numCriDmg", "暴击伤害值", &conf::t_kd_cfg_hero_row::CRIDmg, {9506, 9306}},
    {"numDefBreak", "破甲", &conf::t_kd_cfg_hero_row::DEFBreak, {9507, 9307}},
    {"numResist", "免控率", &conf::t_kd_cfg_hero_row::Resist, {9313}},
    {"numDmgReduce", "减伤率", &conf::t_kd_cfg_hero_row::DmgReduce, {9514, 9314}},
    {"numSkillDmg", "增加技能伤害率", &conf::t_kd_cfg_hero_row::SkillDmg, {9510, 9310}},
    {"numSoulDmg", "灵魂伤害", &conf::t_kd_cfg_hero_row::SoulDmg, {9511, 9311}},
}};

// Ties a record field to its change-list name, so compareTwoPnlInfo can walk the stats in one
// loop.
struct StatLabel {
    std::string_view key;
    std::string_view label;
    int64_t HeroAttribute::*field;
};
// The power is not listed, which keeps it out of the change list. The order here is the order of
// the rows shown.
constexpr std::array<StatLabel, 5> kStats = {{
    {"numHp", "生命", &HeroAttribute::numHp},
    {"numAtk", "攻击", &HeroAttribute::numAtk},
    {"numDef", "防御", &HeroAttribute::numDef},
    {"numSpd", "速度", &HeroAttribute::numSpd},
    {"numCom", "统帅", &HeroAttribute::numCom},
}};

// The id's values; an id looked up and absent is left in the table with no values.
const std::vector<double>& valuesOf(EffectTable& table, int64_t id) {
    // operator[] inserts the missing id, so the table can't be const here. Insertion into a
    // std::map leaves references to other lists valid.
    return table[id];
}

// Adds every value of every listed id; an id without values contributes 0.
double sumOf(EffectTable& table, const std::vector<int64_t>& ids) {
    double sum = 0;
    for (int64_t id : ids)
        for (double v : valuesOf(table, id)) sum += v;
    return sum;
}

// Each value is its own factor, so they compound: two values of 100 turn 1000 into 1210, not 1200.
void multiplyBy(double& v, EffectTable& table, const std::vector<int64_t>& ids) {
    for (int64_t id : ids)
        for (double x : valuesOf(table, id)) v *= 1.0 + x / 1000.0;
}

// Walks the id array, not the player's map, so a tech value outside this attribute's array has no
// effect. Values are per mille, as in multiplyBy: 50 multiplies by 1.05.
template <size_t N>
void multiplyByTech(double& v, const std::map<int64_t, int64_t>& tech, const std::array<int, N>& ids) {
    for (int id : ids)
        if (auto it = tech.find(id); it != tech.end() && it->second != 0)
            v *= 1.0 + static_cast<double>(it->second) / 1000.0;
}

// A number as "%d" shows it: the fraction dropped.
int64_t whole(double v) {
    // Cuts toward zero, so 15.9 gives 15 and -15.9 gives -15; floor would give -16 for the second.
    return static_cast<int64_t>(std::trunc(v));
}

// The worn pieces' effects pooled into the table, slot by slot.
void poolEquipment(const CfgMgr& cfg, const LogHook& log, const conf::t_kd_cfg_hero_row& tier,
                   const std::vector<HeroEquipPiece>& equips, EffectTable& table) {
    for (const HeroEquipPiece& piece : equips) {
        const auto* row = cfg.get_t_kd_cfg_equip_by(piece.gid);
        if (!row) {
            log.error(fmt::format("config t_kd_cfg_equip: no row for piece {}; it adds nothing", piece.gid));
            continue;
        }
        // The piece's values at its own strengthen level. The faction boost below works on these
        // already strengthened numbers.
        const EquipEffects effects = equipEffectsOf(*row, piece.level);
        // The boost is per piece: the last faction extra of 9555 that counts sets it.
        double boost = 0;
        // Extras go first because the boost must be known before any base value of the piece is
        // pooled. An extra counts when its faction equals the tier's Force; shorter entries are
        // skipped.
        for (const auto& extra : effects.extraEffectTable) {
            if (extra.size() < 3 || extra[0] != tier.Force) continue;
            if (extra[1] == kEffectEquipBaseBoost)
                boost = static_cast<double>(extra[2]);
            else
                table[extra[1]].push_back(static_cast<double>(extra[2]));
        }
        for (auto [id, value] : effects.baseEffectTable) {
            // Floored only when a boost applies; otherwise the fraction goes into the pool. A base
            // value of 63 with a boost of 100 gives 69.3, pooled as 69.
            if (boost != 0) value = std::floor(value * (1.0 + boost / 1000.0));
            table[id].push_back(value);
        }
    }
}

// The bond effects ({effect id, value} pairs in order) and tech values of an own hero of that tier.
std::vector<std::vector<int64_t>> bondEffectsOf(const RuleContext& ctx, const conf::t_kd_cfg_hero_row& tier) {
    // The bond is found by the tier's Code. A hero in no bond has no effects, and the pushed list
    // isn't read at all.
    const auto bondId = ctx.cfg.indexes().getKingdomPlusIdByHeroCodeId(tier.Code);
    if (!bondId) return {};
    // Stays 0 when nothing was pushed yet or the list has no entry for this bond, and
    // relationEffects is then asked for level 0.
    int64_t bondLevel = 0;
    if (const PushState* push = ctx.push()) {
        const Value entries = push->NtfKingdomPlus.getTable("kingdom_plus");
        // Value lists count from 1. The first entry with the bond's id wins, and -1 stands in for
        // an entry that has no plus_id.
        for (int64_t i = 1; entries.isTable() && i <= entries.len(); ++i) {
            const Value e = entries.get(i);
            if (e.isTable() && e.getInt("plus_id", -1) == *bondId) {
                bondLevel = e.getInt("level", 0);
                break;
            }
        }
    }
    return relationEffects(ctx.cfg, ctx.log, *bondId, bondLevel);
}

// Collects the player's value for each tech id that the index lists for the tier's Force and Type.
// Ids with value 0 stay in the map, and the computations skip them.
std::map<int64_t, int64_t> techValuesOf(const RuleContext& ctx, const conf::t_kd_cfg_hero_row& tier) {
    std::map<int64_t, int64_t> out;
    for (int64_t id :
         ctx.cfg.indexes().getHeroTechEffectIdTableByHeroForeceAndHeroType(tier.Force, tier.Type))
        out[id] = getUserPlusValue(ctx.store, id);
    return out;
}

// Keeps three forms of one sum. For 155, num holds the fraction 0.155, which compareTwoPnlInfo
// parses back, and str cuts 15.5 down to 15%.
HeroRateValue rateValue(double perMille) {
    return HeroRateValue{
        .perMille = perMille,
        .num = roundOff(perMille / 1000.0, 3),
        .str = fmt::format("{}%", whole(perMille / 10.0)),
    };
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------------------

std::optional<PnlInfo> heroAttributeOf(const CfgMgr& cfg, const LogHook& log, const HeroAttrInputs& in) {
    const auto* tier = heroRow(cfg, log, in.gid);
    if (!tier) return std::nullopt;
    // Without a requested level the tier is shown at its highest one. The resolved level also ends
    // up in the record's Level field.
    const int64_t level = in.level.value_or(tier->MaxLev);
    const auto base = heroLevelledAttrs(cfg, log, in.gid, level);
    if (!base) return std::nullopt;

    PnlInfo out;
    // A reference into the result, so the pooled effects are returned with the record. Everything
    // must be pooled before the first stat is computed, since later values would be missed.
    EffectTable& table = out.effects;
    poolEquipment(cfg, log, *tier, in.equips, table);
    for (const auto& pair : in.bondEffects)
        if (pair.size() >= 2) table[pair[0]].push_back(static_cast<double>(pair[1]));
    // The tier's own skill effects are pooled like any other source, so the id lists alone decide
    // which attribute they touch.
    for (const auto& pair : tier->ShowSkill)
        if (pair.size() >= 2) table[pair[0]].push_back(static_cast<double>(pair[1]));

    // Order matters: flat values, then beforePower, then tech, then the share is taken, then
    // afterPower. HP 900 with 100 added is 1000; a beforePower of 200 makes 1200, tech of 100
    // makes 1320, and that is the share. An afterPower of 500 then shows 1980 HP while the power
    // still counts 1320.
    auto stat = [&](double v, const StatIds& ids, auto techIds, double& share) {
        v += sumOf(table, ids.added);
        multiplyBy(v, table, ids.beforePower);
        // Passing nullptr drops the tech step at compile time; dereferencing a nullptr_t would not
        // compile, so a run-time test can't replace this.
        if constexpr (!std::is_same_v<decltype(techIds), std::nullptr_t>)
            multiplyByTech(v, in.techValues, *techIds);
        share = v;
        multiplyBy(v, table, ids.afterPower);
        return v;
    };
    double hpShare = 0, atkShare = 0, defShare = 0;
    HeroAttribute& a = out.attr;
    // Floored once, at the end. The share is handed out unfloored, so the power works with the
    // fractions that the shown stat has lost.
    a.numHp = static_cast<int64_t>(std::floor(stat(base->HP, kHpIds, &TechEffectIdTable_Hp, hpShare)));
    a.numAtk = static_cast<int64_t>(std::floor(stat(base->ATK, kAtkIds, &TechEffectIdTable_Atk, atkShare)));
    a.numDef = static_cast<int64_t>(std::floor(stat(base->DEF, kDefIds, nullptr, defShare)));
    // Speed takes flat values alone: no multiplier, no tech and no part in the power.
    a.numSpd = static_cast<int64_t>(std::floor(base->SPD + sumOf(table, kSpdAdded)));
    a.numCom = static_cast<int64_t>(std::floor(base->COM));
    a.Level = level;
    // The HP ninth is floored by itself before the sum is floored. Shares of 1320, 200.7 and 100.6
    // give 146 + 200.7 + 100.6 = 447.3, so 447; a single floor over the whole sum would give
    // 447.97, and other fractions could tip it one higher.
    a.numPower = static_cast<int64_t>(std::floor(std::floor(hpShare / 9.0) + atkShare + defShare));
    // The display texts are made from the floored numbers, so text and number can't disagree.
    a.strHp = getFormatNum(a.numHp);
    a.strAtk = getFormatNum(a.numAtk);
    a.strDef = getFormatNum(a.numDef);
    a.strSpd = getFormatNum(a.numSpd);
    a.strCom = getFormatNum(a.numCom);
    a.strPower = getPowerShow(a.numPower);

    if (in.isMore) {
        std::array<HeroRateValue, kHeroRateCount> rates;
        for (size_t i = 0; i < kRates.size(); ++i) {
            const RateIds& r = kRates[i];
            // Reads the base column from the tier row, not from the levelled attributes, so a
            // rate's base doesn't change with the level.
            double v = static_cast<double>(tier->*r.base) + sumOf(table, r.added);
            // Tech adds to a rate where it multiplies a stat: a base of 100 with a tech value of
            // 50 gives 150 per mille.
            for (size_t t = 0; t < r.techCount; ++t)
                if (auto it = in.techValues.find(r.tech[t]); it != in.techValues.end() && it->second != 0)
                    v += static_cast<double>(it->second);
            rates[i] = rateValue(v);
        }
        a.rates = std::move(rates);
    }
    return out;
}

std::optional<PnlInfo> getPnlInfo_hero(const RuleContext& ctx, const PnlInfoParams& params) {
    HeroAttrInputs in;
    in.gid = params.gid.value_or(0);
    in.level = params.numLevel;
    in.isMore = params.isMore;
    // A seqno selects the held hero's equipment, bond and tech, and equipTable is then ignored.
    // Without one, the bond and tech inputs stay empty and the caller's pieces are used.
    if (params.seqno != 0) {
        const auto hero = findHero(ctx.store, params.seqno);
        if (!hero) {
            ctx.log.error(fmt::format("getPnlInfo_hero: no own hero {}; no attribute record", params.seqno));
            return std::nullopt;
        }
        // A gid or level in the request wins over the held hero's own. This makes a preview
        // possible: the same worn pieces, computed for another tier or level.
        if (!params.gid) in.gid = hero->gid();
        if (!params.numLevel) in.level = hero->level();
        for (int slot = 1; slot <= 4; ++slot) {
            const int64_t seqno = hero->equip(slot);
            // 0 marks a free slot. A number whose piece isn't in the store is skipped as well, so
            // the record is computed without it.
            if (seqno == 0) continue;
            const Value* piece = ctx.store.peek("my_equip", KeyRef(seqno));
            if (!piece || !piece->isTable()) continue;
            in.equips.push_back({piece->getInt("gid"), piece->getInt("level")});
        }
        // Bonds and tech follow the hero's own tier, also when a preview asks for another. Read quietly:
        // a tier without a row is reported once, by the record itself.
        if (const auto* own = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid())) {
            in.bondEffects = bondEffectsOf(ctx, *own);
            in.techValues = techValuesOf(ctx, *own);
        }
    } else {
        for (const HeroEquipEntry& e : params.equipTable)
            if (e.gid != 0 && e.level) in.equips.push_back({e.gid, *e.level});
    }
    // Reached when the request gave neither a seqno nor a gid, or when the gid itself is 0.
    if (in.gid == 0) {
        ctx.log.error("getPnlInfo_hero: neither a hero nor a tier asked for; no attribute record");
        return std::nullopt;
    }
    return heroAttributeOf(ctx.cfg, ctx.log, in);
}

std::optional<int64_t> getHeroPower(const RuleContext& ctx, const PnlInfoParams& params) {
    // With a seqno the stored power is returned and any gid or numLevel in the request is ignored.
    // The power of a previewed level has to be read from getPnlInfo_hero.
    if (params.seqno != 0) return getOneHeroDataBySeqno(ctx.store, params.seqno).hero_power();
    if (!params.gid) return std::nullopt;
    const auto info = getPnlInfo_hero(ctx, params);
    if (!info) return std::nullopt;
    return info->attr.numPower;
}

// ---------------------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------------------

EffectTable getHeroKingdomPlusEffectTable(const RuleContext& ctx, int64_t seqno) {
    // The same bond lookup the record uses, regrouped by effect id. An unheld hero and a tier
    // without a row both give an empty table.
    const auto hero = findHero(ctx.store, seqno);
    const auto* tier = hero ? heroRow(ctx.cfg, ctx.log, hero->gid()) : nullptr;
    EffectTable out;
    if (!tier) return out;
    for (const auto& pair : bondEffectsOf(ctx, *tier))
        if (pair.size() >= 2) out[pair[0]].push_back(static_cast<double>(pair[1]));
    return out;
}

std::map<int64_t, int64_t> getHeroTechPlusEffectTable(const RuleContext& ctx, int64_t seqno) {
    const auto hero = findHero(ctx.store, seqno);
    const auto* tier = hero ? heroRow(ctx.cfg, ctx.log, hero->gid()) : nullptr;
    // Uses the held hero's own tier, as getPnlInfo_hero does for tech.
    return tier ? techValuesOf(ctx, *tier) : std::map<int64_t, int64_t>{};
}

EquipEffects equipEffectsOf(const conf::t_kd_cfg_equip_row& equip, int64_t star) {
    EquipEffects out;
    // Whole-number arithmetic until the one division, so 45 at 40 % strengthening is 63, not 62.999...
    const int64_t permille = 1000 + star * equip.Prop1up;
    // Entries that are too short or have no positive id are dropped. getOneEquipInfoByGid filters
    // the same way, so its rows match baseEffectTable entry for entry.
    for (const auto& entry : equip.Prop1)
        if (entry.size() >= 2 && entry[0] > 0)
            out.baseEffectTable.emplace_back(entry[0], static_cast<double>(entry[1] * permille) / 1000.0);
    out.extraEffectTable = equip.PropAdd;
    return out;
}

// The second result tells the caller how to read the first: values 100 and 200 merge to the factor
// 1.32 under Impact 0 and to the sum 300 under Impact 1. Uses find, so the table gains no empty
// lists.
std::pair<double, int64_t> getMergeEffectValue(const RuleContext& ctx, const EffectTable& table,
                                               int64_t effectId) {
    const auto it = table.find(effectId);
    if (it == table.end() || it->second.empty()) return {0.0, -1};
    const auto* effect = effectRow(ctx.cfg, ctx.log, effectId);
    if (!effect) return {0.0, -1};
    if (effect->Impact == 0) {
        double product = 1;
        for (double v : it->second) product *= 1.0 + v / 1000.0;
        return {product, 0};
    }
    if (effect->Impact == 1) {
        double sum = 0;
        for (double v : it->second) sum += v;
        return {sum, 1};
    }
    return {0.0, effect->Impact};
}

// ---------------------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------------------

EffectStr getOneEffectStr(const RuleContext& ctx, int64_t effectId, double value, int mType) {
    const auto* effect = effectRow(ctx.cfg, ctx.log, effectId);
    if (!effect) return {};
    const std::string name = ctx.text.lan(effect->Name);
    int64_t shown = 0;
    const char* unit = "";
    // Param sets the scale as well as the unit: a value of 155 reads 155 for Param 0, 155% for 1
    // and 15% for 10.
    switch (effect->Param) {
        case 0:
            shown = whole(value);
            break;
        case 1:
            shown = whole(value);
            unit = "%";
            break;
        case 10:
            shown = whole(value / 10.0);
            unit = "%";
            break;
        default:
            return {};
    }
    EffectStr out;
    // Mode 2 joins number and name, with a space only after a percent sign. Among the other modes
    // only 3 leaves out the plus.
    if (mType == 2) {
        out.text = *unit ? fmt::format("+{}% {}", shown, name) : fmt::format("+{}{}", shown, name);
    } else {
        out.name = name;
        out.value = fmt::format("{}{}{}", mType == 3 ? "" : "+", shown, unit);
    }
    return out;
}

std::optional<EquipInfo> getOneEquipInfoByGid(const RuleContext& ctx, const EquipInfoParams& params) {
    // A given id or level always wins; the owned piece fills in just what is missing, and the
    // store isn't consulted when both are given. With no source for the id it stays 0, and the row
    // lookup below decides.
    int64_t gid = params.equipGid.value_or(0);
    int64_t star = params.equipStar.value_or(0);
    if (!params.equipGid || !params.equipStar) {
        const Value* owned =
            params.equipUUID != 0 ? ctx.store.peek("my_equip", KeyRef(params.equipUUID)) : nullptr;
        if (owned && owned->isTable()) {
            if (!params.equipGid) gid = owned->getInt("gid");
            if (!params.equipStar) star = owned->getInt("level");
        }
    }
    const auto* row = ctx.cfg.get_t_kd_cfg_equip_by(gid);
    if (!row) {
        ctx.log.error(
            fmt::format("config t_kd_cfg_equip: no row for piece {} (seqno {})", gid, params.equipUUID));
        return std::nullopt;
    }
    EquipInfo out;
    out.effects = equipEffectsOf(*row, star);
    const double u = static_cast<double>(row->Prop1up);
    for (const auto& entry : row->Prop1) {
        if (entry.size() < 2 || entry[0] <= 0) continue;
        const int64_t id = entry[0];
        const double b = static_cast<double>(entry[1]);
        const double s = static_cast<double>(star);
        // Mode 3, without a plus, because these texts are plain values. The name depends on the
        // effect alone, so the base text's name serves both rows.
        auto text = [&](double v) { return getOneEffectStr(ctx, id, v, 3); };
        const EffectStr baseText = text(b);
        EquipStatRow stat{.name = baseText.name, .val = baseText.value, .add = std::nullopt};
        // Worked out from the raw numbers and cut on its own, not as the difference of two texts.
        // A base of 45 at level 4 with Prop1up 100 adds 45 * 4 * 100 / 1000 = 18.
        if (star > 0) stat.add = text(b * s * u / 1000.0).value;
        out.stats.push_back(std::move(stat));
        const double cur = b * (1000.0 + s * u) / 1000.0;
        // Continuing with 45 at level 4 and Prop1up 100, the current value is 63 and the next
        // 67.5, shown as 67 for Param 0. From MaxLev on, the next value repeats the current one.
        const double next = star >= row->MaxLev ? cur : b * (1000.0 + (s + 1) * u) / 1000.0;
        out.values.push_back(
            {.name = baseText.name, .curReal = text(cur).value, .nextReal = text(next).value});
    }
    return out;
}

std::vector<AttrChangeRow> compareTwoPnlInfo(const TextLookup& text, const HeroAttribute& last,
                                             const HeroAttribute& now) {
    std::vector<AttrChangeRow> rows;
    // Takes the size of the change and its direction apart, so d must not be negative; the sign is
    // written from `rose`.
    auto row = [&](std::string_view key, std::string_view label, bool rose, int64_t d, const char* unit) {
        const char sign = rose ? '+' : '-';
        rows.push_back({.str = fmt::format("{} {} {}{}", text.lan(label), sign, d, unit),
                        .key = std::string(key),
                        .str1 = fmt::format("{} {}{}", sign, d, unit)});
    };
    for (const StatLabel& s : kStats) {
        const int64_t before = last.*s.field, after = now.*s.field;
        if (before != after) row(s.key, s.label, after > before, std::llabs(after - before), "");
    }
    // A record read back by heroAttributeOfValue carries no rates, so comparing with one lists
    // stats alone.
    if (!last.rates || !now.rates) return rows;
    for (size_t i = 0; i < kRates.size(); ++i) {
        const HeroRateValue& before = (*last.rates)[i];
        const HeroRateValue& after = (*now.rates)[i];
        // By the shown fraction: sums that round to the same rate are no change.
        const double b = std::strtod(before.num.c_str(), nullptr),
                     n = std::strtod(after.num.c_str(), nullptr);
        if (b == n) continue;
        // The size comes from the raw per-mille sums, not from the shown percents: 155 to 178
        // differs by 23, which reads 2%.
        row(kRates[i].key, kRates[i].label, n > b, whole(std::fabs(after.perMille - before.perMille) / 10.0),
            "%");
    }
    return rows;
}

// Field names are the keys other screens read, and heroAttributeOfValue must use the same ones for
// the plain fields.
Value heroAttributeValue(const HeroAttribute& a) {
    Value v = Value::record({{"numHp", Value(a.numHp)},
                             {"numAtk", Value(a.numAtk)},
                             {"numDef", Value(a.numDef)},
                             {"numSpd", Value(a.numSpd)},
                             {"numCom", Value(a.numCom)},
                             {"strHp", Value(a.strHp)},
                             {"strAtk", Value(a.strAtk)},
                             {"strDef", Value(a.strDef)},
                             {"strSpd", Value(a.strSpd)},
                             {"strCom", Value(a.strCom)},
                             {"Level", Value(a.Level)},
                             {"numPower", Value(a.numPower)},
                             {"strPower", Value(a.strPower)}});
    // The nine rates only when the record has them: the attribute popup shows "0%" for a record without.
    static constexpr std::array<const char*, kHeroRateCount> kRates = {
        "Dex", "Agl", "Cri", "CriDmg", "DefBreak", "Resist", "DmgReduce", "SkillDmg", "SoulDmg"};
    // The local name list must keep the HeroRate order, because a rate's position alone links it
    // to its name.
    if (a.rates)
        for (size_t i = 0; i < kHeroRateCount; ++i) {
            // The num key receives the raw per-mille sum, so 155 is passed as 155; the record's
            // three-decimal num text isn't passed on.
            v.set(std::string("num") + kRates[i], Value((*a.rates)[i].perMille));
            v.set(std::string("str") + kRates[i], Value((*a.rates)[i].str));
        }
    return v;
}

// Reads back the stats, level and power but not the rates, so a round trip through a Value loses
// them.
HeroAttribute heroAttributeOfValue(const Value& v) {
    HeroAttribute a;
    a.numHp = v.getInt("numHp");
    a.numAtk = v.getInt("numAtk");
    a.numDef = v.getInt("numDef");
    a.numSpd = v.getInt("numSpd");
    a.numCom = v.getInt("numCom");
    a.strHp = v.getString("strHp");
    a.strAtk = v.getString("strAtk");
    a.strDef = v.getString("strDef");
    a.strSpd = v.getString("strSpd");
    a.strCom = v.getString("strCom");
    a.Level = v.getInt("Level");
    a.numPower = v.getInt("numPower");
    a.strPower = v.getString("strPower");
    return a;
}

Value heroInfoTierParams(const RuleContext& ctx, int64_t gid, int64_t level, int64_t heroMode) {
    PnlInfoParams request;
    request.gid = gid;
    // No seqno and no equipTable are set, so the record covers the bare tier at this level: no
    // pieces, bond or tech.
    request.numLevel = level;
    const auto info = getPnlInfo_hero(ctx, request);
    const Value attribute = info ? heroAttributeValue(info->attr) : Value::newTable();
    return heroInfoOneParams(heroMode, gid,
                             Value::record({{"level", Value(level)}, {"heroAttribute", attribute}}));
}

Value heroInfoOneParams(int64_t heroMode, int64_t gid, const Value& otherData) {
    Value list = Value::newTable();
    list.push(Value::record({{"gid", Value(gid)}, {"otherData", otherData}}));
    // showIndex counts from 1 and points at the sole entry of the list.
    return Value::record(
        {{"heroMode", Value(heroMode)}, {"showList", list}, {"showIndex", Value(int64_t{1})}});
}

std::optional<HeroInfoHero> ownHeroInfoHero(dataMgr& store, int64_t seqno) {
    const std::optional<HeroView> held = findHero(store, seqno);
    if (!held) return std::nullopt;
    HeroInfoHero hero{.gid = held->gid(), .level = held->level(), .ownSeqno = seqno};
    // Every slot yields an entry, even a free one or one whose piece isn't in the store, so that
    // positions in the list keep matching the slots.
    for (int64_t worn : held->equips()) {
        const Value* piece = worn != 0 ? store.peek("my_equip", KeyRef(worn)) : nullptr;
        hero.equip.push_back(piece ? HeroEquipEntry{piece->getInt("gid"), piece->getInt("level")}
                                   : HeroEquipEntry{0, 0});
    }
    return hero;
}

std::optional<Value> heroInfoHeroParams(const RuleContext& ctx, const HeroInfoHero& hero, int64_t heroMode) {
    PnlInfoParams request;
    // An own hero is asked for by seqno so that its bond and tech count. Its equip list then
    // serves just the display below, while the computation reads the worn pieces from the store.
    if (hero.ownSeqno != 0) {
        request.seqno = hero.ownSeqno;
    } else {
        request.gid = hero.gid;
        request.numLevel = hero.level;
        request.equipTable = hero.equip;
    }
    const auto info = getPnlInfo_hero(ctx, request);
    if (!info) return std::nullopt;
    HeroAttribute attr = info->attr;
    // Replaces the power text alone, as plain digits without getPowerShow's formatting. The
    // record's numPower keeps the computed value, and the entry's separate power field carries the
    // replacement.
    if (hero.power) attr.strPower = std::to_string(*hero.power);
    Value equip = Value::newTable();
    for (const HeroEquipEntry& e : hero.equip)
        equip.push(Value::record({{"gid", Value(e.gid)}, {"level", Value(e.level.value_or(0))}}));
    Value other = Value::record({{"level", Value(hero.level)},
                                 {"equipTable", equip},
                                 {"power", Value(hero.power.value_or(attr.numPower))},
                                 {"heroAttribute", heroAttributeValue(attr)}});
    // Optional keys are set only when there is something to pass, so the receiver can tell their
    // absence from an empty value.
    if (hero.userData.isTable()) other.set("userData", hero.userData);
    if (hero.returnSeqno) other.set("seqno", Value(*hero.returnSeqno));
    return heroInfoOneParams(heroMode, hero.gid, other);
}

}  // namespace zq
