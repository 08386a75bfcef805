/*
 * Turns two positional parameter lists and the current time into menu texts. Each list is checked
 * for completeness first, then the time is placed inside or outside its start and end, and that
 * choice picks the label and the moment counted down to. The tile's tap applies the same window as
 * the championship lines, so both agree on when the season is on.
 */
#include "game/city/MenuRules.h"

#include <algorithm>

#include "game/core/Formats.h"

namespace zq {

namespace {

constexpr std::string_view kSeasonStarts = "赛季开始倒计时";
constexpr std::string_view kSeasonEnds = "赛季结束倒计时";
constexpr std::string_view kFightStarts = "战斗开始倒计时";
constexpr std::string_view kInProgress = "进行中";

// Positions 1 to n must all be non-nil. The championship callers ask for 5 although they read at
// most the first 4, so a list without its fifth entry is refused as a whole.
bool hasParams(const Value& list, int64_t n) {
    if (!list.isTable()) return false;
    for (int64_t i = 1; i <= n; ++i)
        if (list.get(i).isNil()) return false;
    return true;
}

std::string countdown(double until, double now) {
    // A moment already past counts as 0 left: until 100 and now 130 gives 0, not -30.
    return getLeftTime(std::max(0.0, until - now));
}

// "<label>:" and the countdown, with a blank before the countdown unless `tight`.
MenuLine countdownLine(const TextLookup& text, std::string_view label, double until, double now,
                       bool tight = false) {
    return {text.lan(label) + text.lan(":") + (tight ? "{1}" : " {1}"), countdown(until, now)};
}

}  // namespace

std::optional<std::string> matchPhaseName(const TextLookup& text, int64_t phase) {
    switch (phase) {
        case 1:
        case 2:
        case 3:
            return text.lan("晋级赛第{1}轮", {Value(phase)});
        case 4:
            return text.lan("{1}强争夺赛", {Value(int64_t{4})});
        case 5:
            return text.lan("{1}强争夺赛", {Value(int64_t{2})});
        case 6:
            return text.lan("冠军争夺赛");
        case 7:
            // An empty name is still a name: menu1Lines tells phase 7 from an unknown phase by it.
            return std::string();
        default:
            return std::nullopt;
    }
}

Menu1Lines menu1Lines(const TextLookup& text, const Value& arena, const Value& match, double now) {
    Menu1Lines out;
    if (hasParams(arena, 4)) {
        const double start = arena.getNumber(1);
        const double end = arena.getNumber(2);
        // The end is exclusive: with start 100 and end 200, 199 is in season and 200 is not.
        if (start <= now && now < end) {
            out.arena = countdownLine(text, kSeasonEnds, end, now);
            // A rank of -1 withholds the power as well as the rank.
            if (arena.getInt(3) != -1) {
                out.rank = getFormatNum(arena.getInt(3));
                out.power = getPowerShow(arena.getInt(4));
            }
        } else {
            out.arena = countdownLine(text, kSeasonStarts, start, now);
        }
    }
    if (hasParams(match, 5)) {
        const double start = match.getNumber(1);
        const double end = match.getNumber(2);
        if (start <= now && now < end) {
            const int64_t phase = match.getInt(3);
            // An unknown phase leaves both the match line and the phase line unset. In phase 7 the
            // fourth parameter is counted down to as the next season's start; with 5000 there and
            // now 4400, 600 seconds are left.
            if (const auto name = matchPhaseName(text, phase)) {
                if (phase == 7) {
                    out.match = countdownLine(text, kSeasonStarts, match.getNumber(4), now);
                } else {
                    out.match = countdownLine(text, kFightStarts, match.getNumber(4), now);
                    out.phase = MenuLine{"{1} " + text.lan(kInProgress), *name};
                }
            }
        } else {
            out.match = countdownLine(text, kSeasonStarts, start, now, true);
        }
    }
    return out;
}

MatchTileTap matchTileTap(const TextLookup& text, const Value& match, double now) {
    // The default result is Ignore, so an incomplete list makes the tap do nothing.
    if (!hasParams(match, 5)) return {};
    const double start = match.getNumber(1);
    if (start <= now && now < match.getNumber(2)) return {MatchTileTap::Kind::Open, ""};
    return {MatchTileTap::Kind::Toast, text.lan(kSeasonStarts) + text.lan(":") + countdown(start, now)};
}

}  // namespace zq
