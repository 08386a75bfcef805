// commonHelp: the help page of a feature, opened with {mode = the page id}; no mode, and an id without a
// page, show page 1001 (a missing 1001 shows an empty list). Each paragraph is a row 690 wide, as high as
// its runs set 610 wide plus 10, the text 30 in from the left and 5 below the row's top. The page is
// rebuilt at every open and shown from its top, in a popup as high as the page up to a list 515 high, which
// then scrolls.

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/FileUtils.h"
#include "game/config/HelpPages.h"
#include "game/popups/PopupsFeature.h"
#include "game/ui/Panel.h"
#include "game/ui/widget/RichTextEx.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

namespace {

constexpr float kListWidth = 690;
constexpr float kListHeight = 515;
constexpr float kLeastListHeight = 120;
// Below the list, and above it the title's band.
constexpr float kListBottom = 50;
constexpr float kTitleBand = 70;
constexpr float kTextWidth = 610;
constexpr float kTextLeft = 30;
constexpr float kRowPadding = 10;
// The shared scroll bar's inset: the help list shows its bar.
constexpr float kScrollBarSize = 10;
constexpr std::string_view kHelpTextName = "helpText";

std::vector<RichRun> runsOf(const HelpShownLine& line) {
    std::vector<RichRun> runs;
    for (const HelpShownRun& r : line)
        runs.push_back(RichRun{.str = r.text,
                               .size = static_cast<float>(r.size),
                               .color = eng::Color3B{r.color.r, r.color.g, r.color.b},
                               .font = r.font});
    return runs;
}

class commonHelp final : public Panel {
public:
    commonHelp(PanelContext& ctx, const HelpPages* pages) : Panel(ctx), pages_(pages) {}

    void init() override {
        if (!pages_ && ctx().files) {
            own_ = std::make_unique<HelpPages>(cfgReaderFor(*ctx().files), ctx().log);
            pages_ = own_.get();
        }
        pnlList_ = bind("pnlList");
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        const Value mode = params().get("mode");
        lines_ = pages_ ? pages_->show(mode.isNil() ? std::nullopt : std::optional<int64_t>(mode.asInt(0)),
                                       ctx().text)
                        : std::vector<HelpShownLine>{};
        if (!list_ && pnlList_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kListHeight,
                                                                        .SROLL_BAR_SIZE = kScrollBarSize});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                TableViewWithBar::Params{
                    .TableViewConfig = config_,
                    .parent = pnlList_,
                    .refreshcell = [this](eng::TableViewCell& cell, int index) { drawRow(cell, index); },
                    .direction = eng::ScrollDirection::Vertical});
        }
        if (!config_) return;
        config_->CELL_DATA.clear();
        float total = 0;
        for (const HelpShownLine& line : lines_) {
            const float h = measure(line) + kRowPadding;
            config_->CELL_DATA.push_back({kListWidth, h});
            total += h;
        }
        config_->ALL_CELL_HEIGHT = total;
        config_->CELL_NUM = static_cast<int>(lines_.size());
        // A short page gets a popup of its height; a long one scrolls in the tallest.
        const float viewHeight = std::clamp(total, kLeastListHeight, kListHeight);
        config_->TABLE_VIEW_HEIGHT = viewHeight;
        if (auto* bg = child("layerBg")) {
            const float height = viewHeight + kListBottom + kTitleBand;
            bg->setContentSize({bg->getContentSize().width, height});
            pnlList_->setContentSize({kListWidth, viewHeight});
            for (const char* top : {"lblTitle", "btnClose"})
                if (eng::Node* n = child(top)) n->setPositionY(height - kTitleBand / 2);
        }
        if (list_) {
            list_->tableView()->setViewSize({kListWidth, viewHeight});
            list_->tableView()->reloadData();
        }
    }

    void onReturn() override { close(); }

    // The rows' heights as last built, for the tests.
    const TableViewConfig* config() const { return config_.get(); }

private:
    float measure(const HelpShownLine& line) const {
        auto rt = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {kTextWidth, 0}});
        rt->addMany(runsOf(line), true);
        return rt->getVirtualRendererSize().height;
    }

    void drawRow(eng::TableViewCell& cell, int index) {
        cell.removeChildByName(kHelpTextName);
        if (index < 1 || static_cast<size_t>(index) > lines_.size()) return;
        const CellSize* size = config_->cellData(index);
        const float h = size ? size->height : 0;
        auto rt = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {kTextWidth, 0}});
        rt->setName(std::string(kHelpTextName));
        rt->addMany(runsOf(lines_[static_cast<size_t>(index) - 1]), true);
        rt->setAnchorPoint({0, 1});
        rt->setPosition({kTextLeft, h - kRowPadding / 2});
        cell.addChild(rt);
    }

    const HelpPages* pages_;
    std::unique_ptr<HelpPages> own_;
    std::vector<HelpShownLine> lines_;
    eng::Node* pnlList_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace

void registerCommonHelp(FeatureRegistry& registry, const HelpPages* pages) {
    registry.panels.add("commonHelp", [pages](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<commonHelp>(ctx, pages);
    });
}

}  // namespace zq
