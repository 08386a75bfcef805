/*
 * Shows equal-sized items as pages of a grid, by giving the carousel base three page containers
 * and filling them from its callbacks. refresh works out the grid, the page count and the dots,
 * then selects a page; the selection comes back through onPageSelect, which fills the chosen
 * container and its neighbours place by place. An item node is made once for its place and
 * afterwards only given a new id. The flow cursor (curX, curY, tempX, tempY) is shared by the
 * pages, so it returns to the start before each fill.
 */
#include "game/ui/widget/PageList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

constexpr int kDotsZ = 5;
constexpr std::string_view kDotsName = "PageTagBg";

}  // namespace

// The order matters: create passes sel = 2, the middle entry, and createPage tags the containers 1
// to 3 to match.
std::vector<SlotInfo> PageList::defaultPageSlots() {
    return {{.pos = {-100, 50}, .z = 0, .scale = 0.2f, .opacity = 0, .rotation = 0},
            {.pos = {0, 0}, .z = 1, .scale = 1, .opacity = 255, .rotation = 0},
            {.pos = {800, 50}, .z = 0, .scale = 0.2f, .opacity = 0, .rotation = 0}};
}

std::shared_ptr<PageList> PageList::create(const WidgetEnv& env, PageParams params, eng::UiContextPtr ui) {
    if (params.size.width <= 0 || params.size.height <= 0 || params.oneSize.width <= 0 ||
        params.oneSize.height <= 0 || !params.create || !params.set) {
        env.log.error("PageList: size, oneSize, create and set are required; not built");
        return nullptr;
    }
    auto l = std::make_shared<PageList>();
    // Both are stored before onInit, because createPage, which the carousel calls back, reads the
    // context and the page size.
    l->ui_ = std::move(ui);
    l->page_ = std::move(params);
    PageParams& p = l->page_;
    // Resolved before the carousel parameters are built, since they dereference the optional.
    if (!p.rate) p.rate = p.dir == 1 ? p.size.width : p.size.height;
    // A raw pointer, because a shared one held in the list's own callbacks would keep the list
    // alive for good.
    PageList* self = l.get();
    // The callbacks belong to the list node and go with it.
    Params carousel{.info = p.info,
                    .dir = p.dir,
                    .sel = 2,
                    .max = 1,
                    .size = p.size,
                    .rate = *p.rate,
                    .touchType = 3,
                    .drag = p.drag,
                    .loop = p.loop,
                    .create = [self](int id) { return self->createPage(id); },
                    .set = [self](eng::Node& page, int id) { self->setPage(page, id); },
                    .onSelect = [self](eng::Node& page, int id) { self->onPageSelect(page, id); },
                    .onCancel = [self](eng::Node& page, int id) { self->onPageCancel(page, id); },
                    .onRefreshProgress = p.onRefreshProgress};
    if (!l->onInit(env, std::move(carousel))) return nullptr;
    l->setPageTagParam();
    l->initData();
    return l;
}

// Drops only the references to the items; Clear takes the nodes out of their containers first.
void PageList::initData() {
    curId = 0;
    for (Items& items : itemList2_) items.clear();
    initPosParam();
}

void PageList::initPosParam() {
    curX = page_.left;
    curY = page_.top;
    tempX = tempY = 0;
}

eng::Node* PageList::container(int tag) const {
    for (const eng::NodePtr& c : containers_)
        if (c && c->getTag() == tag) return c.get();
    return nullptr;
}

// Counts places, so one left empty by a null from `create` is included when a later place of that
// page was filled.
size_t PageList::itemsHeld() const {
    size_t n = 0;
    for (const Items& items : itemList2_) n += items.size();
    return n;
}

// Besides returning the page count, this stores onePageCount and overwrites the margins in page_,
// which the fill then uses. With W = 340, items 100 wide, LR = 10 and no margins: floor(350 / 110)
// = 3 columns, free width 340 - 300 - 20 = 20, so left = right = 10. LR is added on both sides of
// the division because n columns have only n - 1 gaps.
int PageList::getPageCountByMax(int count, eng::Size oneSize) {
    // 1.
    count = std::max(1, count);
    const float W = page_.size.width, H = page_.size.height;
    // 2.
    const int cols = std::max(1, static_cast<int>(std::floor((W - page_.left - page_.right + page_.LR) /
                                                             (oneSize.width + page_.LR))));
    const float freeW =
        W - static_cast<float>(cols) * oneSize.width - static_cast<float>(cols - 1) * page_.LR;
    // Negative when a single column is wider than the page; the item then sticks out equally on
    // both sides.
    page_.left = page_.right = freeW / 2;
    // 3.
    const int rows = std::max(1, static_cast<int>(std::floor((H - page_.top - page_.bottom + page_.TB) /
                                                             (oneSize.height + page_.TB))));
    const float freeH =
        H - static_cast<float>(rows) * oneSize.height - static_cast<float>(rows - 1) * page_.TB;
    page_.top = page_.bottom = freeH / 2;
    // 4.
    onePageCount = cols * rows;
    // Rounds up: 13 items at 6 a page give (13 + 5) / 6 = 3 pages. An empty list counts as one
    // item and so still has one page.
    return (count + onePageCount - 1) / onePageCount;
}

// The order is needed: the grid must be known before a page is filled, and the dots must exist
// before setSelect, because onPageSelect ends by marking the current one.
void PageList::refresh(int count, int page) {
    maxPage = getPageCountByMax(count, page_.oneSize);
    setMax(maxPage);
    setPageTagCount(maxPage);
    setSelect(page);
}

eng::Node* PageList::getPageItemByTag(int tag) const {
    for (int t = 1; t <= 3; ++t)
        for (const eng::NodePtr& item : itemList(t))
            if (item && item->getTag() == tag) return item.get();
    return nullptr;
}

// The nodes are removed while the item lists still name them; initData then empties the lists. The
// page containers and the dots stay.
void PageList::Clear() {
    for (int t = 1; t <= 3; ++t) {
        eng::Node* c = container(t);
        for (const eng::NodePtr& item : itemList(t))
            if (c && item) c->removeChild(item.get());
    }
    initData();
}

// ---- Page containers -------------------------------------------------------------------------------------

eng::NodePtr PageList::createPage(int id) {
    auto page = eng::Layout::create(ui_);
    page->setContentSize(page_.size);
    // Made while the list stands at 0: slot id + sel.
    page->setTag(std::clamp(id + 2, 1, 3));
    page->setCascadeOpacityEnabled(true);
    containers_.push_back(page);
    return page;
}

int PageList::pageIdOf(const eng::Node& page) {
    // The pointer form of any_cast gives null instead of throwing, so a node that holds no int
    // reads as page 0.
    if (const int* id = std::any_cast<int>(&page.userData())) return *id;
    return 0;
}

// Only notes the number; the items are filled later, in onPageSelect.
void PageList::setPage(eng::Node& page, int pageId) {
    page.userData() = pageId;
}

// The containers form a ring: before tag 1 comes 3, after 3 comes 1. Selecting page 4 in container
// 1 puts page 3 in container 3 and page 5 in container 2. A neighbour that isIdOverstep rejects is
// not refilled.
void PageList::onPageSelect(eng::Node& page, int n) {
    const int tag = page.getTag();
    // 1.
    initPosParam();
    fillPage(tag, n);
    // 2.
    if (!isIdOverstep(n - 1)) {
        initPosParam();
        fillPage(tag == 1 ? 3 : tag - 1, getLoopId(n - 1));
    }
    if (!isIdOverstep(n + 1)) {
        initPosParam();
        fillPage(tag == 3 ? 1 : tag + 1, getLoopId(n + 1));
    }
    // 3.
    if (page_.onPage) page_.onPage(itemList(tag), n);
    // 4.
    setPageTagSel();
}

void PageList::onPageCancel(eng::Node& page, int n) {
    if (page_.onLeave) page_.onLeave(itemList(page.getTag()), n);
}

void PageList::fillPage(int tag, int n) {
    for (int i = 1; i <= onePageCount; ++i) onOne(i, tag, n);
}

void PageList::onOne(int i, int tag, int n) {
    eng::Node* c = container(tag);
    if (!c) return;
    // With 6 places a page, place 2 of page 3 has id 6 x 2 + 2 = 14.
    const int id = onePageCount * (n - 1) + i;
    Items& items = itemList2_[static_cast<size_t>(tag - 1)];
    if (static_cast<int>(items.size()) < i || !items[static_cast<size_t>(i - 1)]) {
        eng::NodePtr item = page_.create(id);
        // The place stays empty, so the next fill of this container asks `create` again.
        if (!item) return;
        c->addChild(item);
        if (static_cast<int>(items.size()) < i) items.resize(static_cast<size_t>(i));
        items[static_cast<size_t>(i - 1)] = item;
        item->setVisible(true);
        // `set` runs before the item is placed, because setItemPos reads the size and scale that
        // `set` may have changed.
        page_.set(*item, id);
        setItemPos(*item);
        return;
    }
    eng::Node& item = *items[static_cast<size_t>(i - 1)];
    item.setVisible(true);
    page_.set(item, id);
}

void PageList::setItemPos(eng::Node& item) {
    const float W = page_.size.width, H = page_.size.height;
    // 1.
    const eng::Size cs = item.getContentSize();
    const float w = cs.width * item.getScaleX(), h = cs.height * item.getScaleY();
    const eng::Vec2 a = item.getAnchorPoint();
    // The cursor measures down from the top edge while y grows upwards. With H = 400, curY = 0, h
    // = 100 and anchor y 0.5, y is 350 and the item's top touches 400.
    item.setPosition(curX + a.x * w, H - curY - (1 - a.y) * h);
    // 2.
    if (page_.itemDir == 2) {
        curY += h + page_.TB;
        // The widest item of the column so far decides how far the next column moves right; tempY
        // does the same for rows.
        tempX = std::max(tempX, w);
        if (curY + h > H) {
            curY = page_.top;
            curX += tempX + page_.LR;
            tempX = 0;
        }
        return;
    }
    curX += w + page_.LR;
    tempY = std::max(tempY, h);
    // Looks ahead: the row ends when another item of this width would not fit. At W = 340 with a
    // left margin of 10, items start at 10, 120 and 230; the next would end at 440, so the cursor
    // wraps.
    if (curX + w > W) {
        curX = page_.left;
        curY += tempY + page_.TB;
        tempY = 0;
    }
}

// ---- Page dots -------------------------------------------------------------------------------------------

void PageList::setPageTagParam() {
    // Without a position pageTagBg_ stays null and no dots are made, which makes the other two dot
    // methods return at once.
    if (!page_.ptPos) return;
    const float W = page_.size.width, H = page_.size.height;
    if (eng::Node* existing = getChildByName(kDotsName)) {
        pageTagBg_ = existing->shared_from_this();
    } else {
        pageTagBg_ = eng::ImageView::create(ui_);
        pageTagBg_->setName(std::string(kDotsName));
        addChild(pageTagBg_, kDotsZ);
    }
    pageTagBg_->setAnchorPoint({0.5f, 1});
    switch (*page_.ptPos) {
        case 1:
            pageTagBg_->setPosition(W / 2, 0);
            break;
        case 2:
            pageTagBg_->setAnchorPoint({0.5f, 0});
            pageTagBg_->setPosition(W / 2, H);
            break;
        case 3:
            pageTagBg_->setRotation(90);
            pageTagBg_->setPosition(0, H / 2);
            break;
        default:
            pageTagBg_->setRotation(-90);
            pageTagBg_->setPosition(W, H / 2);
            break;
    }
    // Added last, so the offset applies to whichever side was chosen.
    pageTagBg_->setPosition(pageTagBg_->getPosition() + page_.offPos);
}

void PageList::setPageTagCount(int pages) {
    if (!pageTagBg_) return;
    const PicPath no = uiPath(page_.noPic);
    const auto type = no.loadType == kLoadFrame ? eng::TextureResType::Plist : eng::TextureResType::Local;
    // Existing dots are kept and only the difference is added or removed.
    for (int k = static_cast<int>(pageTag_.size()) + 1; k <= pages; ++k) {
        auto dot = eng::ImageView::create(no.path, type, ui_);
        dot->setAnchorPoint({1, 0});
        const float w = dot->getContentSize().width;
        // The anchor is the dot's right edge. With w = 20 and spacing 10, dot 3 ends at 20 x 3 +
        // 10 x 2 = 80, which is also the row's width for three pages.
        dot->setPosition(w * static_cast<float>(k) + page_.spacing * static_cast<float>(k - 1), 0);
        pageTagBg_->addChild(dot);
        pageTag_.push_back(dot);
    }
    while (static_cast<int>(pageTag_.size()) > std::max(0, pages)) {
        pageTagBg_->removeChild(pageTag_.back().get());
        pageTag_.pop_back();
    }
    if (pages >= 1) {
        // The loops above leave exactly `pages` dots, so with at least one page front() exists.
        const float w = pageTag_.front()->getContentSize().width;
        pageTagBg_->setContentSize(
            {page_.spacing * static_cast<float>(pages - 1) + w * static_cast<float>(pages), 0});
    }
}

void PageList::setPageTagSel() {
    if (pageTag_.empty()) return;
    const int current = getLoopId(curId);
    const PicPath no = uiPath(page_.noPic), yes = uiPath(page_.selPic);
    // Each dot is reloaded, which also unmarks the previous one. Dots count from 0 and pages from
    // 1.
    for (size_t k = 0; k < pageTag_.size(); ++k) {
        auto* dot = dynamic_cast<eng::ImageView*>(pageTag_[k].get());
        if (!dot) continue;
        const PicPath& pic = static_cast<int>(k) + 1 == current ? yes : no;
        dot->loadTexture(
            pic.path, pic.loadType == kLoadFrame ? eng::TextureResType::Plist : eng::TextureResType::Local);
    }
}

}  // namespace zq
