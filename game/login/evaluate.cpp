// evaluate: the rating popup, offered once per installation. The player picks one to five stars; four or
// five go to the store page and close it, fewer show the thank-you view. Any way the player closes it
// stops further offers on this device; a popup removed with every other panel stores nothing.

#include <array>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "game/login/LoginFeature.h"
#include "game/login/LoginPanels.h"
#include "game/login/PlatformFacade.h"
#include "game/rules/RatingOffer.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

constexpr int kStars = 5;
constexpr int kStoreFrom = 4;

class evaluate final : public Panel {
public:
    evaluate(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        view1_ = bind("view1");
        view2_ = bind("view2");
        btn_ = bind<eng::Widget>("btn");
        dimOpacity_ = btn_->getOpacity();
        for (int i = 1; i <= kStars; ++i) {
            const std::string n = std::to_string(i);
            marks_[static_cast<size_t>(i - 1)] = bind("on" + n);
            onTap("star" + n, [this, i] { choose(i); });
        }
        onTap(btn_, [this] { confirm(); });
        onTap("btnClose", [this] { done(); });
        onTap("shadow", [this] { done(); });
    }

    void onEnter() override {
        if (view1_) view1_->setVisible(true);
        if (view2_) view2_->setVisible(false);
        chosen_ = 0;
        light(0);
        btn_->setOpacity(dimOpacity_);
    }

    void onReturn() override { done(); }

    // For the tests: the stars chosen.
    int chosen() const { return chosen_; }

private:
    void light(int upTo) {
        for (int i = 1; i <= kStars; ++i)
            if (eng::Node* mark = marks_[static_cast<size_t>(i - 1)]) mark->setVisible(i <= upTo);
    }

    void choose(int stars) {
        chosen_ = stars;
        light(stars);
        btn_->setOpacity(255);
    }

    void confirm() {
        if (chosen_ == 0) return;
        if (chosen_ >= kStoreFrom) {
            if (s_.platform) s_.platform->GotoGooglePlay();
            return done();
        }
        if (view1_) view1_->setVisible(false);
        if (view2_) view2_->setVisible(true);
    }

    // Every closing of the player's own stops further offers, then closes.
    void done() {
        if (s_.settings) ratingDone(*s_.settings);
        close();
    }

    LoginServices& s_;
    eng::Node* view1_ = nullptr;
    eng::Node* view2_ = nullptr;
    eng::Widget* btn_ = nullptr;
    std::array<eng::Node*, kStars> marks_{};
    uint8_t dimOpacity_ = 255;
    int chosen_ = 0;
};

}  // namespace

std::shared_ptr<Panel> makeEvaluate(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<evaluate>(ctx, services);
}

}  // namespace zq
