#pragma once
// heroList: the hero tab, bottom page 5. Declared here for the tutorial, which reads the card it points at:
// the row and column of the tutorial hero's card and the owned table's row cells (the card is the row
// cell's child "item" + column).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/hero/HeroHooks.h"
#include "game/hero/HeroTab.h"
#include "game/tutorial/GuideTargets.h"
#include "game/ui/BottomPage.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

class heroList final : public BottomPage, public GuideTargetSource {
public:
    heroList(PanelContext& ctx, std::shared_ptr<const HeroHooks> hooks);

    void init() override;
    void onEnter() override;
    void onExit() override;
    void btnEvent_bottomClose() override { closeTab(); }
    // The tab's own close: the tutorial tip, the new-hero marks and the city's hooks, then the manager's.
    void closeTab();

    // ---- Read by the tutorial
    int64_t guide_cell_index = 1;
    int64_t guide_cell_i = 1;
    // Row number -> row cell of the owned table, emptied at each reload of that table.
    std::map<int64_t, eng::WeakNode> guide_cellTable1;
    eng::Node* guideGridItem(int which, int64_t) const override {
        const auto it = which == 1 ? guide_cellTable1.find(guide_cell_index) : guide_cellTable1.end();
        eng::NodePtr cell = it == guide_cellTable1.end() ? nullptr : it->second.lock();
        return cell ? cell->getChildByName("item" + std::to_string(guide_cell_i)) : nullptr;
    }

    // ---- The state the screen shows
    int64_t heroMode() const { return heroMode_; }
    int64_t showForceType() const { return showForceType_; }
    int64_t gonextindex() const { return gonextindex_; }
    const std::vector<StoryTarget>& showDataPos() const { return gallery_.targets; }
    TableViewWithBar* ownedTable() const { return table1_.get(); }
    TableViewWithBar* galleryTable() const { return table2_.get(); }

private:
    struct Slot;
    void setView(int64_t mode);
    // The heroes whose red dots are worth asking about.
    std::vector<int64_t> needCheckList() const;
    void reset();
    void refreshUI(bool isFirst);
    void refreshRedPoint();
    void drawOwned();
    void drawGallery(bool isFirst);
    void drawDotsAndCounter();
    void fillOwnedRow(eng::TableViewCell& cell, int index);
    eng::TableViewCellPtr galleryCell(AnimatedTableView& view, int idx);
    eng::Node* cardSlot(eng::TableViewCell& cell, int k, bool gallery);
    void tapCard(int64_t number, bool gallery);
    void openHeroInfo(int64_t showIndex);
    Value showListOf(bool gallery) const;
    void buyCapacity();
    void sendCapacityPurchase();
    void goNextStory();
    float tableHeight(bool gallery) const;
    void readDots();
    bool isDotted(int64_t seqno) const;
    void toast(const std::string& text) const;

    std::shared_ptr<const HeroHooks> hooks_;
    int64_t heroMode_ = 1;
    int64_t showForceType_ = 63;
    int64_t gonextindex_ = 0;
    int64_t openEvent_ = 0;
    std::vector<int64_t> needCheck_;
    std::vector<int64_t> dotted_;        // those of needCheck_ whose dot shows
    bool dotsFresh_ = false;             // dotted_ read for this redraw: the counter's dot need not ask again
    std::vector<OwnedHeroEntry> owned_;  // every own hero, in order
    std::vector<OwnedHeroEntry> showData1_;  // those of the faction filter
    std::vector<GalleryEntry> galleryAll_;
    GalleryLayout gallery_;
    TableViewConfigPtr config1_, config2_;
    std::shared_ptr<TableViewWithBar> table1_, table2_;
    // The own and the gallery card, copied into every row slot.
    CellPrototype card_{"card"}, card2_{"card2"};
    eng::Node* menuTop_ = nullptr;
    eng::Node* menuHero_ = nullptr;
    eng::Node* holder1_ = nullptr;
    eng::Node* holder2_ = nullptr;
    eng::Node* bottom_ = nullptr;
    eng::Node* btnStory_ = nullptr;
};

}  // namespace zq
