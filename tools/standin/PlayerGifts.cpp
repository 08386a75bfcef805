/*
 * Applies rewards and prices to a player's JSON record and builds the change details a reply can
 * carry. Rewards and payments both go through changeItem and changeDiamond, which write the new
 * balance and return the signed change with the resulting amount. Paid gathers payment details,
 * and its into reads the balances from the player, so it belongs after the last change. Nothing
 * here marks the world as changed, which leaves saving to the caller.
 */
#include "tools/standin/PlayerGifts.h"

#include "tools/standin/World.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

json heroDrop(const HeroView& hero) {
    return {{"cat", 5}, {"gid", hero.gid()}, {"my_hero", json::array({hero.record()})}};
}

// num is signed: 3 held and num -2 store cur 1 and report chg -2. The balance is not checked here;
// payPrice compares it with the price before calling.
json changeItem(json& player, std::int64_t gid, std::int64_t num) {
    json& items = player["items"];
    if (!items.is_array()) items = json::array();
    json* held = nullptr;
    for (json& item : items)
        if (jsonInt(item.value("gid", json()), 0) == gid) held = &item;
    // A first-time item starts from a record at 0, so the sum below serves both cases. The pointer
    // is taken after push_back, since growing the array can move its elements.
    if (!held) {
        items.push_back({{"gid", gid}, {"cur", 0}});
        held = &items.back();
    }
    const std::int64_t cur = jsonInt(held->value("cur", json()), 0) + num;
    (*held)["cur"] = cur;
    return {{"cat", 1}, {"gid", gid}, {"num", num}, {"cur", cur}, {"chg", num}};
}

json changeDiamond(json& player, std::int64_t num) {
    const std::int64_t cur = diamondsOf(player) + num;
    player["diamond"] = cur;
    return {{"cat", 2}, {"gid", 0}, {"num", num}, {"cur", cur}, {"chg", num}};
}

// Gifts apply in order, so a repeated item yields one detail per gift with a running balance: 5
// held, then gifts of 2 and 3, report cur 7 and 10. Categories other than 1 and 2 change nothing
// and add no detail.
json rewardDrops(json& player, const std::vector<zq::Gift>& reward) {
    json details = json::array();
    for (const zq::Gift& g : reward) {
        if (g.category == 1)
            details.push_back(changeItem(player, g.id, g.count));
        else if (g.category == 2)
            details.push_back(changeDiamond(player, g.count));
    }
    return {{"reason", 0}, {"details", std::move(details)}};
}

std::int64_t itemCount(const json& player, std::int64_t gid) {
    const json items = player.value("items", json::array());
    if (!items.is_array()) return 0;
    for (const json& item : items)
        if (jsonInt(item.value("gid", json()), 0) == gid) return jsonInt(item.value("cur", json()), 0);
    return 0;
}

// The result points into the player's own array, so edits through it change the player, and it
// must not be kept once heroes are added or removed.
json* findHero(json& player, std::int64_t seqno) {
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) return nullptr;
    for (json& hero : player["my_hero"])
        if (hero.is_object() && jsonInt(hero.value("seqno", json()), -1) == seqno) return &hero;
    return nullptr;
}

std::int64_t heroLevelOf(const json& hero) {
    return jsonInt(hero.value("level", json()), 1);
}

// Teams name a hero under "seqno" but training slots under "uuid"; both are compared with the same
// number.
bool heroInUse(const json& player, std::int64_t seqno) {
    const json teams = player.value("teams", json::array());
    if (teams.is_array())
        for (const json& team : teams) {
            const json heros = team.is_object() ? team.value("team_heros", json::array()) : json();
            if (!heros.is_array()) continue;
            for (const json& h : heros)
                if (h.is_object() && jsonInt(h.value("seqno", json()), 0) == seqno) return true;
        }
    const json train = player.value("hero_train", json::object());
    for (const char* field : {"trainer", "trainee"}) {
        const json slots = train.is_object() ? train.value(field, json::array()) : json::array();
        if (!slots.is_array()) continue;
        for (const json& s : slots)
            if (s.is_object() && jsonInt(s.value("uuid", json()), 0) == seqno) return true;
    }
    return false;
}

// The whole price is checked before anything is taken, so a refusal leaves the player unchanged.
// Item shortages carry the item in the code: id 42 gives 100042. A price of 0 succeeds without a
// detail.
Payment payPrice(json& player, std::int64_t category, std::int64_t id, std::int64_t count) {
    if (count < 0) return {.refusal = 5};
    if (category == 2) {
        if (diamondsOf(player) < count) return {.refusal = 4};
        return {.detail = count > 0 ? std::optional<json>(changeDiamond(player, -count)) : std::nullopt};
    }
    if (category == 1) {
        if (itemCount(player, id) < count) return {.refusal = static_cast<std::uint32_t>(100000 + id)};
        return {.detail = count > 0 ? std::optional<json>(changeItem(player, id, -count)) : std::nullopt};
    }
    return {.refusal = 5};
}

void Paid::add(const std::optional<json>& detail) {
    if (!detail || !detail->is_object()) return;
    const std::int64_t cat = jsonInt(detail->value("cat", json()), 0);
    const std::int64_t change = jsonInt(detail->value("chg", json()), 0);
    if (cat == 2) diamonds_ = true;
    if (cat != 1) return;
    const std::int64_t gid = jsonInt(detail->value("gid", json()), 0);
    // Changes to one item are summed, so payments of -2 and -3 end as a single entry of -5.
    for (auto& [held, chg] : items_)
        if (held == gid) {
            chg += change;
            return;
        }
    items_.emplace_back(gid, change);
}

void Paid::into(const json& player, json& fields) const {
    if (!items_.empty()) {
        json& items = fields["items"];
        if (!items.is_array()) items = json::array();
        for (const auto& [gid, chg] : items_) {
            json* record = nullptr;
            for (json& r : items)
                if (jsonInt(r.value("gid", json()), 0) == gid) record = &r;
            // An item already listed in fields keeps its record and has only its count refreshed.
            if (!record) {
                items.push_back({{"gid", gid}, {"chg", chg}});
                record = &items.back();
            }
            (*record)["cur"] = itemCount(player, gid);
        }
    }
    if (diamonds_) fields["diamond"] = diamondsOf(player);
}

}  // namespace standin
