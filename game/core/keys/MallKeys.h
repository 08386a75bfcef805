#pragma once
// The otherHandler keys the game/mall screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// giftFirstRecharge
inline constexpr const char* giftFirstRecharge_close = "giftFirstRecharge_close";

// giftNovice
inline constexpr const char* giftNovice_close = "giftNovice_close";

// mallActivity
inline constexpr const char* mallActivity_close = "mallActivity_close";
inline constexpr const char* mallActivity_refresh = "mallActivity_refresh";

// mallGiftTime
inline constexpr const char* mallGiftTime_close = "mallGiftTime_close";
inline constexpr const char* mallGiftTime_refresh = "mallGiftTime_refresh";

// mallGold
inline constexpr const char* mallGold_close = "mallGold_close";
inline constexpr const char* mallGold_refresh = "mallGold_refresh";

// mallUnlockPop
inline constexpr const char* mallUnlockPop_close = "mallUnlockPop_close";

// mallVip
inline constexpr const char* mallVip_close = "mallVip_close";
inline constexpr const char* mallVip_refresh = "mallVip_refresh";

// monthCardPop
inline constexpr const char* monthCardPope_close = "monthCardPope_close";

// rechargeGiftPop
inline constexpr const char* rechargeGiftPop_close = "rechargeGiftPop_close";

}  // namespace zq::keys
