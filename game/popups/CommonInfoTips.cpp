#include "game/popups/CommonInfoTips.h"

namespace zq {

eng::Vec2 infoTipsPos(const Value& params, eng::Size screen) {
    const Value pos = params.getTable("pos");
    if (!pos.isTable()) return {screen.width / 2, screen.height / 2};
    return {static_cast<float>(pos.getNumber("x", screen.width / 2)),
            static_cast<float>(pos.getNumber("y", screen.height / 2))};
}

void commonInfoTips::init() {
    layerBg_ = bind("layerBg");
    lblTitle_ = bind<eng::Text>("lblTitle");
    lblContent_ = bind<eng::Text>("lblContent");
}

void commonInfoTips::onEnter() {
    lblTitle_->setString(params().getString("strTsTitle"));
    lblContent_->setString(params().getString("strTsContent"));
    layerBg_->setPosition(infoTipsPos(params(), ctx().director.getVisibleSize()));
    setHandler("commonInfoTips_close", [this](const Value&) {
        close();
        return Value();
    });
}

}  // namespace zq
