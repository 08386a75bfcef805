/*
 * Turns hero store records and gallery rows into sorted plain data and answers position questions
 * about it. Owned heroes pass through sortedOwnedEntries, which joins each record with its hero
 * row and power; ownedHeroEntries keeps that list in ctx.views and lays fresh red dots over a
 * copy. Gallery entries are sorted by galleryEntries and cut by galleryLayout into header, card
 * and filler rows, whose numbering the story targets and storyScrollY share. galleryLayout and the
 * tutorial lookups take their input in the order given, so it must be sorted first.
 */
#include "game/hero/HeroTab.h"

#include <algorithm>
#include <tuple>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroCounts.h"

namespace zq {

// Negated keys let one ascending tuple comparison sort downwards: level 100 becomes -100 and
// precedes -90. Entries equal in all four keys keep their incoming order.
void sortOwnedHeroes(std::vector<OwnedHeroEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const OwnedHeroEntry& a, const OwnedHeroEntry& b) {
        return std::tuple(-a.level, -a.star, -a.power, a.order) <
               std::tuple(-b.level, -b.star, -b.power, b.order);
    });
}

std::vector<OwnedHeroEntry> filterOwnedHeroes(const std::vector<OwnedHeroEntry>& entries,
                                              int64_t showForceType) {
    if (showForceType == num(ForceType::ForceTypeAll)) return entries;
    std::vector<OwnedHeroEntry> out;
    for (const auto& e : entries)
        if (e.force == showForceType) out.push_back(e);
    return out;
}

static std::vector<OwnedHeroEntry> sortedOwnedEntries(const RuleContext& ctx);

std::vector<OwnedHeroEntry> ownedHeroEntries(const RuleContext& ctx, const std::vector<int64_t>& needCheck,
                                             const std::function<bool(int64_t seqno)>& isRedDot) {
    // The sorted entries are kept until the heroes are written to; the dots are asked anew.
    std::vector<OwnedHeroEntry> out = *ctx.views.get<std::vector<OwnedHeroEntry>>(
        "hero.ownedEntries", {"my_hero", "my_mercenary", "my_pillage_hero"},
        [&] { return sortedOwnedEntries(ctx); });
    // Writes to the copy only. The kept list holds no dots, since needCheck and isRedDot are not
    // among the tables the view is tied to.
    refreshOwnedRedDots(out, needCheck, isRedDot);
    return out;
}

static std::vector<OwnedHeroEntry> sortedOwnedEntries(const RuleContext& ctx) {
    std::vector<OwnedHeroEntry> out;
    const Value heroes = ctx.store.get("my_hero");
    if (!heroes.isTable()) return out;
    out.reserve(heroes.table()->size());
    for (auto [key, hero] : *heroes.table()) {
        if (!hero.isTable()) continue;
        // A record without a uuid takes its integer store key instead; if that is missing too,
        // seqno stays 0 and the entry is dropped below.
        OwnedHeroEntry e{.seqno = hero.getInt("uuid", key.isInt() ? key.asInt() : 0),
                         .gid = hero.getInt("gid"),
                         .level = hero.getInt("level")};
        if (e.seqno == 0) continue;
        // Without a row, star stays 0, so within its level the hero falls behind those with a
        // positive star.
        if (const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(e.gid)) {
            e.force = row->Force;
            e.star = row->Star;
            e.order = row->Order;
        }
        PnlInfoParams power;
        power.seqno = e.seqno;
        // Needed before the sort, where power is the third key; a power that can't be computed
        // counts as 0.
        e.power = getHeroPower(ctx, power).value_or(0);
        out.push_back(e);
    }
    sortOwnedHeroes(out);
    return out;
}

void refreshOwnedRedDots(std::vector<OwnedHeroEntry>& entries, const std::vector<int64_t>& needCheck,
                         const std::function<bool(int64_t seqno)>& isRedDot) {
    // Every entry is sought among the heroes to check: sorted once rather than walked per entry, which with
    // thousands of each cost the square of their number.
    std::vector<int64_t> checked(needCheck);
    // binary_search needs ascending order; sorting a copy leaves the caller's list as it was.
    std::sort(checked.begin(), checked.end());
    // Each entry is assigned, so an old dot is cleared as well. The tests stop early: an empty
    // isRedDot is never called, and a set one is asked only about seqnos found in the checked
    // list.
    for (auto& e : entries)
        e.isShowRedPoint =
            isRedDot && std::binary_search(checked.begin(), checked.end(), e.seqno) && isRedDot(e.seqno);
}

// Card 4 gives row (4 + 3) / 4 = 1, column 4; card 5 gives row 2, column 1. k must be at least 1:
// 0 would give row 0, column 4.
CardPos cardPosOf(int64_t k) {
    const int64_t row = (k + kHeroTabCardsPerRow - 1) / kHeroTabCardsPerRow;
    return {row, k - kHeroTabCardsPerRow * (row - 1)};
}

// Rounds up: 0 cards need 0 rows, 4 need 1, 5 need 2. A negative count is taken as 0.
int64_t cardRowCount(int64_t cards) {
    return (std::max<int64_t>(cards, 0) + kHeroTabCardsPerRow - 1) / kHeroTabCardsPerRow;
}

std::optional<int64_t> tutorialCardIndex(const std::vector<OwnedHeroEntry>& sorted, int64_t gid) {
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].gid == gid) return static_cast<int64_t>(i) + 1;
    return std::nullopt;
}

CardPos tutorialCardPos(const std::vector<OwnedHeroEntry>& sorted, int64_t gid) {
    const auto index = tutorialCardIndex(sorted, gid);
    // The fallback equals the first card's position; ask tutorialCardIndex to tell a missing hero
    // from one in first place.
    return index ? cardPosOf(*index) : CardPos{};
}

int64_t galleryForceTag(int64_t force) {
    switch (force) {
        case 32:
            return 1;
        case 16:
            return 2;
        case 1:
            return 3;
        case 2:
            return 4;
        case 8:
            return 5;
        case 4:
            return 6;
        default:
            return 1;
    }
}

// Rank leads the key so that a faction's entries stand together; galleryLayout opens a new header
// wherever force differs from the entry before.
void sortGallery(std::vector<GalleryEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
        return std::tuple(galleryForceTag(a.force), a.order) < std::tuple(galleryForceTag(b.force), b.order);
    });
}

std::vector<GalleryEntry> galleryEntries(const RuleContext& ctx) {
    std::vector<GalleryEntry> out;
    for (const auto& row : ctx.cfg.t_kd_cfg_gallery()) {
        if (!ctx.cfg.get_t_kd_cfg_hero_by(row.HeroId)) {
            ctx.missingRows.report("t_kd_cfg_hero", row.HeroId);
            continue;
        }
        out.push_back(GalleryEntry{.gid = row.HeroId,
                                   .order = row.Order,
                                   .force = row.Force,
                                   .isUnlock = isUnLockByHeroGid(ctx, row.HeroId),
                                   .storyOpen = isHaveBonusedFromHeroGain(ctx, row.HeroId)});
    }
    sortGallery(out);
    return out;
}

double galleryRowHeight(GalleryRowKind kind) {
    switch (kind) {
        case GalleryRowKind::Header:
            return kGalleryHeaderHeight;
        case GalleryRowKind::Cards:
            return kGalleryCardRowHeight;
        case GalleryRowKind::Filler:
            return kGalleryFillerHeight;
    }
    return 0;
}

// Five entries of faction 32 and one of 16 give the rows header, 4 cards, 1 card, header, 1 card,
// with firstCard 0, 0, 4, 5, 5. rows and firstCard must grow together, as both are indexed by row.
GalleryLayout galleryLayout(const std::vector<GalleryEntry>& sorted, double tableHeight) {
    GalleryLayout out;
    // Empty until the first entry, so that even a first faction of 0 gets its header.
    std::optional<int64_t> faction;
    int64_t inSection = 0;
    for (const auto& e : sorted) {
        if (!faction || *faction != e.force) {
            faction = e.force;
            inSection = 0;
            out.rows.push_back({GalleryRowKind::Header, e.force});
            // The card is not yet added, so the current size is its index; after the push below,
            // the same index is size - 1.
            out.firstCard.push_back(static_cast<int64_t>(out.cards.size()));
        }
        out.cards.push_back(e);
        ++inSection;
        // The row count rises at cards 1, 5, 9 of a section. In the other case the last row is
        // already a card row of this section, so its count can be raised in place.
        if (cardRowCount(inSection) > cardRowCount(inSection - 1)) {
            out.rows.push_back({GalleryRowKind::Cards, 1});
            out.firstCard.push_back(static_cast<int64_t>(out.cards.size()) - 1);
        } else {
            ++out.rows.back().value;
        }
        // Must follow the row update: the number of rows is then this card's row counted from 1,
        // and that row's card count is its column. The fifth card of the first section gives row
        // 3, column 1.
        if (e.storyOpen)
            out.targets.push_back({static_cast<int64_t>(out.rows.size()), out.rows.back().value});
    }
    for (const auto& r : out.rows) out.contentHeight += galleryRowHeight(r.kind);
    // With a table height of 534, one header and one card row (114 + 370 = 484) just reach the
    // limit. Content that gets a filler is therefore at least as tall as the table.
    if (!out.rows.empty() && out.contentHeight >= tableHeight - kGalleryFillerHeight) {
        out.rows.push_back({GalleryRowKind::Filler, 0});
        // The filler has no card, so its index is one past the last.
        out.firstCard.push_back(static_cast<int64_t>(out.cards.size()));
        out.contentHeight += kGalleryFillerHeight;
    }
    return out;
}

// With 3 targets, 0 leads to 1, then 2, 3 and 1 again. A current beyond the count also goes back
// to 1.
int64_t nextStoryTarget(int64_t current, int64_t targets) {
    if (targets <= 0) return 0;
    return current >= targets ? 1 : current + 1;
}

// Adds up the rows above the index: row 3 after a header and a card row starts at 484. With
// content 1388 and table height 1000 that is held to 388.
double storyScrollY(const GalleryLayout& layout, int64_t index, double tableHeight) {
    double y = 0;
    for (int64_t i = 1; i < index && i <= static_cast<int64_t>(layout.rows.size()); ++i)
        y += galleryRowHeight(layout.rows[static_cast<size_t>(i - 1)].kind);
    // The inner max keeps the upper bound from falling below 0 for short content, which std::clamp
    // does not allow.
    return std::clamp(y, 0.0, std::max(0.0, layout.contentHeight - tableHeight));
}

CapacityBuy capacityBuyOf(std::optional<int64_t> cost, int64_t diamonds) {
    // Tested first, because a price of 0 would otherwise pass the comparison below and give
    // Confirm.
    if (!cost || *cost <= 0) return CapacityBuy::Full;
    return diamonds >= *cost ? CapacityBuy::Confirm : CapacityBuy::ShortOfDiamonds;
}

}  // namespace zq
