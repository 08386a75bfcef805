#pragma once
// Stand-ins for what the features answer the bars and the not-enough tips, for screen tests that set one
// or two answers of a whole Game: each takes the answers it replaces and hands every other question on to
// the feature's own answerer it stands in front of.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/NotEnoughTips.h"
#include "game/ui/ScreenBars.h"

namespace zq::test {

// The corner lists' first top-up entry and recharge gift groups, as the test sets them.
class CornerGifts final : public MallBarAnswers {
public:
    CornerGifts(std::shared_ptr<const MallBarAnswers> mall, bool firstTaken,
                std::function<size_t(int)> groupSize)
        : mall_(std::move(mall)), firstTaken_(firstTaken), groupSize_(std::move(groupSize)) {}
    bool isShowRedPoint_mall() const override { return mall_ && mall_->isShowRedPoint_mall(); }
    bool isTakenGiftFirstRecharge() const override { return firstTaken_; }
    bool isCanTakenGiftFirstRecharge() const override {
        return mall_ && mall_->isCanTakenGiftFirstRecharge();
    }
    size_t rechargeGroupSize(int group) const override { return groupSize_(group); }
    const std::shared_ptr<const MallBarAnswers>& mall() const { return mall_; }

private:
    std::shared_ptr<const MallBarAnswers> mall_;
    bool firstTaken_;
    std::function<size_t(int)> groupSize_;
};

// Puts the test's corner gifts in front of the bars' mall answers (in place of the gifts set before).
inline void setCornerGifts(ScreenBars& bars, bool firstTaken, std::function<size_t(int)> groupSize) {
    std::shared_ptr<const MallBarAnswers>& answers = bars.answers().mall;
    std::shared_ptr<const MallBarAnswers> mall = answers;
    if (const auto* before = dynamic_cast<const CornerGifts*>(mall.get())) mall = before->mall();
    answers = std::make_shared<CornerGifts>(std::move(mall), firstTaken, std::move(groupSize));
}

// The tips' ways out, written down as "diamondShop" and each function type tapped; the holdings, the low
// heroes and the capacity price stay the shared rules'.
class RecordedWays final : public NotEnoughAnswers {
public:
    RecordedWays(std::shared_ptr<const NotEnoughAnswers> rules, std::vector<std::string>& ways)
        : rules_(std::move(rules)), ways_(ways) {}
    NotEnoughHolding checkGift(Gift& gift, int64_t num) const override {
        return rules_ ? rules_->checkGift(gift, num) : NotEnoughHolding{};
    }
    void clickFuncTypeButton(int64_t funcType) const override { ways_.push_back(std::to_string(funcType)); }
    void openDiamondShop() const override { ways_.push_back("diamondShop"); }
    bool ownsLowHero() const override { return rules_ && rules_->ownsLowHero(); }
    std::optional<int64_t> heroSlotCost() const override {
        return rules_ ? rules_->heroSlotCost() : std::optional<int64_t>(0);
    }

private:
    std::shared_ptr<const NotEnoughAnswers> rules_;
    std::vector<std::string>& ways_;
};

// Puts the recorder in front of the tips' answers.
inline void recordWays(NotEnoughTips& tips, std::vector<std::string>& ways) {
    tips.answers = std::make_shared<RecordedWays>(tips.answers, ways);
}

}  // namespace zq::test
