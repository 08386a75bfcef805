// setSound: the music and sound-effect switches, which apply and persist the moment they are ticked.

#include "engine/ui/Controls.h"
#include "game/core/AppUserDefault.h"
#include "game/core/GSound.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfilePanels.h"

namespace zq {
namespace {

// Two check boxes act as soon as they are ticked: the event runs through setMusic or setEffect,
// which writes the stored preference and then tells the sound object. On entering, the boxes are
// set from that same store, so they show what was last saved. The setters test the store and the
// sound separately, so either may be absent.
class setSound final : public Panel {
public:
    setSound(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        music_ = bind<eng::CheckBox>("ck01");
        effect_ = bind<eng::CheckBox>("ck02");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        if (music_)
            music_->addEventListener([this](eng::CheckBox&, eng::CheckBoxEvent type) {
                setMusic(type == eng::CheckBoxEvent::Selected);
            });
        if (effect_)
            effect_->addEventListener([this](eng::CheckBox&, eng::CheckBoxEvent type) {
                setEffect(type == eng::CheckBoxEvent::Selected);
            });
    }

    void onEnter() override {
        // With no store there is nothing to show, and the boxes keep the state they had.
        if (!s_.userDefault) return;
        music_->setSelected(getUserDefaultBgMusic(*s_.userDefault));
        effect_->setSelected(getUserDefaultClickEffect(*s_.userDefault));
    }

private:
    void setMusic(bool on) {
        // Saved before the sound is checked, so a choice made without a sound object is still
        // kept.
        if (s_.userDefault) setUserDefaultBgMusic(*s_.userDefault, on);
        if (!ctx().sound) return;
        // Switched on again, the sound plays the last tune the game asked for.
        ctx().sound->setCanPlayBGM(on);
        // Only switching off needs this extra step: the tune already playing is stopped as well.
        if (!on) ctx().sound->stopBgm();
    }

    void setEffect(bool on) {
        if (s_.userDefault) setUserDefaultClickEffect(*s_.userDefault, on);
        if (ctx().sound) ctx().sound->setCanPlayEffect(on);
    }

    LoginServices& s_;
    eng::CheckBox* music_ = nullptr;
    eng::CheckBox* effect_ = nullptr;
};

}  // namespace

std::shared_ptr<Panel> makeSetSound(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setSound>(ctx, services);
}

}  // namespace zq
