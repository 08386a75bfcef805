#pragma once
// ChatMgr: the chat manager. For now it remembers the highest chat sequence number seen, which the chat
// history request sends and which outlives the app through the shared setting "ChatLastSeqno".

#include <cstdint>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace zq {

class ChatMgr {
public:
    static constexpr std::string_view kLastSeqnoKey = "ChatLastSeqno";

    // Reads the last sequence number seen from the settings (0 when unset).
    void Create(eng::KeyValueStore& settings);
    int64_t lastSeqno() const { return lastSeqno_; }

private:
    int64_t lastSeqno_ = 0;
};

}  // namespace zq
