#pragma once
// What leaving a union clears: the union's records in the store and the chat caches. What other features
// keep of the members (their lent heroes) they drop on the union manager's leavingUnion.

namespace zq {

class ChatMgr;
class dataMgr;
struct MyAlly;
struct UnionMgr;

// The player is no longer in the union: leavingUnion is told while the members are still listed, then the
// union record and its help entries, the members and bosses, the union chat lists go. The war gods and the
// reminders stay; the user's union values change with the next server data.
void clearUnionData(dataMgr& store, ChatMgr& chat, MyAlly& ally, const UnionMgr& mgr);

}  // namespace zq
