// simlpe: the panel to copy when writing a new one (see Panel.h). It is never registered or opened.
//
// Copy this file into the feature's folder under the panel's name, rename the class and the name below,
// give it a layout res/layouts/<name>.json and a row in res/otherCfgData/popInfo.json, and add one line to
// the folder's registration function: r.panels.add<name>("name").

#include "game/ui/Panel.h"

namespace zq {
namespace {

class simlpe final : public Panel {
public:
    using Panel::Panel;

    // Once per build: size what the screen height changes, then wire the buttons.
    void init() override {
        onAutoSize();
        initEvent();
    }
    // Every open: the parameters are this open's; fill the screen and register what lives while shown.
    void onEnter() override { refreshUI(); }
    // Late start-up work of every open.
    void onStart() override {}
    // The back key and goToPanel: close, as the close buttons do.
    void onReturn() override { close(); }
    // First step of every close: stop what onStart started.
    void onEnd() override {}
    // Everything registered through the base is gone already.
    void onExit() override {}

private:
    void onAutoSize() {}
    void initEvent() {}
    void refreshUI() {}
};

}  // namespace
}  // namespace zq
