#pragma once
// What leaving a union clears: the union's records in the store and the chat caches, and the dispatch aid
// heroes lent by members who are not also friends.

#include <cstdint>
#include <optional>

namespace zq {

class ChatMgr;
class dataMgr;
struct MyAlly;

// With a user id: that player's dispatch aid heroes go unless a friend's. Without: every listed member's
// who is not a friend.
void delDispatchQuitUnion(dataMgr& store, const ChatMgr& chat, const MyAlly& ally,
                          std::optional<int64_t> user_id = std::nullopt);
// The player is no longer in the union: aid heroes of non-friend members, the union record and its help
// entries, the members and bosses, the union chat lists. The war gods and the reminders stay; the user's
// union values change with the next server data.
void clearUnionData(dataMgr& store, ChatMgr& chat, MyAlly& ally);

}  // namespace zq
