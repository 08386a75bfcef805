#pragma once
// The hero record behind a hero number, whoever holds it: the player, a friend who lent it, or the
// labyrinth roster.

#include <cstdint>

#include "game/data/DataViews.h"
#include "game/data/dataMgr.h"

namespace zq {

// From MercenaryHeroMinSeqno below PillageHeroMinSeqno a borrowed hero (my_mercenary), from
// PillageHeroMinSeqno up a labyrinth roster slot (my_pillage_hero of the number less PillageHeroMinSeqno),
// else an own hero (my_hero). An empty record for 0 and for a number nobody holds.
HeroView getOneHeroDataBySeqno(dataMgr& store, int64_t seqno);

}  // namespace zq
