// The holiday exchange event: its windows, the coupons its sources drop and the exchange list.
//
// Rules of this server:
// - The world's event is root "holiday_event": theme {bgn_time, end_time} the event window; the source
//   windows topup, drops_task_daily, drops_recruit {bgn_time, end_time} and drops_block {effective_time}
//   (idle drops run from the theme's start to effective_time); exchange, a list of rows {gid, bonus,
//   material, cnt_max (optional)} with bonus and material lists of {cat, gid, num}. Windows include both
//   ends. With repeat_days the event starts over every that many days from the theme's first start: every
//   window is shown moved on by the whole periods passed.
// - "NtfThemeEvents" carries, while the theme window runs, the theme, the four sources and the exchange
//   rows with the player's cnt_use (kept in holiday_exchange_use by row gid), and outside it nothing of the
//   holiday; the summon event's drops_recruit (SummonHandlers.cpp) rides in the same push, since every
//   push replaces all parts the client holds. It follows the login and every start or end of a window.
// - Coupons (item 1118) while the theme and their source run: one per hero summoned (when the world has
//   no summon event of its own; with a cnt_max on drops_recruit, no more than that many in one window,
//   counted in holiday_recruit_use with the window's start and shown as the push's cnt_use and cnt_max),
//   one per started 10 minutes of idle income collected, five per daily
//   chest claimed. While drops_task_daily runs, its bonus list [{idx, bonus: [{cat, gid, num}]}] adds to
//   a daily chest claim the first bonus of the entry whose idx is the chest's position.
// - "ReqEvtExchange" {gid, cnt}: refused, changing nothing, outside the theme window (kClosed), for a row
//   the list does not have (kUnknownRow), a cnt below 1 or a cnt above 1 for any row but 117 (kBadCount),
//   coupons short of cnt x the first material's num (kCouponsShort), or cnt_use + cnt above cnt_max
//   (kExchangeSoldOut). Else it takes the coupons, gives the first bonus cnt times and answers drops (what
//   it gave, with the new totals), the coupons' record (items) and the row's new cnt_use.
// Every change is saved with the world.

#include <algorithm>

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kClosed = 5701;
constexpr std::uint32_t kUnknownRow = 5702;
constexpr std::uint32_t kBadCount = 5703;
constexpr std::uint32_t kCouponsShort = 5704;
constexpr std::uint32_t kExchangeSoldOut = 5705;

constexpr std::int64_t kCoupon = 1118;
constexpr std::int64_t kManyUnitsRow = 117;
constexpr std::int64_t kIdleSecondsPerCoupon = 600;
constexpr std::int64_t kCouponsPerDailyChest = 5;
json& usesOf(json& player) {
    json& uses = player["holiday_exchange_use"];
    if (!uses.is_object()) uses = json::object();
    return uses;
}

json exchangeRows(const HolidayEventView& evt, const json& player) {
    json items = json::array();
    for (const HolidayExchangeRowView& row : evt.exchange()) {
        json out = *row.record;
        if (row.cntMax) out["cnt_use"] = holidayExchangeUsedOf(player, row.gid);
        items.push_back(std::move(out));
    }
    return items;
}

// The coupons summons have won in the summon window shown now; a later window of a repeating event
// counts afresh.
std::int64_t recruitCouponsUsed(const json& player, const HolidayWindow& window) {
    const HolidayRecruitUseView use = holidayRecruitUseOf(player);
    return use.windowStart == window.bgn ? use.cnt : 0;
}

// Items and diamonds; other kinds are not in the holiday's list.
json giveHolidayGift(json& player, const HolidayGift& gift, std::int64_t times) {
    return gift.cat == 2 ? changeDiamond(player, gift.num * times)
                         : changeItem(player, gift.gid.value_or(0), gift.num * times);
}

// What a ReqEvtExchange asks: a row and how many times (1 when absent).
struct ExchangeRequest {
    std::int64_t gid = 0;
    std::int64_t cnt = 1;
};
ExchangeRequest exchangeRequestOf(const json& request) {
    return {.gid = fieldInt(request, "gid"), .cnt = fieldInt(request, "cnt", 1)};
}

}  // namespace

json themeEventsFields(const World& world, std::int64_t now, const json& player) {
    json fields = json::object();
    const std::optional<HolidayEventView> evt = holidayEventAt(world.root(), now);
    if (evt && evt->themeRuns(now)) {
        for (const char* key : {"theme", "topup", "drops_task_daily", "drops_recruit", "drops_block"})
            if (const json* part = evt->part(key)) fields[key] = *part;
        fields["exchange"] = {{"item", exchangeRows(*evt, player)}};
        if (evt->recruitCap())
            fields["drops_recruit"]["cnt_use"] = recruitCouponsUsed(player, *evt->window("drops_recruit"));
    }
    if (const std::optional<SummonEventView> recruit = summonEventOf(world.root(), 0))
        fields["drops_recruit"] = {{"bgn_time", recruit->bgn},
                                   {"end_time", recruit->end},
                                   {"cnt_use", summonCouponsUsedOf(player)},
                                   {"cnt_max", recruit->cntMax}};
    return fields;
}

std::int64_t nextThemeChange(const World& world, std::int64_t now) {
    const std::optional<HolidayEventView> evt = holidayEventAt(world.root(), now);
    if (!evt) return 0;
    std::int64_t next = 0;
    for (const std::int64_t at : evt->changeTimes())
        if (at > now && (next == 0 || at < next)) next = at;
    return next;
}

std::optional<json> holidayCoupons(HandlerContext& ctx, json& player, const std::string& source,
                                   std::int64_t amount) {
    const std::optional<HolidayEventView> evt = holidayEventAt(ctx.world.root(), ctx.clock.now());
    if (!evt || !evt->sourceRuns(source, ctx.clock.now())) return std::nullopt;
    std::int64_t coupons = 0;
    if (source == "drops_block")
        coupons = amount > 0 ? (amount + kIdleSecondsPerCoupon - 1) / kIdleSecondsPerCoupon : 0;
    else if (source == "drops_task_daily")
        coupons = amount * kCouponsPerDailyChest;
    else
        coupons = amount;
    if (const std::optional<std::int64_t> cap = evt->recruitCap(); source == "drops_recruit" && cap) {
        const HolidayWindow window = *evt->window(source);
        const std::int64_t used = recruitCouponsUsed(player, window);
        coupons = std::min(coupons, *cap - used);
        if (coupons > 0) player["holiday_recruit_use"] = {{"bgn_time", window.bgn}, {"cnt", used + coupons}};
    }
    if (coupons <= 0) return std::nullopt;
    ctx.world.markDirty();
    return changeItem(player, kCoupon, coupons);
}

std::optional<json> dailyChestBonus(HandlerContext& ctx, json& player, std::int64_t position) {
    const std::optional<HolidayEventView> evt = holidayEventAt(ctx.world.root(), ctx.clock.now());
    if (!evt || !evt->sourceRuns("drops_task_daily", ctx.clock.now())) return std::nullopt;
    const std::optional<HolidayGift> bonus = evt->dailyChestBonus(position);
    if (!bonus) return std::nullopt;
    ctx.world.markDirty();
    return giveHolidayGift(player, *bonus, 1);
}

Reply onEvtExchange(HandlerContext& ctx, const json& request) {
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player) return {.result = result::kServerError};
    const std::optional<HolidayEventView> evt = holidayEventAt(ctx.world.root(), ctx.clock.now());
    if (!evt || !evt->themeRuns(ctx.clock.now())) return {.result = kClosed};
    const ExchangeRequest asked = exchangeRequestOf(request);
    const std::optional<HolidayExchangeRowView> row = evt->exchangeRow(asked.gid);
    if (!row) return {.result = kUnknownRow};
    if (asked.cnt < 1 || (asked.cnt > 1 && asked.gid != kManyUnitsRow)) return {.result = kBadCount};
    if (!row->material || !row->bonus) return {.result = kUnknownRow};
    const std::int64_t cost = std::max<std::int64_t>(0, row->material->num) * asked.cnt;
    const std::int64_t costGid = row->material->gid.value_or(kCoupon);
    if (itemCount(*player, costGid) < cost) return {.result = kCouponsShort};
    const std::int64_t used = holidayExchangeUsedOf(*player, asked.gid);
    if (row->cntMax && used + asked.cnt > *row->cntMax) return {.result = kExchangeSoldOut};

    Paid paid;
    if (cost > 0) paid.add(changeItem(*player, costGid, -cost));
    json details = json::array({giveHolidayGift(*player, *row->bonus, asked.cnt)});
    usesOf(*player)[std::to_string(asked.gid)] = used + asked.cnt;
    ctx.world.markDirty();
    json fields = {{"drops", {{"reason", 0}, {"details", std::move(details)}}},
                   {"cnt_use", used + asked.cnt}};
    paid.into(*player, fields);
    return {.fields = std::move(fields)};
}

void registerTasksHolidayHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqEvtExchange", .needsLogin = true, .handler = &onEvtExchange});
}

}  // namespace standin
