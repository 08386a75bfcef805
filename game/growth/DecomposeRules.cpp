/*
 * Builds the candidate lists for dismissing, resetting and rolling back heroes, and applies taps
 * to the player's selection. One walk over the heroes does the filtering and sorting for each
 * mode, and its result is kept as a view per mode. A list entry is a snapshot, so the slot
 * functions work on seqno and level alone and never read the store. The rollback checks do go back
 * to the store for worn equipment. Functions returning a string give a toast, and an empty string
 * means there is nothing to show.
 */
#include "game/growth/DecomposeRules.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include "game/data/DataViews.h"
#include "game/hero/HeroTrain.h"

namespace zq {

static std::vector<DecomposeCandidate> walkDecomposeCandidates(const RuleContext& ctx, HeroMode mode);

void syncHeroOriLevel(const RuleContext& ctx) {
    // The view holds nothing but the write counts it was taken at. A reset that moves a level writes the
    // heroes, so the next call walks once more, finds every level in place and writes nothing.
    ctx.views.get<bool>("growth.heroOriLevelSynced", {"my_hero", "heroTrainee"}, [&] {
        ctx.store.resetHeroOriLevel();
        return true;
    });
}

// The mode is part of the view's key, so each mode keeps a list of its own and switching tabs does
// not replace another mode's list.
std::vector<DecomposeCandidate> getDecomposeCandidates(const RuleContext& ctx, HeroMode mode) {
    // Kept until the heroes (their training levels included) or the training slots are written to.
    return *ctx.views.get<std::vector<DecomposeCandidate>>(
        "growth.decomposeCandidates." + std::to_string(static_cast<int64_t>(mode)),
        {"my_hero", "heroTrainee"}, [&] { return walkDecomposeCandidates(ctx, mode); });
}

// Heroes without a config row are left out, since every mode filters on that row's fields.
static std::vector<DecomposeCandidate> walkDecomposeCandidates(const RuleContext& ctx, HeroMode mode) {
    std::vector<DecomposeCandidate> list;
    struct LowestCopies {
        int count = 0;
        int64_t lowest = 0;
    };
    // Filled in rollback mode only. codeOf gets one entry for each hero pushed to list, in the
    // same order, so codeOf[i] is the code of list[i]; an early return between the two pushes
    // would break that pairing.
    std::unordered_map<int64_t, LowestCopies> codes;
    std::vector<int64_t> codeOf;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        if (!row) return;
        DecomposeCandidate c{.seqno = hero.seqno(),
                             .gid = hero.gid(),
                             .level = hero.level(),
                             .force = row->Force,
                             .star = row->Star,
                             .order = row->Order,
                             .power = hero.hero_power()};
        // This must come before the switch: the replaced level decides the reset filter and the
        // sort. A trainee with ori_level 1 is not offered for reset, whatever hero.level() says.
        if (isHeroTrainStudent(ctx, c.seqno))
            if (const auto ori = hero.ori_level()) c.level = *ori;
        switch (mode) {
            case HeroMode::HeroModeReset:
                if (c.level <= 1) return;
                break;
            case HeroMode::HeroModeReturn: {
                if (row->MaxStarNow < 9 || row->Star < 7) return;
                LowestCopies& l = codes[row->Code];
                // The first hero of a code sets the minimum outright; taking std::min with the
                // initial 0 would leave it at 0.
                l.lowest = l.count == 0 ? row->Star : std::min(l.lowest, row->Star);
                ++l.count;
                codeOf.push_back(row->Code);
                break;
            }
            default:
                if (row->MaxStarNow > 2) return;
        }
        list.push_back(c);
    });
    // A second pass is needed because a code's count and lowest star are known only after the
    // whole walk. Stars 7, 7 and 8 under one code give count 3 and lowest 7, so both sevens stay
    // and the eight goes; a lone 7 has count 1 and is dropped.
    if (mode == HeroMode::HeroModeReturn) {
        std::vector<DecomposeCandidate> kept;
        for (size_t i = 0; i < list.size(); ++i) {
            const LowestCopies& l = codes[codeOf[i]];
            if (l.count >= 2 && list[i].star == l.lowest) kept.push_back(list[i]);
        }
        list = std::move(kept);
    }
    // Negating a field turns the tuple's ascending order into a descending one: levels 40 and 10
    // compare as -40 < -10, so 40 comes first. Full ties keep the order of the walk.
    std::stable_sort(list.begin(), list.end(), [](const DecomposeCandidate& a, const DecomposeCandidate& b) {
        return std::make_tuple(-a.level, -a.star, -a.power, a.order) <
               std::make_tuple(-b.level, -b.star, -b.power, b.order);
    });
    return list;
}

// A forceType of 0 means no filter. The sort order of the input is kept either way.
std::vector<DecomposeCandidate> filterDecomposeCandidates(const std::vector<DecomposeCandidate>& list,
                                                          int64_t forceType) {
    if (forceType == 0) return list;
    std::vector<DecomposeCandidate> out;
    for (const DecomposeCandidate& c : list)
        if (c.force == forceType) out.push_back(c);
    return out;
}

namespace {

// Returns the slot itself, not its content, so that the caller can empty it in place; null when
// the hero is in no slot.
std::optional<DecomposeSlot>* slotOf(DecomposeSlots& slots, int64_t seqno) {
    for (auto& s : slots)
        if (s && s->seqno == seqno) return &s;
    return nullptr;
}

std::optional<DecomposeSlot>* firstEmpty(DecomposeSlots& slots) {
    for (auto& s : slots)
        if (!s) return &s;
    return nullptr;
}

}  // namespace

std::string tapDecomposeCandidate(DecomposeSlots& slots, const DecomposeCandidate& cell) {
    // Looked up before the check for a free slot, so a chosen hero can still be taken out when all
    // eight are filled.
    if (auto* s = slotOf(slots, cell.seqno)) {
        s->reset();
        return {};
    }
    auto* empty = firstEmpty(slots);
    if (!empty) return "最多只能放置八个头目";
    *empty = DecomposeSlot{cell.seqno, cell.level};
    return {};
}

// Full slots are reported ahead of a lack of candidates. The second toast also appears when
// candidates exist but the shown list is empty or its heroes are all placed already.
std::string autoFillDecompose(DecomposeSlots& slots, const std::vector<DecomposeCandidate>& shown,
                              bool anyCandidate) {
    if (!firstEmpty(slots)) return "最多只能放置八个头目";
    if (!anyCandidate) return "没有多余头目可以遣散";
    bool added = false;
    for (const DecomposeCandidate& c : shown) {
        // Searched again for each hero, as the previous one may have taken the last place. With
        // six slots filled and three unplaced heroes shown, the first two go in and the third ends
        // the loop.
        auto* empty = firstEmpty(slots);
        if (!empty) break;
        if (slotOf(slots, c.seqno)) continue;
        *empty = DecomposeSlot{c.seqno, c.level};
        added = true;
    }
    return added ? std::string() : "没有多余头目可以遣散";
}

std::vector<int64_t> decomposeSlotSeqnos(const DecomposeSlots& slots) {
    std::vector<int64_t> out;
    for (const auto& s : slots)
        if (s) out.push_back(s->seqno);
    return out;
}

std::string rollbackLockToast(const RuleContext& ctx, const DecomposeCandidate& cell) {
    if (isHeroTrainStudent(ctx, cell.seqno)) return "请先将该头目从特训基地中卸下";
    const auto hero = findHero(ctx.store, cell.seqno);
    bool equipped = false;
    // A hero no longer in the store counts as unequipped, which leaves the decision to the cell's
    // level. One equip id above 0 is enough to lock.
    if (hero)
        for (int64_t e : hero->equips()) equipped = equipped || e > 0;
    if (equipped || cell.level > 1) return "请先重置头目，并先确定头目没有穿戴装备";
    return {};
}

std::string tapRollbackCandidate(const RuleContext& ctx, std::optional<int64_t>& chosen,
                                 const DecomposeCandidate& cell) {
    // While a hero is chosen, a tap either clears it or is refused. The lock rules are checked
    // only when choosing, so clearing works even if the hero has since become locked.
    if (chosen) {
        if (*chosen == cell.seqno) {
            chosen.reset();
            return {};
        }
        return "一次只能放置一个头目";
    }
    std::string toast = rollbackLockToast(ctx, cell);
    if (toast.empty()) chosen = cell.seqno;
    return toast;
}

}  // namespace zq
