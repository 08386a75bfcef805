#pragma once
// The Game's design-data neighbours of the data store: the mall-goods lists the storing flow rebuilds after
// each batch of mall records. (The derived indexes are the catalogue's own: load builds them and the soft
// restart rebuilds them through CfgMgr::rebuildIndexes.)

#include <cstdint>
#include <functional>

namespace zq {

class Game;
class dataMgr;

// Whether the store holds a mall record under a goods id; reads only, creating no field. The store must
// outlive the check.
std::function<bool(int64_t gid)> mallRecordCheck(const dataMgr& store);

// Fills the store's initShopBuyList hook: the catalogue's mall-goods lists rebuilt over the stored records.
void wireShopBuyList(Game& game);

}  // namespace zq
