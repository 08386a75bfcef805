// heroTrain: the training base. Five trainers at the top, thirty trainee slots below, five to a row. A
// slot is locked (the next one opens the unlock popup, later ones toast), occupied (its head opens
// heroTrainUnload), cooling ("冷却中" and the time left, renewed every second; opens the cooldown popup)
// or ready (the add button, opens the hero picker). It redraws on the next frame after the store's training
// records change (a training reply, a push).
// The flag "heroTrain_slot_<n>" marks a slot freed by a removal and not yet seen ready: its red dot shows
// until the screen closes with the slot ready.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Formats.h"
#include "game/core/Gift.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/data/DataViews.h"
#include "game/growth/GrowthFeature.h"
#include "game/growth/TrainRules.h"
#include "game/hero/HeroTrain.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/GuideLine.h"
#include "game/ui/HeroCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

namespace {

// Slot numbers are turned into rows and columns with this value in both refresh and fillRow, so
// the two must keep using the same constant.
constexpr int kColumns = 5;
constexpr float kHeroListWidth = 680;
constexpr float kHeroRowHeight = 130;
constexpr float kHeroListHeight = 370;
constexpr int kTrainers = 5;
// One scale per trainer place, in the order of nodeHero1 to nodeHero5. The first figure is the
// largest and the last two are the smallest.
constexpr float kTrainerScale[kTrainers] = {0.35f, 0.28f, 0.28f, 0.21f, 0.21f};

// Builds the saved setting's key, so slot 3 gives "heroTrain_slot_3". The value 1 means the flag
// is set, and anything else, including no entry, counts as clear.
std::string slotKey(int64_t slot) {
    return "heroTrain_slot_" + std::to_string(slot);
}

// refresh takes a snapshot of the slots, and the list then asks fillRow for each row, which hands
// single slots to fillSlot. Taps find their slot again through the number kept as the item's tag,
// so slots_ and the drawn tags have to change together. Cooldowns run on one named timer per slot,
// separate from the redraws that follow store writes.
class heroTrain final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        holder_ = bind("pnlList");
        counter_ = bind<eng::Text>("lblHeroNum");
        for (int i = 0; i < kTrainers; ++i) trainers_[i] = bind(fmt::format("nodeHero{}", i + 1));
        onTap("btnHelp", [this] {
            if (ctx().panels)
                ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(1015)}})));
        });
    }

    void onEnter() override {
        // The list is built at the first entry and kept, so entering again only refreshes it. Its
        // row callback reads slots_, which refresh fills before it reloads.
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kHeroListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kHeroListHeight,
                                                                        .CELL_WIDTH = kHeroListWidth,
                                                                        .CELL_HEIGHT = kHeroRowHeight});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .name = "myTableView",
                 .direction = eng::ScrollDirection::Vertical});
        }
        // The first draw starts the list at its top. Redraws caused by store writes pass false and
        // keep the scroll position, so a reply does not throw the player back to the first row.
        refresh(true);
        refreshOnWrite({"heroTrain", "heroTrainer", "heroTrainee"}, [this] { refresh(false); });
        checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_TRAIN, .lineOrder = 4});
    }

    void onReturn() override { close(); }

    void onEnd() override {
        const OtherHandler& handlers = ctx().otherHandler;
        if (handlers.has(keys::refreshPointforAll)) handlers.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value(std::string("30001")), true);
    }

    // A ready slot has been seen: its flag is cleared.
    void onExit() override {
        if (AppUserDefault* settings = ctx().userDefault) {
            bool changed = false;
            for (const TrainSlot& s : slots_) {
                // Only a slot that is unlocked, empty and past its cooldown loses its flag. One
                // still cooling keeps it, so its red dot can appear on a later visit.
                if (s.isLocked || s.seqno != 0 || heroTrainSlotCoolLeft(*ctx().rules, s) > 0) continue;
                if (settings->getIntegerForKey(slotKey(s.slot), 0) != 1) continue;
                settings->setIntegerForKey(slotKey(s.slot), 0);
                changed = true;
            }
            // Written out once after the loop, and only if some flag really changed.
            if (changed) settings->flush();
        }
        // The trainer figures are dropped on leaving. drawTrainers finds no "nodeSpine" at the
        // next entry and builds them again.
        for (eng::Node* t : trainers_)
            if (t)
                if (eng::Node* spine = t->getChildByName("nodeSpine")) spine->removeFromParent();
    }

private:
    void refresh(bool isFirst) {
        drawTrainers();
        if (counter_) counter_->setString(heroTrainCounterText(*ctx().rules));
        // Replaces the whole snapshot, so references into the old vector end here. Callbacks that
        // outlive a draw therefore copy the slot or its number.
        slots_ = getHeroTrainSlots(*ctx().rules);
        if (!config_ || !list_) return;
        // Rounds up to whole rows: 30 slots give (30 + 4) / 5 = 6, and 31 would give 7. Both
        // counts must be set before reloadData, which lays the list out again.
        config_->CELL_NUM = static_cast<int>((slots_.size() + kColumns - 1) / kColumns);
        config_->ITEM_MAX_TAG = static_cast<int>(slots_.size());
        list_->tableView()->reloadData(isFirst ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
    }

    void drawTrainers() {
        for (int i = 0; i < kTrainers; ++i) {
            eng::Node* node = trainers_[i];
            if (!node) continue;
            // Trainer records count from 1, so i = 0 reads record 1 for nodeHero1. A missing or
            // zero uuid is an empty place, and so is a uuid with no held hero behind it. Such a
            // place is hidden.
            const int64_t seqno = ctx().data.get("heroTrainer", i + 1).getInt("uuid", 0);
            const auto hero = seqno != 0 ? findHero(ctx().data, seqno) : std::nullopt;
            node->setVisible(hero.has_value());
            if (!hero) continue;
            const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_hero_by(hero->gid()) : nullptr;
            const auto* skill = row ? ctx().cfg->get_t_kd_cfg_skill_by(row->SkillActive) : nullptr;
            // Set before the skeleton check below, which may skip the rest of the loop, so a
            // trainer who only gained a level still gets the new text.
            if (auto* level = dynamic_cast<eng::Text*>(node->findChildByName("lblLevel")))
                level->setString(fmt::format("Lv.{}", hero->level()));
            // The skeleton's number doubles as the node's tag, which is how the next draw knows
            // whether the figure still fits. 0 stands for no skill row.
            const int comic = skill ? static_cast<int>(skill->Comic) : 0;
            eng::Node* old = node->getChildByName("nodeSpine");
            // Made again only when the trainer's skeleton changes.
            if (old && old->getTag() == comic) continue;
            // The old figure goes before the new one is attempted, so a failed load leaves the
            // place without a figure instead of showing the previous trainer.
            if (old) old->removeFromParent();
            if (!skill || !ctx().skeletons) continue;
            auto spine = createSpineByFormat(*ctx().skeletons,
                                             fmt::format("spine:fight.{}:1002:1", skill->Comic), ctx().log);
            if (!spine) continue;
            spine->setName("nodeSpine");
            spine->setTag(comic);
            // The figure stands on the middle of its place, above its level.
            spine->setPosition(node->getContentSize().width / 2, 0);
            spine->setScale(kTrainerScale[i]);
            // A negative horizontal scale mirrors the figure. It must follow setScale, which would
            // otherwise overwrite the sign. row cannot be null here, because skill was only found
            // through it.
            if (row->Face2 != 0) spine->setScaleX(-kTrainerScale[i]);
            node->addChild(spine);
        }
    }

    // Rows are reused while scrolling, so widgets are created only when the cell lacks them, and
    // everything that depends on the slot is set again at each call.
    void fillRow(eng::TableViewCell& cell, int index) {
        for (int k = 1; k <= kColumns; ++k) {
            const std::string name = "item" + std::to_string(k);
            // Rows count from 1 here, so row 2, column 3 is (2 - 1) * 5 + 3 = slot 8.
            const int number = (index - 1) * kColumns + k;
            eng::Node* item = cell.getChildByName(name);
            if (!item) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "headBag05");
                if (!load) return;
                load.root->setName(name);
                load.root->setAnchorPoint({0.5f, 0.5f});
                cell.addChild(load.root);
                item = load.root.get();
                if (auto* state = dynamic_cast<eng::Widget*>(item->findChildByName("pnlState"))) {
                    state->setTouchEnabled(true);
                    // Bound once, when the item is created. The handler reads the tag at the
                    // moment of the tap, so it stays right after the row is reused for other
                    // slots. It holds the item weakly, since a strong reference kept by the item's
                    // own child would be a cycle that never frees it.
                    cellTouch(
                        state,
                        [this, weak = std::weak_ptr<eng::Node>(load.root)](eng::Widget&) {
                            if (auto s = weak.lock()) onTapState(s->getTag());
                        },
                        {}, ctx().touchEnv());
                }
                if (eng::Node* at = item->findChildByName("nodeHead"))
                    placeWidget(ctx().layouts, at, "headBag01", "pnl01_headBag01");
            }
            // Centres the item in its fifth of the row: 680 * (2k - 1) / 10 gives x = 68, 204,
            // 340, 476 and 612. The anchor in the item's middle is what makes these centres.
            item->setPosition(kHeroListWidth * static_cast<float>(2 * k - 1) / (2 * kColumns),
                              kHeroRowHeight / 2);
            // Set before fillSlot, because the cooldown check compares this tag with its slot
            // number and would stop at once on an old one.
            item->setTag(number);
            // Places past the last slot in the final row are hidden instead of removed, so the
            // item is ready when the row is reused.
            if (number > static_cast<int>(slots_.size())) {
                item->setVisible(false);
                continue;
            }
            item->setVisible(true);
            fillSlot(*item, slots_[static_cast<size_t>(number - 1)]);
        }
    }

    void show(eng::Node& item, std::string_view name, bool on) {
        if (eng::Node* n = item.findChildByName(name)) n->setVisible(on);
    }

    // Brings an item to a neutral look first and then turns on only what the slot's state needs,
    // since the item may still show another slot. The timer is stopped for the same reason: a slot
    // that has become occupied or locked must not keep a running check.
    void fillSlot(eng::Node& item, const TrainSlot& slot) {
        const std::string timer = fmt::format("slot{}", slot.slot);
        unschedule(timer);
        for (const char* n : {"nodeHead", "btnAdd", "imgLock", "lblTime", "imgRed"}) show(item, n, false);
        show(item, "pnlState", true);
        // Undoes the dimming to 100 that a further locked slot leaves on a reused item.
        item.setOpacity(255);
        const TrainSlotState state = heroTrainSlotState(*ctx().rules, slot);
        if (state == TrainSlotState::nextToUnlock || state == TrainSlotState::lockedFurther) {
            show(item, "imgLock", true);
            if (state == TrainSlotState::lockedFurther) {
                item.setOpacity(100);
                return;
            }
            // The dot on the next slot to unlock means its price can be met. With no cost
            // returned, checkGift is not called and the dot stays off.
            std::optional<Gift> cost = getHeroTrainUnLockNextSlotCost(*ctx().rules);
            show(item, "imgRed", cost && checkGift(*ctx().rules, *cost).isFull);
            return;
        }
        if (state == TrainSlotState::occupied) {
            // An occupied slot is opened through its head, so the state panel that serves the
            // other states is put away.
            show(item, "pnlState", false);
            show(item, "nodeHead", true);
            eng::Node* head = item.findChildByName("nodeHead");
            // The head cell sits inside the placed layout's root, not directly under nodeHead.
            eng::Node* cell = head ? head->findChildByName("pnl01_headBag01") : nullptr;
            if (cell && ctx().cells) {
                fillHeroHead(*ctx().cells, cell, HeadParams{.seqno = slot.seqno, .isTouchEnabled = true});
                // The head's picture takes the touches (the filler turns them on there), so the tap is
                // bound to it: bound to the cell under it, the tap would never arrive.
                if (auto* w = dynamic_cast<eng::Widget*>(cell->findChildByName("nodeCardImg"))) {
                    // Copied as a number because slot refers into slots_, which the next refresh
                    // replaces while this handler may still be bound.
                    const int64_t at = slot.slot;
                    touch(
                        w,
                        [this, at](eng::Widget&, eng::TouchEventType, bool doaction) {
                            if (doaction && ctx().panels)
                                ctx().panels->open("heroTrainUnload",
                                                   PanelParams(Value::record({{"slot", Value(at)}})));
                        },
                        {}, ctx().touchEnv());
                }
            }
            return;
        }
        // Free: checked now and every second until the cooldown is over.
        std::weak_ptr<eng::Node> weak = item.shared_from_this();
        // The check runs on later ticks, so it keeps its own copy of the slot and only a weak hold
        // on the item.
        const TrainSlot s = slot;
        auto check = [this, weak, s, timer] {
            auto node = weak.lock();
            // Ends the timer when the item is gone, hidden or reused. If the item for slot 7 is
            // scrolled on to slot 12, its tag becomes 12 and the timer "slot7" stops instead of
            // writing over slot 12.
            if (!node || !node->isVisible() || node->getTag() != s.slot) return unschedule(timer);
            const int64_t left = heroTrainSlotCoolLeft(*ctx().rules, s);
            auto* label = dynamic_cast<eng::Text*>(node->findChildByName("lblTime"));
            show(*node, "btnAdd", left == 0);
            show(*node, "lblTime", left > 0);
            if (left == 0) {
                if (label) label->setString("");
                // The red dot belongs to the ready state only, so a flagged slot shows it from the
                // tick on which its cooldown ends, without a redraw.
                const bool flag =
                    ctx().userDefault && ctx().userDefault->getIntegerForKey(slotKey(s.slot), 0) == 1;
                show(*node, "imgRed", flag);
                unschedule(timer);
                return;
            }
            show(*node, "imgRed", false);
            if (label) label->setString(ctx().lan("冷却中") + "\n" + getLeftTime(static_cast<double>(left)));
        };
        check();
        // The direct call above has already drawn the slot. A timer is started only if time is
        // left, so a ready slot costs no ticks.
        if (heroTrainSlotCoolLeft(*ctx().rules, slot) > 0)
            schedule(
                timer, [check](float) { check(); }, 1.0f);
    }

    // The state is worked out again at the tap instead of being taken from the last draw, so a
    // slot whose cooldown has just run out opens the picker. Numbers outside the snapshot are
    // ignored.
    void onTapState(int number) {
        if (number < 1 || static_cast<size_t>(number) > slots_.size() || !ctx().panels) return;
        const TrainSlot& slot = slots_[static_cast<size_t>(number - 1)];
        switch (heroTrainSlotState(*ctx().rules, slot)) {
            case TrainSlotState::nextToUnlock:
                ctx().panels->open("commonBuyNumber", PanelParams(Value::record({{"mode", Value(4)}})));
                return;
            case TrainSlotState::lockedFurther:
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("需先解锁前面的槽位"), 1);
                return;
            case TrainSlotState::cooling:
                ctx().panels->open(
                    "commonBuyNumber",
                    PanelParams(Value::record({{"mode", Value(5)}, {"param1", Value(slot.slot)}})));
                return;
            case TrainSlotState::ready:
                ctx().panels->open(
                    "commonMaterialPop",
                    PanelParams(Value::record({{"mode", Value(1)}, {"param1", Value(slot.slot)}})));
                return;
            // Nothing to do here, since the tap bound to the head's picture in fillSlot opens the
            // unload popup.
            case TrainSlotState::occupied:
                return;
        }
    }

    eng::Node* holder_ = nullptr;
    eng::Text* counter_ = nullptr;
    eng::Node* trainers_[kTrainers] = {};
    // Snapshot from the latest refresh, where slot number n sits at index n - 1. Drawing, taps and
    // the flag clearing in onExit all work from it.
    std::vector<TrainSlot> slots_;
    // Shared with the list, so the counts that refresh writes here are the ones the list reads
    // when it reloads.
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace

void registerHeroTrainPanel(FeatureRegistry& registry) {
    registry.panels.add<heroTrain>("heroTrain");
}

}  // namespace zq
