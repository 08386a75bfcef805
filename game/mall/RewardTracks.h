#pragma once
// The mall's reward tracks: the growth fund (moved by the highest chapter cleared), the medal pass and the
// conqueror pass (moved by their points). Whether a track is open and unlocked, and its rows with one
// state each; the server runs every schedule and decides what a claim grants.
//
// Claims and point purchases go through ActivityApi::TakeMedalBonus(type, slot, event) with the codes
// below.

#include <cstdint>
#include <vector>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// Track numbers (`mType`), also the unlock popup's mode.
inline constexpr int kTrackFund = 1;
inline constexpr int kTrackMedal = 2;
inline constexpr int kTrackConqueror = 3;

// ReqTakeMedalBonus codes.
inline constexpr int64_t kMedalEventMedal = 1;
inline constexpr int64_t kMedalEventConqueror = 2;
inline constexpr int64_t kMedalEventFund = 3;
inline constexpr int64_t kMedalEventBuyMedal = 4;
inline constexpr int64_t kMedalEventBuyConqueror = 5;
inline constexpr int64_t kMedalTypeBase = 1;
inline constexpr int64_t kMedalTypeExtra = 2;

struct FundActivity {
    bool isOpen = false;
    bool isBuy = false;     // activated: a product of main type 27 with has_buy 1
    int64_t topup_gid = 0;  // 0 without a product
};
// Activated funds stay open; a fund not activated is open only from bgn_time to before end_time.
FundActivity getActivityData_fund(const RuleContext& ctx);

// The record (store field "medal" or "conqueror") holds expired and now is before it.
bool isOpenActivity_medal(const RuleContext& ctx);
bool isOpenActivity_conqueror(const RuleContext& ctx);
bool isOpenActivity_track(const RuleContext& ctx, int mType);

struct PassUnlock {
    bool isBuy = false;     // has_buy at least 1 and now before the product's end_time
    int64_t topup_gid = 0;  // 0 without an unlock product
};
PassUnlock isUnlockExtraMedalGift(const RuleContext& ctx);
PassUnlock isUnlockExtraConquerorGift(const RuleContext& ctx);

enum class FundRowState : int { Taken = 1, Claimable = 2, WaitChapter = 3, Locked = 4 };
struct FundRow {
    int64_t id = 0;
    FundRowState state = FundRowState::Locked;
    int64_t chapter = 0;  // the chapter to clear (the Unlock node's Name); 0 when the node is unknown
    Gift reward;          // the first gift of Reward; category 0 without one
};
// Every fund row by Id, empty while the fund is not open.
std::vector<FundRow> getFund_showList(const RuleContext& ctx);

// Pass row states, see PassRow.
enum class PassRowState : int {
    Below = 0,           // locked, below the score
    BaseClaimable = 1,   // locked, reached, base not taken
    BaseTaken = 2,       // locked, reached, base taken
    ExtraClaimable = 3,  // unlocked, base taken, extra not taken
    AllTaken = 4,
    BothClaimable = 5,  // unlocked, reached, base not taken
    BelowUnlocked = 6,
    CanBuyPoints = 7,  // unlocked, below the score, inside the point-buy window
};
struct PassRow {
    int64_t id = 0;
    int64_t order = 0;
    int64_t score = 0;
    PassRowState state = PassRowState::Below;
    bool isUnlockNormal = false;  // points reached the score
    bool isUnlockExtra = false;   // the pass is unlocked
    bool isTakenNormal = false;
    bool isTakenExtra = false;
    int64_t needBuyNum = 0;  // rows in state 7, the same on every row
    Gift reward1, reward2, reward3;
};
// The rows of track 2 or 3 by Order; built only while that pass is open.
std::vector<PassRow> getMedalOrConqueror_showList(const RuleContext& ctx, int mType);
// The track's points (`medal` of its record), 0 without one.
int64_t passPoints(const RuleContext& ctx, int mType);

// Live red dot of an event section: a claimable fund row (2), or a pass row in state 1, 3 or 5.
bool isShowRedPoint_mallActivityByType(const RuleContext& ctx, int mType);

// The first row a list shows from: the row before the first of interest (fund 2 and 3; pass 0, 1, 3, 5, 6
// and 7), or row 1. Rows count from 1.
int firstDrawRow(const std::vector<FundRow>& rows);
int firstDrawRow(const std::vector<PassRow>& rows);

// A bar segment from `from` to `to` at `points`, in percent 0..100; a segment between equal scores is full
// once reached.
int segmentPercent(int64_t points, int64_t from, int64_t to);

}  // namespace zq
