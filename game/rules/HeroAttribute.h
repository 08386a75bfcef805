#pragma once
// A hero's panel attributes and power: the one place the client computes them. The server's hero_power
// stays the truth for the player's own heroes; the computed power serves heroes the client knows only by
// tier, level and equipment (borrowed, shared, rewarded, previewed) and the previews of a level-up.
//
// Sections
//   Effects      the effect ids the record reads, the effect table
//   Requests     what getPnlInfo_hero is asked, and the inputs it resolves them to
//   The record   HeroAttribute, getPnlInfo_hero, heroAttributeOf, getHeroPower
//   Sources      the bond and tech effects of an own hero, one equipment piece's effects
//   Texts        effect texts, the rows of one piece, the changes between two records
//
// Nothing here sends a request or changes stored data. Hero ids come from other players too (chat shares,
// borrowed heroes), so a tier or level without a row gives no record, with one log line, and the caller
// shows its empty state; a piece without a row is left out.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/CfgRows.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------------------

// Effect id -> every value collected for it, in the order added. A percentage value v multiplies by
// (1 + v / 1000) once per value; a flat value adds. The record also leaves an empty list under every id it
// looked up and found absent.
using EffectTable = std::map<int64_t, std::vector<double>>;

// Raises the base values of the piece that carries it, for a wearer of the piece's faction; never pooled.
inline constexpr int64_t kEffectEquipBaseBoost = 9555;

// ---------------------------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------------------------

// An equipment piece: its id and strengthen level.
struct HeroEquipPiece {
    int64_t gid = 0;
    int64_t level = 0;
    bool operator==(const HeroEquipPiece&) const = default;
};

// A piece a caller names for a hero that is not owned; an entry with gid 0 or without a level is skipped.
struct HeroEquipEntry {
    int64_t gid = 0;
    std::optional<int64_t> level;
};

// The request of getPnlInfo_hero; seqno or gid must be given.
struct PnlInfoParams {
    int64_t seqno = 0;                       // an own hero; 0: not owned
    std::optional<int64_t> gid;              // the tier; none: the own hero's tier
    std::optional<int64_t> numLevel;         // none: the own hero's level, else the tier's MaxLev
    bool isMore = false;                     // adds the nine rates
    std::vector<HeroEquipEntry> equipTable;  // not owned only: by slot 1 to 4
};

// What the record is computed from once the request is resolved against the store.
struct HeroAttrInputs {
    int64_t gid = 0;
    std::optional<int64_t> level;                   // none: the tier's MaxLev
    std::vector<HeroEquipPiece> equips;             // worn pieces in slot order
    std::vector<std::vector<int64_t>> bondEffects;  // own hero: its bond's {effect id, value} pairs
    std::map<int64_t, int64_t> techValues;  // own hero: tech effect id -> value, the ids that apply to it
    bool isMore = false;
};

// ---------------------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------------------

// The nine rates, in the order of the record's fields numDex ... numSoulDmg.
enum class HeroRate : int { Dex, Agl, Cri, CriDmg, DefBreak, Resist, DmgReduce, SkillDmg, SoulDmg };
inline constexpr size_t kHeroRateCount = 9;

struct HeroRateValue {
    double perMille = 0;  // the sum of the rate's values
    std::string num;      // the fraction with three decimals: "0.155" for 155
    std::string str;      // the whole percent: "15%" for 155
};

// The attribute record hero screens pass to each other.
struct HeroAttribute {
    int64_t numHp = 0, numAtk = 0, numDef = 0, numSpd = 0, numCom = 0;
    std::string strHp, strAtk, strDef, strSpd, strCom;
    int64_t Level = 0;
    int64_t numPower = 0;  // leaves out the after-power multipliers, speed, command and the rates
    std::string strPower;
    std::optional<std::array<HeroRateValue, kHeroRateCount>> rates;  // with isMore

    const HeroRateValue* rate(HeroRate r) const {
        return rates ? &(*rates)[static_cast<size_t>(r)] : nullptr;
    }
};

struct PnlInfo {
    HeroAttribute attr;
    EffectTable effects;
};

// The record of a request; none (logged) for an own hero that is not held, and for a tier or level that
// has no row.
std::optional<PnlInfo> getPnlInfo_hero(const RuleContext& ctx, const PnlInfoParams& params);

// The record as hero screens pass it to each other ("heroAttribute" of the hero page's passed-in entries),
// and read back; a missing field reads 0 or empty.
Value heroAttributeValue(const HeroAttribute& a);
HeroAttribute heroAttributeOfValue(const Value& v);
// The hero page's parameters for one tier shown at a level from the tier's own record rather than a held
// hero (a reward's or a drawn hero's details); without the tier's row the entry carries an empty record.
Value heroInfoTierParams(const RuleContext& ctx, int64_t gid, int64_t level, int64_t heroMode);
// heroInfo's parameters for one hero shown in `heroMode` with its otherData (another player's, a tier's).
Value heroInfoOneParams(int64_t heroMode, int64_t gid, const Value& otherData);
// A hero shown on the hero page as someone else's (a loan, a friend's offer, a player card's team) or an
// own hero shown the same way: its tier, level and worn pieces {gid, level} by slot 1 to 4.
struct HeroInfoHero {
    int64_t gid = 0;
    int64_t level = 0;
    std::vector<HeroEquipEntry> equip = {};
    int64_t ownSeqno = 0;                     // an own hero: its record comes from the held hero
    std::optional<int64_t> power = {};        // shown in place of the record's power
    Value userData = {};                      // the holder's player record; none is left out
    std::optional<int64_t> returnSeqno = {};  // a borrowed hero: the loan number its return button sends
};
// An own hero as such: its tier, level and the held pieces in slot order ({0, 0} for a free slot); none
// for a hero the player does not hold.
std::optional<HeroInfoHero> ownHeroInfoHero(dataMgr& store, int64_t seqno);
// The hero page's parameters for that one hero in `heroMode`; none (logged) when it has no record.
std::optional<Value> heroInfoHeroParams(const RuleContext& ctx, const HeroInfoHero& hero, int64_t heroMode);
// The record of resolved inputs, without the store: what the request resolves to, and what a server that
// keeps its own heroes computes.
std::optional<PnlInfo> heroAttributeOf(const CfgMgr& cfg, const LogHook& log, const HeroAttrInputs& in);

// With seqno: the hero_power of whatever record holds that number (own, borrowed, labyrinth roster), 0
// when it has none. Else with gid: numPower of the record of the same request. With neither, or without a
// record: none.
std::optional<int64_t> getHeroPower(const RuleContext& ctx, const PnlInfoParams& params);

// ---------------------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------------------

// The faction-bond effects of an own hero at the bond level last pushed (none before the first push, for
// a hero in no bond, and for a hero not held).
EffectTable getHeroKingdomPlusEffectTable(const RuleContext& ctx, int64_t seqno);
// The tech values that apply to an own hero's faction and job: tech effect id -> the player's user-plus
// value (0 when none). Tech of other factions and jobs never appears.
std::map<int64_t, int64_t> getHeroTechPlusEffectTable(const RuleContext& ctx, int64_t seqno);

// One piece's effects at strengthen level `star`: its Prop1 entries as {effect id, current value} (not
// floored), and a copy of its PropAdd triples {faction, effect id, value}.
struct EquipEffects {
    std::vector<std::pair<int64_t, double>> baseEffectTable;
    std::vector<std::vector<int64_t>> extraEffectTable;
};
EquipEffects equipEffectsOf(const conf::t_kd_cfg_equip_row& equip, int64_t star);

// (value, Impact) of the id's values: Impact 0 the product of (1 + v / 1000), Impact 1 the sum, another
// Impact 0. (0, -1) when the id has no values, and when its effect row is missing.
std::pair<double, int64_t> getMergeEffectValue(const RuleContext& ctx, const EffectTable& table,
                                               int64_t effectId);

// Equipment sets add nothing to any attribute.
constexpr bool isConsiderSuitByEquipType(int64_t /*equipType*/) {
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------------------

// An effect and its value as text, by the effect's Param (0 plain, 1 percent, 10 per mille shown as
// percent), every number with its fraction dropped. Mode 1 {name, "+12"}, mode 3 {name, "12"}, mode 2 one
// text "+12name" (Param 0) or "+1% name". Nothing for an effect without a row (logged) or of another Param.
struct EffectStr {
    std::string name;   // modes 1 and 3
    std::string value;  // modes 1 and 3
    std::string text;   // mode 2
};
EffectStr getOneEffectStr(const RuleContext& ctx, int64_t effectId, double value, int mType = 1);

// One piece by an owned piece's seqno, or by its id and strengthen level (each defaulting to the owned
// piece's own).
struct EquipInfoParams {
    int64_t equipUUID = 0;
    std::optional<int64_t> equipGid;
    std::optional<int64_t> equipStar;
};
struct EquipStatRow {
    std::string name;
    std::string val;                 // the base value
    std::optional<std::string> add;  // what strengthening adds; none at level 0
};
struct EquipValueRow {
    std::string name;
    std::string curReal;   // now
    std::string nextReal;  // after one more strengthen level; the same at the top
};
struct EquipInfo {
    std::vector<EquipStatRow> stats;
    std::vector<EquipValueRow> values;
    EquipEffects effects;
};
// None (logged) without the piece's row, or for an unknown seqno without an id.
std::optional<EquipInfo> getOneEquipInfoByGid(const RuleContext& ctx, const EquipInfoParams& params);

// One line of the attribute changes shown after a level-up or an equipment change.
struct AttrChangeRow {
    std::string str;   // "攻击 + 12"
    std::string key;   // the record's field, which chooses the icon: "numAtk"
    std::string str1;  // "+ 12"
    bool operator==(const AttrChangeRow&) const = default;
};
// Every attribute but the power whose value changed from `last` to `now`, stats by whole numbers, rates
// by whole percent; the rates only when both records carry them.
std::vector<AttrChangeRow> compareTwoPnlInfo(const TextLookup& text, const HeroAttribute& last,
                                             const HeroAttribute& now);

}  // namespace zq
