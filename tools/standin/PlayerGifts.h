// Changes to what a player holds, each answering the drop detail the client stores: {cat, gid, num, cur,
// chg}. Items live in the player's "items" list ({gid, cur}), diamonds in "diamond".
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/Gift.h"

namespace standin {

class HeroView;

// Adds num (negative: takes) of item gid; the record is made when missing.
nlohmann::json changeItem(nlohmann::json& player, std::int64_t gid, std::int64_t num);
nlohmann::json changeDiamond(nlohmann::json& player, std::int64_t num);
std::int64_t itemCount(const nlohmann::json& player, std::int64_t gid);
// Drop details as one InfoDrop {reason 0, details}.
inline nlohmann::json dropOf(nlohmann::json details) {
    return {{"reason", 0}, {"details", std::move(details)}};
}
// The items and diamonds of a reward given, as one InfoDrop {reason 0, details}; its other kinds
// (equipment, medal points) are the server's to add later.
nlohmann::json rewardDrops(nlohmann::json& player, const std::vector<zq::Gift>& reward);

// Takes a price {category 1 item or 2 diamonds, id, count}: its drop detail (none for a count of 0), or the
// refusal: 4 for diamonds short, 100000 + the item for an item short, 5 for a price of another category.
struct Payment {
    std::uint32_t refusal = 0;
    std::optional<nlohmann::json> detail = std::nullopt;
};
Payment payPrice(nlohmann::json& player, std::int64_t category, std::int64_t id, std::int64_t count);

// What a reply's player paid, told through the records the reply changes rather than its drops, which carry
// only what the player was given (the client lists every drop detail as obtained): the items paid with,
// as item records {gid, cur, chg}, and the diamonds left.
class Paid {
public:
    // A detail of changeItem or changeDiamond, or of payPrice; none adds nothing.
    void add(const std::optional<nlohmann::json>& detail);
    bool empty() const { return items_.empty() && !diamonds_; }
    // Writes "items" (the paid items' records, at the counts the player holds now, after what the reply
    // also gave) and "diamond" (the diamonds held now) into the reply's fields, each only when paid with.
    // Records already in the fields' "items" are kept; a paid item among them takes its count now.
    void into(const nlohmann::json& player, nlohmann::json& fields) const;

private:
    std::vector<std::pair<std::int64_t, std::int64_t>> items_;  // gid, change
    bool diamonds_ = false;
};

// A hero's drop detail {cat 5, gid, my_hero [its record]}: how a changed hero reaches the client's store.
nlohmann::json heroDrop(const HeroView& hero);

// The player's hero record of that seqno, or null.
nlohmann::json* findHero(nlohmann::json& player, std::int64_t seqno);
// Whether a team or a training slot (hero_train's trainer or trainee) holds the hero.
bool heroInUse(const nlohmann::json& player, std::int64_t seqno);
// A hero record's level (1 when it has none).
std::int64_t heroLevelOf(const nlohmann::json& hero);

}  // namespace standin
