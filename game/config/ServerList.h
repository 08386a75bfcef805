#pragma once
// The local development servers of debug builds: an entry of serverlist as host and port.

#include <cstdint>
#include <optional>
#include <string>

#include "game/config/CfgMgr.h"

namespace zq {

struct DevServer {
    std::string host;
    int port = 0;
};

// Entry `entry` (from 1) when it lies within the table and its addr is "host:port" with a port from 1
// to 65535; nullopt otherwise, so a debug login never dials a half-read address.
std::optional<DevServer> devServerAddr(const CfgMgr& cfg, int64_t entry);

}  // namespace zq
