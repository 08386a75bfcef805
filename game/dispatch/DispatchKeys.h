#pragma once
// The otherHandler keys the dispatch screens set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// taskDispatch
inline constexpr const char* taskDispatch_refresh = "taskDispatch_refresh";

// taskDispatchAidHeroPop
inline constexpr const char* taskDispatchAidHeroPop_refresh = "taskDispatchAidHeroPop_refresh";

}  // namespace zq::keys
