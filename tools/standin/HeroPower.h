#pragma once
// The power this server gives a hero (hero_power): its tier's attributes grown to its level, what its worn
// pieces and the tier's own passives add to hit points, attack and defence, and the share each counts for.
// The server's own rule over the design tables; the client figures the same number for heroes it knows only
// by tier, and both are checked against one table of known values (tests/fixtures/heroes/hero_power.json).

#include <cstdint>
#include <optional>
#include <vector>

namespace zq {
class CfgMgr;
}

namespace standin {

struct WornPiece {
    std::int64_t gid = 0;
    std::int64_t level = 0;  // strengthen level
};

// The power of a hero of tier gid at level with the pieces it wears (slot order); none for a tier without a
// row, or a level table without even its highest row. A piece without a row adds nothing. The world's
// players have no faction bonds or tech, which would add to a player who had them.
std::optional<std::int64_t> heroPower(const zq::CfgMgr& cfg, std::int64_t gid, std::int64_t level,
                                      const std::vector<WornPiece>& pieces);

}  // namespace standin
