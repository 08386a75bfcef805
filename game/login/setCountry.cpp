// setCountry: the player's country from the nation table's flags. The page opens on the stored country
// (else the device's, "TJF" on a desktop build), a stored "IL" showing as "TJF"; confirm sends a changed
// choice, and on the server's OK the confirmed code is written into the client copy of the option record.

#include <vector>

#include "engine/ui/Controls.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ProfileList.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"
#include "game/ui/AvatarPics.h"

namespace zq {
namespace {

// Keeps a one-choice list drawn from the nation table. On entering, the opening code is settled
// first, then the rows are copied out of the table, then the list is given their count and drawn.
// A tap changes only the local choice and redraws; confirm compares that choice with the opening
// code to decide whether a request is needed. List indexes and item tags count from 1 while the
// row vector counts from 0, so lookups check the range and subtract one.
constexpr std::string_view kNeutral = "TJF";

class setCountry final : public Panel {
public:
    setCountry(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        list_.build(ctx(), bind("list"), 700, 105, "setCoutryItem", "pnlCoutry01",
                    [this](eng::Node& item, int index) { fill(item, index); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btn01", [this] { confirm(); });
    }

    void onEnter() override {
        default_ = getUserSetItem(ctx().data, static_cast<int>(UserOption::COUNTRY)).asString();
        if (default_.empty()) {
            // With no native layer to ask, the neutral code is used at once; an empty answer from
            // the device ends up there too, so default_ is never empty past this block.
            if (s_.target == TargetPlatform::Windows || !s_.platform)
                default_ = kNeutral;
            else
                default_ = s_.platform->getSdkCountry();
            if (default_.empty()) default_ = kNeutral;
        }
        // Must come before selected_ is copied: a stored "IL" that the player leaves alone then
        // counts as unchanged and is not sent.
        if (default_ == "IL") default_ = kNeutral;
        selected_ = default_;
        rows_.clear();
        // 1-based position of the first row with the opening code, 0 when no row has it. Position
        // 5 scrolls down by 3; 0, 1 and 2 do not scroll.
        int ticked = 0;
        if (ctx().cfg)
            for (const auto& row : ctx().cfg->t_kd_cfg_nation()) {
                rows_.push_back(Row{.lang = row.lang, .pic = row.pic, .code = row.code});
                if (row.code == default_ && ticked == 0) ticked = static_cast<int>(rows_.size());
            }
        list_.setCount(static_cast<int>(rows_.size()));
        list_.reload(false);
        // The ticked country comes second from the top.
        if (ticked >= 3) list_.scrollDown(ticked - 2);
    }

    // For the tests: the code ticked now.
    const std::string& selected() const { return selected_; }

private:
    struct Row {
        int64_t lang = 0;
        int64_t pic = 0;
        std::string code;
    };

    void fill(eng::Node& item, int index) {
        if (index < 1 || index > static_cast<int>(rows_.size())) return;
        const Row& row = rows_[static_cast<size_t>(index - 1)];
        item.setTag(index);
        setCountryByPic(dynamic_cast<eng::Widget*>(item.findChildByName("nodeFlag")), row.pic);
        profile::setText(item.findChildByName("nodeCoutryName"), ctx().text.lan(Value(row.lang)));
        if (auto* box = dynamic_cast<eng::CheckBox*>(item.findChildByName("nodeCkBox"))) {
            box->setSelected(row.code == selected_);
            // The box only displays the choice. Taps are taken by nodeBg, so the tick cannot get
            // out of step with selected_.
            box->setTouchEnabled(false);
        }
        auto* area = dynamic_cast<eng::Widget*>(item.findChildByName("nodeBg"));
        // The same item can be filled again, so a child named "wired" marks that its touch handler
        // is attached; without it each refill would attach another.
        if (area && !area->getChildByName("wired")) {
            cellTouch(
                area,
                [this, weak = std::weak_ptr<eng::Node>(item.shared_from_this())](eng::Widget&) {
                    // The tag is read at the tap, so a reused item picks the row it shows now and
                    // not the one it was wired for.
                    if (auto it = weak.lock()) choose(it->getTag());
                },
                CellTouchParams{.clickScale = 1}, ctx().touchEnv());
            auto mark = eng::Node::create();
            mark->setName("wired");
            area->addChild(mark);
        }
    }

    void choose(int index) {
        if (index < 1 || index > static_cast<int>(rows_.size())) return;
        selected_ = rows_[static_cast<size_t>(index - 1)].code;
        list_.reload(true);
    }

    void confirm() {
        if (selected_ == default_) return close();
        if (!ctx().apis) return;
        // The code is copied at sending, so another tap before the reply does not change what gets
        // stored. Any reply but OK leaves the page open and the record as it was.
        ctx().apis->ChatApi.SetUserOption(
            whileShown([this, code = selected_](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                ctx().data.setType("user_option", "country", Value(code));
                profile::toast(ctx(), "设置成功");
                close();
            }),
            InfoUserOption{.country = selected_});
    }

    LoginServices& s_;
    profile::OptionList list_;
    std::string default_, selected_;
    std::vector<Row> rows_;
};

}  // namespace

std::shared_ptr<Panel> makeSetCountry(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setCountry>(ctx, services);
}

}  // namespace zq
