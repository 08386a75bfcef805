// heroInfoView: a hero known only by {gid, level, equips, mode}: name, job, power, head, and on two tabs
// the attributes with the equipment and story, or the skills. Opened by name only (tests and the command
// line). A tier without a row does not open (logged). Holding a skill shows its tooltip; a touch that
// begins outside the body closes the viewer.

#include <fmt/format.h>

#include <array>
#include <utility>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroSkills.h"
#include "game/hero/HeroWheelTurn.h"
#include "game/hero/SkillTipsOpen.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HeroPics.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/Tabs.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

namespace {

// Indexed by skill slot, 0 to 3: hitSkill passes the entry of the touched slot to openSkillTips,
// so the order here has to follow the order of the slots in the skill record.
constexpr std::array<const char*, 4> kSkillKeys = {"SkillActive", "SkillPas1", "SkillPas2", "SkillPas3"};
constexpr float kStoryWidth = 580;
// The rates beside the attribute tab's base values, by value label: hit, dodge, crit and armour break.
constexpr std::array<std::pair<int, HeroRate>, 4> kRateLabels = {
    {{1, HeroRate::Dex}, {2, HeroRate::Agl}, {3, HeroRate::Cri}, {5, HeroRate::DefBreak}}};

// Gives the x of each shown skill in slot order, not left to right: with three skills slot 0 sits
// in the middle at 317.5, slot 1 left of it at 169 and slot 2 right at 466. A count outside 1 to 4
// gives an empty list, which makes fillSkills hide all four nodes.
std::vector<float> skillPositions(int n) {
    switch (n) {
        case 1:
            return {317.5f};
        case 2:
            return {243.5f, 392};
        case 3:
            return {317.5f, 169, 466};
        case 4:
            return {95, 243.5f, 392, 540.5f};
        default:
            return {};
    }
}

// init binds the layout's nodes, onEnter reads the parameters and looks the hero up, and showTab
// then fills whichever tab is chosen. Touches work from what those steps stored: fillSkills leaves
// the slots in skills_, and hitSkill reads them to open a tooltip.
class heroInfoView final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        name_ = bind<eng::Text>("heroName");
        job_ = bind<eng::Widget>("jobIc");
        power_ = bind<eng::Text>("powerNum");
        title_ = bind<eng::Text>("lblTitle");
        attrArea_ = bind("attrArea");
        skillArea_ = bind("skillArea");
        layerBg_ = bind("layerBg");
        story_ = bind<eng::Text>("lblStory");
        storyView_ = bind<eng::ScrollView>("pnlScrollViewStory");
        tipsAnchor1_ = bind("nodeSkillTips1");
        tipsAnchor2_ = bind("nodeSkillTips2");
        for (int i = 0; i < 2; ++i) {
            on_[i] = bind(fmt::format("text{}On", i + 1));
            off_[i] = bind(fmt::format("text{}Off", i + 1));
        }
        // The order of these five labels is the order of the values array in fillAttributes.
        for (int i = 0; i < 5; ++i) attri_[i] = bind<eng::Text>(fmt::format("lblAttriNum0{}", i + 1));
        // The label number comes from the table because it skips 4: index 3 binds attriNum05, not
        // attriNum04.
        for (size_t i = 0; i < kRateLabels.size(); ++i)
            rates_[i] = bind<eng::Text>(fmt::format("attriNum0{}", kRateLabels[i].first));
        for (int i = 0; i < 4; ++i) {
            equipCells_[i] =
                placeWidget(ctx().layouts, bind(fmt::format("nodeEquip0{}", i + 1)), "bagItem", "nodeBagBg");
            skillNodes_[i] = bind(fmt::format("nodeSkill{}", i + 1));
            skillCells_[i] = placeWidget(ctx().layouts, skillNodes_[i], "skillItem", "pnlSkillItem");
            // Moves the first child of the skill node back by half its own size, so a 100 by 80
            // cell goes to (-50, -40). The node may be absent or have no children, hence the check
            // before front().
            if (eng::Node* root = skillNodes_[i] && skillNodes_[i]->getChildrenCount() > 0
                                      ? skillNodes_[i]->getChildren().front().get()
                                      : nullptr)
                root->setPosition({-root->getContentSize().width / 2, -root->getContentSize().height / 2});
        }
        headCell_ = placeWidget(ctx().layouts, bind("nodeHeroHead"), "headBag01", "pnl01_headBag01");
        if (eng::Node* menu = bind("tabMenu")) {
            tabs_ = &Tabs::extend(*menu);
            tabs_->init({.onSelect = [this](int tag, const Value&) { showTab(tag); }, .sound = ctx().sound});
        }
        onTap("btnClose", [this] { close(); });
        addTouchLayer();
    }

    void onEnter() override {
        gid_ = params().getInt("gid", 0);
        level_ = params().getInt("level", 1);
        mode_ = params().getInt("mode", 1);
        equips_ = params().get("equips");
        // row_ doubles as the sign that the hero is known: while it is null, showTab does nothing,
        // which also keeps fillAttributes from reading through it.
        row_ = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        if (!row_) {
            ctx().error(fmt::format("heroInfoView: hero {} has no row; not opened", gid_));
            // The close is handed to after() with a zero delay instead of being called from within
            // onEnter itself.
            after(0, [this] { close(); });
            return;
        }
        // Cleared first, so that when no info comes back the view falls back to "0" power and
        // blank values instead of keeping figures from an earlier entry.
        attr_.reset();
        if (const auto info = getPnlInfo_hero(
                *ctx().rules,
                PnlInfoParams{.gid = gid_, .numLevel = level_, .isMore = true, .equipTable = {}}))
            attr_ = info->attr;
        if (name_) name_->setString(row_->Name ? ctx().text.lan(row_->Name) : std::string());
        setHeroTypePic(job_, row_->Type);
        if (power_) power_->setString(attr_ ? attr_->strPower : "0");
        if (ctx().cells && headCell_)
            fillHeroHead(*ctx().cells, headCell_,
                         HeadParams{.gid = gid_, .numLevel = level_, .isShowLevel = true});
        // Comes last because the tab callback reads row_, attr_, mode_ and equips_, all set above.
        if (tabs_) tabs_->setTab(1);
    }

    // The tooltip is opened through the context and not held by this view, so leaving has to close
    // it explicitly.
    void onExit() override { closeTips(); }

private:
    // Tabs count from 1 while the label arrays count from 0, hence i + 1. Only tab 2 fills the
    // skills; any other number fills the attributes.
    void showTab(int tab) {
        if (!row_) return;
        tab_ = tab;
        for (int i = 0; i < 2; ++i) {
            if (on_[i]) on_[i]->setVisible(tab == i + 1);
            if (off_[i]) off_[i]->setVisible(tab != i + 1);
        }
        if (attrArea_) attrArea_->setVisible(tab == 1);
        if (skillArea_) skillArea_->setVisible(tab == 2);
        if (tab == 2)
            fillSkills();
        else
            fillAttributes();
        // Any other mode leaves the title as it was.
        if (title_ && (mode_ == 1 || mode_ == 2))
            title_->setString(ctx().lan(mode_ == 1 ? "头目分享" : "头目详情"));
    }

    void fillAttributes() {
        const std::array<std::string, 5> values =
            attr_ ? std::array<std::string, 5>{attr_->strCom, attr_->strHp, attr_->strAtk, attr_->strDef,
                                               attr_->strSpd}
                  : std::array<std::string, 5>{};
        for (size_t i = 0; i < 5; ++i)
            if (attri_[i]) attri_[i]->setString(values[i]);
        // The hero's own rates, as its attribute popup shows them.
        for (size_t i = 0; i < kRateLabels.size(); ++i) {
            // A missing rate shows as "0%", whereas the base values above go blank when there are
            // no attributes.
            const HeroRateValue* rate = attr_ ? attr_->rate(kRateLabels[i].second) : nullptr;
            if (rates_[i]) rates_[i]->setString(rate ? rate->str : std::string("0%"));
        }
        for (size_t i = 0; i < 4; ++i) {
            if (!ctx().cells || !equipCells_[i]) continue;
            // The table's keys start at 1: the cell at index 2 reads entry 3, and the item id is
            // the element at key 1 of that entry. A missing table or entry gives id 0.
            const Value pair = equips_.isTable() ? equips_.get(int64_t(i + 1)) : Value();
            const int64_t id = pair.isTable() ? pair.get(1).asInt(0) : 0;
            ItemParams p{.cat = 8, .isTouchEnabled = true, .equipType = num(EquipTypeTable[i])};
            // An empty slot leaves itemId unset and sets equipGid to 0; equipType is passed in
            // both cases, so the cell still knows which slot it stands for.
            if (id != 0)
                p.itemId = id;
            else
                p.equipGid = 0;
            fillEquipSlotCell(*ctx().cells, equipCells_[i], p);
        }
        fillScrollText(storyView_, story_, row_->Info ? ctx().text.lan(row_->Info) : std::string(),
                       kStoryWidth);
    }

    void fillSkills() {
        skills_ = getSkillInfoByHeroGidAndLevel(*ctx().rules, gid_, level_);
        const std::vector<float> xs = skillPositions(skills_.skillNum1);
        // Hidden nodes matter beyond looks: skillAt skips them, so an unused slot cannot be hit.
        for (size_t i = 0; i < 4; ++i)
            if (skillNodes_[i]) skillNodes_[i]->setVisible(i < xs.size());
        // skillPositions returns at most four entries, which keeps i within the node, cell and
        // slot arrays.
        for (size_t i = 0; i < xs.size(); ++i) {
            if (!skillNodes_[i]) continue;
            skillNodes_[i]->setPositionX(xs[i]);
            const SkillSlotState& s = skills_.slots[i];
            if (s.skillId == 0 || !ctx().cells || !skillCells_[i]) continue;
            fillSkillCell(*ctx().cells, skillCells_[i],
                          SkillCellParams{.skillId = s.skillId, .isShowLevel = true, .isShowLock = false});
        }
    }

    // Drawn last, so it sees a touch before the body's own controls: one outside the body closes the
    // viewer, one on a skill cell is taken for the tooltip, any other goes on to the controls.
    void addTouchLayer() {
        if (!root()) return;
        auto layer = TouchBase::create();
        layer->setName("heroInfoViewTouch");
        layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
            if (!isPointInNode(t.getLocation(), layerBg_)) {
                close();
                return false;
            }
            closeTips();
            // hitSkill returns early when the slot equals selected_, and lifting the finger closes
            // the tooltip without resetting it. Without this line a second press on the same skill
            // would show nothing.
            selected_ = -1;
            if (skillAt(t.getLocation()) < 0) return false;
            hitSkill(t.getLocation());
            return true;
        };
        // Sliding onto another skill swaps the tooltip, and sliding off the skills closes it.
        layer->onMoved = [this](TouchBase&, const eng::Touch& t) { hitSkill(t.getLocation()); };
        layer->onEnded = [this](TouchBase&, const eng::Touch&) { closeTips(); };
        layer->onCancelled = [this](TouchBase&, const eng::Touch&) { closeTips(); };
        layer->setSwallowTouches(true);
        root()->addChild(layer, 100);
    }

    // Returns the slot under a world position, 0 to 3, or -1 when there is none or the skill tab
    // is not showing. The first match wins.
    int skillAt(eng::Vec2 at) const {
        if (tab_ != 2) return -1;
        for (int i = 0; i < 4; ++i) {
            if (!skillNodes_[i] || !skillNodes_[i]->isVisibleInTree() || !skillCells_[i]) continue;
            // The named frame inside the cell is the preferred touch area; the whole cell serves
            // when it has none.
            eng::Node* frame = skillCells_[i]->findChildByName("imgBg_m");
            if (isPointInNode(at, frame ? frame : skillCells_[i])) return i;
        }
        return -1;
    }

    void hitSkill(eng::Vec2 at) {
        const int hit = skillAt(at);
        // Move events arrive repeatedly, so nothing is reopened while the finger stays on one
        // skill. Going from slot 1 over a gap to slot 2 takes selected_ through 1, -1 and 2, and
        // the tooltip is opened twice.
        if (hit == selected_) return;
        selected_ = hit;
        closeTips();
        if (hit < 0) return;
        const SkillSlotState& s = skills_.slots[static_cast<size_t>(hit)];
        eng::Node* anchor = hit < 4 ? tipsAnchor1_ : tipsAnchor2_;
        // The anchor's origin is converted to world space, so the tooltip's place does not depend
        // on which cell was touched.
        openSkillTips(ctx(), s, anchor ? anchor->convertToWorldSpaceAR({0, 0}) : eng::Vec2{},
                      kSkillKeys[static_cast<size_t>(hit)], gid_, level_);
    }

    void closeTips() { closeSkillTips(ctx()); }

    eng::Text* name_ = nullptr;
    eng::Widget* job_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Text* title_ = nullptr;
    eng::Node* attrArea_ = nullptr;
    eng::Node* skillArea_ = nullptr;
    eng::Node* layerBg_ = nullptr;
    eng::Text* story_ = nullptr;
    eng::ScrollView* storyView_ = nullptr;
    eng::Node* tipsAnchor1_ = nullptr;
    eng::Node* tipsAnchor2_ = nullptr;
    std::array<eng::Node*, 2> on_{};
    std::array<eng::Node*, 2> off_{};
    std::array<eng::Text*, 5> attri_{};
    std::array<eng::Text*, kRateLabels.size()> rates_{};
    std::array<eng::Node*, 4> equipCells_{};
    std::array<eng::Node*, 4> skillNodes_{};
    std::array<eng::Node*, 4> skillCells_{};
    eng::Node* headCell_ = nullptr;
    Tabs* tabs_ = nullptr;
    const conf::t_kd_cfg_hero_row* row_ = nullptr;
    // Empty when no info could be built for the hero; readers have to test it first.
    std::optional<HeroAttribute> attr_;
    HeroSkillRecord skills_;
    Value equips_;
    int64_t gid_ = 0;
    int64_t level_ = 1;
    int64_t mode_ = 1;
    int tab_ = 1;
    // Slot last handled by hitSkill, or -1 for none. It can keep its value after the tooltip has
    // closed.
    int selected_ = -1;
};

}  // namespace

// The string is the name the panel is opened by, so it has to match what callers pass.
void registerHeroInfoViewPanel(FeatureRegistry& registry) {
    registry.panels.add<heroInfoView>("heroInfoView");
}

}  // namespace zq
