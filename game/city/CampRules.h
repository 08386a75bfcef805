#pragma once
// The faction districts' rules: the four factions' locks and looks, the fetter page (slots, levels,
// counts, texts, the better-hero dot and the lender limit), the slot popup's candidates and its confirm,
// and the faction boss's open test and fight button.
//
// Borrowed heroes come from "dispatchHeroList" (lender -> seqno -> {uuid, gid, level}); a lender counts
// while online within 7 whole days (one found neither among friends nor among union members counts as
// online) and fills at most 3 of the player's fetter slots. Own heroes are user id 0; a record naming the
// player's own id is an own hero too.
//
// Sections
//   Factions      the four factions' locks and looks
//   Lenders       borrowed heroes and who may lend
//   Fetter page   slots, levels, counts, texts and the better-hero dot
//   Slot popup    the candidates and the confirm
//   Boss          the faction boss's open test and fight button

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

class ChatMgr;
struct BossFights;

// ---------------------------------------------------------------------------------------------------------
// Factions
// ---------------------------------------------------------------------------------------------------------

struct CampFaction {
    int64_t force = 0;  // 1, 2, 4, 8
    FuncType techLock;
    FuncType bossLock;
    TeamType bossTeam;
    int64_t banner = 0;  // image/rank/rankBar0<banner>.png
    std::string_view openDays = {};
};
// By tab 1 to 4.
const std::array<CampFaction, 4>& campFactions();
// The tab of a faction value; 1 for any other value.
int64_t campTabOfForce(int64_t force);
const CampFaction& campFactionOfTab(int64_t tab);
std::string campBannerPic(int64_t tab);

// ---------------------------------------------------------------------------------------------------------
// Lenders
// ---------------------------------------------------------------------------------------------------------

// Fetter slots over every faction's records that hold a hero of user u, counted up to `cap`.
int64_t lenderSlotCount(const RuleContext& ctx, int64_t userId, int64_t cap = 3);
// u above 0 already fills 3 slots; own heroes (0) are never limited.
bool isMaxUseOtherUserHero(const RuleContext& ctx, int64_t userId);
// The lender's name and whether their heroes count (online within 7 whole days).
struct LenderInfo {
    std::string name = {};
    bool online = true;
};
LenderInfo lenderInfo(const RuleContext& ctx, const ChatMgr* chat, int64_t userId);
// The player's own heroes that have a design row, by hero code, each code's in the store's order. Kept
// until the heroes are written to, so the slot popup's candidates of one code come without a walk over
// every hero.
struct OwnHeroOfCode {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t star = 0;   // the row's
    int64_t order = 0;  // the row's
};
using OwnHeroesByCode = std::unordered_map<int64_t, std::vector<OwnHeroOfCode>>;
std::shared_ptr<const OwnHeroesByCode> ownHeroesByCode(const RuleContext& ctx);
// The design tiers (row Id and Star) the player's own heroes stand at, by hero code, each tier once and in
// no particular order; heroes without a design row are left out. Kept until the heroes are written to, so
// the better-hero tests of a whole fetter page read it instead of walking every hero per slot.
struct HeroTier {
    int64_t id = 0;
    int64_t star = 0;
};
using HeroTiersByCode = std::unordered_map<int64_t, std::vector<HeroTier>>;
std::shared_ptr<const HeroTiersByCode> ownHeroTiersByCode(const RuleContext& ctx);
// A hero of the code of h with a star above s (and 4, 6, 8 or 10 unless any and s is -1) among counting
// lenders not at their limit, then own heroes; without `any` it must also differ from h. False at s >= 8.
bool isHaveBetterHero(const RuleContext& ctx, const ChatMgr* chat, int64_t heroId, int64_t star, bool any);

// ---------------------------------------------------------------------------------------------------------
// Fetter page
// ---------------------------------------------------------------------------------------------------------

struct FetterSlot {
    int64_t slot = 0;  // 1 to 3
    int64_t code = 0;
    bool found = false;  // a held or offered hero with a design row sits in it
    int64_t gid = 0;     // the hero's, else the code's 1-star row
    int64_t seqno = 0;   // 0 and 0 when not found
    int64_t userId = 0;
    int64_t star = 0;
    int64_t level = 0;
    std::string holder = {};  // the player's own name, or the lender's
    bool redPoint = false;
    bool addButton = false;
};
struct FetterRow {
    const conf::t_kd_cfg_relation_row* row = nullptr;
    std::vector<FetterSlot> slots = {};  // one per code above 0
    int64_t level = 0;                   // the record's level once a slot holds a hero, else 0
    std::array<int64_t, 3> counts{};     // found heroes with at least 3, 6, 8 stars
};
// The faction's fetters in MaxLev order; empty for a faction without rows.
std::vector<FetterRow> fetterRows(const RuleContext& ctx, const ChatMgr* chat, int64_t force);
// The bond record with that plus_id in the bonds push, nil without one.
Value fetterRecord(const RuleContext& ctx, int64_t plusId);
// "激活条数(<sum of levels>/<3 x rows>)".
std::string fetterActivatedText(const TextLookup& text, const std::vector<FetterRow>& rows);
// Tier 1 to 3's line: "雇佣{1}个英雄" then " (a/n)"; tiers 2 and 3 add "为精英+" / "为史诗+" before "(a/n)".
std::string fetterTierText(const TextLookup& text, int tier, int64_t slotNum, int64_t count);
// Each entry's effect name and value joined, entries separated by four blanks; ids of 0 skipped.
std::string fetterEffectText(const RuleContext& ctx, const std::vector<std::vector<int64_t>>& effects);

// ---------------------------------------------------------------------------------------------------------
// Slot popup
// ---------------------------------------------------------------------------------------------------------

struct HeroPick {
    int64_t userId = 0;  // 0 for an own hero
    int64_t seqno = 0;
    bool operator==(const HeroPick&) const = default;
};
struct FetterCandidate {
    HeroPick pick;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t star = 0;
    int64_t order = 0;
    std::string userName = {};
};
// Counting lenders' and own heroes of the code with a design row; star down, level down, user id up.
std::vector<FetterCandidate> fetterCandidates(const RuleContext& ctx, const ChatMgr* chat, int64_t heroCode);
enum class FetterConfirm { Close, LenderLimit, Send };
// Nothing changed closes; a lender at the limit refuses (the slot being changed counted); else send.
FetterConfirm fetterConfirm(const RuleContext& ctx, std::optional<HeroPick> first,
                            std::optional<HeroPick> selected);
inline constexpr std::string_view kFetterToastSelected = "此头目已经选择";
inline constexpr std::string_view kFetterToastLimit = "雇佣同一个好友或联盟成员佣兵数量不得超过3名";
inline constexpr std::string_view kFetterToastProgress = "羁绊激活进度增加";
inline constexpr std::string_view kFetterNoHero = "无可选择英雄，需要自己，好友或联盟成员拥有";

// ---------------------------------------------------------------------------------------------------------
// Boss
// ---------------------------------------------------------------------------------------------------------

// The new-day push lists the faction in kingdom_boss and today_zero <= now < today_ends.
bool isForceBossOpen(const RuleContext& ctx, int64_t force);
struct BossButton {
    enum class State { NotOpen, Open, Spent } state = State::NotOpen;
    std::string text = {};
};
// Without fights: not open. With fights: spent when none remain, else the remaining count.
BossButton bossButton(const TextLookup& text, const BossFights* fights);
inline constexpr std::string_view kBossToastSpent = "挑战次数不足";

}  // namespace zq
