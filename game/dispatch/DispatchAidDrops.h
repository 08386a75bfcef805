#pragma once
// The aid heroes other players lend to the player's dispatch missions ("dispatchHeroList", by lender) go
// when the lender stops being a friend or a union member, unless the lender is still the other of the two.

#include <cstdint>
#include <optional>

namespace zq {

class ChatMgr;
class Value;
class dataMgr;

// Drops that lender's entry of "dispatchHeroList" (subscribers told).
void delDispatchHeroData(dataMgr& store, int64_t user_id);
// With a user id: that player's aid heroes go unless a friend's, whether or not still among `members`.
// Without: those of every member listed who is not a friend.
void delDispatchQuitUnion(dataMgr& store, const ChatMgr& chat, const Value& members,
                          std::optional<int64_t> user_id = std::nullopt);

}  // namespace zq
