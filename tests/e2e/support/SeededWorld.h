#pragma once
// The stand-in's default world as the end-to-end tests name it: its two players, its union, the node that
// opens every feature and the time its seasons run at; and the reads of the seeded player's record in a
// copy of the world.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace e2e {

// Account 1001's player, "Wanderer", whom a SeededGame logs in as.
inline constexpr std::int64_t kMe = 10010001;
// Account 1002's player, "Corin", whom a SecondClient logs in as.
inline constexpr std::int64_t kCorin = 10010002;
// The union both belong to, "Night Owls" (Wanderer an officer, Corin its leader). The seed's account 1003
// plays Corin, who stands past the node that opens the union, with two applications waiting.
inline constexpr std::int64_t kUnion = 9001;
// A campaign node past every stage: as the cleared node, every feature a node opens is open.
inline constexpr std::int64_t kAllOpen = 99999999;
// Monday 2026-12-28 12:00 UTC: the arena, labyrinth and faction seasons are running.
inline constexpr std::int64_t kMondayNoon = 1798459200;

// The seeded player's record in a world.
inline nlohmann::json& playerOf(nlohmann::json& world) {
    return world["players"][std::to_string(kMe)];
}
inline const nlohmann::json& playerOf(const nlohmann::json& world) {
    return world["players"][std::to_string(kMe)];
}

// The player's hero of that seqno, or null.
inline nlohmann::json* heroIn(nlohmann::json& player, std::int64_t seqno) {
    for (nlohmann::json& h : player["my_hero"])
        if (h.value("seqno", 0) == seqno) return &h;
    return nullptr;
}
inline const nlohmann::json* heroIn(const nlohmann::json& player, std::int64_t seqno) {
    for (const nlohmann::json& h : player["my_hero"])
        if (h.value("seqno", 0) == seqno) return &h;
    return nullptr;
}

// How many of the item the player holds (0 without a row).
inline std::int64_t itemIn(const nlohmann::json& player, std::int64_t gid) {
    for (const nlohmann::json& i : player.value("items", nlohmann::json::array()))
        if (i.value("gid", 0) == gid) return i.value("cur", 0);
    return 0;
}

}  // namespace e2e
