#pragma once
// The small controls: CheckBox, Slider and LoadingBar.
//
// CheckBox. A tap toggles the box and reports Selected or Unselected; setSelected by code changes the
// state and reports nothing, so a screen can tell the player's taps from its own settings.
// Slider. A press or drag on the bar moves the ball and reports the change; setPercent by code reports
// nothing. Percent runs from 0 to the maximum (100 by default).
// LoadingBar. A fill from the left or the right, 0 to 100 percent; ProgressTo actions drive it.

#include <functional>

#include "engine/core/Actions.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/Widget.h"

namespace eng {

// ---- CheckBox ----------------------------------------------------------------------------------------------

enum class CheckBoxEvent { Selected = 0, Unselected = 1 };

class CheckBox : public Widget {
public:
    static std::shared_ptr<CheckBox> create(UiContextPtr ctx = nullptr);
    explicit CheckBox(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) { ignoreSize_ = true; }
    std::string_view kind() const override { return "CheckBox"; }

    // Empty names leave that picture as it is.
    void loadTextures(std::string_view background, std::string_view backgroundSelected, std::string_view cross,
                      std::string_view backgroundDisabled, std::string_view crossDisabled,
                      TextureResType type = TextureResType::Local);
    const Picture& getBackgroundPicture() const { return bg_; }
    const Picture& getBackgroundSelectedPicture() const { return bgSelected_; }
    const Picture& getCrossPicture() const { return cross_; }
    const Picture& getBackgroundDisabledPicture() const { return bgDisabled_; }
    const Picture& getCrossDisabledPicture() const { return crossDisabled_; }

    void setSelected(bool on) {
        selected_ = on;
        markChanged();
    }
    bool isSelected() const { return selected_; }
    // The background picture can be hidden while the cross stays (tab looks).
    void setBackgroundVisible(bool on) {
        bgVisible_ = on;
        markChanged();
    }
    bool isBackgroundVisible() const { return bgVisible_; }

    std::optional<Size> naturalSize() const override { return bg_.found() ? std::optional<Size>(bg_.size()) : std::nullopt; }

    using EventCallback = std::function<void(CheckBox& sender, CheckBoxEvent event)>;
    void addEventListener(EventCallback cb) { event_ = std::move(cb); }

protected:
    void releaseUpEvent() override;
    NodePtr createClone() const override;

private:
    Picture bg_, bgSelected_, cross_, bgDisabled_, crossDisabled_;
    bool selected_ = false;
    bool bgVisible_ = true;
    EventCallback event_;
};

// ---- Slider ------------------------------------------------------------------------------------------------

enum class SliderEvent { PercentChanged = 0, SlideBallDown = 1, SlideBallUp = 2, SlideBallCancel = 3 };

class Slider : public Widget {
public:
    static std::shared_ptr<Slider> create(UiContextPtr ctx = nullptr);
    explicit Slider(UiContextPtr ctx = nullptr) : Widget(std::move(ctx)) { ignoreSize_ = true; }
    std::string_view kind() const override { return "Slider"; }

    void loadBarTexture(std::string_view name, TextureResType type = TextureResType::Local);
    void loadProgressBarTexture(std::string_view name, TextureResType type = TextureResType::Local);
    void loadSlidBallTextures(std::string_view normal, std::string_view pressed = {}, std::string_view disabled = {},
                              TextureResType type = TextureResType::Local);
    const Picture& getBarPicture() const { return bar_; }
    const Picture& getProgressBarPicture() const { return progress_; }
    const Picture& getBallNormalPicture() const { return ballNormal_; }
    const Picture& getBallPressedPicture() const { return ballPressed_; }
    const Picture& getBallDisabledPicture() const { return ballDisabled_; }

    // By code: clamped into 0..maximum, no event.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }

    std::optional<Size> naturalSize() const override { return bar_.found() ? std::optional<Size>(bar_.size()) : std::nullopt; }

    using EventCallback = std::function<void(Slider& sender, SliderEvent event)>;
    void addEventListener(EventCallback cb) { event_ = std::move(cb); }

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;

protected:
    NodePtr createClone() const override;

private:
    int percentAt(Vec2 world) const;
    void report(SliderEvent e);
    Picture bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    int percent_ = 0;
    int maxPercent_ = 100;
    EventCallback event_;
};

// ---- LoadingBar --------------------------------------------------------------------------------------------

enum class LoadingBarDirection { Left, Right };  // the side the fill starts from

class LoadingBar : public PictureWidget, public ProgressTarget {
public:
    static std::shared_ptr<LoadingBar> create(UiContextPtr ctx = nullptr) { return std::make_shared<LoadingBar>(std::move(ctx)); }
    static std::shared_ptr<LoadingBar> create(std::string_view name, float percent = 0, UiContextPtr ctx = nullptr);
    explicit LoadingBar(UiContextPtr ctx = nullptr) : PictureWidget(std::move(ctx)) {}
    std::string_view kind() const override { return "LoadingBar"; }

    void setDirection(LoadingBarDirection d) {
        direction_ = d;
        markChanged();
    }
    LoadingBarDirection getDirection() const { return direction_; }
    // Clamped into 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    float getPercentage() const override { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }

protected:
    NodePtr createClone() const override;

private:
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    float percent_ = 100;
};

}  // namespace eng
