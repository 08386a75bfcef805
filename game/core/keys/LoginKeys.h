#pragma once
// The otherHandler keys the game/login screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// login
inline constexpr const char* platform_login = "platform_login";

// playerMain
inline constexpr const char* refrersh_palyer_campInfo = "refrersh_palyer_campInfo";

// setAccount
inline constexpr const char* getuserinfo = "getuserinfo";

}  // namespace zq::keys
