// battleStatics: one fight's figures per hero of both sides ({report, battleType, resultData,
// closeCallback}): damage dealt, healing done and damage taken as numbers and as bars against the largest
// of each in the fight, both sides' names and heads, which side won, and a replay. An incomplete report
// fills nothing.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/FightFigures.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroCounts.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UserLabels.h"

namespace zq {

// Draws a fight's figures per hero in one panel, and holds three helpers that stand outside it:
// reading the battle type from the parameters, starting a replay, and placing a head cell in a
// holder. On entry the panel hides its rows, parses the report and fills names, heads, rows and
// win marks, stopping early if a side is absent. The play button passes the raw report, the battle
// type, the result data and the close callback to replayFight, which parses the report anew and
// gives both forms to the battle manager. A battle type that is absent or no number is carried as
// an empty optional, not as a default type.
std::optional<BattleType> openedType(const Value& params) {
    const Value t = params.get("battleType");
    if (!t.isNumber()) return std::nullopt;
    return static_cast<BattleType>(t.asInt());
}

// Returns false without touching the manager when the report cannot be read; true means the
// request was handed over, not that the replay has ended.
bool replayFight(BattleManager& mgr, const Value& rawReport, std::optional<BattleType> openedWith,
                 Value resultData, std::function<void(const Value&)> closeCallback, const LogHook& log) {
    auto report = readBattleReport(rawReport, log);
    if (!report) return false;
    PlaybackRequest request{.report = std::move(*report),
                            .battleType = replayTypeOf(openedWith),
                            .resultData = std::move(resultData),
                            .closeCallback = {}};
    // Without a callback the request's own stays empty, so the playback sees that there is none
    // instead of calling a wrapper that does nothing.
    if (closeCallback)
        request.closeCallback = [closeCallback](std::optional<CloseInfo> info) {
            // The typed close info is turned back into a plain table for the caller. Fields
            // without a value are left out, and with no info at all the callback gets a default
            // Value instead of an empty table, so the two cases can be told apart.
            Value v;
            if (info) {
                v = Value::newTable();
                if (info->lastVictoryBlockNodeId)
                    v.set("lastVictoryBlockNodeId", *info->lastVictoryBlockNodeId);
                if (info->lastDefeatBlockNodeId) v.set("lastDefeatBlockNodeId", *info->lastDefeatBlockNodeId);
                if (info->execType) v.set("execType", *info->execType);
            }
            closeCallback(v);
        };
    // The raw report goes along with the parsed one; the request is moved from here and must not
    // be read afterwards.
    mgr.setMsg(std::move(request), rawReport);
    return true;
}

// Returns the named cell inside the holder, or null if the holder is null, the layout does not
// load or the name is not found. The caller fills the returned cell and must test it first.
eng::Node* placeCell(const eng::LayoutReader& layouts, eng::Node* holder, const char* layout,
                     const char* cell) {
    if (!holder) return nullptr;
    // The layout is loaded only into an empty holder. Filling the same head again on a later entry
    // then reuses the cell instead of stacking a second one on it.
    if (holder->getChildrenCount() == 0) {
        eng::LayoutLoad load = createWidget(layouts, layout);
        if (!load) return nullptr;
        holder->addChild(load.root);
    }
    return holder->findChildByName(cell);
}

namespace {

class battleStatics final : public Panel {
public:
    battleStatics(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("play", [this] { play(); });
    }

    void onEnter() override {
        // The attacker's rows are nodeRowItem1 to 5 and the defender's nodeRowItem21 to 25. They
        // are hidden ahead of the checks below, so an early return leaves no row showing.
        for (int i = 1; i <= 5; ++i)
            for (int side : {0, 20})
                if (eng::Node* row = child(fmt::format("nodeRowItem{}", side + i))) row->setVisible(false);
        const Value raw = params().get("report");
        report_ = raw.isTable() ? readBattleReport(raw, ctx().log) : std::nullopt;
        if (!report_) return;
        const FightSides sides = staticsSides(*report_);
        if (!sides.attacker || !sides.defender || sides.attacker->hero.empty()) return;
        fillDefender(*sides.defender);
        setText("playerName", getOtherUserName(ctx().text, sides.attacker->user_name));
        playerHead("nodePlayerHead", PlayerHeadParams{.numLevel = sides.attacker->usr_level,
                                                      .numPicId = sides.attacker->avatar});
        const FightFigures max = fightMaxima(*report_);
        fillRows(*sides.attacker, 0, max);
        fillRows(*sides.defender, 20, max);
        const bool won = attackerMarkedWinner(*report_, openedType(params()));
        // One flag drives four marks: if the attacker won, winBar1 and defeatBar2 show while
        // defeatBar1 and winBar2 are hidden, and the reverse if not. Setting all four clears the
        // marks of an earlier entry.
        for (auto [name, on] :
             {std::pair{"winBar1", won}, {"defeatBar2", won}, {"defeatBar1", !won}, {"winBar2", !won}})
            if (eng::Node* n = child(name)) n->setVisible(on);
    }

private:
    void setText(const std::string& name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }

    void playerHead(const char* holder, const PlayerHeadParams& p) {
        if (!ctx().cells) return;
        if (eng::Node* cell = placeCell(ctx().layouts, child(holder), "headBag03", "pnl01_a1"))
            fillPlayerHead(*ctx().cells, cell, p);
    }

    // A computer opponent's report carries no level (0): its head shows none rather than "Lv.0".
    static std::optional<int64_t> shownLevel(int64_t level) {
        return level > 0 ? std::optional<int64_t>(level) : std::nullopt;
    }

    void fillDefender(const ReportUser& d) {
        // For type 2 the user id is an NPC group id: name and picture come from the rules, not
        // from the report. Without rules such a defender falls through to the player branch.
        if (d.type == 2 && ctx().rules) {
            const auto name = getMainHeroNameByNpcGroupId(*ctx().rules, d.user_id);
            setText("bossName", name ? ctx().text.lan(Value(*name)) : "");
            playerHead("nodeBossHead",
                       PlayerHeadParams{.numLevel = shownLevel(d.usr_level),
                                        .picType = 2,
                                        .numPicId = getMainHeroPicIdByNpcGroupId(*ctx().rules, d.user_id)});
            return;
        }
        // Ids below 10 get the arena guard label whatever name the report holds; from 10 on an
        // empty name is replaced by the new player label.
        setText("bossName", d.user_id < 10 ? ctx().lan("竞技场守卫")
                                           : (d.user_name.empty() ? ctx().lan("新玩家") : d.user_name));
        playerHead("nodeBossHead", PlayerHeadParams{.numLevel = shownLevel(d.usr_level), .numPicId = d.avatar});
    }

    // The base shifts the row number: with base 20 the hero at index 2 goes to nodeRowItem23.
    // Heroes past the fifth have no row and are left out, though the sides' maxima are taken from
    // the whole report.
    void fillRows(const ReportUser& user, int base, const FightFigures& max) {
        for (size_t i = 0; i < user.hero.size() && i < 5; ++i) {
            eng::Node* row = child(fmt::format("nodeRowItem{}", base + static_cast<int>(i) + 1));
            if (!row) continue;
            const ReportHero& h = user.hero[i];
            row->setVisible(true);
            const std::array<std::tuple<const char*, const char*, int64_t, int64_t>, 3> figures = {{
                {"progBar01", "attackNum", h.outputs, max.outputs},
                {"progBar02", "healthNum", h.recover, max.recover},
                {"progBar03", "defendNum", h.hp_loss, max.hp_loss},
            }};
            for (const auto& [bar, num, value, top] : figures) {
                if (auto* b = dynamic_cast<eng::LoadingBar*>(row->findChildByName(bar)))
                    b->setPercent(figureBar(value, top));
                if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName(num)))
                    t->setString(getFormatNum(value));
            }
            if (ctx().cells)
                if (eng::Node* cell = placeCell(ctx().layouts, row->findChildByName("nodeHead"), "headBag01",
                                                "pnl01_headBag01"))
                    fillHeroHead(*ctx().cells, cell,
                                 HeadParams{.gid = h.gid, .numLevel = h.level, .isTouchEnabled = false});
        }
    }

    void play() {
        const Value raw = params().get("report");
        // Callback and panel manager are fetched while the panel is still open; closing comes
        // last.
        PanelCallback cb = callback("closeCallback");
        pnlMgr* panels = ctx().panels;
        replayFight(*pb_->mgr, raw, openedType(params()), params().get("resultData"), std::move(cb),
                    ctx().log);
        panels->close("battleStatics");
    }

    BattlePlaybackPtr pb_;
    std::optional<BattleReport> report_;
};

}  // namespace

void registerBattleStatics(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battleStatics", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleStatics>(ctx, playback);
    });
}

}  // namespace zq
