#pragma once
// The holiday exchange event's rules: its coupon sources and their countdowns, the exchange rows, the
// gold exchange's unit count, the reply that writes a row's new count, and the once-a-day red point.
//
// Sections
//   Sources     the four coupon sources of "activityGetPop" and the time each has left
//   Rows        one exchange row's look, the list's filler row, storing a reply's cnt_use
//   Gold count  the unit count of "exchangeGold" (slider, buttons, typed text) and its texts
//   Red point   isShowThanksGivingRed and the screen's mark of the day

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Value.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"

namespace zq {

// Holiday coupons, what every exchange row costs.
inline constexpr int64_t kHolidayCouponId = 1118;
// The exchange row taken many units at a time, through the gold exchange popup.
inline constexpr int64_t kGoldExchangeGid = 117;

// ---------------------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------------------

struct ActivitySource {
    std::string_view name;  // the lookup key of the title
    int64_t endTime = 0;    // server seconds; 0 when the source's record is absent
};

// Gift packs, idle drops (to effective_time), daily tasks, summons, in this order.
std::array<ActivitySource, 4> getActivitySources(const RuleContext& ctx);
// Seconds left to `endTime`, never below 0.
int64_t activityTimeLeft(const RuleContext& ctx, int64_t endTime);
// The jump type of a source's Go button (by its place from 0); 0 for the idle drops, which open the
// campaign page instead.
int64_t activitySourceJumpType(size_t index);

// ---------------------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------------------

struct ExchangeRowView {
    int64_t gid = 0;
    Value reward;          // the first bonus detail {cat, gid, num}; nil without one
    int64_t cost = 0;      // coupons of one exchange: num of the first material
    int64_t held = 0;      // coupons held
    bool enough = false;   // held >= cost: the held count white, else red
    bool limited = false;  // both cnt_max and cnt_use: the row shows its count left
    int64_t left = 0;      // cnt_max - cnt_use when limited
    bool soldOut = false;  // limited with nothing left: the mark shows, the count text and button hide
    // The button is shown (not sold out) and reacts: enough coupons and a row with both a reward and a
    // cost. A row lacking either is greyed rather than sending an exchange nobody can price.
    bool buttonShown = true;
    bool buttonActive = false;
    bool opensGoldPopup = false;  // row 117 opens "exchangeGold" and sends nothing itself
};

ExchangeRowView exchangeRowView(const Value& entry, int64_t held);
// The rows of the stored exchange record in the server's order; none without the record.
std::vector<Value> exchangeEntries(dataMgr& store);
// A list of `rows` fixed rows (130 counted a row) ends with a 50-high filler once it reaches the list
// height minus 50.
bool needsFillerRow(size_t rows, double listHeight);
// That filler row's height, in the event lists and the task lists alike.
inline constexpr float kFillerRowHeight = 50;
// A successful exchange reply with cnt_use: writes it into the first stored row of `gid` and stores the
// record again. False (nothing stored) without cnt_use, the record or the row.
bool storeExchangeCntUse(dataMgr& store, int64_t gid, const Value& reply);

// ---------------------------------------------------------------------------------------------------------
// Gold count
// ---------------------------------------------------------------------------------------------------------

// The unit count of the gold exchange: 1 to the coupons held (0 only with none).
class GoldExchangeCount {
public:
    GoldExchangeCount(int64_t maximum, int64_t unitNum) : max_(maximum < 0 ? 0 : maximum), num_(unitNum) {
        set(max_);
    }
    // v above 0, else 1; then at most the maximum. Puts the slider where the count stands.
    void set(int64_t v);
    void minus();  // with a maximum above 1, not below 1
    void plus();   // with a maximum above 0, not above the maximum
    // The player's drag: floor(percent x max / 100), at least 1 (the slider then jumps to 1's place).
    void drag(double percent);
    // The number field's text: empty, non-numeric or below 1 gives 1, above the maximum the maximum.
    void typed(std::string_view text);

    int64_t count() const { return count_; }
    int64_t maximum() const { return max_; }
    int sliderPercent() const { return slider_; }
    std::string countText() const;   // comma groups
    std::string costText() const;    // count with comma groups, "/", the maximum plain
    std::string amountText() const;  // count x unit in the unit form
    // No coupons: nothing to send, the button shows the not-enough tip instead of an exchange of 0.
    bool canSend() const { return count_ > 0; }

private:
    int percentOf(int64_t count) const;
    int64_t max_ = 0;
    int64_t num_ = 0;
    int64_t count_ = 0;
    int slider_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Red point
// ---------------------------------------------------------------------------------------------------------

// The holiday event's seen-today flag: unset until the first check after a new-day push.
struct HolidayDot {
    std::optional<bool> isShowThanksGiving;
};

// The theme record is there and bgn_time <= server time <= end_time.
bool isThanksGivingRunning(const RuleContext& ctx);
// Off outside the window, once the flag is false, or without a labyrinth season in the new-day push;
// else on while the setting "ShowThanksGivingRed", read as a whole decimal number, differs from that
// day's today_ends (through the flag).
bool isShowThanksGivingRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& flag);
// The screen's opening: with a labyrinth season in the new-day push, stores its today_ends, flushes the
// settings and sets the flag false.
void markThanksGivingSeen(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& flag);

}  // namespace zq
