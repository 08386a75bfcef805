#pragma once
// The products the player holds (topupItem, by topup id): one product, its purchases left and its title.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

// The held product, nil when not held.
Value topupProduct(const RuleContext& ctx, int64_t topupGid);
// can_buy - has_buy of the product's limitation, a missing count read as 0.
int64_t purchasesLeft(const Value& product);
// `lan` of the product's lang_id; "" for no id, 0, a product not held or one without a lang_id.
std::string getStrTsTitleByTopup_gid(const RuleContext& ctx, std::optional<int64_t> topupGid);

}  // namespace zq
