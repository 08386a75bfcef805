/*
 * Plays a resource gain as two parallel effects on one widget: icons that fly to the bar and a
 * number that rolls up. loadResCollecteAction starts both, the icons through a delayed callback
 * and the number at once, so neither waits for the other. Each icon carries its own actions and
 * removes itself on arrival. The roll lives on the label as an endless action, found by its tag,
 * that stops itself once changeNumber reaches the target.
 */
#include "game/ui/SpriteFrameAction.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Actions.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

constexpr std::string_view kSheet = "spriteFrames/lingqu.plist";
constexpr int kRollTag = 0x5f0a11;
constexpr int kMaxIcons = 10;
constexpr int64_t kPerIcon = 50;

eng::Node* slotChild(eng::Node& widget, std::string_view name, int index) {
    return widget.findChildByName(fmt::format("{}{}", name, index));
}

}  // namespace

int collectSlotOf(int64_t resType) {
    switch (resType) {
        case 11:
            return 1;
        case 12:
            return 2;
        case 14:
            return 3;
        case 13:
            return 4;
        default:
            return 0;
    }
}

void loadResCollecteAction(const ResCollectEnv& env, eng::Node& widget, int64_t resType, eng::Vec2 location,
                           int64_t nums, int64_t curNums) {
    if (nums <= 0) return;
    const int index = collectSlotOf(resType);
    // Rounds up, so 120 gives (120 + 49) / 50 = 3 icons; 600 would give 12 and is cut to 10.
    const int icons = static_cast<int>(std::min<int64_t>((nums + kPerIcon - 1) / kPerIcon, kMaxIcons));
    for (int key = 1; key <= icons; ++key) {
        const eng::Vec2 at{location.x + static_cast<float>(env.random.range(0, 99)),
                           location.y + static_cast<float>(env.random.range(0, 99))};
        // The callback holds a copy of env, but `random` in it is still a reference, so the
        // generator must outlive the delay.
        widget.runAction(eng::Sequence::create(eng::Delay::create(0.2f),
                                               eng::CallFunc::create([env, &widget, resType, at, index, key] {
                                                   createCellResAnimate(env, widget, resType, at, index, key);
                                               })));
    }
    playFontAnimate(widget, index, nums, curNums);
}

void createCellResAnimate(const ResCollectEnv& env, eng::Node& widget, int64_t resType, eng::Vec2 location,
                          int index, int key) {
    eng::Node* effect = widget.findChildByName("effect");
    if (!effect) return;
    if (env.ui && env.ui->frames) env.ui->frames->addSpriteFramesWithFile(kSheet);
    eng::SpritePtr icon = eng::Sprite::createWithFile(getAlpha(), env.ui);
    // Type 11 with key 3 gives 1103; keys stay at 10 or below here, so the numbers of two types do
    // not overlap.
    const int order = static_cast<int>(resType * 100 + key);
    icon->setTag(order);
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(location.x, location.y);
    effect->addChild(icon, order);

    std::vector<eng::FiniteTimeActionPtr> frames;
    for (int f = 1; f <= kCollectFrames; ++f) {
        // A plain pointer is enough, as the action runs on the icon itself; an owning one would
        // make the icon keep itself alive.
        frames.push_back(
            eng::CallFunc::create([sprite = icon.get(), name = fmt::format("{}_{:02}.png", resType, f)] {
                sprite->setSpriteFrame(name);
            }));
        frames.push_back(eng::Delay::create(kCollectFrameDelay));
    }
    icon->runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(frames))));

    eng::Node* slot = slotChild(widget, "pnlRes", index);
    const eng::Vec2 target{(slot ? slot->getPosition().x : 190.0f) + 160.0f, env.adaptHeight - 50.0f};
    // The bend lies 41 to 80 below the start, so the icon dips before it climbs to the bar.
    const eng::Vec2 bend{location.x + static_cast<float>(env.random.range(-80, 79)),
                         location.y + static_cast<float>(env.random.range(-80, -41))};
    auto arrive = eng::CallFunc::create([&widget, index] {
        if (eng::Node* img = slotChild(widget, "imgRes", index))
            img->runAction(
                eng::Sequence::create(eng::ScaleTo::create(0.05f, 1.25f), eng::ScaleTo::create(0.125f, 1)));
    });
    // Scaling takes 1.3 s and ends within the 2 s flight. RemoveSelf comes last, after the pulse
    // is started, and takes the endless frame loop away with the icon.
    icon->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::CatmullRomTo::create(2, {location, bend, target}), arrive,
                              eng::RemoveSelf::create()),
        eng::Sequence::create(eng::ScaleTo::create(0.8f, 2), eng::ScaleTo::create(0.5f, 1))));
}

void removeCellResChildren(eng::Node& widget) {
    eng::Node* effect = widget.findChildByName("effect");
    if (!effect) return;
    // Reaches only icons that exist already; starts still waiting in loadResCollecteAction's delay
    // are actions of the widget.
    for (const eng::NodePtr& child : std::vector<eng::NodePtr>(effect->getChildren()))
        child->stopAllActions();
    effect->removeAllChildren();
}

void playFontAnimate(eng::Node& widget, int index, int64_t nums, int64_t curNums) {
    auto* label = dynamic_cast<eng::Text*>(slotChild(widget, "lblRes", index));
    if (!label) return;
    // Ends a roll still under way, or two would write different numbers to the same label.
    label->stopActionByTag(kRollTag);
    // Shared because the value must survive from one repeat of the callback to the next, after
    // this method has returned.
    auto shown = std::make_shared<int64_t>(curNums - nums);
    label->setString(getFormatUnit(*shown));
    if (*shown == curNums) return;
    auto roll = eng::RepeatForever::create(
        eng::Sequence::create(eng::Delay::create(kRollStep), eng::CallFunc::create([label, shown, curNums] {
                                  *shown = changeNumber(*shown, curNums);
                                  label->setString(getFormatUnit(*shown));
                                  if (*shown == curNums) label->stopActionByTag(kRollTag);
                              })));
    roll->setTag(kRollTag);
    label->runAction(roll);
}

// Skips the low digits that already match and steps by the first place that differs: 120 to 350
// runs 130, 140, 150, 250, 350. The gap is a multiple of that unit, so a step cannot overshoot,
// upward or downward, and the roll's test for equality is sure to be met.
int64_t changeNumber(std::optional<int64_t> cur, int64_t target) {
    if (!cur) return target;
    int64_t unit = 1;
    int64_t a = *cur;
    int64_t b = target;
    while (a != b && a % 10 == b % 10) {
        a /= 10;
        b /= 10;
        unit *= 10;
    }
    if (a == b) return target;
    return *cur < target ? *cur + unit : *cur - unit;
}

}  // namespace zq
