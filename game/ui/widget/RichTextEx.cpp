#include "game/ui/widget/RichTextEx.h"

#include "engine/ui/Layout.h"

namespace zq {

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};

}  // namespace

std::shared_ptr<RichTextEx> RichTextEx::create(eng::UiContextPtr ui, std::optional<Record> record,
                                               TouchEnv touch) {
    auto rt = std::make_shared<RichTextEx>(std::move(ui));
    rt->touch_ = std::move(touch);
    if (record) {
        rt->ignoreContentAdaptWithSize(record->ignore);
        rt->setContentSize(record->size);
        rt->setVerticalSpace(record->space);
        rt->setWrapMode(eng::RichWrapMode::PerWord);
    }
    return rt;
}

Value RichTextEx::dataOf(const eng::Node& sender) {
    if (const Value* v = std::any_cast<Value>(&sender.userData())) return *v;
    return Value();
}

std::shared_ptr<eng::Text> RichTextEx::label(const RichRun& run) const {
    auto t = eng::Text::create(*run.str, *run.font, *run.size, contextPtr());
    t->setColor(*run.color);
    t->setOpacity(*run.op);
    t->setAnchorPoint({0, 0});
    t->setPosition(0, 0);
    return t;
}

void RichTextEx::addOne(RichRun& run) {
    // 1.
    if (!run.color) run.color = kWhite;
    if (!run.op) run.op = 255;
    if (run.str) {
        // 2.
        if (!run.size) run.size = 20;
        if (!run.font) run.font = "Helvetica";
        if (!run.line && !run.touch) {
            pushBackElement(
                eng::RichElement::makeText(0, *run.color, *run.op, *run.str, *run.font, *run.size));
            return;
        }
        std::shared_ptr<eng::Widget> piece;
        if (run.line) {
            if (!run.lcolor) run.lcolor = kWhite;
            if (!run.lop) run.lop = 255;
            if (!run.loff) run.loff = eng::Vec2{0, 0};
            auto text = label(run);
            const eng::Size size = text->getContentSize();
            auto underline = eng::Layout::create(contextPtr());
            underline->setName("underline");
            underline->setBackGroundColorType(eng::BackGroundColorType::Solid);
            underline->setBackGroundColor(*run.lcolor);
            underline->setBackGroundColorOpacity(*run.lop);
            underline->setContentSize({size.width, *run.line});
            underline->setAnchorPoint({0, 0});
            underline->setPosition(*run.loff);
            underline->setTouchEnabled(false);
            auto box = eng::Layout::create(contextPtr());
            box->setContentSize(size);
            box->setTouchEnabled(true);
            box->addChild(text);
            box->addChild(underline);
            pushBackElement(eng::RichElement::makeCustomNode(0, kWhite, 255, box));
            piece = box;
        } else {
            piece = label(run);
            pushBackElement(eng::RichElement::makeCustomNode(0, *run.color, *run.op, piece));
        }
        if (run.touch) {
            piece->userData() = run.data;
            auto fn = run.touch;
            touch(
                piece.get(),
                [fn](eng::Widget& sender, eng::TouchEventType, bool doaction) {
                    if (doaction) fn(sender);
                },
                {}, touch_);
        }
        return;
    }
    // 3.
    if (run.node) pushBackElement(eng::RichElement::makeCustomNode(0, *run.color, *run.op, run.node));
    // 4. Neither: nothing.
}

void RichTextEx::addMany(std::vector<RichRun>& runs, bool isFormat) {
    for (RichRun& run : runs) addOne(run);
    if (isFormat) formatText();
}

}  // namespace zq
