// heroStarUp: confirms one star-up chosen on the star-up screen.
//   {seqno (the hero to raise), material1 (copies of the row's exact hero), material2 (heroes of its star
//    and faction)}
// Shows the hero's tier now and next at its present level with the four attribute pairs, and up to two
// material heads. Confirm sends one entry; an OK reply closes the popup and hands the result record
// {seqno, lastGid, lastPower, extGifts, drops} to "compose_starUp" when the star-up screen is open. A
// failed reply leaves everything as it was; closing sends nothing.

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/data/DataViews.h"
#include "game/growth/GrowthFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HeroPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"

namespace zq {

namespace {

// Places run left to right as indices 0, 1 and 2. A single material uses the middle one and a pair
// uses the outer two, so at most two are ever visible together.
constexpr int kMaterialHeads = 3;
// These become parts of label names, such as "lblHpNow" and "lblHpNext". Their order must match
// the order of the strings built in draw, since both are walked with the same index.
constexpr const char* kAttrNames[4] = {"Hp", "Atk", "Def", "Spd"};

// Reads a script-style list, whose entries run from 1 to len(). A value that is not a table gives
// an empty vector, and an entry that does not read as an integer becomes 0 rather than being
// dropped.
std::vector<int64_t> idsOf(const Value& list) {
    std::vector<int64_t> out;
    if (!list.isTable()) return out;
    for (int64_t i = 1; i <= list.len(); ++i) out.push_back(list.get(i).asInt(0));
    return out;
}

// Widgets are looked up once in init, while the hero and materials are read from the parameters at
// every onEnter and then drawn. Confirm sends those same stored ids, so what goes out matches the
// parameters of the latest entry, including materials too many to show.
class heroStarUp final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        if (auto* title = bind<eng::Text>("title")) title->setString(ctx().lan("升星"));
        headNow_ = placeWidget(ctx().layouts, bind("nodeHeadNow"), "headBag01", "pnl01_headBag01");
        headNext_ = placeWidget(ctx().layouts, bind("nodeHeadNext"), "headBag01", "pnl01_headBag01");
        bgNow_ = bind<eng::ImageView>("imgQualityNow");
        bgNext_ = bind<eng::ImageView>("imgQualityNext");
        for (int i = 0; i < kMaterialHeads; ++i) {
            holders_[i] = bind(fmt::format("nodeMaterial{}", i + 1));
            materials_[i] = placeWidget(ctx().layouts, holders_[i], "headBag01", "pnl01_headBag01");
        }
        for (int i = 0; i < 4; ++i) {
            before_[i] = bind<eng::Text>(fmt::format("lbl{}Now", kAttrNames[i]));
            after_[i] = bind<eng::Text>(fmt::format("lbl{}Next", kAttrNames[i]));
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btn02", [this] { close(); });
        onTap("btn01", [this] { confirm(); });
    }

    void onEnter() override {
        seqno_ = params().getInt("seqno", 0);
        material1_ = idsOf(params().getTable("material1"));
        material2_ = idsOf(params().getTable("material2"));
        draw();
    }

    void onReturn() override { close(); }

private:
    // Fills a head from a config id and a level instead of a held hero's seqno. That lets the same
    // helper draw the next tier, which is a preview and not a hero in the store.
    void fillHead(eng::Node* cell, int64_t gid, int64_t level) {
        if (!ctx().cells || !cell) return;
        fillHeroHead(*ctx().cells, cell, HeadParams{.gid = gid, .numLevel = level, .isTouchEnabled = false});
    }

    void draw() {
        const RuleContext& rules = *ctx().rules;
        const auto hero = findHero(ctx().data, seqno_);
        // Every material place is hidden first, so heads from an earlier entry cannot linger when
        // this draw returns early or uses different places.
        for (eng::Node* h : holders_)
            if (h) h->setVisible(false);
        if (!hero) {
            ctx().log.info(fmt::format("heroStarUp: hero {} is not held", seqno_));
            return;
        }
        const int64_t gid = hero->gid();
        const int64_t level = hero->level();
        const conf::t_kd_cfg_hero_row* row = heroRow(rules.cfg, rules.log, gid);
        // A NextHero of 0 means there is no further tier, and a missing config row is treated the
        // same way.
        const int64_t next = row ? row->NextHero : 0;
        // nextRow stays null both at the last tier and when the next id has no row of its own.
        // Everything in the after column depends on this one pointer.
        const conf::t_kd_cfg_hero_row* nextRow = next != 0 ? heroRow(rules.cfg, rules.log, next) : nullptr;
        fillHead(headNow_, gid, level);
        if (row) setHeroQualityBgByStar(bgNow_, row->Star);
        // Without a next tier the after column stays empty rather than guessing one.
        if (headNext_) headNext_->setVisible(nextRow != nullptr);
        if (nextRow) {
            fillHead(headNext_, next, level);
            setHeroQualityBgByStar(bgNext_, nextRow->Star);
        }
        // With gid and numLevel left empty the figures are those of the held hero. The second call
        // keeps the same seqno but overrides both, giving the next tier at the unchanged level.
        const std::optional<PnlInfo> now = getPnlInfo_hero(
            rules,
            PnlInfoParams{.seqno = seqno_, .gid = {}, .numLevel = {}, .isMore = false, .equipTable = {}});
        const std::optional<PnlInfo> then =
            nextRow
                ? getPnlInfo_hero(
                      rules,
                      PnlInfoParams{
                          .seqno = seqno_, .gid = next, .numLevel = level, .isMore = false, .equipTable = {}})
                : std::nullopt;
        // An absent result turns into four empty strings, so writing them also wipes figures left
        // in the labels by an earlier draw.
        auto texts = [](const std::optional<PnlInfo>& info) {
            if (!info) return std::array<std::string, 4>{};
            return std::array<std::string, 4>{info->attr.strHp, info->attr.strAtk, info->attr.strDef,
                                              info->attr.strSpd};
        };
        const auto b = texts(now), a = texts(then);
        for (int i = 0; i < 4; ++i) {
            if (before_[i]) before_[i]->setString(b[i]);
            if (after_[i]) after_[i]->setString(a[i]);
        }
        // Exact copies come first, so with one of each kind the copy stands on the left and the
        // other hero on the right.
        std::vector<int64_t> all = material1_;
        all.insert(all.end(), material2_.begin(), material2_.end());
        // One material sits in the middle, two side by side; more are sent but not shown.
        if (all.size() > 2) return;
        const int first = all.size() == 1 ? 1 : 0;
        for (size_t i = 0; i < all.size(); ++i) {
            // For example, ids {501, 502} go to places 0 and 2, while {501} alone goes to place 1.
            // These heads are filled by seqno because the materials are held heroes.
            const int at = all.size() == 1 ? first : (i == 0 ? 0 : 2);
            if (!holders_[at]) continue;
            holders_[at]->setVisible(true);
            if (ctx().cells && materials_[at])
                fillHeroHead(*ctx().cells, materials_[at],
                             HeadParams{.seqno = all[i], .isTouchEnabled = false});
        }
    }

    // Takes the hero's id and power before sending, so the result describes the hero as it was
    // before the star-up, whatever the store holds once the reply runs. A hero that is not found
    // gives 0 for the id, and power without a value also becomes 0.
    void confirm() {
        if (!ctx().apis) return;
        const auto hero = findHero(ctx().data, seqno_);
        const int64_t lastGid = hero ? hero->gid() : 0;
        const int64_t lastPower =
            getHeroPower(
                *ctx().rules,
                PnlInfoParams{.seqno = seqno_, .gid = {}, .numLevel = {}, .isMore = false, .equipTable = {}})
                .value_or(0);
        const int64_t seqno = seqno_;
        auto done = whileShown([this, seqno, lastGid, lastPower](const RpcRet& ret, const Value& msg) {
            if (ret.retcode != WCODE::OK) return;
            Value extGifts = Value::newTable(0);
            // The reply lists equipment by id only, so each piece is looked up in "my_equip" for
            // its details. Ids with no record there are skipped.
            const Value equips = msg.getTable("equips");
            for (int64_t i = 1; i <= equips.len(); ++i) {
                const Value* piece = ctx().data.peek("my_equip", equips.get(i).asInt(0));
                if (!piece || !piece->isTable()) continue;
                // In this gift the count carries the piece's level, not a quantity: a piece with
                // gid 3001 at level 5 becomes id 3001 with count 5.
                extGifts.push(Gift{
                    .category = num(GiftType::GiftTypeEquip),
                    .id = piece->getInt("gid"),
                    .count = piece->getInt("level"),
                    .extra = {}}.toValue());
            }
            Value result = Value::record({{"seqno", Value(seqno)},
                                          {"lastGid", Value(lastGid)},
                                          {"lastPower", Value(lastPower)},
                                          {"extGifts", extGifts}});
            // The field is set only when the reply has it, so the receiver sees no "drops" at all
            // instead of an empty value.
            const Value drops = msg.get("drops");
            if (!drops.isNil()) result.set("drops", drops);
            // Read before the close takes this panel away.
            const OtherHandler& handlers = ctx().otherHandler;
            close();
            // Called after close, so the popup is already closing when the handler shows its
            // result. Only locals and the handler reference are used from here on, no member of
            // the panel.
            if (handlers.has(keys::compose_starUp)) handlers.call(keys::compose_starUp, result);
        });
        // The call takes a batch, and this popup always fills it with exactly one entry.
        ctx().apis->HeroApi.BatchHeroGradate(
            done,
            std::vector<Gradate>{Gradate{.uuid = seqno_, .maj_uuid = material1_, .min_uuid = material2_}});
    }

    int64_t seqno_ = 0;
    std::vector<int64_t> material1_, material2_;
    // Borrowed pointers to nodes of the layout, null until init has run. This class never deletes
    // them.
    eng::Node* headNow_ = nullptr;
    eng::Node* headNext_ = nullptr;
    eng::ImageView* bgNow_ = nullptr;
    eng::ImageView* bgNext_ = nullptr;
    eng::Node* holders_[kMaterialHeads] = {};
    eng::Node* materials_[kMaterialHeads] = {};
    eng::Text* before_[4] = {};
    eng::Text* after_[4] = {};
};

}  // namespace

void registerHeroStarUpPanel(FeatureRegistry& registry) {
    registry.panels.add<heroStarUp>("heroStarUp");
}

}  // namespace zq
