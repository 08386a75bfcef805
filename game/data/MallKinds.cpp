// Record kinds of the mall goods, the top-up catalogue, the growth fund, the first top-up event, the VIP
// rewards taken, the user-plus effects and the four currency shops.
#include <optional>

#include "game/core/Define.h"
#include "game/data/StoreKeys.h"
#include "game/data/dataIndexMgr.h"

namespace zq {

namespace {

namespace sk = storekeys;

// -- Mall goods and top-ups -------------------------------------------------------------------------------

void infoMall(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    // Goods without a usable item_gid are passed over. Nothing here empties "mall" first, so goods
    // the list does not name stay stored.
    for (const Value& goods : sk::elements(list)) sk::setByKey(mgr, "mall", "item_gid", goods);
    // Once per list: the buy lists are derived from the whole field.
    mgr.store().events().mallGoodsStored.emit();
}

void topupItemRequired(dataIndexMgr& mgr, const Value& entry, const DealArgs&) {
    sk::setByKey(mgr, "topupItem", "topup_gid", entry);
}

// Each entry goes through apply under the single-record kind's name, not by a direct call, so that
// name must match its row in kMallKinds. The list's own arguments are not handed on.
void topupItem(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    for (const Value& entry : sk::elements(list)) mgr.apply("isInfoTopupItemRequired", entry);
}

// Only "taken" is kept from the record. The red dot id is just collected here, and its
// recomputation runs later, when the flag is already stored.
void fundRequired(dataIndexMgr& mgr, const Value& fund, const DealArgs&) {
    mgr.store().setType("fund", "taken", fund.get("taken"));
    mgr.pushEvent(eventId_redPoint_mallActivity);
}

// Flags are normalised to 1 or 0 and missing points become 0, so readers find plain numbers. A
// record with a truthy has_topup and cur_point 30 alone stores 1, 0, 30 and 0.
void firstTopupBonusRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    dataMgr& store = mgr.store();
    constexpr std::string_view kField = "evt_1st_topup_bonus";
    for (std::string_view flag : {"has_topup", "has_taken"})
        store.setType(kField, flag, Value(record.get(flag).truthy() ? 1 : 0));
    for (std::string_view points : {"cur_point", "max_point"})
        store.setType(kField, points, Value(record.getInt(points, 0)));
    // Unlike the four values above, a missing bonus is not reset: the one already held stays.
    if (const Value* bonus = sk::field(record, "bonus")) store.setType(kField, "bonus", *bonus);
}

void bitFlagVipBonused(dataIndexMgr& mgr, const Value& flags, const DealArgs&) {
    mgr.store().setType("user", "bit_flag_vip_bonused", flags);
    mgr.pushEvent(eventId_redPoint_mallVip);
}

void userPlusRequired(dataIndexMgr& mgr, const Value& record, const DealArgs&) {
    sk::setByKey(mgr, "userPlus", "gid", record);
}

void userPlus(dataIndexMgr& mgr, const Value& list, const DealArgs&) {
    for (const Value& record : sk::elements(list)) mgr.apply("isInfoUserPlusRequired", record);
}

// -- Shops ------------------------------------------------------------------------------------------------

struct Shop {
    ShopType type;
    // Store field of the slot records, each under its idx.
    std::string_view slots;
    // Store field of the shop-wide values, separate from the slots so that emptying those leaves
    // these alone.
    std::string_view values;
    bool keyed;  // also carries key_node and refreshed
};
constexpr Shop kShops[] = {
    {ShopType::ShopTypeHero, "shopHero", "shopHeroOther", false},
    {ShopType::ShopTypeMaze, "shopMaze", "shopMazeOther", false},
    {ShopType::ShopTypeUnion, "shopUnion", "shopUnionOther", true},
    {ShopType::ShopTypeBlack, "shopBlack", "shopBlackOther", true},
};

// Gives a pointer into the constant table, good for the whole run, or nullptr for a number that no
// row has.
const Shop* shopOf(int64_t type) {
    for (const Shop& shop : kShops)
        if (num(shop.type) == type) return &shop;
    return nullptr;
}

// The message pointer is tested before use because it may be null. A ReqStoreAction with another
// action counts as a whole shop.
bool isPurchaseReply(const DealArgs& args) {
    return args.msgType == "ReqStoreAction" && args.msg && args.msg->getInt("action") == 1;
}

// Empties the slots if needed, writes the shop-wide values, then sends the slots through storeItem
// and storeItemRequired. If a purchase reply carries just the slot with idx 3, the other slots
// stay as they were.
void storeShop(dataIndexMgr& mgr, ShopType type, const Value& record, const DealArgs& args) {
    // The pointer is not tested, so a ShopType passed in must have a row in kShops.
    const Shop& shop = *shopOf(num(type));
    // A purchase replaces only the slots it carries; anything else brings the whole shop.
    if (!isPurchaseReply(args)) mgr.store().setType(shop.slots, std::nullopt, Value(), true);
    if (const Value* v = sk::field(record, "expired")) mgr.store().setType(shop.values, "expired", *v);
    if (shop.keyed)
        for (std::string_view f : {"key_node", "refreshed"})
            if (const Value* v = sk::field(record, f)) mgr.store().setType(shop.values, f, *v);
    if (const Value* slots = sk::field(record, "store_item")) {
        // The slots are stored by a kind shared between the shops, so the shop type travels in
        // extData. It is a local, so the pointer must not be kept after apply returns.
        const Value extData = Value::record({{"shopType", Value(num(type))}});
        mgr.apply("isInfoStoreItem", *slots,
                  DealArgs{.msgType = args.msgType, .msg = args.msg, .extData = &extData});
    }
}

void storeHeroRequired(dataIndexMgr& mgr, const Value& record, const DealArgs& args) {
    storeShop(mgr, ShopType::ShopTypeHero, record, args);
}
// The Labyrinth kind fills the Maze shop; the kind names and shop types differ from here on.
void storeLabyrinthRequired(dataIndexMgr& mgr, const Value& record, const DealArgs& args) {
    storeShop(mgr, ShopType::ShopTypeMaze, record, args);
}
// Goes to the Union row, which is keyed, so key_node and refreshed are stored too.
void storeEquipRequired(dataIndexMgr& mgr, const Value& record, const DealArgs& args) {
    storeShop(mgr, ShopType::ShopTypeUnion, record, args);
}
void storeMarketRequired(dataIndexMgr& mgr, const Value& record, const DealArgs& args) {
    storeShop(mgr, ShopType::ShopTypeBlack, record, args);
}

// Without a known shopType in extData there is no field to choose, and the slot is dropped.
void storeItemRequired(dataIndexMgr& mgr, const Value& slot, const DealArgs& args) {
    if (!args.extData) return;
    const Value* type = sk::field(*args.extData, "shopType");
    const Shop* shop = type ? shopOf(type->asInt(-1)) : nullptr;
    if (shop) sk::setByKey(mgr, shop->slots, "idx", slot);
}

void storeItem(dataIndexMgr& mgr, const Value& list, const DealArgs& args) {
    // extData must be passed on, or storeItemRequired would drop every slot.
    const DealArgs inner{.msgType = args.msgType, .msg = args.msg, .extData = args.extData};
    for (const Value& slot : sk::elements(list)) mgr.apply("isInfoStoreItemRequired", slot, inner);
}

// The contract shop is read by its request's callback.
void storeContractRequired(dataIndexMgr&, const Value&, const DealArgs&) {}

// The handlers above call each other through these names, so renaming a row means changing the
// matching apply call as well.
constexpr KindRow kMallKinds[] = {
    {"isInfoMall", infoMall},
    {"isInfoTopupItemRequired", topupItemRequired},
    {"isInfoTopupItem", topupItem},
    {"isInfoFundRequired", fundRequired},
    {"isInfoInfoEvt1stTopupBonusRequired", firstTopupBonusRequired},
    {"isBitFlagVipBonused", bitFlagVipBonused},
    {"isInfoUserPlusRequired", userPlusRequired},
    {"isInfoUserPlus", userPlus},
    {"isInfoStoreHeroRequired", storeHeroRequired},
    {"isInfoStoreLabyrinthRequired", storeLabyrinthRequired},
    {"isInfoStoreEquipRequired", storeEquipRequired},
    {"isInfoStoreMarketRequired", storeMarketRequired},
    {"isInfoStoreItem", storeItem},
    {"isInfoStoreItemRequired", storeItemRequired},
    {"isInfoStoreContractRequired", storeContractRequired},
};

}  // namespace

std::span<const KindRow> mallKinds() {
    return kMallKinds;
}

}  // namespace zq
