// setNotice: the four push-notification switches of the player's option bits. Rows flip locally; confirm
// sends the changed bits once, and on the server's OK the confirmed value is written into the client copy
// of the option record, so the page opens from it next time. The chat bits 1 and 2 are left as they are.

#include <array>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/ProfileList.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"

namespace zq {
namespace {

// Turns four bits of one integer option into rows that can be switched, and back into an integer
// on confirm. Entering reads the stored value and splits it into a before and an after state for
// each row; taps change only the after state. Confirm rebuilds the integer from the rows that
// differ, so bits without a row pass through untouched. The option table and the row states share
// one order, and list indexes are one higher than positions in both.
struct NoticeOption {
    const char* title;
    const char* label;
    int64_t bit;
};
// Each mask must be a single bit that no other row uses, since confirm adds or subtracts it as a
// number. The array length also sets the number of rows.
constexpr std::array<NoticeOption, 4> kOptions = {{{"联盟首领", "接收高级联盟首领开启提醒", 0x10},
                                                   {"挂机奖励", "接收12小时挂机奖励领取提醒", 0x20},
                                                   {"个人聊天", "接收个人聊天消息提醒", 0x40},
                                                   {"联盟聊天", "接收联盟聊天消息提醒", 0x80}}};

class setNotice final : public Panel {
public:
    setNotice(PanelContext& ctx, LoginServices& services) : Panel(ctx), s_(services) {}

    void init() override {
        profile::setText(bind("lblTitle"), ctx().lan("通知"));
        eng::Node* area = bind("list");
        if (auto* scroll = dynamic_cast<eng::ScrollView*>(area)) scroll->setScrollBarEnabled(false);
        list_.build(ctx(), area, 700, 132, "setItem1", "pnlSet01",
                    [this](eng::Node& item, int index) { fill(item, index); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btn01", [this] { confirm(); });
    }

    void onEnter() override {
        opened_ = getUserSetItem(ctx().data, static_cast<int>(UserOption::BIT_FLAG)).asInt(0);
        for (size_t i = 0; i < kOptions.size(); ++i) {
            // With a stored value of 0x33 the first two rows start on and the last two off; the
            // low bits 0x3 belong to no row. A missing value reads as 0, so all four start off.
            rows_[i].was = (opened_ & kOptions[i].bit) != 0;
            rows_[i].now = rows_[i].was;
        }
        list_.setCount(static_cast<int>(kOptions.size()));
        list_.reload(false);
    }

private:
    struct Row {
        bool was = false;
        bool now = false;
    };

    void fill(eng::Node& item, int index) {
        if (index < 1 || index > static_cast<int>(kOptions.size())) return;
        const NoticeOption& option = kOptions[static_cast<size_t>(index - 1)];
        item.setTag(index);
        profile::setText(item.findChildByName("title"), ctx().lan(option.title));
        profile::setText(item.findChildByName("label"), ctx().lan(option.label));
        if (auto* box = dynamic_cast<eng::CheckBox*>(item.findChildByName("ckBox"))) {
            box->setSelected(rows_[static_cast<size_t>(index - 1)].now);
            // The box mirrors the row's state and takes no touch itself; Panel_1 receives the tap
            // and flip redraws the list.
            box->setTouchEnabled(false);
        }
        auto* area = dynamic_cast<eng::Widget*>(item.findChildByName("Panel_1"));
        // The marker child keeps a refilled item from getting a second handler, which would flip
        // the row twice on one tap and so seem to do nothing.
        if (area && !area->getChildByName("wired")) {
            cellTouch(
                area,
                [this, weak = std::weak_ptr<eng::Node>(item.shared_from_this())](eng::Widget&) {
                    // Uses the item's current tag, because a reused item may by now show another
                    // option; the weak pointer makes a tap on a released item do nothing.
                    if (auto it = weak.lock()) flip(it->getTag());
                },
                CellTouchParams{.clickScale = 1}, ctx().touchEnv());
            auto mark = eng::Node::create();
            mark->setName("wired");
            area->addChild(mark);
        }
    }

    void flip(int index) {
        if (index < 1 || index > static_cast<int>(kOptions.size())) return;
        Row& row = rows_[static_cast<size_t>(index - 1)];
        row.now = !row.now;
        list_.reload(true);
    }

    void confirm() {
        int64_t flag = opened_;
        for (size_t i = 0; i < kOptions.size(); ++i) {
            if (rows_[i].now == rows_[i].was) continue;
            // Adding sets the bit and subtracting clears it without a carry, because only rows
            // that changed get here and their old state is known. From 0x33, switching 0x20 off
            // and 0x40 on gives 0x33 - 0x20 + 0x40 = 0x53.
            flag += rows_[i].now ? kOptions[i].bit : -kOptions[i].bit;
        }
        // A row flipped twice is back where it began, so the page closes without a request.
        if (flag == opened_) return close();
        if (!ctx().apis) return;
        // The whole value is sent, not just the difference, and the same captured number is stored
        // on OK, whatever is tapped in the meantime.
        ctx().apis->ChatApi.SetUserOption(whileShown([this, flag](const RpcRet& ret, const Value&) {
                                              if (ret.retcode != WCODE::OK) return;
                                              ctx().data.setType("user_option", "bit_flag", Value(flag));
                                              profile::toast(ctx(), "设置成功");
                                              close();
                                          }),
                                          InfoUserOption{.bit_flag = flag});
    }

    LoginServices& s_;
    profile::OptionList list_;
    int64_t opened_ = 0;
    std::array<Row, kOptions.size()> rows_{};
};

}  // namespace

std::shared_ptr<Panel> makeSetNotice(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<setNotice>(ctx, services);
}

}  // namespace zq
