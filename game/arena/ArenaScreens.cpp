/*
 * Gives the arena's panels their common machinery for requests, replays, lists and reward bands.
 * Requests go out through arenaAction, and their replies end in the stored "arena" record, in
 * another panel or in the playback. A list is built in steps: ensureList creates the table once,
 * fitFrameToRows sizes it, and reloadList then fills it; these share list_, config_ and
 * fullWidth_. Row widgets are made once per table cell and reused, so anything that differs
 * between rows has to be written again on each fill.
 */
#include "game/arena/ArenaScreens.h"

#include "game/arena/ChampionshipScreens.h"
#include "game/arena/RankScreens.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattleReport.h"
#include "game/config/RankCfg.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/data/RuleContext.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {

// The return value tells whether a request went out, not whether it succeeded. On false onReply is
// never called, so a caller that waits for the reply to finish its work must handle that case
// itself, as closeAfterRequery does.
bool ArenaPanel::arenaAction(std::function<void(bool ok, const Value& reply)> onReply, int64_t action,
                             int64_t targetUid, int64_t battleTime) {
    if (!ctx().apis) return false;
    ctx().apis->ArenaApi.ArenaUserAction(
        whileShown([onReply = std::move(onReply)](const RpcRet& ret, const Value& reply) {
            onReply(ret.retcode == WCODE::OK, reply);
        }),
        action, targetUid, battleTime, TeamHeros{});
    return true;
}

void ArenaPanel::showEnemyTeam(int64_t userId) {
    arenaAction(
        [this](bool ok, const Value& reply) {
            if (!ok) return;
            const Value team = reply.getTable("team");
            if (!team.isTable()) {
                ctx().log.warn("arena: the team reply carries no team; the enemy team does not open");
                return;
            }
            // Stored before the popup opens, because the popup draws from the stored team.
            ctx().data.get("arena").set("team", team);
            if (ctx().panels) ctx().panels->open("arenaEnemyTeam", Value::record({{"data", reply}}));
        },
        kArenaTeam, userId);
}

void ArenaPanel::playReport(const Value& reply, BattleType type, Value resultData, std::string_view who) {
    const Value report = reply.getTable("report");
    const BattlePlayback* pb = hooks_->playback.get();
    if (!report.isTable() || !pb || !pb->mgr) {
        ctx().log.warn(std::string(who) + ": the replay reply has no report; nothing plays");
        return;
    }
    // A table under "report" is not yet proof of a playable report: the parse can still fail, and
    // nothing reaches the playback until it has succeeded. The raw table is passed on beside the
    // parsed form.
    auto parsed = readBattleReport(report, ctx().log);
    if (!parsed) {
        ctx().log.warn(std::string(who) + ": the replay's report does not read; nothing plays");
        return;
    }
    pb->mgr->setMsg(PlaybackRequest{.report = std::move(*parsed),
                                    .battleType = type,
                                    .resultData = std::move(resultData),
                                    .closeCallback = {}},
                    report);
}

void ArenaPanel::buyAreneaTicket() {
    if (!ctx().panels) return;
    const Gift ticket{num(GiftType::GiftTypeItem), num(ItemId::ItemId_AreneaTicket), 0, Value()};
    ctx().panels->open("commonProp", Value::record({{"gift", ticket.toValue()}, {"mode", Value(int64_t{1})}}));
}

void ArenaPanel::closeAfterRequery() {
    const bool sent = arenaAction(
        [this](bool ok, const Value& reply) {
            if (ok) {
                // The record is stored before the refresh is called, so a redraw started by it
                // reads the new values. The close comes last and runs for a failed reply too.
                ctx().data.setDataByField("arena", reply);
                ctx().otherHandler.call(keys::arena_refresh, Value::record({{"isFirst", Value(true)}}));
            }
            close();
        },
        kArenaQuery);
    // Nothing was sent, so no reply will arrive to close the panel; without this line it would
    // stay open.
    if (!sent) close();
}

eng::Widget* ArenaPanel::rowItem(eng::TableViewCell& cell, const char* layout, const char* cellName,
                                 const std::function<void(eng::Widget& item)>& wire) {
    // A reused table cell already carries its widget, which is returned without running wire
    // again. Handlers attached in wire must therefore not capture a row's index or data;
    // fillBandRow reads the row from the sender's tag instead.
    if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("item"))) return have;
    eng::LayoutLoad load = createWidget(ctx().layouts, layout);
    if (!load) {
        ctx().error(std::string(layout) + ": " + load.error);
        return nullptr;
    }
    auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName(cellName));
    if (!item) {
        ctx().error(std::string(layout) + ": no cell " + cellName);
        return nullptr;
    }
    // Keeps the widget alive between leaving the loaded layout and joining the cell; the rest of
    // the layout is dropped when load goes out of scope.
    auto keep = item->shared_from_this();
    item->removeFromParent(false);
    item->setName("item");
    item->setPosition(0, 0);
    item->setAnchorPoint({0, 0});
    cell.addChild(keep);
    translateTexts(*item);
    if (wire) wire(*item);
    return item;
}

void ArenaPanel::setTextIn(eng::Node* parent, const char* name, const std::string& text) {
    if (auto* t = parent ? dynamic_cast<eng::Text*>(parent->findChildByName(name)) : nullptr) t->setString(text);
}

void ArenaPanel::translateTexts(eng::Node& node) {
    for (const auto& c : node.getChildren()) {
        // Only a string that passes as a text id is replaced; other labels keep what they hold.
        // The walk covers the children of node, not node itself.
        if (auto* label = dynamic_cast<eng::Text*>(c.get());
            label && !label->getString().empty() && ctx().text.isTextIdKey(label->getString()))
            label->setString(ctx().text.lan(label->getString()));
        translateTexts(*c);
    }
}

void ArenaPanel::fillPlayer(eng::Node* parent, const Value& user, const char* head, const char* level,
                            const char* name) {
    if (!parent) return;
    const GameUserInfo info = getGameUserInfo(ctx().text, user);
    if (ctx().cfg)
        setPlayerIconPic(*ctx().cfg, dynamic_cast<eng::Widget*>(parent->findChildByName(head)), info.avatar, 1);
    // A guard has no level of its own: no "0" under its head.
    if (auto* lvl = dynamic_cast<eng::Text*>(parent->findChildByName(level))) {
        lvl->setString(std::to_string(info.usr_lvl));
        lvl->setVisible(info.usr_lvl > 0);
    }
    setUserName(ctx().text, parent->findChildByName(name), info.name);
}

void ArenaPanel::reloadList(TableViewWithBar& list, TableViewConfig& config, int cells, bool isFirst,
                            int firstMode) {
    AnimatedTableView* view = list.tableView();
    if (!view) return;
    // Read before the reload, which may move the list, so that the old place can be put back
    // afterwards.
    const float before = view->getContentOffset().y;
    // The scroll range below is computed from this config, so the row count has to be current
    // first.
    config.CELL_NUM = cells;
    if (isFirst) {
        view->reloadDataByLoadMode(firstMode);
        return;
    }
    view->reloadDataByLoadMode(TableViewLoadModeReset);
    // A list that has become shorter may no longer reach the old offset; the clamp stops it from
    // resting beyond its last row.
    view->setContentOffset({0, getTableViewMinAndMaxOffestY(config, ctx().log).clamp(before)});
}

void ArenaPanel::ensureList(eng::Node* holder, float width, float height, float rowHeight, std::string name,
                            std::function<void(eng::TableViewCell&, int)> fill) {
    // Only the first call with a holder takes effect: sizes and fill callback passed later are
    // ignored. The callback should thus read the panel's current data, not a copy captured when
    // the list was made.
    if (list_ || !holder) return;
    config_ = std::make_shared<TableViewConfig>(TableViewConfig{
        .TABLE_VIEW_WIDTH = width, .TABLE_VIEW_HEIGHT = height, .CELL_WIDTH = width, .CELL_HEIGHT = rowHeight});
    list_ = TableViewWithBar::create(WidgetEnv::of(ctx()), {.TableViewConfig = config_,
                                                            .parent = holder,
                                                            .refreshcell = std::move(fill),
                                                            .name = std::move(name),
                                                            .direction = eng::ScrollDirection::Vertical});
}

// Works by differences from the present sizes, so a repeated call with the same rows moves
// nothing. With rowHeight 100 and mostRows 4, six rows give a height of 400; if the holder was 300
// high, dy is 100, the frame grows by 100 and whatever stood at or above the holder's old top
// rises by 100.
void ArenaPanel::fitFrameToRows(eng::Node* holder, size_t rows, float rowHeight, size_t mostRows,
                                eng::Node* empty, float emptyWidth) {
    // The empty state's room: the crate over its line; the band at the frame's right edge (the close).
    constexpr float kEmptyRoom = 280, kEmptyLineY = 40, kPictureGap = 16, kRightBand = 60;
    eng::Node* frame = holder ? holder->getParent() : nullptr;
    if (!frame) return;
    const eng::Size was = holder->getContentSize(), frameWas = frame->getContentSize();
    // 0 means not yet recorded. The width is taken on the first call, before the frame can be
    // narrowed, so that a later fill with rows can restore it.
    if (fullWidth_ == 0) fullWidth_ = frameWas.width;
    const float height = rows == 0 ? kEmptyRoom : static_cast<float>(std::min(rows, mostRows)) * rowHeight;
    const float width = rows == 0 && emptyWidth > 0 ? emptyWidth : fullWidth_;
    const float dy = height - was.height, dx = width - frameWas.width;
    // The old top edge, which takes the holder's position as its bottom edge. It must be computed
    // before the holder is resized below.
    const float top = holder->getPositionY() + was.height;
    for (const eng::NodePtr& c : frame->getChildren()) {
        if (c.get() == holder) continue;
        if (c->getPositionY() >= top) c->setPositionY(c->getPositionY() + dy);
        const float x = c->getPositionX();
        // When a frame of 900 narrows to 600, dx is -300: a child at 860 lies in the right band
        // and goes to 560, still 40 from the edge; one at 450 goes to 300, still the centre; one
        // at 200 stays.
        if (x > frameWas.width - kRightBand)
            c->setPositionX(x + dx);
        else if (x > frameWas.width / 3)
            c->setPositionX(x + dx / 2);
    }
    frame->setContentSize({width, frameWas.height + dy});
    holder->setContentSize({was.width + dx, height});
    // The config's height must follow the view's, because reloadList derives its scroll range from
    // the config; this is why the fitting comes before the reload.
    if (list_) {
        list_->tableView()->setContentSize({list_->tableView()->getContentSize().width + dx, height});
        if (config_) config_->TABLE_VIEW_HEIGHT = height;
    }
    if (!empty) return;
    empty->setPositionY(holder->getPositionY() + kEmptyLineY);
    if (eng::Node* picture = empty->getChildByName("imgEmpty"))
        picture->setPosition(empty->getContentSize().width / 2, empty->getContentSize().height + kPictureGap);
}

void ArenaPanel::setRefresh(std::string key, std::function<void(bool isFirst)> redraw) {
    setHandler(std::move(key), [redraw = std::move(redraw)](const Value& p) {
        redraw(p.getBool("isFirst"));
        return Value();
    });
}

eng::Node* ArenaPanel::bandCell(eng::Node* holder) {
    return holder ? placeCell(ctx().layouts, holder, "bagItem", "nodeBagBg") : nullptr;
}

void ArenaPanel::fillBand(eng::Node* parent, const std::string& suffix, const RankBand* band,
                          const std::array<eng::Node*, kBandCells>& cells) {
    if (!parent) return;
    // A null band gives an empty label, and the steps below then hide the marks and cells and
    // blank the text, so a reused row keeps nothing of its former band. Medal 2 shows imgRank2
    // alone with no range text; medal 0 shows the text alone.
    const RankBandLabel label = band ? rankBandLabel(*band) : RankBandLabel{};
    for (int r = 1; r <= 3; ++r)
        if (eng::Node* mark = parent->findChildByName(fmt::format("imgRank{}{}", r, suffix)))
            mark->setVisible(band && label.medal == r);
    if (auto* t = dynamic_cast<eng::Text*>(parent->findChildByName("lblRange" + suffix)))
        t->setString(band && label.medal == 0 ? label.text : std::string());
    for (int i = 0; i < kBandCells; ++i) {
        if (!cells[i]) continue;
        // A band with three rewards shows cells 0 to 2 and hides 3 and 4. Rewards beyond
        // kBandCells are not drawn.
        const bool shown = band && static_cast<size_t>(i) < band->Reward.size();
        cells[i]->setVisible(shown);
        if (shown && ctx().cells) {
            const Gift& g = band->Reward[static_cast<size_t>(i)];
            fillItemCell(
                *ctx().cells, cells[i],
                ItemParams{.cat = g.category, .itemId = g.id, .showNum = g.count, .isShowNum = true});
        }
    }
}

void ArenaPanel::fillBandRow(eng::TableViewCell& cell, int index, const std::vector<const RankBand*>& bands,
                             const std::function<bool(const RankBand&)>& isOwn) {
    // The tap handlers keep this pointer for as long as the cell lives, so bands must be a
    // long-lived vector, such as a panel's member, and never a temporary. Its contents may change
    // between fills.
    const std::vector<const RankBand*>* list = &bands;
    eng::Widget* item = rowItem(cell, "arenaRewardItem", "pnl01", [this, list](eng::Widget& it) {
        for (int i = 0; i < kBandCells; ++i)
            if (auto* w = dynamic_cast<eng::Widget*>(bandCell(it.findChildByName(fmt::format("item{}", i + 1)))))
                cellTouch(
                    w,
                    [this, i, list](eng::Widget& sender) {
                        // The tag holds the row's index from 1, so tag 4 means entry 3 of the
                        // list. The bounds are checked at tap time, because the list may have
                        // shrunk since the row was drawn.
                        const size_t at = static_cast<size_t>(sender.getTag());
                        if (at >= 1 && at <= list->size()) showBandTip((*list)[at - 1], i, &sender);
                    },
                    {}, ctx().touchEnv());
    });
    if (!item) return;
    // A negative index becomes a huge size_t and fails the upper bound, so it hides the row just
    // as 0 or an index past the end does.
    const size_t at = static_cast<size_t>(index);
    const RankBand* band = at >= 1 && at <= bands.size() ? bands[at - 1] : nullptr;
    item->setVisible(band != nullptr);
    if (!band) return;
    std::array<eng::Node*, kBandCells> cells{};
    // The tag is written on every fill, since the same cell may now stand for another row and the
    // tap handler has no other way to know which.
    for (int i = 0; i < kBandCells; ++i)
        if ((cells[i] = bandCell(item->findChildByName(fmt::format("item{}", i + 1))))) cells[i]->setTag(index);
    fillBand(item, "", band, cells);
    const bool own = isOwn && isOwn(*band);
    if (eng::Node* bg = item->findChildByName("imgBgOwn")) bg->setVisible(own);
    if (eng::Node* bg = item->findChildByName("imgBgOther")) bg->setVisible(!own);
}

void ArenaPanel::showBandTip(const RankBand* band, int i, const eng::Node* node) {
    // A tap can fall on a cell for which the band has no reward, so the index is checked against
    // this band and not against kBandCells.
    if (!band || static_cast<size_t>(i) >= band->Reward.size() || !ctx().rules) return;
    showCommonInfoTipsByGift(
        *ctx().rules,
        [this](std::string_view panel, PanelParams params) { ctx().panels->open(panel, std::move(params)); },
        GiftTipParams{.gift = band->Reward[static_cast<size_t>(i)], .node = node, .nodeSize = {}, .pos = {}});
}

void ArenaPanel::fillHead(eng::Node* holder, const Value* user) {
    eng::Node* cell = holder ? placeCell(ctx().layouts, holder, "headBag03", "pnl01_a1") : nullptr;
    if (!cell || !ctx().cells) return;
    // A user_id of 0 counts as no player and gets the empty head, the same as a null user.
    if (user && user->getInt("user_id") != 0)
        fillPlayerHead(
            *ctx().cells, cell,
            PlayerHeadParams{
                .numLevel = user->getInt("usr_lvl"), .picType = {}, .numPicId = user->getInt("avatar", 1)});
    else
        fillPlayerHead(*ctx().cells, cell, PlayerHeadParams{.numLevel = {}, .picType = -1, .numPicId = {}});
}

// A missing record and one that is not a table both come back as an empty Value, so callers have
// one case to test.
const Value ArenaPanel::arenaUser() const {
    const Value* user = ctx().data.peek("arena", "arena_user");
    return user && user->isTable() ? *user : Value();
}

double ArenaPanel::now() const {
    // Without rules the time reads 0, which lies before any real start or reset time.
    return ctx().rules ? ctx().rules->now() : 0.0;
}

void requeryArenaAfterReconnect(GameApis& apis, dataMgr& data, bool arenaUnlocked) {
    if (!arenaUnlocked) return;
    // No panel guards this reply, unlike those of arenaAction, so data must live until it arrives.
    apis.ArenaApi.ArenaUserAction(
        [&data](const RpcRet& ret, const Value& reply) {
            if (ret.retcode == WCODE::OK) data.setDataByField("arena", reply);
        },
        kArenaQuery, 0, 0, TeamHeros{});
}

// The same hooks object goes to the rank and championship panels too. Panels registered without it
// take nothing from the hooks.
void registerArenaPanels(PanelFactory& panels, ArenaHooksPtr hooks) {
    registerArena(panels, hooks);
    registerArenaSelect(panels, hooks);
    registerArenaEnemyTeam(panels);
    registerArenaReward(panels);
    registerArenaVideoList(panels, hooks);
    registerRankMain(panels, hooks);
    registerRankCamp(panels, hooks);
    registerRankCampPop(panels, hooks);
    registerRankCampPop2(panels);
    registerRankArena(panels);
    registerChampionshipReward(panels);
    registerChampionshipPanels(panels, hooks);
}

}  // namespace zq
