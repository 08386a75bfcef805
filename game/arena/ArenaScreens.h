#pragma once
// What the arena's screens share: the requests they send, the opponent views they open, the cells of other
// players they draw and the list reloads that keep their place.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "config/CfgRows.h"
#include "engine/ui/ScrollView2D.h"
#include "game/arena/ArenaFeature.h"
#include "game/core/Value.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

inline constexpr int64_t kArenaQuery = 0;
inline constexpr int64_t kArenaTeam = 22;
inline constexpr int64_t kArenaLog = 23;
inline constexpr int64_t kArenaReplay = 24;
inline constexpr int64_t kArenaOffer = 25;
// Reward cells of a rank band (arenaRewardItem: item1 to item5).
inline constexpr int kBandCells = 5;

class ArenaPanel : public Panel {
public:
    ArenaPanel(PanelContext& ctx, ArenaHooksPtr hooks)
        : Panel(ctx), hooks_(hooks ? std::move(hooks) : std::make_shared<ArenaHooks>()) {}

protected:
    // ReqArenaUserAction with an empty line-up; a reply after the panel left reaches nothing. False
    // without a network layer (nothing sent).
    bool arenaAction(std::function<void(bool ok, const Value& reply)> onReply, int64_t action,
                     int64_t targetUid = 0, int64_t battleTime = 0);
    // Action 22 for the player, then the enemy team popup over the stored `team`, only when the reply
    // carries one, so it never shows the previous player's.
    void showEnemyTeam(int64_t userId);
    // The reply's report played back as `type` with the result data; a reply without a report, or one
    // that does not read, plays nothing (a log line naming `who`).
    void playReport(const Value& reply, BattleType type, Value resultData, std::string_view who);
    // The ticket purchase: the item detail in its buy mode for the arena ticket.
    void buyAreneaTicket();
    // The closing of the selection and the log: action 0 again, stored whole, "arena_refresh" {isFirst
    // true}, then the close. A failed query closes without storing, so no network fault holds the player.
    void closeAfterRequery();
    // The row layout's cell `cellName` in a table cell, made once and kept under "item"; `wire` runs once.
    eng::Widget* rowItem(eng::TableViewCell& cell, const char* layout, const char* cellName,
                         const std::function<void(eng::Widget& item)>& wire);
    // The standard player head inside holder (made once): the user's level and avatar, or the empty head.
    void fillHead(eng::Node* holder, const Value* user);
    // The text of the label `name` below parent; nothing when there is none.
    static void setTextIn(eng::Node* parent, const char* name, const std::string& text);
    // A layout loaded outside the panel's binding: its fixed texts looked up here.
    void translateTexts(eng::Node& node);
    // A player's head picture, level and name (the guard text for guards, "新玩家" for no name).
    void fillPlayer(eng::Node* parent, const Value& user, const char* head, const char* level,
                    const char* name);
    // Reloads a list of `cells` rows: a first fill from the top in `firstMode`, a later one keeping its
    // scroll place clamped into the new range, without animation.
    void reloadList(TableViewWithBar& list, TableViewConfig& config, int cells, bool isFirst,
                    int firstMode = TableViewLoadModeReset);
    // The panel's list (a vertical table of rows of one height) in a layout holder, made once.
    void ensureList(eng::Node* holder, float width, float height, float rowHeight, std::string name,
                    std::function<void(eng::TableViewCell&, int)> fill);
    // Sizes the list's frame (the holder's parent) to `rows` rows of the list, up to `mostRows` (more
    // scroll), or to the empty state's room when there are none: what sits above the list moves with the
    // frame's top, what sits below stays. The empty label's picture ("imgEmpty" under it) stands centred on
    // it; with `emptyWidth`, the frame narrows to it while the list is empty (the close keeps its corner,
    // what is centred stays centred). Call before reloading the list.
    void fitFrameToRows(eng::Node* holder, size_t rows, float rowHeight, size_t mostRows, eng::Node* empty,
                        float emptyWidth = 0);
    // Sets a refresh key that redraws with the parameter's isFirst.
    void setRefresh(std::string key, std::function<void(bool isFirst)> redraw);
    // ---- Rank bands (the arena's and the championship's reward lists) ----------------------------------
    using RankBand = conf::t_kd_cfg_ranking_row;
    // The item cell inside a holder, made once.
    eng::Node* bandCell(eng::Node* holder);
    // The marks, the range label and the reward cells of one band; none clears them. `suffix` follows the
    // child names ("_my" for the own area).
    void fillBand(eng::Node* parent, const std::string& suffix, const RankBand* band,
                  const std::array<eng::Node*, kBandCells>& cells);
    // Row `index` (from 1) of a band list of layout arenaRewardItem; `isOwn` picks the own background
    // (none: every row the ordinary one). A reward cell's tap shows the gift's tip.
    void fillBandRow(eng::TableViewCell& cell, int index, const std::vector<const RankBand*>& bands,
                     const std::function<bool(const RankBand&)>& isOwn);
    void showBandTip(const RankBand* band, int i, const eng::Node* node);

    const Value arenaUser() const;
    double now() const;

    ArenaHooksPtr hooks_;
    float fullWidth_ = 0;  // the list frame's width with rows, as the layout draws it
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace zq
