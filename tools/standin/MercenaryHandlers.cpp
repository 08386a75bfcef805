// Hero loans between players, as far as this server serves them: giving a borrowed hero back.
//
// Rules of this server (every change saved):
// - A loan is one receipt {seqno, op_time, status, hero {uuid, hero_gid, hero_lvl, owner, sum_equip_color,
//   sum_equip_level}, lender | leaser} kept on both sides: in the borrower's "mercenary_lend_me" (with the
//   lender) and in the lender's "mercenary_my_lend" (with the borrower as leaser), under one seqno. Status
//   1 is lent, 9 returned; op_time is the time of the last change.
// - "ReqMercenaryAction" action 9 {seqno}: only a loan of the asking player's "mercenary_lend_me" with
//   status 1 (kNotBorrowed otherwise, also for a seqno of one of the player's own loans to others). Both
//   receipts become status 9 with op_time now; the reply is {action 9, seqno, lend_me: the receipt}. The
//   other actions are not served (kNotHandled).
// - At login, after the reply: "NtfMercenary" reason 1 with the player's loans of status 1 (lend_me and
//   my_lend), when there are any.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kNotBorrowed = 2801;
constexpr std::int64_t kReturn = 9;
constexpr std::int64_t kLent = 1;
constexpr std::int64_t kReturned = 9;
constexpr std::int64_t kOnLogin = 1;

json* receiptIn(json& player, const char* field, std::int64_t seqno) {
    if (!player.contains(field) || !player[field].is_array()) return nullptr;
    for (json& r : player[field])
        if (r.is_object() && jsonInt(r.value("seqno", json()), 0) == seqno) return &r;
    return nullptr;
}

json lentOnly(const json& player, const char* field) {
    json out = json::array();
    for (const json& r : player.value(field, json::array()))
        if (r.is_object() && jsonInt(r.value("status", json()), 0) == kLent) out.push_back(r);
    return out;
}

}  // namespace

Reply onMercenaryAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (jsonInt(request.value("action", json()), 0) != kReturn) return {.result = result::kNotHandled};
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    json* loan = receiptIn(*player, "mercenary_lend_me", seqno);
    if (!loan || jsonInt(loan->value("status", json()), 0) != kLent) {
        ctx.log.info("mercenary: user {} holds no borrowed hero under loan {}", *ctx.session.userId, seqno);
        return {.result = kNotBorrowed};
    }
    const std::int64_t now = ctx.clock.now();
    (*loan)["status"] = kReturned;
    (*loan)["op_time"] = now;
    const std::int64_t lenderId = jsonInt(loan->value("lender", json::object()).value("user_id", json()), 0);
    if (json* lender = lenderId != 0 ? ctx.world.findPlayer(lenderId) : nullptr)
        if (json* lent = receiptIn(*lender, "mercenary_my_lend", seqno)) {
            (*lent)["status"] = kReturned;
            (*lent)["op_time"] = now;
        }
    ctx.world.markDirty();
    return {.fields = {{"action", kReturn}, {"seqno", seqno}, {"lend_me", *loan}}};
}

std::vector<std::pair<std::string, json>> mercenaryLoginPushes(const json& player) {
    json lendMe = lentOnly(player, "mercenary_lend_me");
    json myLend = lentOnly(player, "mercenary_my_lend");
    if (lendMe.empty() && myLend.empty()) return {};
    return {{"NtfMercenary",
             json{{"reason", kOnLogin}, {"lend_me", std::move(lendMe)}, {"my_lend", std::move(myLend)}}}};
}

}  // namespace standin
