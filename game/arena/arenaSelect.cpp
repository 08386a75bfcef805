// arenaSelect: the opponents the server offers (the stored arena record's target), with the free
// challenges and tickets left, a new offer, the ticket purchase, each opponent's defence team and the
// challenge, which opens the formation with the opponent's heroes (or the ticket purchase when nothing is
// left to spend). The fight itself is the formation's and the launcher's; when its result screen closes,
// "arenaSelect_refresh" {isFirst true} shows the fight's new offer and counts.
//
// Closing asks for the arena record again and redraws the arena page before the popup goes; a failed
// query closes it all the same, the arena page keeping its old data.

#include "engine/ui/Text.h"
#include "game/arena/ArenaScreens.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Gift.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/rules/ArenaUser.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TouchFuncs.h"

namespace zq {
namespace {

// Draws the stored opponents as list rows and turns taps on a row into server requests. refreshUI
// takes the target table and the ticket counts into members, and fillRow draws from those, so a
// change in the stored record shows after the next refreshUI. Rows and taps share one 1-based
// position, kept as the widget's tag. Requests go through arenaAction, and their callbacks do
// nothing when ok is false.
constexpr float kOpponentListWidth = 704;
constexpr float kOpponentListHeight = 420;
constexpr float kOpponentRowHeight = 140;
// Matches the list's size: 420 / 140 = 3 full rows. Change the three values together.
constexpr size_t kOpponentRowsShown = 3;

class arenaSelect final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        free_ = bind<eng::Text>("lblFree");
        ticket_ = bind<eng::Text>("lblTicket");
        empty_ = bind("lblEmpty");
        holder_ = bind("pnlList");
        onTap("btnRefresh", [this] {
            arenaAction(
                [this](bool ok, const Value& reply) {
                    if (!ok) return;
                    // Store the offer before the redraw, since refreshUI reads it back from the
                    // stored record. A reply without a target leaves the old offer in place.
                    if (const Value* target = reply.find("target")) ctx().data.get("arena").set("target", *target);
                    refreshUI(false);
                },
                kArenaOffer);
        });
        onTap("btnAdd", [this] { buyAreneaTicket(); });
        onTap("btnClose", [this] { closeAfterRequery(); });
        onTap("shadow", [this] { closeAfterRequery(); });
    }

    void onEnter() override {
        // The list has to exist before refreshUI, which skips the reload while list_ is null and
        // would leave the rows undrawn.
        ensureList(holder_, kOpponentListWidth, kOpponentListHeight, kOpponentRowHeight, "myTableView1",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        refreshUI(true);
        setRefresh(keys::arenaSelect_refresh, [this](bool isFirst) { refreshUI(isFirst); });
    }

    void onReturn() override { closeAfterRequery(); }

private:
    // A missing target table counts as zero opponents, so callers need no check of their own.
    size_t count() const { return targets_.isTable() ? static_cast<size_t>(targets_.len()) : 0; }

    // Members are set before the reload because fillRow reads targets_, tickets_ and hasUser_.
    // isFirst is handed on to reloadList: true on entering, false after a new offer.
    void refreshUI(bool isFirst) {
        if (empty_) empty_->setVisible(false);
        const Value user = arenaUser();
        // Without a user record the count labels and tickets_ keep their former values; hasUser_
        // then hides both the free mark and the cost in the rows.
        hasUser_ = user.isTable();
        if (hasUser_ && ctx().rules) {
            const Gift ticket{num(GiftType::GiftTypeItem), 0, num(ItemId::ItemId_AreneaTicket), Value()};
            if (ticket_)
                ticket_->setString(getFormatNumByParams(
                    getItemNum(ctx().data, num(ItemId::ItemId_AreneaTicket)), &ticket));
            tickets_ = getArenaTicketCount(*ctx().rules, user);
            if (free_)
                free_->setString(ctx().lan("免费") + std::to_string(tickets_.left) + "/" +
                                 std::to_string(tickets_.total));
        }
        targets_ = ctx().data.get("arena").getTable("target");
        if (count() == 0 && empty_) empty_->setVisible(true);
        fitFrameToRows(holder_, count(), kOpponentRowHeight, kOpponentRowsShown, empty_);
        if (list_) reloadList(*list_, *config_, static_cast<int>(count()), isFirst);
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        // The tap handlers read the sender's tag when tapped instead of capturing an index, so a
        // row item that is filled again acts on the opponent it shows now.
        eng::Widget* item = rowItem(cell, "arenaSelectItem", "pnl01_a", [this](eng::Widget& it) {
            cellTouch(
                dynamic_cast<eng::Widget*>(it.findChildByName("btnBattle_a")),
                [this](eng::Widget& sender) { challenge(static_cast<size_t>(sender.getTag())); }, {},
                ctx().touchEnv());
            cellTouch(
                dynamic_cast<eng::Widget*>(it.findChildByName("imgPlayerIcon_a")),
                [this](eng::Widget& sender) {
                    showEnemyTeam(targets_.get(static_cast<size_t>(sender.getTag())).getTable("user").getInt("user_id"));
                },
                {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        // Positions start at 1: with three opponents, 3 is drawn, while 4 hides its item and stops
        // before any lookup.
        item->setVisible(at <= count());
        if (at > count()) return;
        const Value entry = targets_.get(at);
        for (const char* name : {"btnBattle_a", "imgPlayerIcon_a"})
            if (auto* w = dynamic_cast<eng::Widget*>(item->findChildByName(name))) w->setTag(index);
        fillPlayer(item, entry.getTable("user"), "imgPlayerIcon_a", "lblLevel_a", "lblName_a");
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPower_a")))
            t->setString(getPowerShow(entry.getInt("arena_power")));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPoint_a")))
            t->setString(getFormatNum(entry.getInt("point")));
        eng::Node* freeTag = item->findChildByName("lblFree_a");
        eng::Node* cost = item->findChildByName("pnlCost_a");
        // At most one of the two marks shows: left = 2 gives the free mark, left = 0 the cost, and
        // no user record neither.
        if (freeTag) freeTag->setVisible(hasUser_ && tickets_.left >= 1);
        if (cost) cost->setVisible(hasUser_ && tickets_.left < 1);
    }

    // The position is checked against the current targets_, as the tag may date from an earlier
    // fill. The remaining count is worked out afresh from the user record, not taken from
    // tickets_, and below 1 the purchase opens with no team request sent.
    void challenge(size_t at) {
        if (at < 1 || at > count() || !ctx().rules) return;
        const Value entry = targets_.get(at);
        if (getArenaCount(*ctx().rules, arenaUser()) < 1) {
            buyAreneaTicket();
            return;
        }
        // Id and power are copied out before the request, so the callback still names the tapped
        // opponent if a new offer replaces targets_ meanwhile.
        const int64_t target = entry.getTable("user").getInt("user_id");
        const int64_t power = entry.getInt("arena_power");
        arenaAction(
            [this, target, power](bool ok, const Value& reply) {
                if (!ok) return;
                Value heroes = reply.getTable("team").getTable("team").getTable("hero");
                // A reply without heroes passes an empty table, so enemy_hero is a table in every
                // case.
                if (!heroes.isTable()) heroes = Value::newTable();
                ctx().panels->open("battleTeamSet",
                                   Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeArenaAtk)})},
                                                  {"target_uid", Value(target)},
                                                  {"user_power", Value(power)},
                                                  {"enemy_hero", heroes}}));
            },
            kArenaTeam, target);
    }

    eng::Text* free_ = nullptr;
    eng::Text* ticket_ = nullptr;
    eng::Node* empty_ = nullptr;
    eng::Node* holder_ = nullptr;
    // The offer as of the last refreshUI; row tags are positions in it.
    Value targets_;
    ArenaTickets tickets_;
    bool hasUser_ = false;
};

}  // namespace

// The factory lambda keeps its own copy of hooks and passes it to each popup it creates.
void registerArenaSelect(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("arenaSelect", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<arenaSelect>(ctx, hooks);
    });
}

}  // namespace zq
