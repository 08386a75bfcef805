#pragma once
// PageList: equal-sized items shown as pages of a grid, on the carousel of SelectList. The carousel's
// items are three page containers (previous, current and next page) on three slots, swiped with touch
// type 3 (the pages follow the finger; the release settles on the nearest page). Only the current page and
// its two neighbours are filled, and the three containers are reused as the pages move on, so a list of
// any length holds at most three pages of items. A row of page dots may show the current page.
//
// Grid. Columns = floor((W - left - right + LR) / (item width + LR)), at least 1, and the free width is
// split evenly into the left and right margins; rows likewise from the height. The item at index i of page
// n has the id capacity x (n - 1) + i; every index of a page is filled, also those above the item count
// (the owner's `set` hides or empties those). Items are placed by a flow layout from the top-left corner
// when made, and keep that place.
//
// Callbacks: onLeave(items, page) before the current page changes, onPage(items, page) once it has. With
// looping the neighbours of the first and last pages show the last and the first page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/widget/SelectList.h"

namespace zq {

class PageList : public SelectList {
public:
    using Items = std::vector<eng::NodePtr>;
    using PageFn = std::function<void(const Items& items, int page)>;

    struct PageParams {
        std::vector<SlotInfo> info = defaultPageSlots();
        int dir = 1;
        std::optional<float> rate = std::nullopt;  // the width of `size` for dir 1, else its height
        eng::Size size = {};                       // required
        eng::Size oneSize = {};                    // required
        int itemDir = 1;  // 1 rows left to right, going down; 2 columns top to bottom, going right
        std::function<eng::NodePtr(int id)> create = {};  // required
        ItemFn set = {};                                  // required
        PageFn onPage = {};
        PageFn onLeave = {};
        float top = 0, bottom = 0, left = 0, right = 0;
        float LR = 0, TB = 0;
        std::optional<int> ptPos = std::nullopt;  // dots: 1 bottom, 2 top, 3 left, other right; none unset
        std::string noPic = "point02.png";
        std::string selPic = "point01.png";
        eng::Vec2 offPos{0, 0};
        float spacing = 10;
        bool drag = false;
        bool loop = false;
        std::function<void(float percent)> onRefreshProgress = {};
    };

    static std::vector<SlotInfo> defaultPageSlots();

    // Nothing is built without size, oneSize, create and set (one log line).
    static std::shared_ptr<PageList> create(const WidgetEnv& env, PageParams params,
                                            eng::UiContextPtr ui = nullptr);
    std::string_view kind() const override { return "PageList"; }

    // Pages for `count` items; jumps to `page` (above the page count: the last page; below 1: nothing).
    void refresh(int count, int page = 1);
    eng::Node* getPageTagBg() const { return pageTagBg_.get(); }
    const std::vector<eng::NodePtr>& getPageTag() const { return pageTag_; }
    eng::Node* getPageItemByTag(int tag) const;
    void Clear() override;
    int getPageCountByMax(int count, eng::Size oneSize);
    void initData();

    int onePageCount = 1;
    int maxPage = 1;
    const PageParams& pageParams() const { return page_; }
    // The item lists of the containers tagged 1 to 3.
    const Items& itemList(int tag) const {
        return itemList2_[static_cast<size_t>(std::clamp(tag, 1, 3) - 1)];
    }
    size_t itemsHeld() const;
    // The page number a container stands for.
    static int pageIdOf(const eng::Node& page);
    eng::Node* container(int tag) const;

private:
    eng::NodePtr createPage(int id);
    void setPage(eng::Node& page, int pageId);
    void onPageSelect(eng::Node& page, int n);
    void onPageCancel(eng::Node& page, int n);
    void fillPage(int tag, int n);
    void onOne(int i, int tag, int n);
    void setItemPos(eng::Node& item);
    void initPosParam();
    void setPageTagParam();
    void setPageTagCount(int pages);
    void setPageTagSel();

    PageParams page_;
    eng::UiContextPtr ui_;
    std::vector<eng::NodePtr> containers_;
    std::vector<Items> itemList2_ = std::vector<Items>(3);
    float curX = 0, curY = 0, tempX = 0, tempY = 0;
    eng::NodePtr pageTagBg_;
    std::vector<eng::NodePtr> pageTag_;
};

}  // namespace zq
