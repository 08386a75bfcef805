// battleVideoList: up to three kept clears of a tower floor (mode 1) or a stage node (mode 2, with its
// blockNodeId), each with the clearing player, the line-up's power and its heroes, and a button that fetches
// the clear's report and plays it as a replay. The router fetches the list and passes the reply as `data`;
// the list stays open under the replay and its result screen.
//
// A reply that comes back after the list closed starts nothing; one without a report logs and starts
// nothing. Other players' names are shown as they are; an entry without a user reads "新玩家".

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/core/Formats.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

constexpr int kSlots = 3;
constexpr int kHeads = 5;
constexpr int64_t kTowerMode = 1;
constexpr int64_t kBlockMode = 2;
constexpr int64_t kTowerReplay = 41;
constexpr int64_t kBlockReplay = 8;
// The title's band, each entry's step (its card and the gap above it) and the margin under the last.
constexpr float kListTop = 80;
constexpr float kEntryStep = 190;
constexpr float kEntryGap = 20;
constexpr float kListFoot = 40;

template <class T>
T* in(eng::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->findChildByName(name)) : nullptr;
}

class battleVideoList final : public Panel {
public:
    battleVideoList(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        for (int i = 0; i < kSlots; ++i) {
            Slot& s = slots_[i];
            s.panel = bind(fmt::format("pnlVideo0{}", i + 1));
            if (!s.panel) continue;
            s.name = in<eng::Text>(s.panel, "lblPlayerName");
            s.head = in<eng::Widget>(s.panel, "nodeHeadImg");
            s.level = in<eng::Text>(s.panel, "lblLevel");
            s.power = in<eng::Text>(s.panel, "lblPoweNum");
            for (int h = 0; h < kHeads; ++h)
                s.heads[h] = placeCell(ctx().layouts, in<eng::Node>(s.panel, fmt::format("teamH{}", h + 1)),
                                       "headBag01", "pnl01_headBag01");
            onTap(in<eng::Widget>(s.panel, "btnVideo"), [this, i] { playVideo(i); });
        }
        tips_ = bind("lblDefaultTips");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        mode_ = params().getInt("mode", kTowerMode);
        node_ = params().getInt("blockNodeId");
        showList_ = params().getTable("data").getTable("video");
        refreshUI();
    }

    void onReturn() override { close(); }

private:
    struct Slot {
        eng::Node* panel = nullptr;
        eng::Text* name = nullptr;
        eng::Widget* head = nullptr;
        eng::Text* level = nullptr;
        eng::Text* power = nullptr;
        std::array<eng::Node*, kHeads> heads{};
    };

    size_t entries() const { return showList_.isTable() ? static_cast<size_t>(showList_.len()) : 0; }

    void refreshUI() {
        for (int i = 0; i < kSlots; ++i) {
            Slot& s = slots_[i];
            if (!s.panel) continue;
            const bool shown = static_cast<size_t>(i) < entries();
            s.panel->setVisible(shown);
            if (shown) fill(s, showList_.get(static_cast<size_t>(i) + 1));
        }
        if (tips_) tips_->setVisible(entries() == 0);
        fit();
    }

    // The popup as high as the clears it lists (one row's height for the empty text), the rows from its top.
    void fit() {
        eng::Node* main = bind("pnlMain");
        if (!main) return;
        const int rows = std::clamp(static_cast<int>(entries()), 1, kSlots);
        const float height = kListTop + kEntryStep * static_cast<float>(rows) + kListFoot;
        main->setContentSize({main->getContentSize().width, height});
        if (eng::Node* bg = bind("bgMain")) {
            bg->setContentSize({bg->getContentSize().width, height});
            bg->setPositionY(height / 2);
        }
        for (const char* top : {"lblTitle", "btnClose"})
            if (eng::Node* n = bind(top)) n->setPositionY(height - kListTop / 2);
        for (int i = 0; i < kSlots; ++i)
            if (slots_[i].panel)
                slots_[i].panel->setPositionY(height - kListTop - kEntryStep * static_cast<float>(i + 1) + kEntryGap);
        if (tips_) tips_->setPositionY((height - kListTop + kListFoot) / 2);
    }

    void fill(Slot& s, const Value& entry) {
        const Value user = entry.getTable("user");
        const GameUserInfo info = getGameUserInfo(ctx().text, user);
        const std::string name = user.isTable() ? user.getString("name") : std::string();
        if (s.name) s.name->setString(name.empty() ? ctx().text.lan("新玩家") : name);
        if (ctx().rules) setPlayerIconPic(ctx().rules->cfg, s.head, info.avatar, 1);
        if (s.level) s.level->setString(std::to_string(info.usr_lvl));
        if (s.power) s.power->setString(getPowerShow(entry.getInt("team_power")));
        for (eng::Node* h : s.heads)
            if (h) h->setVisible(false);
        // The heads close up: a hero without an id leaves no gap.
        size_t next = 0;
        const Value heroes = entry.getTable("team").getTable("hero");
        const size_t count =
            heroes.isTable() ? std::min<size_t>(static_cast<size_t>(heroes.len()), kHeads) : 0;
        for (size_t k = 1; k <= count; ++k) {
            const Value hero = heroes.get(k);
            const int64_t gid = hero.getInt("gid");
            if (gid == 0 || next >= s.heads.size()) continue;
            eng::Node* cell = s.heads[next++];
            if (!cell || !ctx().cells) continue;
            cell->setVisible(true);
            fillHeroHead(*ctx().cells, cell,
                         HeadParams{.gid = gid, .numLevel = hero.getInt("lvl", 1), .isTouchEnabled = false});
        }
    }

    void playVideo(int slot) {
        if (static_cast<size_t>(slot) >= entries() || !ctx().apis) return;
        const int64_t idx = showList_.get(static_cast<size_t>(slot) + 1).getInt("idx");
        const BattleType type =
            mode_ == kBlockMode ? BattleType::BattleTypeBlockVideo : BattleType::BattleTypeTowerVideo;
        auto onReply = whileShown([this, type](const RpcRet& ret, const Value& reply) {
            if (ret.retcode != WCODE::OK) return;
            play(reply, type);
        });
        if (mode_ == kBlockMode)
            ctx().apis->BlockApi.BlockAction(onReply, kBlockReplay, node_, TeamHeros{}, idx);
        else
            ctx().apis->TowerApi.TowerAction(onReply, kTowerReplay, TeamHeros{}, idx);
    }

    void play(const Value& reply, BattleType type) {
        const Value report = reply.getTable("report");
        if (!report.isTable() || !pb_ || !pb_->mgr) {
            ctx().log.warn("battleVideoList: the replay reply has no report; nothing plays");
            return;
        }
        // The attacker's first booty becomes the result screen's rewards.
        Value resultData = Value::newTable();
        const Value parties = report.getTable("party");
        for (int64_t i = 1; parties.isTable() && i <= parties.len(); ++i) {
            const Value party = parties.get(i);
            if (party.getInt("party") != 1) continue;
            const Value bonuses = party.getTable("user").get(1).getTable("booty").get(1).getTable("bonuses");
            if (bonuses.isTable()) {
                Value rewards = Value::newTable();
                for (const Gift& g : getCommenGetFormatDataByBonusData(bonuses)) rewards.push(g.toValue());
                resultData.set("rewards", rewards);
            }
            break;
        }
        auto parsed = readBattleReport(report, ctx().log);
        if (!parsed) {
            ctx().log.warn("battleVideoList: the replay's report does not read; nothing plays");
            return;
        }
        // A replay from the list hands back to nobody: its result screen only closes.
        pb_->mgr->setMsg(PlaybackRequest{.report = std::move(*parsed),
                                         .battleType = type,
                                         .resultData = std::move(resultData),
                                         .closeCallback = {}},
                         report);
    }

    BattlePlaybackPtr pb_;
    std::array<Slot, kSlots> slots_{};
    eng::Node* tips_ = nullptr;
    int64_t mode_ = kTowerMode;
    int64_t node_ = 0;
    Value showList_;
};

}  // namespace

void registerBattleVideoList(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battleVideoList", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleVideoList>(ctx, playback);
    });
}

}  // namespace zq
