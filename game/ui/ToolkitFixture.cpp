/*
 * Defines a panel that exercises the touch, edit and text helpers and registers it under
 * kToolkitFixture. init binds the labels and attaches the handlers, each of which writes its
 * result to a label, a journal line or both. onEnter then puts counters, most labels and the
 * sliding row back to their starting state, so it relies on what init has bound.
 */
#include "game/ui/ToolkitFixture.h"

#include <string>

#include "engine/assets/Skeleton.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ShieldLayer.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"

namespace zq {

namespace {

// These names become part of the journal lines, so changing one changes what a reader of the
// journal must look for. The final return covers a value outside the enumerators.
std::string kindName(TouchKind k) {
    switch (k) {
        case TouchKind::Began:
            return "began";
        case TouchKind::Moved:
            return "moved";
        case TouchKind::Ended:
            return "ended";
        case TouchKind::Canceled:
            return "canceled";
        case TouchKind::Long:
            return "long";
        case TouchKind::LongEnd:
            return "longEnd";
        case TouchKind::Drag:
            return "drag";
        case TouchKind::DragEnd:
            return "dragEnd";
    }
    return "?";
}

class FixtureToolkit final : public Panel {
public:
    FixtureToolkit(PanelContext& ctx, std::shared_ptr<FixtureJournal> journal)
        : Panel(ctx), journal_(std::move(journal)) {}

    // The handlers and onEnter use the label pointers without a null test, so the layout must
    // contain every label bound here.
    void init() override {
        const TouchEnv env = ctx().touchEnv();
        lblCount_ = bind<eng::Text>("lblCount");
        lblCell_ = bind<eng::Text>("lblCell");
        lblHold_ = bind<eng::Text>("lblHold");
        lblDrag_ = bind<eng::Text>("lblDrag");
        lblRow_ = bind<eng::Text>("lblRow");
        lblEcho_ = bind<eng::Text>("lblEcho");
        lblInput_ = bind<eng::Text>("lblInput");
        lblAuto_ = bind<eng::Text>("lblAuto");
        onTap("btnCount", [this] {
            ++count_;
            lblCount_->setString(std::to_string(count_));
            log("count");
        });
        onTap("btnShield", [this] {
            // The shield goes up on this panel before the box opens; onEnd takes it down again.
            openShieldLayer(node());
            log("shield");
            ctx().panels->open("fixtureBoxA");
        });
        for (int i = 1; i <= 6; ++i) {
            const std::string name = "cell" + std::to_string(i);
            cellTouch(
                bind<eng::Widget>(name),
                [this, name](eng::Widget&) {
                    // name is captured by value, because the loop's string is gone by the time a
                    // cell is tapped.
                    lblCell_->setString(name);
                    log("click:" + name);
                },
                {}, env);
        }
        touch2(bind<eng::Widget>("btnHold"), [this](eng::Widget&, TouchKind k) {
            log("hold:" + kindName(k));
            // Each Long event counts as one tick, so a single press can raise the number several
            // times.
            if (k == TouchKind::Long) lblHold_->setString(std::to_string(++holdTicks_));
            return true;
        });
        auto* card = bind<eng::Widget>("imgDrag");
        touch4(card, [this, card](eng::Widget& sender, TouchKind k) {
            if (k == TouchKind::Long) {
                // The card follows the finger while its ticks run.
                ++dragTicks_;
                // The touch position is converted to the parent's space, since that is what
                // setPosition works in.
                card->setPosition(card->getParent()->convertToNodeSpace(sender.getTouchMovePosition()));
            }
            // dragTicks_ is reset in onEnter and not between drags, so the ticks add up: a drag of
            // 5 ticks and then one of 3 show "dropped after 5" and "dropped after 8".
            if (k == TouchKind::LongEnd) lblDrag_->setString("dropped after " + std::to_string(dragTicks_));
            // Moved and Long can repeat many times in one gesture, so they are kept out of the
            // journal.
            if (k != TouchKind::Moved && k != TouchKind::Long) log("drag:" + kindName(k));
            return true;
        });
        auto* row = bind<eng::Widget>("rowMail");
        rowSlide_ = cellTouchAndMove(
            row, kToolkitRowSlide,
            [this](eng::Widget&) {
                lblRow_->setString(std::to_string(++rowClicks_));
                log("row:click");
            },
            env);
        // Taken while the row is still closed, so that onEnter can put it back after a swipe has
        // moved it.
        rowRest_ = row ? row->getPosition() : eng::Vec2{};

        if (eng::Node* editBg = bind("editBg")) {
            if (auto box = createEdit(*editBg, lblInput_)) {
                box->setName("editName");
                box->registerEventHandler([this](eng::EditBox& b, eng::EditBoxEvent e) {
                    if (e != eng::EditBoxEvent::Changed) return;
                    // A player's text is shown as typed.
                    lblEcho_->setString(b.getText());
                    // lblInput shows only while the box is empty; otherwise it would stand
                    // together with the typed text.
                    lblInput_->setVisible(b.getText().empty());
                });
            }
        }
        auto* holder = bind("nodeSpineHolder");
        // A missing holder, a missing child and a child that is no skeleton all end as null, and
        // so as "no animation".
        auto* spine =
            holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName(kSpineChildName)) : nullptr;
        bind<eng::Text>("lblSpine")->setString(spine ? spine->getData().key : "no animation");
    }

    void onEnter() override {
        count_ = holdTicks_ = dragTicks_ = rowClicks_ = 0;
        lblCount_->setString("0");
        lblHold_->setString("0");
        lblRow_->setString("0");
        lblCell_->setString("");
        lblDrag_->setString("");
        // The open flag and the row's position are reset together; changing just one would leave
        // the slide's state at odds with what is on screen.
        if (rowSlide_) rowSlide_->show = false;
        if (eng::Node* row = child("rowMail")) row->setPosition(rowRest_);
        setAutoText(*lblAuto_, kToolkitAutoText, kToolkitAutoWidth);
    }
    void onEnd() override { closeShieldLayer(node()); }

private:
    void log(const std::string& what) {
        // Without a journal the labels still change and nothing is recorded.
        if (journal_) journal_->events.push_back(std::string(kToolkitFixture) + "." + what);
    }

    std::shared_ptr<FixtureJournal> journal_;
    eng::Text* lblCount_ = nullptr;
    eng::Text* lblCell_ = nullptr;
    eng::Text* lblHold_ = nullptr;
    eng::Text* lblDrag_ = nullptr;
    eng::Text* lblRow_ = nullptr;
    eng::Text* lblEcho_ = nullptr;
    eng::Text* lblInput_ = nullptr;
    eng::Text* lblAuto_ = nullptr;
    // Handed out by cellTouchAndMove and kept so that onEnter can mark the row closed.
    std::shared_ptr<RowSlide> rowSlide_;
    eng::Vec2 rowRest_;
    int count_ = 0;
    int holdTicks_ = 0;
    int dragTicks_ = 0;
    int rowClicks_ = 0;
};

}  // namespace

// The panel row and the factory must be registered under the same name. The factory keeps the
// journal alive and passes it to each panel it makes, so all of them append to the same list.
void registerToolkitFixture(popInfo& rows, PanelFactory& panels, std::shared_ptr<FixtureJournal> journal) {
    rows.set(std::string(kToolkitFixture),
             PanelRow{.path = "game.ui.fixture.fixtureToolkit", .swallowTouches = true, .adaptType = 1});
    panels.add(std::string(kToolkitFixture),
               [journal](PanelContext& c) { return std::make_shared<FixtureToolkit>(c, journal); });
}

}  // namespace zq
