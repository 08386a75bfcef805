// rankMain: the leaderboard hub, six tiles in a fixed arrangement (four faction boards in two columns, the
// tower and stage boards full width below), each with the board's name, its leader and score, the faction
// icon and a red dot while a milestone of the board waits to be claimed. Opened with the overview reply
// (an empty one after an error, so every tile is vacant). A tile's tap asks for the board's ranking and
// opens the board; rankMain_refreshRedPoint (category) redraws one tile's dot after a claim.
//
// Overview entries without idx, or of a category outside the six boards, are skipped with a log line. The
// tiles are built on the first opening and refilled on each.

#include <fmt/format.h>
#include <array>
#include <map>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/arena/RankScreens.h"
#include "game/config/CfgMgr.h"
#include "game/core/Formats.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/RuleContext.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// One tile's fixed data. The index in kTiles is the tile's position on screen and also picks its
// slot in tiles_ and its background picture, so reordering the rows changes all three together.
struct TileRow {
    RankType client;
    const char* layout;
    int64_t icon;  // 0: no faction icon
};
// Positions 1 to 6.
constexpr std::array<TileRow, 6> kTiles = {{{RankType::RANK_XJD, "rankMain2", 320011},
                                            {RankType::RANK_HSD, "rankMain2", 320012},
                                            {RankType::RANK_JT, "rankMain2", 320014},
                                            {RankType::RANK_XDH, "rankMain2", 320013},
                                            {RankType::RANK_WJ_SL, "rankMainItem", 0},
                                            {RankType::RANK_CK, "rankMainItem", 0}}};
// The height and gap make a row pitch of 270, and the width is the distance between the centres of
// the two columns. A tile's own width is read from its layout.
constexpr float kTileHeight = 265;
constexpr float kTileWidth = 350;
constexpr float kGap = 5;
constexpr float kTopBar = 90;

class rankMain final : public RankPanel {
public:
    using RankPanel::RankPanel;

    void init() override {
        if (auto* title = bind<eng::Text>("nodeTitle")) title->setString(ctx().lan("凯旋门"));
        list_ = bind<eng::ScrollView>("list");
        if (list_) {
            // The list takes the adapted screen height less the top bar: a height of 1280 would
            // leave 1190.
            list_->setContentSize({list_->getContentSize().width, static_cast<float>(ctx().define.adaptSize.height) - kTopBar});
            list_->setScrollBarEnabled(false);
        }
        onTap("sign", [this] {
            ctx().panels->open("commonHelp", Value::record({{"mode", Value(int64_t{kRankHelpMode})}}));
        });
        onTap("btnBack", [this] { onReturn(); });
    }

    void onEnter() override {
        // Cleared before reading, so a board absent from the new reply becomes vacant instead of
        // keeping the leader of the last opening.
        leaders_.clear();
        if (const Table* list = params().getTable("list").table())
            for (const auto& [i, e] : *list) {
                if (!e.has("idx") || !isRankCategory(e.getInt("idx"))) {
                    ctx().log.warn(fmt::format("rankMain: overview entry {} skipped: no board", i.toString()));
                    continue;
                }
                // If two entries name the same board, the one met later in the iteration replaces
                // the earlier one.
                leaders_[e.getInt("idx")] = e;
            }
        setHandler(keys::rankMain_refreshRedPoint, [this](const Value& category) {
            refreshRedPoint(category.asInt());
            return Value();
        });
        // Runs after leaders_ is filled, because laying out a tile also fills it from that map.
        layoutTiles();
        if (hooks_->guideLines && ctx().rules)
            hooks_->guideLines->checkGuideLine(*ctx().rules, GUIDE_LINE_TRIGGER_RANK, 4, [] {});
    }

    // The back key and the back button: the city's dots redrawn, the city's music again.
    void onReturn() override {
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"), true);
        close();
    }

private:
    // Places the six tiles from the top down, building those that don't exist yet. Four rows need
    // 4 * 270 - 5 = 1075; a taller view raises the content to its own height, so the tiles still
    // start at the top edge.
    void layoutTiles() {
        const float viewH = list_->getContentSize().height;
        const float contentH = std::max(4 * (kTileHeight + kGap) - kGap, viewH);
        const float mid = list_->getContentSize().width / 2;
        list_->setInnerContainerSize({list_->getContentSize().width, contentH});
        for (size_t p = 0; p < kTiles.size(); ++p) {
            eng::Widget* tile = tileAt(p);
            if (!tile) continue;
            const float w = tile->getContentSize().width;
            float x = 0, top = 0;
            if (p < 4) {
                // The column centres lie 175 left and right of the middle, and half the tile's
                // width is taken off to get its left edge. With a middle of 360 the centres are
                // 185 and 535.
                x = mid + (p % 2 == 0 ? -kTileWidth / 2 : kTileWidth / 2) - w / 2;
                // Whole-number division puts p 0 and 1 in row 0, and 2 and 3 in row 1.
                top = static_cast<float>(p / 2) * (kTileHeight + kGap);
            } else {
                x = 360 - w / 2;
                // The wide tiles take a row each: p 4 goes to row 2 and p 5 to row 3, whose top is
                // 3 * 270 = 810.
                top = static_cast<float>(p - 2) * (kTileHeight + kGap);
            }
            // Turns a distance from the top into a y measured from the bottom. With a content
            // height of 1075, row 0 lands at 810 and row 3 at 0.
            tile->setPosition(x, contentH - top - kTileHeight);
            fillTile(*tile, p);
            tile->setVisible(true);
        }
        // Comes after the inner size is set, as the top depends on it.
        list_->jumpToTop();
    }

    // Returns the tile of a position, building it on first use. A failed load is reported and not
    // remembered, so the next opening tries again.
    eng::Widget* tileAt(size_t p) {
        const TileRow& row = kTiles[p];
        if (tiles_[p]) return tiles_[p];
        eng::LayoutLoad load = createWidget(ctx().layouts, row.layout);
        auto* tile = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlRank01")) : nullptr;
        if (!tile) {
            ctx().error(std::string("rankMain: no tile layout ") + row.layout);
            return nullptr;
        }
        // Holds a reference while the tile moves from the loaded layout to the list; without it,
        // leaving the old parent could destroy the tile before addChild takes it.
        auto keep = tile->shared_from_this();
        tile->removeFromParent(false);
        // refreshRedPoint finds a tile by this tag, which is the client's board number and not the
        // category.
        tile->setTag(num(row.client));
        translateTexts(*tile);
        list_->addChild(keep);
        const int64_t category = rankCategoryOf(row.client);
        if (auto* pic = dynamic_cast<eng::Widget*>(tile->findChildByName("nodeRankImg01"))) {
            pic->setTag(static_cast<int>(category));
            cellTouch(
                pic, [this, category](eng::Widget&) { openBoard(category); },
                CellTouchParams{.originalScale = 1, .clickScale = 1}, ctx().touchEnv());
        }
        // Stored once the list holds the tile, since the array itself doesn't keep it alive.
        tiles_[p] = tile;
        return tile;
    }

    // Writes the changing parts of a tile again on each opening. Without an entry the score is 0,
    // the head gets null and the name is the vacant text.
    void fillTile(eng::Widget& tile, size_t p) {
        const TileRow& row = kTiles[p];
        const int64_t category = rankCategoryOf(row.client);
        auto leader = leaders_.find(category);
        const Value* entry = leader == leaders_.end() ? nullptr : &leader->second;
        setTextIn(&tile, "nodeRankName1", boardName(category));
        // The picture follows the position, counted from 1: p 0 loads rankBlock01.png.
        if (auto* pic = dynamic_cast<eng::ImageView*>(tile.findChildByName("nodeRankImg01")))
            pic->loadTexture(fmt::format("image/rank/rankBlock0{}.png", p + 1), eng::TextureResType::Local);
        const bool progress = isProgressRank(row.client);
        const int64_t score = entry ? entry->getInt("score") : 0;
        // The tower is tested by category before the general progress case, so it gets its own
        // wording. Without the config a progress board shows 0-0 whatever its score; the remaining
        // boards show the score as power.
        std::string scoreText = category == kRankBoardTower ? towerScoreText(score)
                                : progress && ctx().cfg     ? ctx().cfg->indexes().getStagePointInfoByTotal(score)
                                : progress                  ? std::string("0-0")
                                                            : getPowerShow(score);
        // Progress boards write to nodeLabel01 and the others to nodeLabel02; the unused label is
        // hidden below.
        setTextIn(&tile, progress ? "nodeLabel01" : "nodeLabel02", scoreText);
        show(tile, "nodeLabel01", progress);
        show(tile, "nodeLabel02", !progress);
        const Value user = entry ? entry->getTable("user") : Value();
        // An entry whose user has no user_id counts as vacant for head and name, though its score
        // is still shown.
        const bool hasLeader = user.isTable() && user.has("user_id");
        fillHead(tile.findChildByName("nodePlayerHead"), hasLeader ? &user : nullptr);
        setTextIn(&tile, "nodeRankName2",
                hasLeader ? getOtherUserName(ctx().text, user.getString("name")) : ctx().lan("虚位以待"));
        // With icon 0 no texture is loaded; the node is hidden and its height set to 0.
        if (auto* icon = dynamic_cast<eng::ImageView*>(tile.findChildByName("nodeCampIc"))) {
            if (row.icon)
                icon->loadTexture(fmt::format("image/special_plist/hero/hero_other/{}.png", row.icon),
                                  eng::TextureResType::Plist);
            else
                icon->setContentSize({icon->getContentSize().width, 0});
            icon->setVisible(row.icon != 0);
        }
        setRedPoint(tile, category);
    }

    void setRedPoint(eng::Node& tile, int64_t category) {
        // A board without a rank entry gets a null here and so shows no dot.
        const RankEntry* e = rankEntry(category);
        show(tile, "nodeImgRedPoint_a1", e && e->isCan);
    }

    // Converts the category to the client number, because that is what the tiles carry as their
    // tag. Positions with no tile built are passed over, and nothing but the dot is redrawn.
    void refreshRedPoint(int64_t category) {
        const int tag = static_cast<int>(num(rankClientOf(category)));
        for (eng::Widget* tile : tiles_)
            if (tile && tile->getTag() == tag) setRedPoint(*tile, category);
    }

    // The board opens from the reply callback, so a tap alone shows nothing yet. The category
    // handed to rankCamp is taken from the reply and converted to the client number; the whole
    // reply goes along as msg.
    void openBoard(int64_t category) {
        boardAction(
            [this](const Value& reply) {
                ctx().panels->open("rankCamp",
                                   Value::record({{"category", Value(num(rankClientOf(replyCategory(reply))))},
                                                  {"msg", reply}}));
            },
            kBoardRanking, category);
    }

    // A name missing from the layout is ignored, so one fill routine can serve both tile layouts.
    static void show(eng::Node& parent, const char* name, bool on) {
        if (eng::Node* n = parent.findChildByName(name)) n->setVisible(on);
    }

    eng::ScrollView* list_ = nullptr;
    // Same order and size as kTiles; null until the tile is built, then kept for later openings.
    std::array<eng::Widget*, 6> tiles_{};
    // Overview entries by category, not by client number or position.
    std::map<int64_t, Value> leaders_;
};

}  // namespace

// The factory keeps its own copy of the shared hooks pointer and gives it to each panel it makes.
// onEnter reads through that pointer, so it has to be set.
void registerRankMain(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("rankMain", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<rankMain>(ctx, hooks);
    });
}

}  // namespace zq
