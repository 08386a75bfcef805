#pragma once
// The union log: the loaded entries (newest first, one per seqno), when pulling past the top asks for an
// older page, and each entry's sentence. Rules only; unionEvent draws them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Value.h"

namespace zq {

class TextLookup;

inline constexpr int64_t kUnionLogPage = 15;
// A page asks one more than it shows, so a full page tells that more may follow.
inline constexpr int64_t kUnionLogRequestCount = kUnionLogPage + 1;

struct UnionLogBook {
    std::vector<Value> entries;  // by seqno, highest first
    bool more = true;            // cleared by an empty or failed page
    int64_t limit = kUnionLogPage;
};

// Entries of `list` whose seqno is not loaded yet, then the order again. Returns how many were added.
size_t addLogEntries(UnionLogBook& book, const Value& list);
// A pull past the top: the seqno to ask older entries from, or none when the last page came back short,
// a page came back empty, or the first entry is loaded. Raises the limit on the way, as each pull does.
std::optional<int64_t> nextLogPage(UnionLogBook& book);
// The answer to that request: its entries, or none (an empty page or a failure) to stop loading.
void takeLogPage(UnionLogBook& book, const Value* list);

// A rank change's memo "old,new": both ranks, or none when either is not a rank of 1 to 3.
struct RankChange {
    int64_t from = 0;
    int64_t to = 0;
    bool operator==(const RankChange&) const = default;
};
std::optional<RankChange> readRankMemo(std::string_view memo);
// A handover's memo "giver id,giver name": the name, everything after the first comma (names may hold
// commas); empty without one.
std::string handoverGiver(std::string_view memo);
// The sentence of an entry, the players' names and the memo put in as they are; empty for an unknown kind.
std::string unionLogSentence(const TextLookup& text, const Value& entry);

}  // namespace zq
