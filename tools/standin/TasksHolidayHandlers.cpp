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
//   (kExchangeSoldOut). Else it takes the coupons, gives the first bonus cnt times and answers drops (details
//   with the new totals) and the row's new cnt_use.
// Every change is saved with the world.

#include <algorithm>

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"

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
constexpr std::int64_t kHolidayRepeatUnit = 86400;

std::int64_t field(const json& part, const char* key) {
    return part.is_object() ? jsonInt(part.value(key, json()), 0) : 0;
}

// The event as it stands at `now`: with repeat_days every window moves on by as many whole periods as have
// passed since the theme's first start, so a seeded event keeps ending within a period of the clock.
json holidayOf(const World& world, std::int64_t now) {
    const auto it = world.root().find("holiday_event");
    if (it == world.root().end() || !it->is_object()) return json();
    json evt = *it;
    const std::int64_t period = jsonInt(evt.value("repeat_days", json()), 0) * kHolidayRepeatUnit;
    const std::int64_t first = field(evt.value("theme", json()), "bgn_time");
    if (period <= 0 || now <= first) return evt;
    const std::int64_t shift = (now - first) / period * period;
    for (auto& [key, part] : evt.items()) {
        if (!part.is_object()) continue;
        for (const char* time : {"bgn_time", "end_time", "effective_time"})
            if (part.contains(time)) part[time] = jsonInt(part[time], 0) + shift;
    }
    return evt;
}

bool within(std::int64_t now, std::int64_t bgn, std::int64_t end) {
    return bgn <= now && now <= end;
}

bool themeRuns(const json& evt, std::int64_t now) {
    const json& theme = evt.value("theme", json());
    return theme.is_object() && within(now, field(theme, "bgn_time"), field(theme, "end_time"));
}

bool sourceRuns(const json& evt, const std::string& source, std::int64_t now) {
    if (!themeRuns(evt, now)) return false;
    const json& part = evt.value(source, json());
    if (!part.is_object()) return false;
    if (source == "drops_block")
        return within(now, field(evt["theme"], "bgn_time"), field(part, "effective_time"));
    return within(now, field(part, "bgn_time"), field(part, "end_time"));
}

json& usesOf(json& player) {
    json& uses = player["holiday_exchange_use"];
    if (!uses.is_object()) uses = json::object();
    return uses;
}

std::int64_t usedOf(const json& player, std::int64_t gid) {
    const json& uses = player.value("holiday_exchange_use", json());
    return uses.is_object() ? jsonInt(uses.value(std::to_string(gid), json()), 0) : 0;
}

// Pointers into the world's own records (value() would give copies that die with the call).
const json* rowOf(const json& evt, std::int64_t gid) {
    const auto rows = evt.find("exchange");
    if (rows == evt.end() || !rows->is_array()) return nullptr;
    for (const json& row : *rows)
        if (row.is_object() && jsonInt(row.value("gid", json()), -1) == gid) return &row;
    return nullptr;
}

const json* firstEntry(const json& row, const char* key) {
    const auto list = row.find(key);
    if (list == row.end() || !list->is_array() || list->empty() || !(*list)[0].is_object()) return nullptr;
    return &(*list)[0];
}

json exchangeRows(const json& evt, const json& player) {
    json items = json::array();
    const json& rows = evt.value("exchange", json());
    if (!rows.is_array()) return items;
    for (const json& row : rows) {
        if (!row.is_object()) continue;
        json out = row;
        if (row.contains("cnt_max")) out["cnt_use"] = usedOf(player, jsonInt(row.value("gid", json()), 0));
        items.push_back(std::move(out));
    }
    return items;
}

// The coupons summons have won in the summon window shown now; a later window of a repeating event
// counts afresh.
std::int64_t recruitCouponsUsed(const json& player, const json& window) {
    const json& use = player.value("holiday_recruit_use", json());
    return field(use, "bgn_time") == field(window, "bgn_time") ? field(use, "cnt") : 0;
}

// Items and diamonds; other kinds are not in the holiday's list.
json giveHolidayGift(json& player, std::int64_t cat, std::int64_t gid, std::int64_t num) {
    return cat == 2 ? changeDiamond(player, num) : changeItem(player, gid, num);
}

}  // namespace

json themeEventsFields(const World& world, std::int64_t now, const json& player) {
    json fields = json::object();
    const json evt = holidayOf(world, now);
    if (evt.is_object() && themeRuns(evt, now)) {
        for (const char* key : {"theme", "topup", "drops_task_daily", "drops_recruit", "drops_block"})
            if (evt.value(key, json()).is_object()) fields[key] = evt[key];
        fields["exchange"] = {{"item", exchangeRows(evt, player)}};
        if (const auto recruit = fields.find("drops_recruit");
            recruit != fields.end() && recruit->contains("cnt_max"))
            (*recruit)["cnt_use"] = recruitCouponsUsed(player, *recruit);
    }
    if (const json& recruit = world.root().value("recruit_event", json()); recruit.is_object())
        fields["drops_recruit"] = {{"bgn_time", jsonInt(recruit.value("bgn_time", json()), 0)},
                                   {"end_time", jsonInt(recruit.value("end_time", json()), 0)},
                                   {"cnt_use", jsonInt(player.value("recruit_event_use", json()), 0)},
                                   {"cnt_max", jsonInt(recruit.value("cnt_max", json()), 0)}};
    return fields;
}

std::int64_t nextThemeChange(const World& world, std::int64_t now) {
    const json evt = holidayOf(world, now);
    std::int64_t next = 0;
    auto consider = [&](std::int64_t at) {
        if (at > now && (next == 0 || at < next)) next = at;
    };
    if (!evt.is_object()) return 0;
    for (const auto& [key, part] : evt.items()) {
        if (!part.is_object()) continue;
        consider(field(part, "bgn_time"));
        // A window includes its end: it closes the second after.
        if (part.contains("end_time")) consider(field(part, "end_time") + 1);
        if (part.contains("effective_time")) consider(field(part, "effective_time") + 1);
    }
    return next;
}

std::optional<json> holidayCoupons(HandlerContext& ctx, json& player, const std::string& source,
                                   std::int64_t amount) {
    const json evt = holidayOf(ctx.world, ctx.clock.now());
    if (!evt.is_object() || !sourceRuns(evt, source, ctx.clock.now())) return std::nullopt;
    std::int64_t coupons = 0;
    if (source == "drops_block")
        coupons = amount > 0 ? (amount + kIdleSecondsPerCoupon - 1) / kIdleSecondsPerCoupon : 0;
    else if (source == "drops_task_daily")
        coupons = amount * kCouponsPerDailyChest;
    else
        coupons = amount;
    if (const json& window = evt[source]; source == "drops_recruit" && window.contains("cnt_max")) {
        const std::int64_t used = recruitCouponsUsed(player, window);
        coupons = std::min(coupons, field(window, "cnt_max") - used);
        if (coupons > 0)
            player["holiday_recruit_use"] = {{"bgn_time", field(window, "bgn_time")},
                                             {"cnt", used + coupons}};
    }
    if (coupons <= 0) return std::nullopt;
    ctx.world.markDirty();
    return changeItem(player, kCoupon, coupons);
}

std::optional<json> dailyChestBonus(HandlerContext& ctx, json& player, std::int64_t position) {
    const json evt = holidayOf(ctx.world, ctx.clock.now());
    if (!evt.is_object() || !sourceRuns(evt, "drops_task_daily", ctx.clock.now())) return std::nullopt;
    const json& entries = evt["drops_task_daily"].value("bonus", json::array());
    if (!entries.is_array()) return std::nullopt;
    for (const json& e : entries) {
        if (!e.is_object() || jsonInt(e.value("idx", json()), 0) != position) continue;
        const json& bonus = e.value("bonus", json::array());
        if (!bonus.is_array() || bonus.empty() || !bonus[0].is_object()) return std::nullopt;
        ctx.world.markDirty();
        return giveHolidayGift(player, jsonInt(bonus[0].value("cat", json()), 1),
                               jsonInt(bonus[0].value("gid", json()), 0),
                               jsonInt(bonus[0].value("num", json()), 0));
    }
    return std::nullopt;
}

Reply onEvtExchange(HandlerContext& ctx, const json& request) {
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player) return {.result = result::kServerError};
    const json evt = holidayOf(ctx.world, ctx.clock.now());
    if (!evt.is_object() || !themeRuns(evt, ctx.clock.now())) return {.result = kClosed};
    const std::int64_t gid = jsonInt(request.value("gid", json()), 0);
    const json* row = rowOf(evt, gid);
    if (!row) return {.result = kUnknownRow};
    const std::int64_t cnt = jsonInt(request.value("cnt", json()), 1);
    if (cnt < 1 || (cnt > 1 && gid != kManyUnitsRow)) return {.result = kBadCount};
    const json* material = firstEntry(*row, "material");
    const json* bonus = firstEntry(*row, "bonus");
    if (!material || !bonus) return {.result = kUnknownRow};
    const std::int64_t cost = std::max<std::int64_t>(0, jsonInt(material->value("num", json()), 0)) * cnt;
    const std::int64_t costGid = jsonInt(material->value("gid", json()), kCoupon);
    if (itemCount(*player, costGid) < cost) return {.result = kCouponsShort};
    const std::int64_t used = usedOf(*player, gid);
    if (row->contains("cnt_max") && used + cnt > jsonInt((*row)["cnt_max"], 0))
        return {.result = kExchangeSoldOut};

    json details = json::array();
    if (cost > 0) details.push_back(changeItem(*player, costGid, -cost));
    details.push_back(giveHolidayGift(*player, jsonInt(bonus->value("cat", json()), 1),
                                      jsonInt(bonus->value("gid", json()), 0),
                                      jsonInt(bonus->value("num", json()), 0) * cnt));
    usesOf(*player)[std::to_string(gid)] = used + cnt;
    ctx.world.markDirty();
    return {.fields = {{"drops", {{"reason", 0}, {"details", std::move(details)}}}, {"cnt_use", used + cnt}}};
}

void registerTasksHolidayHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqEvtExchange", .needsLogin = true, .handler = &onEvtExchange});
}

}  // namespace standin
