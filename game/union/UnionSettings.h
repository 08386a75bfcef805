#pragma once
// The rules of the union settings: the function tiles a rank sees, the notice editor's width limit and
// gate, and the join conditions' level entry. Rules only; unionSet, unionNoticeEdit and unionApply draw
// them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Function tiles
// ---------------------------------------------------------------------------------------------------------

enum class UnionSetTag : int { Invite = 1, Ranking = 2, Badge = 3, Language = 4, Declaration = 5, Approval = 6, Leave = 7 };

struct UnionSetTile {
    UnionSetTag tag;
    std::string_view label;  // source text, shown through lan
    std::string_view icon;
    int64_t lowestRank;
    bool operator==(const UnionSetTile&) const = default;
};

// The tiles rank `rank` may use, in board order; the leader never sees the leave tile.
std::vector<UnionSetTile> unionSetTiles(int64_t rank);
// Only the leader may dissolve the union.
bool unionCanDissolve(int64_t rank);

// ---------------------------------------------------------------------------------------------------------
// Notice and declaration
// ---------------------------------------------------------------------------------------------------------

// The display width an edited notice or declaration is held to (ASCII 1, any other character 2).
inline constexpr int64_t UnionNoticeMaxLength = 200;
// The server's own limit: the cut keeps the character that reaches the limit, so one wide character may
// pass it by one.
inline constexpr int64_t UnionNoticeServerWidth = UnionNoticeMaxLength + 1;

enum class UnionNoticeKind : int { Notice = 1, Declaration = 2 };
// The lowest rank that may edit the kind.
int64_t unionNoticeGate(UnionNoticeKind kind);
// The edited text as the editor keeps it: cut after the character that reaches the limit.
std::string unionNoticeCut(std::string_view text);

// ---------------------------------------------------------------------------------------------------------
// Join conditions
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t InputMinLv = 0;
inline constexpr int64_t InputMaxLv = 200;

// A typed level read strictly: an optional minus, digits and an optional fraction, nothing else (no
// spaces, signs, exponents or hexadecimal). Negative numbers read as 0. nullopt for any other text.
std::optional<double> readUnionLevel(std::string_view text);
// The level to save: a whole number from InputMinLv to InputMaxLv, else nullopt.
std::optional<int64_t> unionLevelToSave(double shown);

}  // namespace zq
