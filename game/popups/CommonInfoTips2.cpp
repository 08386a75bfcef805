/*
 * Binds the layout's nodes in init; entering then writes the title, rebuilds the rows from the
 * parameters, places the box and registers the handler that closes it. onEnter works through the
 * bound nodes, so init has to come first.
 */
#include "game/popups/CommonInfoTips.h"

namespace zq {

void commonInfoTips2::init() {
    layerBg_ = bind("layerBg");
    lblTitle_ = bind<eng::Text>("lblTitle");
    nodeRows_ = bind("nodeRows");
}

void commonInfoTips2::onEnter() {
    lblTitle_->setString(params().getString("strTsTitle"));
    // Rows of an earlier entry go first, or entering again would lay new texts over them.
    nodeRows_->removeAllChildren();
    const Value rows = params().getTable("tabTsContent");
    const float width = layerBg_->getContentSize().width;
    const int64_t count = rows.len();
    for (int64_t i = 1; i <= count; ++i) {
        const Value row = rows.getTable(i);
        // Rows count from 1 and run downwards: rows 1, 2 and 3 stand at y 0, -30 and -60.
        const float y = -static_cast<float>(i - 1) * kRowHeight;
        auto left = eng::Text::create(row.getString(1), "Arial", 24, ctx().ui);
        left->setAnchorPoint({0, 0.5f});
        left->setPosition(20, y);
        nodeRows_->addChild(left);
        auto right = eng::Text::create(row.getString(2), "Arial", 24, ctx().ui);
        right->setAnchorPoint({1, 0.5f});
        right->setPosition(width - 20, y);
        nodeRows_->addChild(right);
    }
    layerBg_->setPosition(infoTipsPos(params(), ctx().director.getVisibleSize()));
    setHandler("commonInfoTips2_close", [this](const Value&) {
        close();
        return Value();
    });
}

}  // namespace zq
