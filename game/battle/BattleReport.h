#pragma once
// The fight record the server computes and the client plays back: its typed reading, the request that
// starts a playback, which side is the player's, the win rule and the rewards a report carries.
//
// Sections
//   Record         BattleReport and its sub-records, read from the decoded reply field `report`
//   Lookups        fighters by (party, position)
//   Playback       PlaybackRequest, CloseInfo, what each battle type does at the end
//
// The reader keeps a report whole when it can be played: two parties, each with a user and heroes.
// Anything less is no report (logged). Round entries that name a fighter the parties do not hold are
// passed over, so the playback never looks up a card that was never made.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------------------------

struct ReportBuff {
    int64_t effect_id = 0;
    int64_t piles = 0;
};

struct ReportTarget {
    int64_t position = 0;
    int64_t party = 0;
    bool is_hit = false;
    bool is_cri = false;
    int64_t hp_chg = 0;
    int64_t hp_cur = 0;  // 0 or -1: the fighter dies
    int64_t fury = 0;
    int64_t effect_id = 0;
    std::vector<ReportBuff> buff;
};

struct ReportEffect {
    int64_t effect_id = 0;
    std::vector<ReportTarget> target;
};

// Action kinds: 4 active skill, 5 no attack animation, 6 labyrinth skill, any other a normal attack.
inline constexpr int64_t kReportActionSkill = 4;
inline constexpr int64_t kReportActionNoAnim = 5;
inline constexpr int64_t kReportActionLabyrinth = 6;

struct ReportAction {
    int64_t position = 0;
    int64_t party = 0;
    int64_t action = 0;
    int64_t skill_id = 0;
    std::vector<ReportEffect> b4_atk, on_atk, af_atk;
    std::optional<int64_t> fury;
};

struct ReportHpChange {
    int64_t effect_id = 0;
    int64_t hp_chg = 0;
    int64_t hp_cur = 0;
};

struct ReportRevive {
    int64_t hp = 0;
    int64_t fury = 0;
};

struct ReportLabyAction {
    int64_t skill_id = 0;
    std::vector<ReportEffect> on_atk;
};

struct ReportRoundEnd {
    int64_t position = 0;
    int64_t party = 0;
    std::vector<ReportBuff> buff;
    std::vector<ReportHpChange> hp_change;
    std::optional<ReportRevive> revive;
    std::vector<ReportLabyAction> laby_action;
};

struct ReportRound {
    int64_t round = 0;
    std::vector<ReportAction> action;  // empty: the playback ends at this round
    std::vector<ReportRoundEnd> round_end;
};

struct ReportHero {
    int64_t gid = 0;
    int64_t position = 0;
    int64_t level = 0;
    int64_t ini_hp = 0;  // -1: takes no part, no card
    int64_t max_hp = 0;
    int64_t ini_fury = 0;
    int64_t max_fury = 0;
    int64_t outputs = 0;
    int64_t recover = 0;
    int64_t hp_loss = 0;

    bool takesPart() const { return ini_hp != -1; }
    // Fury on the 0 to 100 display scale.
    int64_t shownFury() const { return ini_fury < 0 ? 0 : (ini_fury > 100 ? 100 : ini_fury); }
};

struct ReportUser {
    int64_t user_id = 0;  // type 2: an enemy group id
    std::string user_name;
    int64_t usr_level = 0;
    int64_t avatar = 0;
    std::optional<std::string> ally_name;
    int64_t type = 0;
    std::vector<ReportHero> hero;
    std::optional<GiftList> booty;  // the first booty entry's bonuses
};

struct ReportParty {
    int64_t party = 0;  // 1 attacker, 2 defender
    std::vector<int64_t> laby_buff;
    std::vector<ReportUser> user;
};

struct ReportOverview {
    int64_t field = 0;
    std::vector<int64_t> para;
};

// Result values.
inline constexpr int64_t kReportAttackerWon = 1;
inline constexpr int64_t kReportDefenderWon = 2;
inline constexpr int64_t kReportDraw = 3;

struct BattleReport {
    int64_t version = 0;
    ReportOverview overview;
    std::vector<ReportParty> party;  // [0] attacker, [1] defender
    int64_t result = 0;
    std::vector<ReportRound> round;

    // Both players' names and heads show for fields 3 and 7; 4 and 8 restrict the skip.
    bool showsBothPlayers() const { return overview.field == 3 || overview.field == 7; }
    bool restrictsSkip() const { return overview.field == 4 || overview.field == 8; }
};

// The decoded reply field `report`; none (one log line) when it lacks two parties, a user on either side
// or any hero.
std::optional<BattleReport> readBattleReport(const Value& report, const LogHook& log);

// ---------------------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------------------

// The hero behind a fighter key: party 2 is the defender, any other value the attacker; only heroes that
// take part. Null when there is none.
const ReportHero* findFighter(const BattleReport& report, int64_t party, int64_t position);
// Every hero of a side that takes part (0 attacker, 1 defender), over all its users.
std::vector<const ReportHero*> sideFighters(const BattleReport& report, int side);

// ---------------------------------------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------------------------------------

// What the result screens hand back to the screen that started the fight.
struct CloseInfo {
    std::optional<int64_t> lastVictoryBlockNodeId;
    std::optional<int64_t> execType;  // 1 plain close, 2 go on to the next stage
    std::optional<int64_t> lastDefeatBlockNodeId;
};

struct PlaybackRequest {
    BattleReport report;
    BattleType battleType = BattleType::BattleTypeTest;
    Value resultData;  // handed unchanged to the result screens
    std::function<void(std::optional<CloseInfo>)> closeCallback;
};

// The player defends when its user id is the first defender user's; else it counts as the attacker,
// also in replays of other players' fights.
bool isPlayerDefender(const BattleReport& report, int64_t myUserId);

// Result 1 for the attacker side or 2 for the defender side; a draw never wins. The union and faction
// boss fights and their replays always win.
bool isBattleWin(const BattleReport& report, BattleType battleType, bool playerDefends);

enum class PlaybackEnd { Victory, Defeat, CallbackOnly };
// The arena and championship replays and the hero trial open no result screen.
PlaybackEnd playbackEnd(const BattleReport& report, BattleType battleType, int64_t myUserId);
// A stage fight is lost unless the attacker won.
inline bool isLostStage(const BattleReport& report) {
    return report.result != kReportAttackerWon;
}

// The boss types make the defender's cards boss cards; the union and faction ones show the damage bar.
bool isBossBattleType(BattleType battleType);
bool showsBossDamageBar(BattleType battleType);
// The type a replay from the statistics or report screens plays as.
BattleType replayTypeOf(std::optional<BattleType> openedWith);

// The rewards of the attacker's first user's first booty entry; none when any of these is missing.
std::optional<GiftList> reportRewards(const BattleReport& report);

}  // namespace zq
