#pragma once
// Typed reads of what the world keeps for a player, so handlers name what they read (a hero's level, the
// pieces it wears, the player's union) instead of looking up field names. A view reads the JSON it was made
// over, which must outlive it; a field absent or of another kind reads its fallback.
//
// Sections
//   Heroes, mails and the user     a hero, a kept mail, a piece, the user record
//   Unions                         membership, applies, bosses and their log, war gods, invitations
//   The labyrinth                  the run and its map, roster, enemies, shop and hires
//   The arena                      the arena record, its log and fight inputs, the league
//   Top-ups and passes             bought top-ups, cards, the offer, the first top-up, passes, the fund
//   Chat and hero loans            chat lines and groups, options and the blacklist, loan receipts
//   Summons                        the summon record, wish lists, the summon event
//   The holiday event              its windows, gifts, exchanges and draws
//   Dispatch                       the board, its missions and lends
//   The training base              trainers and trainees
//   The faction districts          fetters, tech levels, the faction boss's day
//   The campaign and the championship   the campaign record, points, the championship
//   The player's heroes, pieces and other lookups   heroes and pieces by seqno, line-ups, players, unions
//
// The records they read:
//   player: { "user": {user_id, name, avatar, usr_lvl, vip_lvl, born_srvr, ...}, "my_hero": [hero],
//             "my_equip": [piece], "items": [{gid, cur}], "diamond", "friends": [{user_id}],
//             "my_ally": {ally_id, ally_rank, op_time, activity, ally_point}, "mails": [mail],
//             "block": {cur_node, clr_node}, "teams": [{team, team_heros: [{seqno, position}]}], ... }
//   hero:   { seqno, uuid (another player's copy keeps the original's), gid, level, hero_power,
//             equip_1 ... equip_4 (seqnos of my_equip; 0 for a free slot) }
//   mail:   { folder, brief: {seqno, flag, time, expired, category}, content }
//   union (the world's "unions"): { ally: {ally_id, level, name, flag, ...}, declaration, activity, point,
//             funds, manor, applies: [{user_id, expired}], bosses: {slot: {boss, expired}},
//             boss_log: {slot: [{idx, user_id, score, report}]}, ally_mars: [{slot, user_id, expired}],
//             next_log_seqno, next_boss_idx, ... }
//   player's union extras: "ally_invites": [{ally_id, expired}],
//             "ally_boss": {day, fights (both slots together), slots: {slot: fights}}
//   piece:  { seqno, gid, level (strengthen level), point }
//   labyrinth run (the player's "labyrinth"): { season, expired, seed, loaded, map: {cur_map, cur_level,
//             cur_node, status, hero_lvl, level: [{level, path, nodes: [kind]}]}, lab_hero: [roster hero],
//             lab_npc: [labyrinth enemy], lab_shop: [{level, node, store_item: [{has_buy, can_buy, ...}]}],
//             lab_pending_hero: [{level, hero_gid: [gid], hero_pwr: [power]}], lab_pending_buff, lab_buff }
//   roster hero: { slot, owner, hero_id, cur_hp, max_hp, cur_fury, max_fury, hero_power, hero_level }
//   arena record (the player's "arena"): { arena_user: {season_bgn, season_end, point, rank, ticket_cur,
//             ticket_reset, arena_power, ...}, best_power, attacked, log: [{target: {user, ally},
//             arena_fight, battle_time, inputs}] }
//   top-up records of a player: "topup_bought" {gid: {has_buy, period (the end of its period)}},
//             "topup_cards" {gid: {bgn}}, "topup_offer" {bgn, end, chapter}, "evt_1st_topup_bonus"
//             {cur_point, stage}, the passes "medal" / "conqueror" {medal (points), expired, bas_taken,
//             ext_taken}, "fund" {taken}, born_time, vip_point, bit_flag_vip_bonused
//   chat line (the world's "chat"): { seqno, channel, target, sender: {user_id, ...}, recver, message, ... }
//   chat group (a player's "sns_groups"): { group_id, base, member: [{user_id, ...}] }; the world's
//             "sns_group_creators" {group_id: user_id}; a player's "channels" [code]
//   a player's options: "user_option" {bit_flag}, "black_list" [user_id]
//   loan receipt (a player's mercenary_my_apply, mercenary_lend_me, mercenary_apply_me, mercenary_my_lend):
//             { seqno, op_time, status, week_end, hero: {uuid, hero_gid, hero_lvl, owner, ...}, lender |
//             leaser }
//   summon records of a player: "recruit" {hero_capacity, ext_slot, recruit_point, auto_decompose,
//             kingdom: {kingdom (the day's camp), cur_kingdom, tdy_kingdom: [camp], expired}}, "hero_wish"
//             [{idx_kingdom, hero_gid: [gid]}], "recruit_draws", "recruit_event_use", "friend_point" {point}
//   the world's summon event "recruit_event": {bgn_time, end_time, cnt_max, item}
//   the world's holiday event "holiday_event": { repeat_days, theme {bgn_time, end_time}, topup,
//             drops_task_daily {bgn_time, end_time, bonus: [{idx, bonus: [gift]}]}, drops_recruit
//             {bgn_time, end_time, cnt_max}, drops_block {effective_time}, exchange: [{gid, bonus: [gift],
//             material: [gift], cnt_max}] } with gift {cat, gid, num}; a player's "holiday_exchange_use"
//             {gid: cnt} and "holiday_recruit_use" {bgn_time, cnt}
//   dispatch board (a player's "task_dispatch"): { info: {op_time (the next reset), level, point_1, point_2},
//             user: [mission], team: [mission], next_seqno, refreshed, draws }
//   dispatch mission: { seqno, task_id, status (0 waiting, 1 started), expired, bonus, hero: [...],
//             aid_user_id }; a lender's "dispatch_lend" {seqno: {op_time, task_id, aid_user_name}}
//   friend entry (a player's "friends"): { user_id, online_time, ... }; lent heroes "dispatch_offer" [seqno]
//   training base (a player's "hero_train"): { trainer: [{slot, uuid}], trainee: [{slot, uuid, expired,
//             ori_level}], level, slots }
//   faction districts of a player: "kingdom_plus" [{plus_id, level, hero: [{user_id, hero_id} x 3]}],
//             "tech" {tech id: {gid, level}}, "kingdom_boss" {day, fights: {faction: n}}
//   arena fight inputs: { atk: user, def: user, atk_heroes, def_heroes: [{gid, position, level}], seed }
//   arena league entry (the world's arena_league.players): { user, point, start_point, heroes: [{gid, lvl}] }
//
//   labyrinth enemy (a run's "lab_npc"): { node, level, hero_level, team_hero: [{gid, cur_hp, max_hp,
//             cur_fury, hero_power}], bonus: [gift] }
//   campaign (the player's "block"): { cur_node, clr_node, instant_drops, instant_day, block_drops:
//             {bgn_time} }; the player's "usr_point"
//   championship (the world's "championship"): { season, played, groups: [[user_id x 15] x 7],
//             fights: {"<fight id>": {a, b, battles: [{num, win, inputs (arena fight inputs)}]}},
//             champions: [{season, user}] }; the world's "championship_entrant"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// ---- Heroes, mails and the user ---------------------------------------------------------------------------

inline constexpr int kEquipSlots = 4;

class HeroView {
public:
    explicit HeroView(const nlohmann::json& hero) : hero_(&hero) {}
    std::int64_t seqno() const;
    std::int64_t uuid() const;  // the seqno when the record has no uuid
    std::int64_t gid() const;
    std::int64_t level(std::int64_t absent = 1) const;
    std::int64_t power() const;            // hero_power; 0 when absent
    std::int64_t pieceIn(int slot) const;  // the seqno worn in slot 1 to 4; 0 for none
    const nlohmann::json& record() const { return *hero_; }

private:
    const nlohmann::json* hero_;
};

// A kept mail.
class MailView {
public:
    explicit MailView(const nlohmann::json& mail) : mail_(&mail) {}
    std::int64_t folder() const;  // 1 when absent
    std::int64_t seqno() const;
    std::int64_t flag() const;
    std::int64_t expired() const;  // 0 when absent: expired already
    const nlohmann::json& record() const { return *mail_; }

private:
    std::int64_t briefInt(const char* key) const;
    const nlohmann::json* mail_;
};

struct PieceView {
    std::int64_t seqno = 0;
    std::int64_t gid = 0;
    std::int64_t level = 0;
    std::int64_t point = 0;  // strengthen points short of the next level
};
// A piece record of my_equip; a field absent or malformed reads 0.
PieceView pieceViewOf(const nlohmann::json& piece);

// The user record of a player (its "user"); a player without one reads as an empty record.
class UserView {
public:
    explicit UserView(const nlohmann::json& user) : user_(&user) {}
    std::int64_t userId() const;
    std::string name() const;  // "" when absent or not text
    std::int64_t avatar(std::int64_t absent = 0) const;
    std::int64_t level(std::int64_t absent = 0) const;  // usr_lvl
    std::int64_t vipLevel() const;                      // vip_lvl; 0 when absent
    std::int64_t bornServer(std::int64_t absent = 1) const;
    const nlohmann::json& record() const { return *user_; }

private:
    const nlohmann::json* user_;
};

// ---- Unions -----------------------------------------------------------------------------------------------

// The player's place in a union (its "my_ally"); all 0 outside a union.
struct MembershipView {
    std::int64_t allyId = 0;
    std::int64_t rank = 0;    // ally_rank
    std::int64_t opTime = 0;  // op_time: when it joined or last changed rank
    std::int64_t activity = 0;
    std::int64_t allyPoint = 0;    // ally_point
    std::int64_t rejoinAfter = 0;  // rejoin_after: when a player who left may join again
};

// A union record of the world's "unions" and the records it keeps.
struct UnionApplyView {
    std::int64_t userId = 0;
    std::int64_t expired = 0;
};
struct UnionBossView {
    std::int64_t boss = 0;  // the boss row's Npc
    std::int64_t expired = 0;
};
struct UnionBossLogEntry {
    std::int64_t idx = 0;
    std::int64_t userId = 0;
    std::int64_t score = 0;
    const nlohmann::json* report = nullptr;  // null when the entry keeps none
};
// What a union asks of who joins it (its "qualification"); all off when absent.
struct UnionQualificationView {
    bool autoApprove = false;  // auto_approve: only a kept true
    std::int64_t level = 0;
    std::int64_t power = 0;
};
// The best fight kept for a boss slot (boss_top.<slot>): its score and the record as stored.
struct UnionBossTopView {
    std::int64_t score = 0;
    const nlohmann::json* record = nullptr;  // never null
};
// An entry of the union's log: its seqno and the record as stored.
struct UnionLogEntry {
    std::int64_t seqno = 0;
    const nlohmann::json* record = nullptr;  // never null
};
struct WarGodSlotView {
    std::int64_t slot = 0;
    std::int64_t userId = 0;   // 0 for a free slot
    std::int64_t expired = 0;  // a freed slot waits until then
};
class UnionView {
public:
    explicit UnionView(const nlohmann::json& u) : u_(&u) {}
    std::int64_t id() const;     // ally.ally_id
    std::int64_t level() const;  // ally.level; 1 when absent
    std::string name() const;    // ally.name
    std::string flag() const;    // ally.flag
    std::int64_t activity() const;
    std::int64_t point() const;  // experience toward the next level
    std::int64_t funds() const;
    std::int64_t manor() const;
    std::int64_t nextLogSeqno() const;  // 1 when absent
    std::int64_t nextBossIdx() const;   // 1 when absent
    // The applications in the world's order, expired ones too.
    std::vector<UnionApplyView> applies() const;
    // The boss kept for a slot, running or ended; none before the first.
    std::optional<UnionBossView> boss(std::int64_t slot) const;
    // The fights on a slot's boss in the world's order.
    std::vector<UnionBossLogEntry> bossLog(std::int64_t slot) const;
    // The user ids the union keeps as its war gods (war_gods), in the world's order.
    std::vector<std::int64_t> warGods() const;
    UnionQualificationView qualification() const;
    // The best fight on a slot's boss; none before the first, or when the world keeps no record.
    std::optional<UnionBossTopView> bossTop(std::int64_t slot) const;
    // The union's log in the world's order; strays left out.
    std::vector<UnionLogEntry> log() const;
    const nlohmann::json& allyRecord() const;  // its "ally" as stored; an empty record when absent
    std::string declaration() const;           // "" when absent or not text
    std::string bbs() const;                   // "" when absent or not text
    const nlohmann::json& record() const { return *u_; }

private:
    const nlohmann::json* u_;
};
WarGodSlotView warGodSlotOf(const nlohmann::json& slot);
UnionApplyView unionApplyOf(const nlohmann::json& apply);

struct UnionInviteView {
    std::int64_t allyId = 0;
    std::int64_t expired = 0;
};

// ---- The labyrinth ----------------------------------------------------------------------------------------

// A labyrinth run's map; a map the run does not keep reads as an empty one.
class LabyrinthMapView {
public:
    explicit LabyrinthMapView(const nlohmann::json& map) : map_(&map) {}
    std::int64_t mapNo(std::int64_t absent = 1) const;  // cur_map
    std::int64_t level() const;                         // cur_level: 0 before the first step
    std::int64_t node() const;                          // cur_node: 1-based within the level; 0 for none
    std::int64_t status(std::int64_t absent = 0) const;
    std::int64_t heroLevel() const;  // hero_lvl of a hire; 1 when absent
    // The kind of node `node` (1-based) of level `level` (1-based); 0 for none.
    std::int64_t nodeKind(std::int64_t level, std::int64_t node) const;
    // The number of nodes of level `level`; 0 for none.
    std::size_t nodeCount(std::int64_t level) const;

private:
    const nlohmann::json* map_;
};

class LabyrinthRunView {
public:
    explicit LabyrinthRunView(const nlohmann::json& run) : run_(&run) {}
    bool hasMap() const;  // a run seeded without a map answers its fight and shop only
    LabyrinthMapView map() const;
    std::int64_t expired() const;
    std::int64_t seed() const;
    std::int64_t season() const;
    std::int64_t seededNode() const;  // cur_node of a run seeded without a map; 0 for none
    bool hasSeason() const;           // a run seeded by hand keeps none
    // The season the player last loaded the run in; none before its first load.
    std::optional<std::int64_t> loaded() const;
    // What the run keeps, as stored, for replies that hand it on; an absent or malformed field reads as an
    // empty record or list.
    const nlohmann::json& mapRecord() const;
    const nlohmann::json& enemies() const;        // lab_npc
    const nlohmann::json& shops() const;          // lab_shop
    const nlohmann::json& hireOffers() const;     // lab_pending_hero
    const nlohmann::json& roster() const;         // lab_hero
    const nlohmann::json& treasures() const;      // lab_buff
    const nlohmann::json& treasureOffer() const;  // lab_pending_buff

private:
    const nlohmann::json* run_;
};

struct LabyrinthRosterHero {
    std::int64_t slot = 0;
    bool hasHp = false;  // cur_hp kept
    std::int64_t curHp = 0;
    std::int64_t maxHp = 0;
    std::int64_t fury = 0;       // cur_fury
    std::int64_t owner = 0;      // 0 an own hero, any other a hire of the run
    std::int64_t heroId = 0;     // hero_id: an own hero's seqno, a hire's hero gid
    std::int64_t heroLevel = 1;  // hero_level
};
LabyrinthRosterHero rosterHeroOf(const nlohmann::json& entry);

// An enemy of a run (an entry of lab_npc) and its heroes; a team entry that is no record is left out, and
// the others keep their place (1-based) in the stored list.
struct LabyrinthEnemyHero {
    std::int64_t place = 0;
    std::int64_t gid = 0;
    bool hasHp = false;  // cur_hp kept; none: full
    std::int64_t curHp = 0;
    std::int64_t fury = 0;   // cur_fury
    std::int64_t power = 0;  // hero_power
};
class LabyrinthEnemyView {
public:
    explicit LabyrinthEnemyView(const nlohmann::json& enemy) : enemy_(&enemy) {}
    std::int64_t node() const;
    std::int64_t level() const;      // the map level of a drawn run; 0 for a seeded one
    std::int64_t heroLevel() const;  // hero_level; 1 when absent
    std::vector<LabyrinthEnemyHero> team() const;
    const nlohmann::json& bonus() const;  // as stored; an empty list when absent

private:
    const nlohmann::json* enemy_;
};

// A shop node of a run (an entry of lab_shop): where it stands.
class LabyrinthShopView {
public:
    explicit LabyrinthShopView(const nlohmann::json& shop) : shop_(&shop) {}
    std::int64_t level() const;
    std::int64_t node() const;

private:
    const nlohmann::json* shop_;
};
// A good of a labyrinth shop (a shop node's store_item, or the player's lab_shop of a seeded run).
struct LabyrinthGood {
    std::int64_t pos = 0;     // its place in a seeded run's shop
    std::int64_t bought = 0;  // has_buy
    std::int64_t limit = 0;   // can_buy
};
LabyrinthGood labyrinthGoodOf(const nlohmann::json& good);

// A hire offer of lab_pending_hero: the heroes offered on a level, each with its power.
struct LabyrinthHireOffer {
    std::int64_t level = 0;
    std::vector<nlohmann::json> heroGids;  // as stored
    std::vector<std::int64_t> heroPowers;  // 0 for a power not stored
};
// The offer of that level, or none.
std::optional<LabyrinthHireOffer> labyrinthHireOf(const nlohmann::json& run, std::int64_t level);

// ---- The arena --------------------------------------------------------------------------------------------

// The player's standing in the arena season it last played (its "arena_user").
class ArenaUserView {
public:
    explicit ArenaUserView(const nlohmann::json& user) : user_(&user) {}
    std::int64_t seasonBegin() const;  // season_bgn
    std::int64_t point(std::int64_t absent) const;
    std::int64_t rank(std::int64_t absent = -1) const;
    std::int64_t freeTickets() const;  // ticket_cur
    std::int64_t ticketReset() const;  // when the free tickets come back
    std::int64_t power() const;        // arena_power

private:
    const nlohmann::json* user_;
};

// A fight of the player's arena log; its inputs are null for a fight kept without them.
struct ArenaLogEntry {
    std::int64_t battleTime = 0;
    std::int64_t targetId = 0;  // target.user.user_id
    const nlohmann::json* inputs = nullptr;
};

class ArenaView {
public:
    explicit ArenaView(const nlohmann::json& arena) : arena_(&arena) {}
    ArenaUserView user() const;
    std::int64_t bestPower(std::int64_t absent) const;  // best_power
    bool attacked() const;                              // attacked since it last read its log
    std::vector<ArenaLogEntry> log() const;             // newest first

private:
    const nlohmann::json* arena_;
};
ArenaView arenaOf(const nlohmann::json& player);

struct ArenaFightHero {
    std::int64_t gid = 0;
    std::int64_t position = 0;
    std::int64_t level = 1;
};
// What an arena fight was played from, kept so that its replay plays it again.
class ArenaFightInputsView {
public:
    explicit ArenaFightInputsView(const nlohmann::json& inputs) : inputs_(&inputs) {}
    UserView attacker() const;
    UserView defender() const;
    std::vector<ArenaFightHero> attackerHeroes() const;
    std::vector<ArenaFightHero> defenderHeroes() const;
    std::int64_t seed() const;

private:
    const nlohmann::json* inputs_;
};

// A generated player of the arena league.
class ArenaLeagueEntryView {
public:
    explicit ArenaLeagueEntryView(const nlohmann::json& entry) : entry_(&entry) {}
    UserView user() const;
    std::int64_t point(std::int64_t absent) const;
    // Its heroes in the world's order, each {gid, level (lvl)}; the position is left 0.
    std::vector<ArenaFightHero> heroes() const;

private:
    const nlohmann::json* entry_;
};

// ---- Top-ups and passes -----------------------------------------------------------------------------------

// The player's purchases of a product as counted; none when it never counted one.
struct TopupCount {
    std::int64_t hasBuy = 0;
    std::optional<std::int64_t> period;  // none: a count set by hand, kept whatever the period
};
std::optional<TopupCount> topupCountOf(const nlohmann::json& player, std::int64_t gid);
// When the player bought the month card; none when it never did.
std::optional<std::int64_t> cardBoughtAt(const nlohmann::json& player, std::int64_t gid);
// The offer a cleared chapter triggered; none before the first.
struct TopupOfferView {
    bool hasEnd = false;  // an offer kept without an end is on sale at no time
    std::int64_t bgn = 0;
    std::int64_t end = 0;
    std::int64_t chapter = 0;
};
std::optional<TopupOfferView> topupOfferOf(const nlohmann::json& player);
struct FirstTopupView {
    std::int64_t curPoint = 0;  // cur_point: the top-up points so far
    std::int64_t stage = 0;     // the stage to take next; -1 after the last
};
FirstTopupView firstTopupOf(const nlohmann::json& player);
// A pass record (the player's "medal" or "conqueror").
class PassView {
public:
    explicit PassView(const nlohmann::json& rec) : rec_(&rec) {}
    std::int64_t points() const;  // medal
    std::int64_t expired() const;
    bool baseTaken(std::int64_t order) const;   // in bas_taken
    bool extraTaken(std::int64_t order) const;  // in ext_taken

private:
    const nlohmann::json* rec_;
};
// The fund rows the player took (fund.taken) as stored; an empty list when it took none.
const nlohmann::json& fundTakenOf(const nlohmann::json& player);
bool fundTaken(const nlohmann::json& player, std::int64_t id);
std::int64_t bornTimeOf(const nlohmann::json& player);
std::int64_t vipPointOf(const nlohmann::json& player);
std::int64_t vipBonusFlagsOf(const nlohmann::json& player);  // bit_flag_vip_bonused: bit n for VIP level n

// ---- Chat and hero loans ----------------------------------------------------------------------------------

struct ChatLineView {
    std::int64_t seqno = 0;
    std::int64_t channel = 0;
    std::int64_t target = 0;  // the union, the group or the partner the line went to; 0 for the world
    std::int64_t senderId = 0;
};
ChatLineView chatLineOf(const nlohmann::json& line);
std::int64_t chatGroupIdOf(const nlohmann::json& group);
// The user ids of the group's members, in the world's order.
std::vector<std::int64_t> chatGroupMemberIds(const nlohmann::json& group);
// The world's chat log ("chat"), oldest first; an empty list when absent.
const nlohmann::json& chatLogOf(const nlohmann::json& root);
// The chat channel codes the player listens to ("channels"), as stored.
const nlohmann::json& chatChannelsOf(const nlohmann::json& player);
// Who made a chat group (the world's "sns_group_creators"); 0 for none.
std::int64_t chatGroupCreatorOf(const nlohmann::json& root, std::int64_t groupId);
// The player's option flags (user_option.bit_flag); 0 when absent.
std::int64_t optionFlagsOf(const nlohmann::json& player);
// The user ids the player blocked (black_list), in the world's order.
std::vector<std::int64_t> blackListOf(const nlohmann::json& player);
bool hasBlocked(const nlohmann::json& player, std::int64_t userId);

struct LoanReceiptView {
    std::int64_t seqno = 0;
    std::int64_t status = -1;  // -1 when absent
    std::int64_t opTime = 0;   // op_time: the last change
    std::int64_t weekEnd = 0;  // week_end; 0 for a receipt that never ends
    std::int64_t heroUuid = 0;
    std::int64_t heroOwner = 0;
    std::int64_t lenderId = 0;  // lender.user_id, on the borrower's side
    std::int64_t leaserId = 0;  // leaser.user_id, on the lender's side
};
LoanReceiptView loanReceiptOf(const nlohmann::json& receipt);

// ---- Summons ----------------------------------------------------------------------------------------------

// The player's summon record (its "recruit").
class RecruitView {
public:
    explicit RecruitView(const nlohmann::json& recruit) : recruit_(&recruit) {}
    std::int64_t heroCapacity(std::int64_t absent) const;  // hero_capacity
    std::int64_t extSlot() const;                          // the hero places bought, in fives
    std::int64_t points() const;                           // recruit_point: the summon points
    bool autoDecompose() const;
    bool hasPool() const;          // a camp pool kept (kingdom)
    std::int64_t poolEnd() const;  // kingdom.expired
    // The camp the pool draws from: cur_kingdom, else the day's camp; 1 when neither is kept.
    std::int64_t currentCamp() const;
    // The day's camp or one unlocked today (tdy_kingdom).
    bool ownsCamp(std::int64_t camp) const;

private:
    const nlohmann::json* recruit_;
};
struct HeroWishView {
    std::int64_t idx = -1;                          // idx_kingdom: the camp's place 0 to 3; -1 when absent
    std::optional<std::vector<std::int64_t>> gids;  // hero_gid; none when the record keeps none
};
// The player's wish lists (hero_wish), in the world's order.
std::vector<HeroWishView> heroWishesOf(const nlohmann::json& player);
struct SummonEventView {
    std::int64_t bgn = 0;
    std::int64_t end = 0;
    std::int64_t cntMax = 0;  // the coupons a player may get
    std::int64_t item = 0;    // the coupon; absentItem when the event names none
};
// The world's summon event; none when it runs none.
std::optional<SummonEventView> summonEventOf(const nlohmann::json& root, std::int64_t absentItem);
std::int64_t friendPointsOf(const nlohmann::json& player);  // friend_point.point
std::int64_t recruitDrawsOf(const nlohmann::json& player);
std::int64_t summonCouponsUsedOf(const nlohmann::json& player);  // recruit_event_use

// ---- The holiday event ------------------------------------------------------------------------------------

struct HolidayWindow {
    std::int64_t bgn = 0;
    std::int64_t end = 0;  // included
};
struct HolidayGift {
    std::int64_t cat = 1;
    std::optional<std::int64_t> gid;  // none when the entry names none, or not as a number
    std::int64_t num = 0;
};
// A row of the event's exchange list.
struct HolidayExchangeRowView {
    std::int64_t gid = -1;                   // -1 when absent: no request names it
    std::optional<std::int64_t> cntMax;      // none: no cap
    std::optional<HolidayGift> material;     // the first of its material list; none when it has none
    std::optional<HolidayGift> bonus;        // the first of its bonus list; none when it has none
    const nlohmann::json* record = nullptr;  // as stored; never null
};
// The holiday event as it stands at one time. It holds its own copy of the world's record, every window
// already moved on by the whole periods passed, so the parts it hands on are what the player is shown.
class HolidayEventView {
public:
    explicit HolidayEventView(nlohmann::json evt) : evt_(std::move(evt)) {}
    std::optional<HolidayWindow> theme() const;  // none when the event keeps no theme record
    bool themeRuns(std::int64_t now) const;
    // Whether a source (topup, drops_task_daily, drops_recruit, drops_block) drops now: the theme runs and
    // so does its window; drops_block runs from the theme's start to its effective_time.
    bool sourceRuns(const std::string& source, std::int64_t now) const;
    std::optional<HolidayWindow> window(const std::string& source) const;  // bgn_time, end_time
    std::optional<std::int64_t> recruitCap() const;                        // drops_recruit.cnt_max
    // The first bonus of the daily chest entry whose idx is position; none without one.
    std::optional<HolidayGift> dailyChestBonus(std::int64_t position) const;
    // The exchange rows in the world's order; strays left out.
    std::vector<HolidayExchangeRowView> exchange() const;
    std::optional<HolidayExchangeRowView> exchangeRow(std::int64_t gid) const;
    // Every time a window opens or closes (the second after its last one), in no order.
    std::vector<std::int64_t> changeTimes() const;
    // A part as it stands (theme, topup, ...); null when absent or no record.
    const nlohmann::json* part(const char* key) const;

private:
    nlohmann::json evt_;
};
// The world's holiday event at `now`; none when the world runs none.
std::optional<HolidayEventView> holidayEventAt(const nlohmann::json& root, std::int64_t now);
// How many times the player took an exchange row; 0 before the first.
std::int64_t holidayExchangeUsedOf(const nlohmann::json& player, std::int64_t gid);
// The coupons summons won in a summon window (holiday_recruit_use); all 0 before the first.
struct HolidayRecruitUseView {
    std::int64_t windowStart = 0;  // bgn_time of the window they were counted in
    std::int64_t cnt = 0;
};
HolidayRecruitUseView holidayRecruitUseOf(const nlohmann::json& player);

// ---- Dispatch ---------------------------------------------------------------------------------------------

class DispatchBoardView {
public:
    explicit DispatchBoardView(const nlohmann::json& board) : board_(&board) {}
    std::int64_t level() const;          // 1 when absent
    std::int64_t nextReset() const;      // info.op_time
    std::int64_t point(int kind) const;  // info.point_1 or point_2
    std::int64_t nextSeqno() const;      // at least 1
    std::int64_t refreshed() const;
    std::int64_t draws() const;

private:
    const nlohmann::json* board_;
};
struct DispatchMissionView {
    std::int64_t seqno = 0;
    std::int64_t taskId = 0;
    std::int64_t status = 0;
    std::int64_t expired = 0;
    std::int64_t aidUserId = 0;
    std::vector<std::int64_t> heroes;  // the camps a waiting mission asks for; the heroes sent once started
};
DispatchMissionView dispatchMissionOf(const nlohmann::json& mission);
// A lent hero's record in the player's dispatch_lend.
struct DispatchLendView {
    std::int64_t opTime = 0;  // when it was lent
    std::int64_t taskId = 0;  // the friend's mission holding it; 0 for none
};
DispatchLendView dispatchLendOf(const nlohmann::json& player, std::int64_t seqno);
// The hero seqnos the player offers to friends and union mates (dispatch_offer), in lending order.
std::vector<std::int64_t> lentHeroesOf(const nlohmann::json& player);
// The friends of the player as (user id, online_time: 0 while online), in the world's order.
std::vector<std::pair<std::int64_t, std::int64_t>> friendsOnlineTimes(const nlohmann::json& player);

// ---- The training base ------------------------------------------------------------------------------------

// A slot of the training base (an entry of hero_train.trainer or trainee); uuid 0 an empty slot.
struct TrainSlotView {
    std::int64_t slot = 0;
    std::int64_t uuid = 0;      // the hero's seqno
    std::int64_t oriLevel = 1;  // ori_level: a trainee's own level
};
// The player's training base (its "hero_train"); an absent record reads as an empty base.
class HeroTrainView {
public:
    explicit HeroTrainView(const nlohmann::json& train) : train_(&train) {}
    std::vector<TrainSlotView> trainers() const;  // in the world's order; strays left out
    std::vector<TrainSlotView> trainees() const;  // in the world's order; strays left out
    std::int64_t level() const;                   // the trainers' lowest level; 0 without trainers
    const nlohmann::json& record() const;         // as stored; an empty record when absent

private:
    const nlohmann::json* train_;
};
HeroTrainView heroTrainOf(const nlohmann::json& player);
TrainSlotView trainSlotOf(const nlohmann::json& slot);

// ---- The faction districts --------------------------------------------------------------------------------

// A slot of a fetter: whose hero (0 the player's own) and which (hero_id, its seqno; 0 an empty slot).
struct FetterSlotView {
    std::int64_t userId = 0;
    std::int64_t heroId = 0;
};
// A fetter of the player's kingdom_plus; its slots as stored, an entry that is no record an empty slot.
struct FetterView {
    std::int64_t plusId = 0;
    std::vector<FetterSlotView> slots;
};
std::vector<FetterView> fettersOf(const nlohmann::json& player);  // the records of kingdom_plus
FetterView fetterViewOf(const nlohmann::json& record);
FetterSlotView fetterSlotOf(const nlohmann::json& slot);
// The player's kingdom_plus as stored, for replies that hand it on; an empty list when absent.
const nlohmann::json& fetterListOf(const nlohmann::json& player);
// The level of a faction tech (tech.<id>.level); 0 before the first.
std::int64_t techLevelOf(const nlohmann::json& player, std::int64_t techId);
// The player's faction boss fights of the day it last fought (kingdom_boss); all 0 before the first.
class KingdomBossDayView {
public:
    explicit KingdomBossDayView(const nlohmann::json& rec) : rec_(&rec) {}
    std::int64_t day() const;  // the day's start
    std::int64_t fightsOn(std::int64_t faction) const;

private:
    const nlohmann::json* rec_;
};

// ---- The campaign and the championship --------------------------------------------------------------------

// The player's campaign record (its "block"); an absent record reads as the start.
class BlockView {
public:
    explicit BlockView(const nlohmann::json& block) : block_(&block) {}
    std::int64_t currentNode() const;                   // cur_node; 0 for none
    std::int64_t clearedNode() const;                   // clr_node; 0 before the first
    std::int64_t quickUses() const;                     // instant_drops: the quick idle uses counted
    std::int64_t quickDay(std::int64_t absent) const;   // instant_day: the server day they were counted on
    bool idling() const;                                // block_drops kept
    std::int64_t idleSince(std::int64_t absent) const;  // block_drops.bgn_time

private:
    const nlohmann::json* block_;
};
// The player's points toward the next level (usr_point); 0 when absent.
std::int64_t userPointsOf(const nlohmann::json& player);

// A match of the championship (fights.<id>): its two players and its battles, each with what it was played
// from (arena fight inputs).
struct ChampionshipBattleView {
    std::int64_t num = 0;
    std::int64_t win = 0;                    // 1 player a won, 2 player b
    const nlohmann::json* inputs = nullptr;  // null when the battle keeps none
};
struct ChampionshipMatchView {
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::vector<ChampionshipBattleView> battles;
};
struct ChampionView {
    std::int64_t season = 0;
    const nlohmann::json* user = nullptr;  // the user record as stored; never null
};
// The world's championship season ("championship"): groups [7 brackets x 15 slots of user ids], played,
// fights, champions.
class ChampionshipView {
public:
    explicit ChampionshipView(const nlohmann::json& state) : state_(&state) {}
    std::int64_t season() const;  // its week's start; 0 before the first
    std::int64_t played() const;  // the rounds played
    // The user id in slot 1 to 15 of a bracket (0 the finals, 1 to 6 the groups); 0 for none.
    std::int64_t idAt(int bracket, int slot) const;
    std::vector<std::int64_t> bracket(int bracket) const;  // its slots in order, strays as 0
    bool entered(std::int64_t userId) const;
    std::optional<ChampionshipMatchView> match(std::int64_t fightId) const;
    std::vector<ChampionView> champions() const;  // newest first, as kept

private:
    const nlohmann::json* state_;
};
// The player the world puts in the championship ("championship_entrant"); 0 for none.
std::int64_t championshipEntrantOf(const nlohmann::json& root);

// ---- The player's heroes, pieces and other lookups --------------------------------------------------------

// The player's heroes (the objects of my_hero), in the world's order.
std::vector<HeroView> playerHeroes(const nlohmann::json& player);
// The held hero of that seqno, or of that uuid; none when the player holds none.
std::optional<HeroView> heroBySeqno(const nlohmann::json& player, std::int64_t seqno);
std::optional<HeroView> heroByUuid(const nlohmann::json& player, std::int64_t uuid);
// The held piece of equipment of that seqno (my_equip); none for 0, as pieces are numbered from 1.
std::optional<PieceView> pieceOf(const nlohmann::json& player, std::int64_t seqno);
// The hero wearing piece `seqno`; none for 0 or a piece nobody wears.
std::optional<HeroView> heroWearing(const nlohmann::json& player, std::int64_t seqno);
// The pieces the hero wears, in slot order; a slot naming a piece not held is left out.
std::vector<PieceView> piecesWornBy(const nlohmann::json& player, const HeroView& hero);
// The seqnos of the heroes of a team type, in position order; empty without such a team.
std::vector<std::int64_t> teamSeqnos(const nlohmann::json& player, std::int64_t teamType);
// A place of a line-up (a kept team's or a fight request's team_heros); seqno 0 an empty place.
struct LineUpEntry {
    std::int64_t position = 0;
    std::int64_t seqno = 0;
    std::int64_t owner = 0;  // 0 the player's own hero; in a labyrinth fight any other a hire of the run
};
// The places of a line-up list in its order; an entry that is no record is left out.
std::vector<LineUpEntry> lineUpOf(const nlohmann::json& entries);
// The places of the player's teams of a type, team after team, in the world's order.
std::vector<LineUpEntry> teamLineUp(const nlohmann::json& player, std::int64_t teamType);

UserView userOf(const nlohmann::json& player);
// The world's players (its "players") as (user id, player record), in key order; records that are no object
// are left out.
std::vector<std::pair<std::int64_t, const nlohmann::json*>> worldPlayers(const nlohmann::json& root);
// A player of the world by user id; null for none.
const nlohmann::json* worldPlayerOf(const nlohmann::json& root, std::int64_t userId);
MembershipView membershipOf(const nlohmann::json& player);
// A union record's id, level and name (its "ally" base record); level 1 when absent.
std::int64_t unionIdOf(const nlohmann::json& unionRecord);
std::int64_t unionLevelOf(const nlohmann::json& unionRecord);
std::string unionNameOf(const nlohmann::json& unionRecord);
// The invitations the player holds (ally_invites), expired ones too.
std::vector<UnionInviteView> invitesOf(const nlohmann::json& player);
UnionInviteView unionInviteOf(const nlohmann::json& invite);
// The player's union boss fights of the day it last fought (ally_boss); all 0 before the first.
class UnionBossDayView {
public:
    explicit UnionBossDayView(const nlohmann::json& day) : day_(&day) {}
    std::int64_t day() const;  // the day's start
    std::int64_t fights() const;
    std::int64_t fightsOn(std::int64_t slot) const;

private:
    const nlohmann::json* day_;
};
UnionBossDayView unionBossDayOf(const nlohmann::json& player);
// The power the world records for the player ("powers"); 0 when absent.
std::int64_t powersOf(const nlohmann::json& player);
// The sum of the player's kept hero powers (its "power" list); 0 when absent.
std::int64_t powerListSumOf(const nlohmann::json& player);
// When the player left ("online_time"); 0 while it is online.
std::int64_t onlineTimeOf(const nlohmann::json& player);
// The mails the player keeps (the objects of "mails"), in the world's order.
std::vector<MailView> mailsOf(const nlohmann::json& player);
std::int64_t diamondsOf(const nlohmann::json& player);
// The campaign node the player stands on (block.cur_node); none when the world keeps none.
std::optional<std::int64_t> currentNodeOf(const nlohmann::json& player);
// The last campaign node the player cleared (block.clr_node); 0 before the first.
std::int64_t clearedNodeOf(const nlohmann::json& player);
// The user ids of the player's friends, in the world's order.
std::vector<std::int64_t> friendIdsOf(const nlohmann::json& player);
bool hasFriend(const nlohmann::json& player, std::int64_t userId);

}  // namespace standin
