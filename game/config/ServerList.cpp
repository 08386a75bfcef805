/*
 * Turns one serverlist row into a host and a port, giving nullopt as soon as the index, the row or
 * the address text fails a check.
 */
#include "game/config/ServerList.h"

#include <charconv>

namespace zq {

std::optional<DevServer> devServerAddr(const CfgMgr& cfg, int64_t entry) {
    if (entry < 1 || entry > static_cast<int64_t>(cfg.serverlist().size())) return std::nullopt;
    const conf::serverlist_row* row = cfg.get_serverlist_by(entry);
    if (!row) return std::nullopt;
    const std::string& addr = row->addr;
    // The last colon is the split, so a host that holds colons itself keeps them.
    const size_t colon = addr.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    int port = 0;
    const char* end = addr.data() + addr.size();
    auto [ptr, ec] = std::from_chars(addr.data() + colon + 1, end, port);
    // Text left after the digits also fails: "80a" stops before the end.
    if (ec != std::errc() || ptr != end || port < 1 || port > 65535) return std::nullopt;
    return DevServer{.host = addr.substr(0, colon), .port = port};
}

}  // namespace zq
