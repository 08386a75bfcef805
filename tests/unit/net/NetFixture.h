#pragma once
// Shared set-up of the protocol tests: the built schema and id table, and small packet helpers.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/BuildPaths.h"
#include "game/net/MsgIds.h"
#include "game/net/MsgPack.h"
#include "game/net/PbPack.h"
#include "game/net/api/ApiCall.h"

namespace zq::testing {

// The schema and id table the build writes beside each other, loaded once per test.
struct BuiltSchema {
    pbpack pb;
    WPBCONST ids;
    BuiltSchema() {
        EXPECT_TRUE(pb.initFile((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb"))) << "the build did not write tbin/cmd.pb";
        Status st = ids.loadFile((std::string(ZQ_GEN_DIR) + "/tbin/msgids.txt"));
        EXPECT_TRUE(st.ok()) << (st.ok() ? "" : st.error().message);
    }
};

// A packet as the server would frame it: header with Len = 48 + body size, then the body.
inline std::string framePacket(uint32_t type, const std::string& body, uint32_t seq = 0, uint32_t crypt = 0) {
    PacketHeader h;
    h.Type = type;
    h.seq = seq;
    h.Crypt = crypt;
    h.OriginLen = static_cast<uint32_t>(body.size());
    h.Len = h.OriginLen + kHeaderLen;
    std::string out(kHeaderLen, '\0');
    packHeader(h, out.data());
    return out + body;
}

// What the builders read from above, set by the test: no tutorial step, no device and chat seqno 0 unless
// the test gives them.
struct FakeApiReads final : ApiReads {
    OptKeyValue tutorialKeyValue() const override { return playing; }
    const DeviceRecord* deviceInfo() const override { return device; }
    int64_t chatLastSeqno() const override { return lastSeqno; }
    OptKeyValue playing;
    const DeviceRecord* device = nullptr;
    int64_t lastSeqno = 0;
};

}  // namespace zq::testing
