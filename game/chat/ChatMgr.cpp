#include "game/chat/ChatMgr.h"

#include "engine/platform/KeyValueStore.h"

namespace zq {

void ChatMgr::Create(eng::KeyValueStore& settings) {
    lastSeqno_ = settings.getIntegerForKey(kLastSeqnoKey, 0);
}

}  // namespace zq
