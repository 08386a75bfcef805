/*
 * Gives a check box, a slider and a loading bar their value handling on top of the shared widget
 * code. The check box and slider let the base class handle a touch first, then update the value
 * and call the stored handler, so the handler reads the new state. The slider keeps a whole
 * percent between 0 and a maximum of at least 1; the loading bar clamps a float to 0 to 100.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- CheckBox ----------------------------------------------------------------------------------------------

std::shared_ptr<CheckBox> CheckBox::create(UiContextPtr ctx) {
    auto c = std::make_shared<CheckBox>(std::move(ctx));
    c->setTouchEnabled(true);
    return c;
}

void CheckBox::loadTextures(std::string_view background, std::string_view backgroundSelected, std::string_view cross,
                            std::string_view backgroundDisabled, std::string_view crossDisabled, TextureResType type) {
    markChanged();
    auto load = [&](Picture& p, std::string_view name) {
        if (!name.empty()) p = resolvePicture(context(), name, type);
    };
    load(bg_, background);
    load(bgSelected_, backgroundSelected);
    load(cross_, cross);
    load(bgDisabled_, backgroundDisabled);
    load(crossDisabled_, crossDisabled);
    if (ignoreSize_ && bg_.found()) setContentSize(bg_.size());
}

void CheckBox::releaseUpEvent() {
    // Holds the box alive, since a handler run below may drop the last outside reference. This
    // needs the box to be owned by a shared_ptr.
    auto keep = shared_from_this();
    Widget::releaseUpEvent();
    selected_ = !selected_;
    // Calling a local copy lets the handler replace event_ while it is still running.
    if (auto cb = event_) cb(*this, selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
}

NodePtr CheckBox::createClone() const {
    auto c = std::make_shared<CheckBox>();
    copyWidgetProperties(*c);
    c->bg_ = bg_;
    c->bgSelected_ = bgSelected_;
    c->cross_ = cross_;
    c->bgDisabled_ = bgDisabled_;
    c->crossDisabled_ = crossDisabled_;
    c->selected_ = selected_;
    c->bgVisible_ = bgVisible_;
    c->event_ = event_;
    return c;
}

// ---- Slider ------------------------------------------------------------------------------------------------

std::shared_ptr<Slider> Slider::create(UiContextPtr ctx) {
    auto s = std::make_shared<Slider>(std::move(ctx));
    s->setTouchEnabled(true);
    return s;
}

void Slider::loadBarTexture(std::string_view name, TextureResType type) {
    markChanged();
    if (name.empty()) return;
    bar_ = resolvePicture(context(), name, type);
    if (ignoreSize_ && bar_.found()) setContentSize(bar_.size());
}

void Slider::loadProgressBarTexture(std::string_view name, TextureResType type) {
    markChanged();
    if (!name.empty()) progress_ = resolvePicture(context(), name, type);
}

void Slider::loadSlidBallTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                                  TextureResType type) {
    markChanged();
    if (!normal.empty()) ballNormal_ = resolvePicture(context(), normal, type);
    if (!pressed.empty()) ballPressed_ = resolvePicture(context(), pressed, type);
    if (!disabled.empty()) ballDisabled_ = resolvePicture(context(), disabled, type);
}

void Slider::setPercent(int percent) {
    markChanged();
    percent_ = std::clamp(percent, 0, maxPercent_);
}

void Slider::setMaxPercent(int max) {
    markChanged();
    // The floor of 1 keeps the range valid for std::clamp. The stored percent is then clamped
    // again, so 80 under a new maximum of 50 becomes 50.
    maxPercent_ = std::max(1, max);
    setPercent(percent_);
}

int Slider::percentAt(Vec2 world) const {
    float w = getContentSize().width;
    // Without a width there is nothing to divide by, so the current value is kept.
    if (w <= 0) return percent_;
    float x = convertToNodeSpace(world).x;
    // At width 200 and maximum 100, x = 75 gives 37.5, which lround takes to 38; x = 250 gives
    // 125, clamped to 100, and a negative x ends at 0.
    return std::clamp(static_cast<int>(std::lround(x / w * static_cast<float>(maxPercent_))), 0, maxPercent_);
}

void Slider::report(SliderEvent e) {
    if (auto cb = event_) cb(*this, e);
}

bool Slider::onTouchBegan(const Touch& t) {
    if (!Widget::onTouchBegan(t)) return false;
    auto keep = shared_from_this();
    setPercent(percentAt(t.getLocation()));
    // Both events follow the new value, and PercentChanged goes out even if the press left the
    // percent as it was, unlike during a move.
    report(SliderEvent::SlideBallDown);
    report(SliderEvent::PercentChanged);
    return true;
}

void Slider::onTouchMoved(const Touch& t) {
    auto keep = shared_from_this();
    Widget::onTouchMoved(t);
    // The ball follows the finger even off the bar; only a real change is reported.
    int p = percentAt(t.getLocation());
    if (p != percent_) {
        setPercent(p);
        report(SliderEvent::PercentChanged);
    }
}

void Slider::onTouchEnded(const Touch& t) {
    auto keep = shared_from_this();
    Widget::onTouchEnded(t);
    // The lift position is not turned into a percent here.
    report(SliderEvent::SlideBallUp);
}

void Slider::onTouchCancelled(const Touch& t) {
    auto keep = shared_from_this();
    Widget::onTouchCancelled(t);
    report(SliderEvent::SlideBallCancel);
}

NodePtr Slider::createClone() const {
    auto s = std::make_shared<Slider>();
    copyWidgetProperties(*s);
    s->bar_ = bar_;
    s->progress_ = progress_;
    s->ballNormal_ = ballNormal_;
    s->ballPressed_ = ballPressed_;
    s->ballDisabled_ = ballDisabled_;
    // Assigned directly because setPercent would clamp against the clone's own initial maximum,
    // which is replaced only on the next line.
    s->percent_ = percent_;
    s->maxPercent_ = maxPercent_;
    s->event_ = event_;
    return s;
}

// ---- LoadingBar --------------------------------------------------------------------------------------------

std::shared_ptr<LoadingBar> LoadingBar::create(std::string_view name, float percent, UiContextPtr ctx) {
    auto b = create(std::move(ctx));
    b->loadTexture(name);
    // Going through setPercent applies the limits, so 130 is stored as 100.
    b->setPercent(percent);
    return b;
}

void LoadingBar::setPercent(float percent) {
    markChanged();
    // Comparisons with NaN are false, so std::clamp would let it through; returning here keeps the
    // old value.
    if (std::isnan(percent)) return;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

NodePtr LoadingBar::createClone() const {
    auto b = LoadingBar::create();
    copyPictureProperties(*b);
    b->direction_ = direction_;
    b->percent_ = percent_;
    return b;
}

}  // namespace eng
