#include "game/mall/MallRecords.h"

#include "game/data/dataMgr.h"

namespace zq {

std::function<bool(int64_t gid)> mallRecordCheck(const dataMgr& store) {
    return [&store](int64_t gid) {
        // An emptied or false entry is no record.
        const Value* record = store.peek("mall", KeyRef(gid));
        return record && record->isTable();
    };
}

}  // namespace zq
