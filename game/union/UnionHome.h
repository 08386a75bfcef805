#pragma once
// The one way into the own union's home after a reply that carries the union's detail (joining, founding,
// an automatic union): the home reads that detail as its parameters, as the city's union entry gives it.

#include "game/core/LogHook.h"
#include "game/core/Value.h"

namespace zq {

class pnlMgr;

// Opens "unionMain" with the reply's `detail` record; a reply without one opens nothing and logs.
// Whether it opened.
bool openUnionHome(pnlMgr& panels, const Value& reply, const LogHook& log);

}  // namespace zq
