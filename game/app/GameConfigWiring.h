#pragma once
// The Game's design-data neighbours of the data store: the mall-goods lists the storing flow rebuilds after
// each batch of mall records (the Game's initShopBuyList store hook). (The derived indexes are the
// catalogue's own: load builds them and the soft restart rebuilds them through CfgMgr::rebuildIndexes.)

#include <cstdint>
#include <functional>

namespace zq {

class dataMgr;

// Whether the store holds a mall record under a goods id; reads only, creating no field. The store must
// outlive the check.
std::function<bool(int64_t gid)> mallRecordCheck(const dataMgr& store);

}  // namespace zq
