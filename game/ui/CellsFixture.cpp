/*
 * Places one cell of each kind on a grid in init and afterwards only refills those same nodes.
 * fillAll picks the heroes to show and writes every cell; fillItems and fillEquipment redo their
 * own row and also run when their data field changes. The cells are held as raw pointers owned by
 * the grid, and the first four rows share one column index. Tap handlers look up the hero or the
 * selection by that index when the tap comes, so a refill needs no new handlers.
 */
#include "game/ui/CellsFixture.h"

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HaloBar.h"
#include "game/ui/HeroCards.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"

namespace zq {

namespace {

constexpr float kLeft = 20;
constexpr float kStep = 116;

class FixtureCells final : public Panel {
public:
    FixtureCells(PanelContext& ctx, std::shared_ptr<FixtureJournal> journal)
        : Panel(ctx), journal_(std::move(journal)) {}

    void init() override {
        lblTapped_ = bind<eng::Text>("lblTapped");
        grid_ = bind("nodeGrid");
        onTap("btnRefill", [this] {
            fillAll();
            log("refill");
        });
        // Without a grid or a cell environment nothing is placed. The cell vectors then stay
        // empty, which is what the fill methods test before they touch anything.
        if (!grid_ || !ctx().cells) return;
        const TouchEnv env = ctx().touchEnv();
        for (int i = 0; i < kCellsFixtureColumns; ++i) {
            eng::Node* head = place("headBag01", "pnl01_headBag01", i, 0);
            // Pushed even when null, because position i in the vector must stay column i for the
            // fills and the handlers.
            heads_.push_back(head);
            auto* picture = head ? dynamic_cast<eng::Widget*>(head->findChildByName("nodeCardImg")) : nullptr;
            cellTouch(
                picture,
                [this, i](eng::Widget&) {
                    // seqnos_ is read at the tap, so the handler follows a refill. A column with
                    // no hero reports "tap:0".
                    const std::string what =
                        "tap:" + std::to_string(i < int(seqnos_.size()) ? seqnos_[i] : 0);
                    lblTapped_->setString(what);
                    log(what);
                },
                {}, env);
            eng::Node* listHead = place("headBag02", "pnlHeadBag02", i, 1);
            listHeads_.push_back(listHead);
            cellTouch(
                dynamic_cast<eng::Widget*>(listHead),
                [this, i](eng::Widget&) {
                    // Only the flag and its look change here; the next fillAll sets both back to
                    // unselected.
                    selected_[i] = !selected_[i];
                    setListHeroHeadSelected(*ctx().cells, listHeads_[i], selected_[i]);
                    log("select:" + std::to_string(i));
                },
                {}, env);
            items_.push_back(place("bagItem", "nodeBagBg", i, 2));
            equips_.push_back(place("bagItem", "nodeBagBg", i, 3));
        }
        // Fractional columns spread the wider spacing: columns 0, 1.5 and 3 give x = 20, 194 and
        // 368.
        for (int i = 0; i < 3; ++i) cards_.push_back(place("card", "pnl01", i * 1.5f, 5.0f));
        skill_ = place("skillItem", "pnlSkillItem", 4.6f, 4.4f);
        halo_ = place("haloBag", "nodeHalo", 1.2f, 6.4f);
        stars_ = place("equipStar", "", 4.8f, 6.6f);
    }

    void onEnter() override {
        lblTapped_->setString("");
        fillAll();
        watchField("items", [this](const Value&, bool) { fillItems(); });
        watchField("my_equip", [this](const Value&, bool) { fillEquipment(); });
    }

private:
    // A template's tree placed at a grid slot; the cell is its child `cellName` (the root when empty).
    eng::Node* place(std::string_view layout, std::string_view cellName, float column, float row) {
        // A template that fails to load is reported and gives null, so one bad layout costs its
        // own cell and not the panel.
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        if (!load) {
            ctx().error("fixtureCells: " + load.error);
            return nullptr;
        }
        // Rows count down from the top edge of the grid: row 0 lies 140 below it and row 5 lies
        // 840 below it.
        load.root->setPosition({kLeft + column * kStep, grid_->getContentSize().height - (row + 1) * 140});
        // The grid now shares ownership of the tree, so the raw pointer returned below outlives
        // `load`.
        grid_->addChild(load.root);
        return cellName.empty() ? load.root.get() : load.root->findChildByName(cellName);
    }

    void fillAll() {
        const CellEnv* env = ctx().cells;
        if (!env || heads_.empty()) return;
        seqnos_.clear();
        // The walk has no early exit; the size test just stops collecting after six heroes.
        forEachHero(ctx().data, [this](const HeroView& h) {
            if (seqnos_.size() < size_t(kCellsFixtureColumns)) seqnos_.push_back(h.seqno());
        });
        for (int i = 0; i < kCellsFixtureColumns; ++i) {
            selected_[i] = false;
            const bool held = i < int(seqnos_.size());
            const std::optional<int64_t> seqno = held ? std::optional<int64_t>(seqnos_[i]) : std::nullopt;
            // A column past the held heroes gets gid 0 with the plus sign. Touch is on for column
            // 0 alone, whether or not a hero stands there.
            HeadParams head = held ? HeadParams{.seqno = seqno, .isTouchEnabled = i == 0}
                                   : HeadParams{.gid = 0, .isShowPlus = true, .isTouchEnabled = i == 0};
            fillHeroHead(*env, heads_[i], head);
            // The list row reuses the same parameters with touch and selection off, in step with
            // selected_[i] cleared above.
            head.isSelected = false;
            head.isTouchEnabled = false;
            fillListHeroHead(*env, listHeads_[i], head);
        }
        for (size_t i = 0; i < cards_.size(); ++i)
            fillHeroCard(*env, cards_[i],
                         i < seqnos_.size() ? CardParams{.seqno = seqnos_[i]} : CardParams{.gid = 0});
        // Stays 0 when no hero is held or the first hero has no config row, and the skill cell is
        // filled with that 0.
        int64_t skillId = 0;
        if (!seqnos_.empty())
            if (const auto* row = env->hero(HeroView(*ctx().data.peek("my_hero", KeyRef(seqnos_[0]))).gid()))
                skillId = row->SkillActive;
        fillSkillCell(*env, skill_,
                      SkillCellParams{.skillId = skillId, .isShowName = true, .isShowLevel = true});
        fillHaloBar(*env, halo_, std::nullopt, HaloLights{3, 3, 3, 1, 0});
        showEquipStarsOfMax(*env, stars_, 2, 5);
        fillItems();
        fillEquipment();
    }

    void fillItems() {
        const CellEnv* env = ctx().cells;
        if (!env || items_.empty()) return;
        std::vector<int64_t> ids;
        // Kept in a named local because the loop walks a table reached through it.
        const Value held = ctx().data.get("items");
        // Takes the first six entries with a positive "cur". When a count falls to 0 the item
        // drops out and the later ones move one column left.
        for (auto [id, item] : *held.table())
            if (ids.size() < size_t(kCellsFixtureColumns) && item.isTable() && item.getInt("cur", 0) > 0)
                ids.push_back(id.asInt());
        for (int i = 0; i < kCellsFixtureColumns; ++i) {
            // Columns past the last id are filled with nullopt rather than skipped, so a cell does
            // not go on showing an item that is gone.
            if (i < int(ids.size()))
                fillItemCell(*env, items_[i], ItemParams{.cat = 1, .itemId = ids[i], .isShowNum = true});
            else
                fillItemCell(*env, items_[i], std::nullopt);
        }
    }

    void fillEquipment() {
        const CellEnv* env = ctx().cells;
        if (!env || equips_.empty()) return;
        std::vector<int64_t> pieces;
        const Value held = ctx().data.get("my_equip");
        // At most four pieces are taken, since the last two columns are kept for the gift and the
        // typed slot.
        for (auto [seqno, piece] : *held.table())
            if (pieces.size() < size_t(kCellsFixtureColumns - 2) && piece.isTable())
                pieces.push_back(seqno.asInt());
        for (int i = 0; i < kCellsFixtureColumns; ++i) {
            // The default for a column without a piece. With two pieces held, columns 0 and 1 show
            // them, 2 and 3 keep this default, 4 shows the gift and 5 adds an equipment type.
            ItemParams p{.cat = static_cast<int64_t>(GiftType::GiftTypeEquip), .equipGid = 0};
            if (i < int(pieces.size())) {
                p.equipUUID = pieces[i];
                // A held piece is named by its UUID, so the default gid of 0 is cleared.
                p.equipGid = std::nullopt;
            } else if (i == kCellsFixtureColumns - 2) {
                // Replaces the whole record, so no equipment category or gid is left beside the
                // gift.
                p = ItemParams{.gift = Gift{.category = 2, .id = 0, .count = 1234567, .extra = {}},
                               .isShowNum = true};
            } else if (i == kCellsFixtureColumns - 1) {
                p.equipType = static_cast<int64_t>(EquipType::EquipTypeKZ);
            }
            fillItemCell(*env, equips_[i], p);
        }
    }

    void log(const std::string& what) {
        // The journal may be null. Events carry the panel name in front, as in
        // "fixtureCells.refill".
        if (journal_) journal_->events.push_back(std::string(kCellsFixture) + "." + what);
    }

    std::shared_ptr<FixtureJournal> journal_;
    eng::Text* lblTapped_ = nullptr;
    eng::Node* grid_ = nullptr;
    // Entries can be null where a template failed to load or lacked the named child.
    std::vector<eng::Node*> heads_, listHeads_, items_, equips_, cards_;
    eng::Node* skill_ = nullptr;
    eng::Node* halo_ = nullptr;
    eng::Node* stars_ = nullptr;
    // The heroes shown, by column, rebuilt by fillAll; shorter than six when fewer are held.
    std::vector<int64_t> seqnos_;
    bool selected_[kCellsFixtureColumns] = {};
};

}  // namespace

void registerCellsFixture(popInfo& rows, PanelFactory& panels, std::shared_ptr<FixtureJournal> journal) {
    rows.set(std::string(kCellsFixture),
             PanelRow{.path = "game.ui.fixture.fixtureCells", .swallowTouches = true, .adaptType = 1});
    // The factory captures the journal, so every panel it makes writes to the same one, and the
    // events remain after a panel is gone.
    panels.add(std::string(kCellsFixture),
               [journal](PanelContext& c) { return std::make_shared<FixtureCells>(c, journal); });
}

}  // namespace zq
