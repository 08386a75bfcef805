/*
 * Merges replies into the run view and the roster store, and turns the view into what the board
 * draws. mergeLabyrinthReply picks by the reply's action which parts of the view to replace, and
 * its answer tells the screen what to do next. The board functions only read: labyrinthCards
 * places the nodes, labyrinthCardState compares a card's level with cur_level and status, and
 * labyrinthProgress counts levels. They rest on position, status and level paths that belong
 * together, so a merge has to be complete before they are called.
 */
#include "game/labyrinth/LabyrinthRun.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/data/dataMgr.h"

namespace zq {
namespace {

// Values of LabyrinthView::status that the code below tests by name. Status 0 is tested as a plain
// number after a step and leads to FollowUp.
constexpr int64_t kDone = 9;
constexpr int64_t kChestReady = 2;
constexpr int64_t kTreasurePending = 1;
// Has to match the height of the board's content in the map screen (kBoardH), since the scroll
// offset is worked out from it.
constexpr float kBoardHeight = 3000;
constexpr float kCardGap = 144;

std::vector<int64_t> intsOf(const Value& list) {
    std::vector<int64_t> out;
    forEachEntry(list, [&](const Value& v) { out.push_back(v.asInt()); });
    return out;
}

std::vector<LabyrinthLevel> levelsOf(const Value& list) {
    std::vector<LabyrinthLevel> out;
    forEachEntry(list, [&](const Value& e) {
        out.push_back({.level = e.getInt("level"), .path = e.getInt("path"), .nodes = intsOf(e.getTable("nodes"))});
    });
    return out;
}

void takeMapValues(LabyrinthView& view, const Value& map) {
    view.cur_level = map.getInt("cur_level");
    view.cur_map = map.getInt("cur_map");
    view.cur_node = map.getInt("cur_node");
    view.hero_lvl = map.getInt("hero_lvl");
    view.status = map.getInt("status");
    view.sum_equip_color = map.getInt("sum_equip_color");
    view.sum_equip_level = map.getInt("sum_equip_level");
}

// A reply without "expired" keeps the end time already known, while action is overwritten each
// time so that the screen can tell a load from a step.
void takeExpiry(LabyrinthView& view, const Value& reply) {
    if (reply.has("expired")) view.expired = reply.getNumber("expired");
    view.action = reply.getInt("action");
}

// The whole map: levels, enemies, shops and hire offers.
void takeMap(LabyrinthView& view, const Value& reply, const Value& map) {
    takeMapValues(view, map);
    view.level = levelsOf(map.getTable("level"));
    // From here on the screen may draw; before the first full map there are no levels to place.
    view.hasLevels = true;
    takeExpiry(view, reply);
    view.lab_shop = reply.getTable("lab_shop");
    view.npc = reply.getTable("lab_npc");
    view.lab_pending_hero = reply.getTable("lab_pending_hero");
}

// Writes one record per slot and leaves slots the reply does not name as they are. A caller that
// wants the old roster gone has to delete the field first, as action 0 does.
void takeRoster(dataMgr& store, const Value& reply, const Value& map) {
    const Value heroes = reply.getTable("lab_hero");
    forEachEntry(heroes, [&](const Value& h) {
        if (!h.isTable()) return;
        const int64_t slot = h.getInt("slot");
        store.set(kLabyrinthRoster, slot,
                  Value::record({{"slot", Value(slot)},
                                 {"owner", Value(h.getInt("owner"))},
                                 {"gid", Value(h.getInt("hero_id"))},
                                 {"cur_hp", Value(h.getInt("cur_hp"))},
                                 {"max_hp", Value(h.getInt("max_hp"))},
                                 {"cur_fury", Value(h.getInt("cur_fury"))},
                                 {"max_fury", Value(h.getInt("max_fury"))},
                                 {"hero_power", Value(h.getInt("hero_power"))},
                                 {"level", Value(h.has("hero_level") ? h.getInt("hero_level")
                                                                     : map.getInt("hero_lvl"))},
                                 {"sum_equip_level", Value(map.getInt("sum_equip_level"))},
                                 {"sum_equip_color", Value(map.getInt("sum_equip_color"))}}));
    });
}

// Entries of `list` matching level and node.
Value entryAt(const Value& list, int64_t lvl, int64_t index) {
    // The first match wins; without one the answer is nil.
    for (int64_t i = 1; i <= list.len(); ++i) {
        const Value e = list.get(i);
        if (e.getInt("level") == lvl && e.getInt("node") == index) return e;
    }
    return Value();
}

}  // namespace

// index counts from 1. With nodes {10, 16, 14} on the level, index 2 reads nodes[1] and gives 16,
// while 0 and 4 fall outside and give 0.
int64_t LabyrinthView::kindAt(int64_t lvl, int64_t index) const {
    for (const LabyrinthLevel& l : level)
        if (l.level == lvl && index >= 1 && static_cast<size_t>(index) <= l.nodes.size())
            return l.nodes[static_cast<size_t>(index - 1)];
    return 0;
}

int64_t LabyrinthView::pathOf(int64_t lvl) const {
    for (const LabyrinthLevel& l : level)
        if (l.level == lvl) return l.path;
    // 0 equals no card index, because indexes start at 1, so on such a level no card counts as
    // taken.
    return 0;
}

Value LabyrinthView::enemyAt(int64_t lvl, int64_t index) const {
    return entryAt(npc, lvl, index);
}

Value LabyrinthView::shopAt(int64_t lvl, int64_t index) const {
    const Value items = entryAt(lab_shop, lvl, index).getTable("store_item");
    return items.isTable() ? items : Value::newTable();
}

LabyrinthThen mergeLabyrinthReply(LabyrinthView& view, const Value& reply, dataMgr& store, const LogHook& log) {
    const int64_t action = reply.getInt("action");
    if (action == kLabyrinthReload) return LabyrinthThen::Reload;
    // Lets through 0, 1 to 3 and 6 to 10. Other actions end here quietly, before the map is asked
    // for, so they log no warning.
    const bool known = action == 0 || (action >= 1 && action <= 3) || (action >= 6 && action <= 10);
    if (!known) return LabyrinthThen::None;
    const Value map = reply.getTable("map");
    if (!map.isTable()) {
        log.warn(fmt::format("pillage: the reply to action {} carries no map; nothing merged", action));
        return LabyrinthThen::None;
    }
    // The view outlives the reply, so the flag of an earlier load is cleared here; only a load or
    // a change of map sets it again.
    view.fullRedraw = false;
    switch (action) {
        case 0:
            takeMap(view, reply, map);
            view.buffList = intsOf(reply.getTable("lab_buff"));
            if (reply.has("lab_pending_buff")) view.buffListForShow = intsOf(reply.getTable("lab_pending_buff"));
            // Clears heroes of an earlier roster that this reply no longer names, since takeRoster
            // only adds and overwrites.
            store.del(kLabyrinthRoster);
            takeRoster(store, reply, map);
            view.fullRedraw = true;
            return LabyrinthThen::Redraw;
        case 1:
            // Compared before takeMapValues overwrites cur_map; after that the change of map could
            // not be seen.
            if (map.getInt("cur_map") != view.cur_map) {
                takeMap(view, reply, map);
                view.fullRedraw = true;
                return LabyrinthThen::Redraw;
            }
            takeExpiry(view, reply);
            takeMapValues(view, map);
            // A step replaces path and nodes only for the levels the reply lists. A level the view
            // does not hold is ignored and none is added.
            forEachEntry(map.getTable("level"), [&](const Value& e) {
                for (LabyrinthLevel& l : view.level)
                    if (l.level == e.getInt("level")) {
                        l.path = e.getInt("path");
                        l.nodes = intsOf(e.getTable("nodes"));
                    }
            });
            takeRoster(store, reply, map);
            return view.status == 0 ? LabyrinthThen::FollowUp : LabyrinthThen::Redraw;
        case 2: {
            takeExpiry(view, reply);
            const Value fought = reply.getTable("lab_npc");
            // Takes over only the team of the fought node, matched by level and node; the other
            // enemies stay as the last load gave them.
            forEachEntry(fought, [&](const Value& e) {
                for (int64_t i = 1; i <= view.npc.len(); ++i) {
                    Value mine = view.npc.get(i);
                    if (mine.getInt("level") == e.getInt("level") && mine.getInt("node") == e.getInt("node"))
                        mine.set("team_hero", e.getTable("team_hero"));
                }
            });
            takeMapValues(view, map);
            takeRoster(store, reply, map);
            if (!reply.has("lab_pending_buff")) return LabyrinthThen::Redraw;
            view.buffListForShow = intsOf(reply.getTable("lab_pending_buff"));
            // Reads the status that takeMapValues has just stored, so the order above matters.
            return view.status == kTreasurePending ? LabyrinthThen::RewardSelect : LabyrinthThen::Redraw;
        }
        case 3:
        case 6:
            takeExpiry(view, reply);
            takeMapValues(view, map);
            takeRoster(store, reply, map);
            return LabyrinthThen::Redraw;
        case 7:
            takeMapValues(view, map);
            takeExpiry(view, reply);
            view.lab_shop = reply.getTable("lab_shop");
            return LabyrinthThen::Redraw;
        case 9: {
            takeExpiry(view, reply);
            takeMapValues(view, map);
            // Here lab_buff brings the treasure just taken, so its first entry is appended; in
            // action 0 the same field is the full list and replaces buffList.
            const Value taken = reply.getTable("lab_buff");
            if (taken.len() >= 1) view.buffList.push_back(taken.get(1).asInt());
            if (reply.has("lab_pending_buff")) view.buffListForShow = intsOf(reply.getTable("lab_pending_buff"));
            return LabyrinthThen::Redraw;
        }
        case 10:
            takeExpiry(view, reply);
            takeMapValues(view, map);
            return LabyrinthThen::ChestOpened;
        default:  // 8
            takeMapValues(view, map);
            takeExpiry(view, reply);
            return LabyrinthThen::Redraw;
    }
}

std::vector<LabyrinthCard> labyrinthCards(const LabyrinthView& view, const LogHook& log) {
    std::vector<LabyrinthCard> cards;
    bool badLevel = false, tooMany = false;
    for (const LabyrinthLevel& l : view.level) {
        if (l.level < 1 || l.level > kLabyrinthLevels) {
            badLevel = true;
            continue;
        }
        const auto n = static_cast<float>(l.nodes.size());
        for (size_t j = 0; j < l.nodes.size(); ++j) {
            // The + 1 stands for the start card, which is not in this list: with 23 cards held, 23
            // + 1 reaches 24 and the next node is dropped.
            if (cards.size() + 1 >= kLabyrinthCards) {
                tooMany = true;
                break;
            }
            // Centres the row: three nodes give (720 - 432) / 2 + 70 = 214, then 358 and 502.
            // Level 1 lies at 224 * 2 + 100 = 548 and level 10 at 2564.
            cards.push_back({.level = l.level,
                             .index = static_cast<int64_t>(j + 1),
                             .kind = l.nodes[j],
                             .x = (720 - n * kCardGap) / 2 + static_cast<float>(j) * kCardGap + 70,
                             .y = 224.0f * static_cast<float>(l.level + 1) + 100});
        }
    }
    if (badLevel) log.warn("pillage: the map holds levels outside 1 to 10; they are not drawn");
    if (tooMany) log.warn("pillage: the map holds more nodes than the board has cards; the rest are not drawn");
    return cards;
}

// Level 10 is open from everywhere. On an even level node 1 leads to 1 and 2, and another node to
// 2 and up. On an odd level 1 leads to 1, 3 leads to 2, and any other start, such as 2 or the 0
// before the first step, leads to all.
bool isLabyrinthReachable(int64_t lvl, int64_t index, int64_t from) {
    if (lvl == kLabyrinthLevels) return true;
    if (lvl % 2 == 0) return from == 1 ? index <= 2 : index >= 2;
    if (from == 1) return index == 1;
    if (from == 3) return index == 2;
    return true;
}

// Levels behind give 2 for the node taken and 1 for the rest. With cur_level 3 and status 9, level
// 4 gives 7 or 8 by reachability, level 5 gives 6, and level 6 onward gives 9 for kinds 11 and 12
// and 10 for others. Before status 9, level 4 gives 6 and level 5 already 9 or 10.
int64_t labyrinthCardState(const LabyrinthView& view, const LabyrinthCard& card) {
    const int64_t L = view.cur_level, S = view.status, l = card.level;
    if (l < L) return card.index == view.pathOf(l) ? 2 : 1;
    if (l == L) {
        if (card.index == view.pathOf(L)) {
            if (S == kTreasurePending) return 5;
            return S == kChestReady || S == kDone ? 2 : 4;
        }
        return S == kDone ? 1 : 3;
    }
    if (l == L + 1) {
        if (S != kDone) return 6;
        return isLabyrinthReachable(l, card.index, view.cur_node) ? 7 : 8;
    }
    if (l == L + 2 && S == kDone) return 6;
    return card.kind == 11 || card.kind == 12 ? 9 : 10;
}

int64_t labyrinthProgress(const LabyrinthView& view) {
    // Map 4 stands in the place of map 3, so both count from 20.
    const int64_t m = std::min<int64_t>(view.cur_map, 3);
    int64_t l = view.cur_level;
    // The current level counts only at status 2 or 9: map 2, level 4, status 0 gives 10 + 3 = 13.
    // A view with cur_map 0 would give -10 and is raised to 0.
    if (l > 0 && view.status != kDone && view.status != kChestReady) --l;
    return std::max<int64_t>(0, (m - 1) * kLabyrinthLevels + l);
}

float labyrinthBoardOffset(float y, float h) {
    if (y <= h / 2) return 0;
    if (y > kBoardHeight - h / 2) return h / 2 - kBoardHeight;
    // Puts the card 400 above the lower edge of the view: y 1000 in a view of 1280 gives -600.
    // Cards in the lowest half view leave the board unscrolled.
    return 400 - y;
}

}  // namespace zq
