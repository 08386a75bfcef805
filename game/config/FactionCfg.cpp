/*
 * Derives the halos of a line-up and the effects of a bond, and builds the filtered, sorted hero
 * lists of the gallery. The gallery lists share pick(), which takes a filter and an order and
 * returns pointers into the table's own rows, so those pointers last only as long as the table.
 * The leader list sorts on its own because its order also depends on whether the hero is obtained.
 */
#include "game/config/FactionCfg.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "game/config/HeroCfg.h"

namespace zq {

namespace {

constexpr std::array<int64_t, 4> kMainFactions = {1, 2, 4, 8};
constexpr int64_t kShadows = 16;
constexpr int64_t kMercenaries = 32;

bool holds(std::span<const int64_t> codes, int64_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// `less` has to be a strict ordering, as std::stable_sort requires; it receives rows, and the
// lambda below unwraps the pointers.
template <class Row, class Pred, class Less>
std::vector<const Row*> pick(const CfgTable<Row>& table, Pred keep, Less less) {
    std::vector<const Row*> out;
    for (const Row& row : table)
        if (keep(row)) out.push_back(&row);
    // Stable over the key order, so equal sort keys still come out the same way every time.
    std::stable_sort(out.begin(), out.end(), [&](const Row* a, const Row* b) { return less(*a, *b); });
    return out;
}

int galleryFactionRank(int64_t force) {
    constexpr std::array<int64_t, 6> order = {32, 16, 1, 2, 8, 4};
    // A faction outside the list gets rank 6, one past the last entry, and so sorts after all
    // listed ones.
    auto it = std::find(order.begin(), order.end(), force);
    return static_cast<int>(it - order.begin());
}

}  // namespace

// Counts heroes per faction, then derives two independent groups of halos: at most one of 1 to 4
// from the main factions, followed by 11 to 15 from the shadows. Factions 1, 1, 2, 2, 32 give main
// counts 2 and 2 and one mercenary, so top is 3, second is 2 and the result is halo 2.
std::vector<int64_t> activeHalos(std::span<const int64_t> factions) {
    std::array<int64_t, 4> main{};
    int64_t shadows = 0, mercenaries = 0;
    for (int64_t f : factions) {
        if (f == kShadows) ++shadows;
        if (f == kMercenaries) ++mercenaries;
        for (size_t i = 0; i < kMainFactions.size(); ++i)
            if (f == kMainFactions[i]) ++main[i];
    }
    std::sort(main.begin(), main.end(), std::greater<>());
    // Mercenaries join the largest main group only; second stays a plain count, so they cannot
    // help both.
    const int64_t top = main[0] + mercenaries, second = main[1];

    std::vector<int64_t> out;
    if (top == 5)
        out.push_back(4);
    else if (top == 4)
        out.push_back(3);
    else if (top == 3)
        out.push_back(second == 2 ? 2 : 1);
    // Shadow halos add up: three shadows give 11, 12 and 13, and a sixth shadow adds nothing.
    for (int64_t n = 1; n <= std::min<int64_t>(shadows, 5); ++n) out.push_back(10 + n);
    return out;
}

std::vector<int64_t> activeHalosOfHeroes(const CfgMgr& cfg, const LogHook& log,
                                         std::span<const int64_t> heroIds) {
    std::vector<int64_t> factions;
    for (int64_t id : heroIds)
        if (const auto* hero = heroRow(cfg, log, id)) factions.push_back(hero->Force);
    return activeHalos(factions);
}

std::vector<std::vector<int64_t>> relationEffects(const CfgMgr& cfg, const LogHook& log, int64_t bondId,
                                                  int64_t bondLevel) {
    std::vector<std::vector<int64_t>> out;
    if (bondLevel < 1) return out;
    const auto* row = cfg.get_t_kd_cfg_relation_by(bondId);
    if (!row) {
        log.error(fmt::format("config t_kd_cfg_relation: no row for bond {}; no bond effects", bondId));
        return out;
    }
    // The order matters, because bond level n takes the first n tiers: level 2 yields Effect3
    // followed by Effect6, and levels above 3 yield the same as 3.
    const std::array<const std::vector<std::vector<int64_t>>*, 3> tiers = {&row->Effect3, &row->Effect6,
                                                                           &row->Effect8};
    for (int64_t t = 0; t < std::min<int64_t>(bondLevel, 3); ++t)
        out.insert(out.end(), tiers[static_cast<size_t>(t)]->begin(), tiers[static_cast<size_t>(t)]->end());
    return out;
}

std::vector<const GalleryRow*> galleryPage(const CfgMgr& cfg) {
    return pick(
        cfg.t_kd_cfg_gallery(), [](const GalleryRow&) { return true; },
        [](const GalleryRow& a, const GalleryRow& b) {
            // Compares display ranks rather than faction codes, so 32 comes first and 8 comes
            // before 4.
            const int ra = galleryFactionRank(a.Force), rb = galleryFactionRank(b.Force);
            return ra != rb ? ra < rb : a.Order < b.Order;
        });
}

std::vector<const GalleryRow*> galleryOfFaction(const CfgMgr& cfg, int64_t faction) {
    // Faction 0 acts as "all factions" here and in the two lists below.
    return pick(
        cfg.t_kd_cfg_gallery(), [faction](const GalleryRow& r) { return faction == 0 || r.Force == faction; },
        [](const GalleryRow& a, const GalleryRow& b) { return a.Order < b.Order; });
}

std::vector<const GalleryRow*> galleryWishList(const CfgMgr& cfg, int64_t faction) {
    return pick(
        cfg.t_kd_cfg_gallery(),
        [faction](const GalleryRow& r) { return r.List != 0 && (faction == 0 || r.Force == faction); },
        [](const GalleryRow& a, const GalleryRow& b) {
            // Factions go by their numeric code here, unlike the display ranks of galleryPage.
            return a.Force != b.Force ? a.Force < b.Force : a.Order < b.Order;
        });
}

std::vector<const GalleryRow*> freeHeroPick(const CfgMgr& cfg, int64_t faction) {
    return pick(
        cfg.t_kd_cfg_gallery(),
        [faction](const GalleryRow& r) { return r.Select != 0 && (faction == 0 || r.Force == faction); },
        [](const GalleryRow& a, const GalleryRow& b) { return a.Select < b.Select; });
}

std::vector<const GalleryRow*> avatarList(const CfgMgr& cfg, std::span<const int64_t> obtainedCodes) {
    return pick(
        cfg.t_kd_cfg_gallery(),
        [obtainedCodes](const GalleryRow& r) {
            // The row with kAlwaysAvatarCode is kept even when the list of obtained codes is
            // empty.
            return r.Code == kAlwaysAvatarCode || holds(obtainedCodes, r.Code);
        },
        [](const GalleryRow& a, const GalleryRow& b) { return a.Order < b.Order; });
}

std::vector<const GalleryLeaderRow*> leaderList(const CfgMgr& cfg, const LogHook& log, int64_t faction,
                                                std::span<const int64_t> obtainedCodes) {
    // The obtained flag is stored beside each row, so the hero is looked up once per row and not
    // again in every comparison.
    std::vector<std::pair<const GalleryLeaderRow*, bool>> rows;
    for (const auto& row : cfg.t_kd_cfg_gallery_leader()) {
        // Faction 0 is no wildcard here; it matches only rows whose Force is 0.
        if (row.Force != faction) continue;
        const auto* hero = heroRow(cfg, log, row.HeroId);
        // A leader whose hero row is missing stays in the list and counts as not obtained.
        rows.emplace_back(&row, hero && holds(obtainedCodes, hero->Code));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Obtained leaders come first, and Order decides within each half.
        return a.second != b.second ? a.second : a.first->Order < b.first->Order;
    });
    std::vector<const GalleryLeaderRow*> out;
    for (const auto& [row, obtained] : rows) out.push_back(row);
    return out;
}

}  // namespace zq
