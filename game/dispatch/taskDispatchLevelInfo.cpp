// taskDispatchLevelInfo: what the next dispatch level needs (completed personal and team missions of a
// quality, with the progress toward each) and the qualities unlocked at this level and the next.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "game/config/DispatchCfg.h"
#include "game/dispatch/DispatchMissions.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/ui/RichTextRuns.h"

namespace zq {
namespace {

constexpr eng::Color3B kDefaultColor{162, 162, 172};

// The panel has no fields of its own: each entry reads the level and points from ctx().data again
// and writes them straight into the widgets.
class taskDispatchLevelInfo final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const Value info = ctx().data.get("taskDispatchInfo");
        const int64_t level = info.getInt("level");
        setText("lblTitle", ctx().text.lan("派遣栏 Lv.{1}", {Value(level)}));
        setText("lblLvNow", "Lv." + std::to_string(level));
        setText("lblLvNext", "Lv." + std::to_string(level + 1));
        // The needs for reaching level + 1 stand in the row of the current level, not in that of
        // the next. Without a config or a row they fall to 0 and the panel is still drawn: with
        // point_1 at 3 the label then reads "3/0".
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_send_level_by(level) : nullptr;
        const int64_t need1 = row ? row->Q1No : 0, need2 = row ? row->Q2No : 0;
        progress("lblUser", "barUser", info.getInt("point_1"), need1);
        progress("lblTeam", "barTeam", info.getInt("point_2"), need2);
        needLine("nodeNeed1", kDispatchNeedPersonal, row ? row->LvupQ1 : 0, need1);
        needLine("nodeNeed2", kDispatchNeedTeam, row ? row->LvupQ2 : 0, need2);
        fillQualityColumn("lblNow", level);
        fillQualityColumn("lblNext", level + 1);
    }

private:
    // The label shows have as it is, so 7 missions toward 5 read "7/5". Only the bar goes through
    // dispatchProgressPercent, which receives a need of 0 when there is no row.
    void progress(std::string_view label, std::string_view bar, int64_t have, int64_t need) {
        setText(label, fmt::format("{}/{}", have, need));
        if (auto* b = dynamic_cast<eng::LoadingBar*>(child(bar)))
            b->setPercent(static_cast<float>(dispatchProgressPercent(have, need)));
    }

    void needLine(std::string_view holderName, std::string_view sentence, int64_t quality, int64_t count) {
        eng::Node* holder = child(holderName);
        if (!holder) return;
        // The sentence is built anew on each entry; without this a second entry would lay another
        // text over the first.
        holder->removeAllChildren();
        const TaskDispatchQualityLevel& q = dispatchQualityLevel(quality);
        // The first replacement is the quality's name in the quality's own colour, the second the
        // count in the default grey that the rest of the sentence has too.
        std::vector<RichRun> runs = getRichTextFormatDataByParams(
            RichTextFormatParams{.strContent = ctx().lan(sentence),
                                 .replaceData = {RichReplace{.text = ctx().lan(q.name),
                                                             .color = eng::Color3B{q.color.r, q.color.g, q.color.b}},
                                                 RichReplace{.text = std::to_string(count), .color = kDefaultColor}},
                                 .defaultColor = kDefaultColor,
                                 .defaultSize = 20},
            ctx().log);
        auto rt = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {600, 0}, .ignore = true});
        rt->setName("rich");
        rt->setAnchorPoint({0.5f, 0.5f});
        rt->addMany(runs, true);
        holder->addChild(rt);
    }
};

}  // namespace

void registerTaskDispatchLevelInfo(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    // The lambda holds its own shared_ptr to the hooks, so they live at least as long as the
    // registration and are shared by the panels it makes.
    panels.add("taskDispatchLevelInfo", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatchLevelInfo>(ctx, hooks);
    });
}

}  // namespace zq
