#pragma once
// The mall records of the data store as the goods lists read them: the storing flow rebuilds those lists
// (CfgIndexes::initShopBuyList) after each batch of mall records.

#include <cstdint>
#include <functional>

namespace zq {

class dataMgr;

// Whether the store holds a mall record under a goods id; reads only, creating no field. The store must
// outlive the check.
std::function<bool(int64_t gid)> mallRecordCheck(const dataMgr& store);

}  // namespace zq
