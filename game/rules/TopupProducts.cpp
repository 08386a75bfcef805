/*
 * Looks up held top-up products in the store and derives purchases left and a localized title from
 * them.
 */
#include "game/rules/TopupProducts.h"

namespace zq {

Value topupProduct(const RuleContext& ctx, int64_t topupGid) {
    const Value* p = ctx.store.peek("topupItem", KeyRef(topupGid));
    return p && p->isTable() ? *p : Value();
}

int64_t purchasesLeft(const Value& product) {
    const Value limit = product.getTable("limitation");
    // The result is not clamped: can_buy 2 with has_buy 3 gives -1.
    return limit.getInt("can_buy") - limit.getInt("has_buy");
}

std::string getStrTsTitleByTopup_gid(const RuleContext& ctx, std::optional<int64_t> topupGid) {
    if (!topupGid || *topupGid == 0) return {};
    const Value product = topupProduct(ctx, *topupGid);
    const int64_t langId = product.getInt("lang_id");
    if (langId == 0) return {};
    return ctx.text.lan(langId);
}

}  // namespace zq
