#pragma once
// TableScrollBar: the scroll indicator of a table view (TableViewWithBar builds one when its record's
// SROLL_BAR_SIZE is not 0). A thumb (imgBar) over a thin track (imgBg), from the layout "scroll", along the
// list's direction. The thumb's length is the share of the content in view and shrinks while the content is
// pulled past an end; its place is where the view stands in the content. The bar takes no touches and keeps
// nothing between updates: onScrolled recomputes it from the record and the table's content offset.
//
// Numbers (V the view length, T the content length, o the offset along the direction, m = 20):
//   overscroll e = o past the last end (o > 0), or |o| - (T - V) past the first; else 0
//   thumb length L = |V - 2m| x V / (T + 20 |e|), ratio r = -o / (T - V + |e|) in [0, 1] (0 for a zero
//   denominator), place t = (V - L - 2m) r + m. A vertical list showing its first cells has its thumb at the
//   top of its travel, one showing its last at the bottom; a horizontal one runs left to right.
// The bar hides while the content is shorter than the view or the list has no cells.

#include <memory>

#include "engine/assets/LayoutReader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollView2D.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/widget/TableViewConfig.h"

namespace zq {

class TableScrollBar : public eng::Layout {
public:
    static constexpr float kMargin = 20;
    static constexpr float kShrink = 20;
    static constexpr float kThumbThickness = 10;
    static constexpr float kTrackThickness = 2;

    struct Params {
        TableViewConfigPtr TableViewConfig = {};
        std::weak_ptr<eng::ScrollView2D> tableView = {};
        eng::ScrollDirection direction = eng::ScrollDirection::Horizontal;
        eng::Node* parent = nullptr;
        const eng::LayoutReader* layouts = nullptr;  // for the layout "scroll"
    };
    // Builds the bar, adds it to `parent` and runs one update; null without a record or a layout reader.
    static std::shared_ptr<TableScrollBar> create(Params params);
    std::string_view kind() const override { return "TableScrollBar"; }

    // Recomputes visibility, thumb length and thumb place.
    void onScrolled();
    // Takes the record (a new one or the same) and sizes the track to the view; until the first call the
    // track keeps its layout size.
    void setTableViewConfig(TableViewConfigPtr config);

    // The steps of onScrolled.
    void updateData();
    float calculateLength(float viewLength, float contentLength, float overscroll) const;
    float calculatePosition(float viewLength, float contentLength, float overscroll, float offset,
                            float length) const;
    void updateLength(float length);

    eng::Node* imgBar() const { return imgBar_; }
    eng::Node* imgBg() const { return imgBg_; }
    float allCellWidth() const { return allCellWidth_; }
    float allCellHeight() const { return allCellHeight_; }
    eng::ScrollDirection direction() const { return direction_; }

private:
    bool vertical() const { return direction_ == eng::ScrollDirection::Vertical; }

    TableViewConfigPtr config_;
    std::weak_ptr<eng::ScrollView2D> tableView_;
    eng::ScrollDirection direction_ = eng::ScrollDirection::Horizontal;
    BoundChildren fields_;
    eng::Node* imgBar_ = nullptr;
    eng::Node* imgBg_ = nullptr;
    float allCellWidth_ = 0;
    float allCellHeight_ = 0;
};

}  // namespace zq
