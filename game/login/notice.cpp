// notice: the announcement board. It lists the announcements the login screen downloaded, one entry per
// announcement from a template, each as high as its wrapped body, stacked from the top of the list. Opened
// without a list it closes at once; every opening builds its entries anew.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/login/LoginPanels.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

// All entry measures are in the list's own units, and 490 against 472 leaves the body a margin of
// 9 on both sides.
constexpr float kEntryWidth = 490;
constexpr float kBodyWidth = 472;
constexpr float kTitleBar = 43;
constexpr float kBodyTop = 48;  // below the entry's top
constexpr float kDateBottom = 5;
// The title bar, the gaps above and below the body and the date line.
constexpr float kEntryChrome = 78;
static_assert(kEntryChrome == kTitleBar + 5 + 5 + 25);
constexpr std::string_view kFirstBar = "image/notice/barNotice2.png";
constexpr std::string_view kOtherBar = "image/notice/barNotice.png";

// init() detaches the entry template, onEnter() checks the list and hands it to build(), and
// onExit() empties the scroll view while the template stays for the next opening.
class notice final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        layer_ = bind<eng::Widget>("notice");
        layerBg_ = bind<eng::Widget>("layerBg");
        list_ = bind<eng::ScrollView>("list");
        if (auto* title = bind<eng::Text>("title")) title->setString(ctx().lan("公告板"));
        onTap("close", [this] { close(); });
        const eng::Size screen{static_cast<float>(ctx().define.adaptSize.width),
                               static_cast<float>(ctx().define.adaptSize.height)};
        layer_->setContentSize(screen);
        layerBg_->setPosition({screen.width / 2, screen.height / 2});
        list_->setScrollBarEnabled(false);
        // The template leaves the screen; entries are copies of it.
        if (eng::Node* item = bind("item")) {
            // Take the owning pointer before detaching: the parent may hold the last reference,
            // and removal would then destroy the node that build() clones.
            template_ = item->shared_from_this();
            item->removeFromParent();
            template_->setVisible(true);
        }
    }

    void onEnter() override {
        const Value list = params().get("notice");
        // Keys start at 1, so a table without key 1 counts as empty even if it has other keys.
        if (!list.isTable() || !list.find(KeyRef(int64_t{1}))) {
            close();
            return;
        }
        build(list);
    }

    void onExit() override { list_->removeAllChildren(); }

private:
    // A child that is absent or is not a Text is passed over as well, so a template may leave out
    // a label.
    static void setText(eng::Node* item, std::string_view name, const Value& value) {
        if (!value.isString()) return;  // a missing field keeps the template's text
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName(name))) t->setString(value.asString());
    }

    // Works in two passes: the first clones, fills and measures, the second places. Positions
    // count from the bottom of the inner container, so the total height must be known before the
    // first entry can be placed.
    void build(const Value& list) {
        if (!list_ || !template_) return;
        list_->removeAllChildren();
        std::vector<eng::NodePtr> entries;
        std::vector<float> heights;
        float total = 0;
        // The first missing key ends the list: keys 1, 2 and 4 give two entries.
        for (int64_t i = 1;; ++i) {
            const Value* entry = list.find(KeyRef(i));
            if (!entry) break;
            eng::NodePtr item = template_->clone();
            item->setTag(static_cast<int>(i));
            // Fill before measuring, since the height comes from the wrapped text. A body 100 high
            // gives an entry of 178.
            fill(*item, *entry, i == 1);
            const float height = bodyHeight(*item) + kEntryChrome;
            layoutEntry(*item, height);
            heights.push_back(height);
            total += height;
            entries.push_back(std::move(item));
        }
        const eng::Size view = list_->getContentSize();
        // The container is at least as high as the view, so a short list hangs from the top
        // instead of sitting at the bottom.
        list_->setInnerContainerSize({view.width, std::max(total, view.height)});
        float top = std::max(total, view.height);
        for (size_t k = 0; k < entries.size(); ++k) {
            // y grows upwards and the anchor is the lower left corner, so the height comes off
            // first. With a view of 500 and entries of 178 and 122, they land at y 322 and 200.
            top -= heights[k];
            entries[k]->setAnchorPoint({0, 0});
            entries[k]->setPosition({0, top});
            list_->addChild(entries[k]);
        }
        list_->jumpToTop();
    }

    void fill(eng::Node& item, const Value& entry, bool first) {
        setText(&item, "smalltitle", entry.get("title"));
        setText(&item, "date", entry.get("time"));
        const Value content = entry.get("content");
        // Content is a table of lines under keys from 1, joined with a newline after each. Content
        // that is not a table leaves the template's text, while an empty table clears it.
        if (auto* body = dynamic_cast<eng::Text*>(item.findChildByName("text")); body && content.isTable()) {
            std::string text;
            for (int64_t k = 1;; ++k) {
                const Value* line = content.find(KeyRef(k));
                if (!line) break;
                text += line->asString();
                text += '\n';
            }
            body->setString(std::move(text));
        }
        if (eng::Node* icon = item.findChildByName("icon")) icon->setVisible(first);
        if (auto* bar = dynamic_cast<eng::ImageView*>(item.findChildByName("ttl")))
            bar->loadTexture(first ? kFirstBar : kOtherBar, eng::TextureResType::Plist);
        // The first entry shows the icon, so its title starts further right than the others.
        if (eng::Node* title = item.findChildByName("smalltitle")) title->setPositionX(first ? 50 : 10);
    }

    // Also changes the node: it fixes the wrap width that layoutEntry() relies on for centring. A
    // template without a body gives 0, so the entry is 78 high.
    static float bodyHeight(eng::Node& item) {
        auto* body = dynamic_cast<eng::Text*>(item.findChildByName("text"));
        if (!body) return 0;
        // The height of 0 sets no limit, so the content size read next follows the wrapped text.
        body->setTextAreaSize({kBodyWidth, 0});
        return body->getContentSize().height;
    }

    // Bar and body hang from the top edge, the date stands on the bottom. For a height of 178 the
    // body starts at 130 and, being 100 high, ends at 30, which leaves the 5 gap and the 25 date
    // line.
    static void layoutEntry(eng::Node& item, float height) {
        item.setContentSize({kEntryWidth, height});
        if (eng::Node* bar = item.findChildByName("ttl")) {
            bar->setAnchorPoint({0, 1});
            bar->setPosition({0, height});
        }
        if (eng::Node* body = item.findChildByName("text")) {
            body->setAnchorPoint({0, 1});
            body->setPosition({(kEntryWidth - kBodyWidth) / 2, height - kBodyTop});
        }
        if (eng::Node* date = item.findChildByName("date")) {
            date->setAnchorPoint({1, 0});
            date->setPosition({kEntryWidth - 10, kDateBottom});
        }
    }

    eng::Widget* layer_ = nullptr;
    eng::Widget* layerBg_ = nullptr;
    eng::ScrollView* list_ = nullptr;
    // Owning, unlike the raw pointers above, because the template no longer has a parent to keep
    // it alive.
    eng::NodePtr template_;
};

}  // namespace

std::shared_ptr<Panel> makeNotice(PanelContext& ctx) {
    return std::make_shared<notice>(ctx);
}

}  // namespace zq
