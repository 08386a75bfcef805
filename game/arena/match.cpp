// match: the championship screen. Three tabs: the honour list of the last eight champions, the six group
// brackets paged sideways in a looping pager (with a looping pager of group names above it and a group
// menu on the name plate), and the finals (the eight finalists' seats before round 4, the finals bracket
// from it). The groups and finals tabs show the round title and the countdown to the next fights; at zero
// the screen asks once, half a second later, for the whole championship and re-derives and re-pages only
// when the round moved on. The brackets come from the championship rules over the stored ids.
//
// Player cards: nothing for an empty slot, a player without a record or the player's own head. Group
// pages open slots 1 to 8 in mode 1 during round 1 and in mode 2 from round 2, slots 9 to 15 in mode 2;
// the finals bracket opens slots 1 to 8 in mode 1 before round 5 and in mode 2 from it, slots 9 to 15 in
// mode 2; every seed head answers, in mode 1. A replay button routes to the fight's record.
// "match_refresh" re-derives and redraws while the screen is shown; a re-query reply after the close
// reaches nothing (the store keeps it).

#include <fmt/format.h>
#include <array>
#include <unordered_set>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/arena/ChampionshipRules.h"
#include "game/arena/ChampionshipScreens.h"
#include "game/battle/BattlePlayback.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/RuleContext.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideRules.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/Tabs.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {
namespace {

// Both pagers take this as their page count, groupAt as its modulus and the group menu as its
// number of tabs, so the three stay in step.
constexpr int kGroups = 6;
constexpr int kHonours = 8;
constexpr float kPageWidth = 720;
constexpr float kPlateWidth = 190, kPlateHeight = 70;
// Timers are started and stopped by these names. Unscheduling a name before scheduling it again
// keeps a restart from leaving two timers running.
constexpr const char* kClock = "refreshTimeHandler";
constexpr const char* kRequery = "refreshTimeDelayHandler";

// The group at pager position p: p modulo 6 in 0 to 5, 0 read as 6.
int groupAt(int p) {
    // C++ keeps the sign of p in p % 6, and turning back through the loop can take p below 1, so 6
    // is added before the second modulo: -1 stays -1, becomes 5 and ends as 5. Position 0 ends as
    // 0 and is read as 6; position 7 ends as 1.
    const int m = ((p % kGroups) + kGroups) % kGroups;
    return m == 0 ? kGroups : m;
}
// Group 1 gives A and group 6 gives F. The range is not checked here, so pass a value that went
// through groupAt, as plateText does.
std::string groupLetter(int g) {
    return std::string(1, static_cast<char>('A' + g - 1));
}
// The number of slots in the same stage of the bracket: 8 for slots 1 to 8, 4 for 9 to 12, 2 for
// 13 and 14, and 1 for the last. Slot 13 therefore gives 2, which drawBracket hands to the head as
// numRank.
int stageNumber(int slot) {
    return slot <= 8 ? 8 : slot <= 12 ? 4 : slot <= 14 ? 2 : 1;
}
// Uses the same slot limits as stageNumber, but the frames do not follow the stage sizes: 0 for
// the first stage, then 3, 2 and 1. A change to the limits has to be made in both functions.
int frameOf(int slot) {
    return slot <= 8 ? 0 : slot <= 12 ? 3 : slot <= 14 ? 2 : 1;
}

// The stored ids become brackets_ in createData, and the drawing code reads nothing else to place
// players. What a tap needs travels in node tags: user ids on heads, fight ids on replay buttons
// and the bracket number on a bracket item. Drawing rewrites the tags, so handlers are wired once
// and read them when tapped.
class match final : public ChampionshipPanel {
public:
    using ChampionshipPanel::ChampionshipPanel;

    // Binds nodes and wires taps but draws no player data; that waits for onEnter, when the
    // brackets have been derived.
    void init() override {
        for (const char* n : {"pnlRank", "pnlRankTop", "pnlMatchTop", "pnlFinals", "pnlFinalsTop", "pnlScrollView",
                              "pnlScrollView1", "pnlBottom", "menuGroup", "nodeFinalsMacthGroupItem", "pnlRoundInfo",
                              "nodeFinalsMatchItem", "pnlSeedInfo", "bg", "bg2"})
            parts_[n] = bind(n);
        title_ = bind<eng::Text>("lblRoundTitle");
        countdown_ = bind<eng::Text>("lblCountdown");
        setTeam_ = bind<eng::Widget>("btnSetTeam");
        redPoint_ = bind("imgRedPoint");
        left_ = bind<eng::Widget>("btnleftArrow");
        right_ = bind<eng::Widget>("btnRightArrow");
        // This plate is shown in the finals tab alone, so its text is set once here and no redraw
        // touches it.
        if (eng::Node* plate = part("nodeFinalsMacthGroupItem"))
            setTextIn(plate, "lblGroupName_m", ctx().lan("决赛"));
        // Needs parts_ filled, because it finds its panels through part(), and has to run before
        // onEnter, where buildPagers and makePage read the sizes it computes.
        fit();
        onTap("btnBack", [this] { onReturn(); });
        onTap("btnChampion", [this] { hooks_->openPnl("matchPastChampion", Value()); });
        for (const char* help : {"btnRankHelp", "btnMatchHelp", "btnFinalsHelp"})
            onTap(help, [this] {
                if (ctx().panels)
                    ctx().panels->open("commonHelp",
                                       Value::record({{"mode", Value(int64_t{kChampionshipHelpMode})}}));
            });
        onTap("btnRankReward", [this] {
            if (ctx().panels) ctx().panels->open("matchReward", Value());
        });
        onTap(setTeam_, [this] {
            // Tested again at the tap with the current round and brackets, in addition to the
            // greying that refreshUI applied at the last redraw.
            if (!isSelfOut(brackets_, own_, selfId(), round(1)) && ctx().panels) ctx().panels->open("matchTeam", Value());
        });
        // A positive offset belongs to the left arrow and a negative one to the right. The name
        // pager is moved with the same signs in buildPagers.
        onTap(left_, [this] { page(100); });
        onTap(right_, [this] { page(-100); });
        onTap("btnShield1", [] {});
        onTap("btnShield2", [] {});
        for (int i = 1; i <= kHonours; ++i)
            onTap(fmt::format("imgHead{}", i), [this, i] {
                // drawHonours stores the champion's user id in the tag, or 0 for an empty place,
                // so one handler per place serves whoever is drawn there.
                if (auto* head = child(fmt::format("imgHead{}", i))) clickHead(head->getTag(), 1);
            });
        for (int i = 1; i <= 8; ++i) {
            // The head widget sits inside the placed cell, so the cell has to be placed before
            // there is something to wire. drawSeeds fills it later.
            eng::Node* cell = headCell(child(fmt::format("nodeFinalsHead{}", i)));
            if (auto* head = cell ? dynamic_cast<eng::Widget*>(cell->findChildByName("imgPlayerHead_a3")) : nullptr)
                onTap(head, [this, head] { clickHead(head->getTag(), 1); });
        }
        // The finals item belongs to the screen's own layout and is wired here; the group pages
        // are loaded one by one and wired in makePage.
        if (eng::Node* finals = part("nodeFinalsMatchItem")) wireBracket(*finals);
        if (eng::Node* area = part("menuArea") ? part("menuArea") : child("menuArea")) {
            Tabs::extend(*area).init({.onSelect = [this](int tag, const Value&) { selectTab(tag); },
                                      .mode = 1,
                                      .sound = ctx().sound});
        }
        if (eng::Node* menu = part("menuGroup"))
            Tabs::extend(*menu).init({.onSelect = [this](int tag, const Value& p) {
                                          // openGroupMenu also sets a tab on this menu, to mark
                                          // the group being shown. Without the isTouch test, a
                                          // selection that did not come from a finger could change
                                          // the group and page again.
                                          if (p.getBool("isTouch")) chooseGroup(tag);
                                      },
                                      .mode = 1,
                                      .sound = ctx().sound});
    }

    // The order matters: the brackets are derived first, the player's own bracket gives the
    // starting position, the pagers are built at that position, and the tab is chosen last.
    void onEnter() override {
        round_ = round(1);
        createData();
        // Found once per entry. Later refreshes renew brackets_ but keep this result, so isSelfOut
        // compares the same own bracket with newer standings.
        own_ = findOwnBracket(ids_, selfId(), round_);
        showIndex_ = own_.showIndex;
        showGroupIndex_ = groupAt(showIndex_);
        buildPagers();
        setHandler(keys::match_refresh, [this](const Value&) {
            createData();
            refreshUI();
            return Value();
        });
        // Comes after the data and the pagers because selectTab goes on to refreshUI, which reads
        // brackets_ and own_.
        if (eng::Node* area = child("menuArea")) Tabs::extend(*area).setTab(own_.showAreaTag);
        if (hooks_->guideLines && ctx().rules)
            hooks_->guideLines->checkGuideLine(*ctx().rules, GUIDE_LINE_TRIGGER_MATCH, 1);
    }

    // Runs the refreshPointforAll handler and switches the music before closing, while the panel's
    // context is still in use.
    void onReturn() override {
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        close();
    }

    // Both timer callbacks capture this panel, so neither may stay scheduled once it has left the
    // screen.
    void onExit() override {
        unschedule(kClock);
        unschedule(kRequery);
    }

private:
    // Gives null for a name that was not bound in init; show() and the other callers test for
    // that, so a layout lacking a panel skips the step.
    eng::Node* part(const char* name) const {
        const auto it = parts_.find(name);
        return it == parts_.end() ? nullptr : it->second;
    }
    void show(const char* name, bool on) {
        if (eng::Node* n = part(name)) n->setVisible(on);
    }
    // The caller picks the value for a missing round. Drawing and tap code pass 1 and so treat
    // missing data as the first round, while the clock calls championshipRoundOf itself with 0.
    int64_t round(int64_t absent) const {
        return championshipRoundOf(ctx().data.get("championship"), absent);
    }

    // ---- Data -----------------------------------------------------------------------------------------------
    void createData() {
        // ids_ and brackets_ are replaced together, so they describe the same state. No node is
        // touched here; the caller has to redraw afterwards.
        ids_ = championshipIdsOf(ctx().data.get("championshipGroup"));
        brackets_ = deriveBrackets(ids_);
    }
    // Null for id 0, for an id the store does not hold and for a record whose user_id is 0. The
    // pointer comes from peek, and callers use it at once instead of keeping it.
    const Value* record(int64_t id) const {
        const Value* r = id != 0 ? ctx().data.peek("championshipUser", id) : nullptr;
        return r && r->isTable() && r->getInt("user_id") != 0 ? r : nullptr;
    }

    // ---- Fitting ----------------------------------------------------------------------------------------------
    void fit() {
        const float addH = static_cast<float>(ctx().define.extraHeight());
        // Content shrinks on a screen shorter than the design height but never grows on a taller
        // one, while height and centre follow the difference both ways. With addH = -108 the scale
        // is 972 / 1080 = 0.9, the height 1012 and the centre 511; with addH = 100 they are 1,
        // 1220 and 615.
        s1_ = addH >= 0 ? 1.0f : (1080 + addH) / 1080;
        itemHeight_ = 1120 + addH;
        itemY_ = 565 + addH / 2;
        for (const char* n : {"pnlRank", "pnlFinals"})
            if (eng::Node* p = part(n)) {
                p->setScale(s1_);
                p->setPositionY(itemHeight_ / 2);
            }
        if (eng::Node* finals = part("nodeFinalsMatchItem")) {
            finals->setScale(s1_);
            finals->setPositionY(itemY_);
        }
    }

    // ---- Redraw -----------------------------------------------------------------------------------------------
    void selectTab(int tag) {
        // Stored before the redraw, since refreshUI, the clock and the swipe relay decide by this
        // field which tab is showing.
        showAreaTag_ = tag;
        show("bg2", tag == kTabHonor);
        show("bg", tag != kTabHonor);
        markTabs(child("menuArea"), "lblTabOn", "lblTabOff", tag, 3);
        refreshUI();
    }
    // Expects label pairs numbered from 1, such as lblTabOn2 and lblTabOff2. For the chosen number
    // the "on" label shows and the "off" label hides, for the others the reverse; a missing label
    // is passed over.
    void markTabs(eng::Node* box, const char* on, const char* off, int tag, int count) {
        if (!box) return;
        for (int i = 1; i <= count; ++i) {
            if (eng::Node* n = box->findChildByName(fmt::format("{}{}", on, i))) n->setVisible(i == tag);
            if (eng::Node* n = box->findChildByName(fmt::format("{}{}", off, i))) n->setVisible(i != tag);
        }
    }

    void refreshUI() {
        // Hides the panels first so that a branch below names just what it needs. menuGroup is in
        // the list and no branch shows it again, so a redraw also closes an open group menu.
        for (const char* n : {"pnlRank", "pnlRankTop", "pnlMatchTop", "pnlFinals", "pnlFinalsTop", "pnlScrollView",
                              "pnlScrollView1", "pnlBottom", "menuGroup", "nodeFinalsMacthGroupItem", "pnlRoundInfo",
                              "nodeFinalsMatchItem"})
            show(n, false);
        const int64_t r = round(1);
        if (showAreaTag_ == kTabHonor) {
            show("pnlRank", true);
            show("pnlRankTop", true);
            drawHonours();
        } else if (showAreaTag_ == kTabGroups) {
            // This branch shows panels without drawing players: the group pages are filled by the
            // pager's create and refresh callbacks, which repage() triggers.
            for (const char* n : {"pnlMatchTop", "pnlScrollView", "pnlScrollView1", "pnlBottom", "pnlRoundInfo"})
                show(n, true);
        } else {
            show("pnlFinals", true);
            show("pnlFinalsTop", true);
            show("pnlRoundInfo", true);
            // The finals tab has two faces, the seats or the bracket. The bracket, its plate and
            // the bottom panel go together, and pnlSeedInfo is their opposite.
            const bool finals = isFinalsRound(r);
            show("nodeFinalsMatchItem", finals);
            show("pnlBottom", finals);
            show("nodeFinalsMacthGroupItem", finals);
            show("pnlSeedInfo", !finals);
            if (finals) {
                if (eng::Node* item = part("nodeFinalsMatchItem")) drawBracket(*item, kFinalsBracket);
            } else {
                drawSeeds();
            }
        }
        if (showAreaTag_ != kTabHonor) {
            // The arrows turn group pages, so in the finals tab they are grey and take no touch;
            // page() tests the tab as well.
            for (eng::Widget* arrow : {left_, right_}) {
                if (!arrow) continue;
                const bool on = showAreaTag_ == kTabGroups;
                arrow->setTouchEnabled(on);
                if (ctx().cells) ctx().cells->colors().turnGray(*arrow, !on);
            }
            if (setTeam_) {
                // The button works as long as the player is not out. Touch and greying are set
                // from the same flag so that look and behaviour agree.
                const bool in = !isSelfOut(brackets_, own_, selfId(), r);
                setTeam_->setTouchEnabled(in);
                if (ctx().cells) ctx().cells->colors().turnGray(*setTeam_, !in);
            }
            // No title for this tab and round clears the label, so the text of an earlier tab
            // cannot linger. A title with an argument goes through the formatting call, one
            // without through the plain lookup.
            const std::optional<RoundTitle> t = roundTitle(showAreaTag_, r);
            if (title_)
                title_->setString(!t                ? std::string()
                                  : t->arg.has_value() ? ctx().text.lan(t->text, {Value(*t->arg)})
                                                       : ctx().lan(t->text));
        }
        if (redPoint_) redPoint_->setVisible(hooks_->dots && hooks_->dots->isShowRedPoint_matchTeam());
        // The tab or the round may have changed with this redraw, so the clock is started over and
        // judged afresh.
        startRefreshTime();
    }

    void drawHonours() {
        const Value honor = ctx().data.get("championship").getTable("honor");
        for (int i = 1; i <= kHonours; ++i) {
            // Places are counted from 1, as in the table. A missing honour list or a short one
            // yields an empty Value, which hides the place.
            const Value entry = honor.isTable() ? honor.get(static_cast<size_t>(i)) : Value();
            const bool on = entry.isTable() && entry.getInt("user_id") != 0;
            eng::Node* box = child(fmt::format("pnlPlayer{}", i));
            if (box) box->setVisible(on);
            auto* head = dynamic_cast<eng::Widget*>(child(fmt::format("imgHead{}", i)));
            // Written before the early continue, so an emptied place gets tag 0 and a tap there
            // finds no record instead of opening the former champion's card.
            if (head) head->setTag(on ? static_cast<int>(entry.getInt("user_id")) : 0);
            if (!on || !box) continue;
            if (ctx().cfg) setPlayerIconPic(*ctx().cfg, head, entry.getInt("avatar", 0), 1);
            setTextIn(box, fmt::format("lblPlayerName{}", i).c_str(), getOtherUserName(ctx().text, entry.getString("name")));
            setTextIn(box, fmt::format("lblPlayerUnion{}", i).c_str(), matchUnionTag(entry));
            setTextIn(box, fmt::format("lblPlayerLevel{}", i).c_str(), "Lv." + std::to_string(entry.getInt("usr_lvl", 1)));
        }
    }

    // ---- Brackets ---------------------------------------------------------------------------------------------
    eng::Node* headCell(eng::Node* holder) {
        // Wiring and drawing both fetch their cell here for the same holder. The taps set in
        // wireBracket count on drawBracket getting that same cell back.
        return holder ? placeCell(ctx().layouts, holder, "headBag03Arena", "pnl01_a3") : nullptr;
    }

    // The taps of a bracket item's heads and replay buttons, once per item; the item's tag is its bracket.
    void wireBracket(eng::Node& item) {
        for (int s = 1; s <= kBracketSlots; ++s) {
            eng::Node* cell = headCell(item.findChildByName(fmt::format("nodeHeadSlot{}", s)));
            if (!cell) continue;
            // The bracket is read from the item's tag at the tap and not captured as a number,
            // because the pager reuses a page for another group and drawBracket then changes the
            // tag. The slot s is fixed by its place in the layout, so it can be captured.
            if (auto* head = dynamic_cast<eng::Widget*>(cell->findChildByName("imgPlayerHead_a3")))
                onTap(head, [this, head, s, at = &item] { clickHead(head->getTag(), headMode(at->getTag(), s)); });
            if (auto* video = dynamic_cast<eng::Widget*>(cell->findChildByName("btnVideo_a3")))
                onTap(video, [this, video] { clickVideo(video->getTag()); });
        }
    }

    // Worked out at the tap, so a new round needs no rewiring. The slot test comes first: from
    // slot 9 on neither the round nor the bracket matters.
    int headMode(int bracket, int slot) const {
        if (slot > 8) return 2;
        const int64_t r = round(1);
        if (bracket == kFinalsBracket) return r < 5 ? 1 : 2;
        return r <= 1 ? 1 : 2;
    }

    // b indexes brackets_ directly, so it has to be a value from groupAt or kFinalsBracket. The
    // function overwrites whatever the item showed before, which lets one page serve several
    // groups.
    void drawBracket(eng::Node& item, int b) {
        // headMode reads this tag when a head is tapped; left stale, it would judge the tap by the
        // group drawn earlier.
        item.setTag(b);
        const ChampionshipBracket& br = brackets_[static_cast<size_t>(b)];
        for (const ChampionshipLight& l : br.lights) {
            // A connector has two pictures: state 1 shows the "sp" node with the light's own
            // scale, state 2 shows the "img" node, and another state hides both.
            const std::string key = connectorKey(l.feed);
            if (eng::Node* sp = item.findChildByName("sp" + key)) {
                sp->setVisible(l.state == 1);
                sp->setScale(l.scaleX, l.scaleY);
            }
            if (eng::Node* won = item.findChildByName("img" + key)) won->setVisible(l.state == 2);
        }
        for (int s = 1; s <= kBracketSlots; ++s) {
            const ChampionshipSlot& slot = br.slot(s);
            eng::Node* cell = headCell(item.findChildByName(fmt::format("nodeHeadSlot{}", s)));
            if (!cell || !ctx().cells) continue;
            // These values stand for a slot without a record. Grey needs a player id as well as
            // isOut, so an empty slot is not greyed.
            ArenaHeadParams p{.numRank = stageNumber(s),
                              .isShowVideo = slot.isShowVideo,
                              .isGray = slot.user_id != 0 && slot.isOut,
                              .numHeadFrameId = frameOf(s)};
            if (const Value* user = record(slot.user_id)) {
                p.numAvatarId = user->getInt("avatar", 0);
                p.numLevel = user->getInt("usr_lvl", 1);
                p.strUserName = getOtherUserName(ctx().text, user->getString("name"));
                p.strUserUnion = matchUnionTag(*user);
            }
            fillArenaPlayerHead(*ctx().cells, cell, p);
            // Carries the id even when no record was found; record() is asked again at the tap and
            // decides whether a card opens.
            if (eng::Node* head = cell->findChildByName("imgPlayerHead_a3")) head->setTag(static_cast<int>(slot.user_id));
            // A slot that yields no fight id gets tag 0, which clickVideo ignores, so a reused
            // page cannot start a replay of the group it showed before.
            if (eng::Node* video = cell->findChildByName("btnVideo_a3"))
                video->setTag(static_cast<int>(championshipFightId(b, s).value_or(0)));
        }
    }

    // The seats are the first eight slots of the finals bracket, the same slots that drawBracket
    // uses once the finals have begun.
    void drawSeeds() {
        const ChampionshipBracket& finals = brackets_[kFinalsBracket];
        for (int i = 1; i <= 8; ++i) {
            eng::Node* cell = headCell(child(fmt::format("nodeFinalsHead{}", i)));
            if (!cell || !ctx().cells) continue;
            const int64_t id = finals.slot(i).user_id;
            const Value* user = record(id);
            ArenaHeadParams p{};
            if (user) {
                p.numAvatarId = user->getInt("avatar", 0);
                p.numLevel = user->getInt("usr_lvl", 1);
                p.strUserName = getOtherUserName(ctx().text, user->getString("name"));
            }
            fillArenaPlayerHead(*ctx().cells, cell, p);
            if (eng::Node* head = cell->findChildByName("imgPlayerHead_a3")) head->setTag(static_cast<int>(id));
            // The seat has a union label of its own, filled just below, so the one inside the head
            // is hidden after each fill. Without a record the seat label is emptied.
            if (eng::Node* u = cell->findChildByName("lblUnionName_a3")) u->setVisible(false);
            setTextIn(child(fmt::format("seatBg{}", i)), fmt::format("lblSeedUnion{}", i).c_str(),
                      user ? matchUnionLine(*user) : std::string());
        }
    }

    void clickHead(int64_t id, int mode) {
        // Id 0 needs no test of its own: record() answers null for it and the tap ends here.
        if (const Value* user = record(id)) openPlayerCard(*user, mode);
    }

    void clickVideo(int64_t tag) {
        // The thousands of the tag are the bracket and the rest is the slot: 3012 is bracket 3,
        // slot 12, and 7001 is refused because its bracket exceeds 6.
        const int64_t b = tag / 1000, s = tag % 1000;
        if (tag == 0 || b > 6 || s > kBracketSlots || !hooks_->router) return;
        hooks_->openPnl("matchRecord", Value::record({{"fight_id", Value(tag)}}));
    }

    // ---- Pagers -----------------------------------------------------------------------------------------------
    void buildPagers() {
        eng::Node* area = part("pnlScrollView");
        eng::Node* names = part("pnlScrollView1");
        // The pagers work as a pair, so without one of the two areas neither is built; page() and
        // repage() test for that.
        if (!area || !names) return;
        // On a later entry the pagers exist already and are just moved to the new position.
        // Building again would add a second relay and a second menu watcher.
        if (!pager_) {
            // As the pager loops, the position p handed to its callbacks need not lie in 1 to 6,
            // so both drawing callbacks pass it through groupAt before choosing a bracket.
            pager_ = SwipePager::create(
                WidgetEnv::of(ctx()),
                SwipePager::Params{.m_nCellWidth = kPageWidth,
                                   .m_nCellHeight = itemHeight_,
                                   .cellNum = kGroups,
                                   .m_nRealPage = showIndex_,
                                   .parent = area,
                                   .viewSize = {kPageWidth, itemHeight_},
                                   .createPageCell =
                                       [this](int p) {
                                           eng::NodePtr page = makePage();
                                           if (eng::Node* item = page->findChildByName("nodeMatchItem"))
                                               drawBracket(*item, groupAt(p));
                                           return page;
                                       },
                                   .refreshPageCell =
                                       [this](eng::Node& cell, int p) {
                                           // A reused page keeps its nodes and taps; redrawing
                                           // renews its tags and pictures.
                                           if (eng::Node* item = cell.findChildByName("nodeMatchItem"))
                                               drawBracket(*item, groupAt(p));
                                       },
                                   .onMoveStart =
                                       [this](const std::string& dir) {
                                           // Moves the name plates as the page starts to move, so
                                           // both turn together: "right" gives -100, the same
                                           // offset as the right arrow.
                                           if (namePager_)
                                               namePager_->adjustScrollView(dir == "right" ? -100 : 100);
                                       },
                                   .onMoveEnd = [this](const std::string& dir) { moved(dir); },
                                   .isDynamic = true,
                                   .isLoop = true,
                                   .isShowMoveEffect = false,
                                   .name = "myScrollView",
                                   .anchorPoint = {0.5f, 0.5f},
                                   .position = {kPageWidth / 2, itemY_}});
            // Has no move callbacks. It follows the page pager, and so a turn changes showIndex_
            // once and not twice.
            namePager_ = SwipePager::create(
                WidgetEnv::of(ctx()),
                SwipePager::Params{
                    .m_nCellWidth = kPlateWidth,
                    .m_nCellHeight = kPlateHeight,
                    .cellNum = kGroups,
                    .m_nRealPage = showIndex_,
                    .parent = names,
                    .viewSize = {kPlateWidth, kPlateHeight},
                    .createPageCell =
                        [this](int p) {
                            eng::NodePtr plate = makePlate();
                            setTextIn(plate.get(), "lblGroupName_m", plateText(p));
                            return plate;
                        },
                    .refreshPageCell = [this](eng::Node& cell,
                                              int p) { setTextIn(&cell, "lblGroupName_m", plateText(p)); },
                    .isDynamic = true,
                    .isLoop = true,
                    .isShowMoveEffect = false,
                    .name = "myScrollView1",
                    .anchorPoint = {0.5f, 0.5f},
                    .position = {kPageWidth / 2, 41}});
            auto relay = TouchBase::create();
            relay->setName("touchNode");
            // The pager's own onBegan stands last in the chain, so it does not start a swipe
            // unless the groups tab is showing, the area is visible and the touch falls inside it.
            relay->onBegan = [this, area](TouchBase&, const eng::Touch& t) {
                return showAreaTag_ == kTabGroups && area->isVisible() && pager_ &&
                       isPointInNode(t.getLocation(), area) && pager_->onBegan(t);
            };
            relay->onMoved = [this](TouchBase&, const eng::Touch& t) {
                if (pager_) pager_->onMoved(t);
            };
            relay->onEnded = [this](TouchBase&, const eng::Touch& t) {
                if (pager_) pager_->onEnded(t);
            };
            relay->setSwallowTouches(true);
            area->addChild(relay, -1);
            addMenuWatch();
        } else {
            repage();
        }
    }

    // Position 8 becomes group 2 and shows the letter B, so the plate and the page at the same
    // position name the same group.
    std::string plateText(int p) const { return ctx().text.lan("{1}组", {Value(groupLetter(groupAt(p)))}); }

    eng::NodePtr makePage() {
        eng::LayoutLoad load = createWidget(ctx().layouts, "matchItem");
        eng::Node* page = load ? load.root->findChildByName("pnlMatchItem01") : nullptr;
        if (!page) {
            ctx().error("matchItem: no page pnlMatchItem01");
            // The pager still gets a node to place. It has no nodeMatchItem child, so the
            // callbacks draw nothing on it.
            return eng::Node::create();
        }
        // The page is taken out of the layout it was loaded with. Holding a shared pointer first
        // keeps it alive when its parent lets go of it.
        auto keep = page->shared_from_this();
        page->removeFromParent(false);
        page->setAnchorPoint({0.5f, 0.5f});
        page->setContentSize({kPageWidth, itemHeight_});
        if (eng::Node* item = page->findChildByName("nodeMatchItem")) {
            item->setScale(s1_);
            item->setPosition(kPageWidth / 2, itemHeight_ / 2);
            translateTexts(*item);
            // Taps are set here, once for the page's life, and not in the refresh callback, which
            // runs again for the same nodes.
            wireBracket(*item);
        }
        return keep;
    }

    eng::NodePtr makePlate() {
        eng::LayoutLoad load = createWidget(ctx().layouts, "matchGroupItem");
        eng::Node* plate = load ? load.root->findChildByName("pnlMatchGroupItem01") : nullptr;
        if (!plate) {
            ctx().error("matchGroupItem: no cell pnlMatchGroupItem01");
            return eng::Node::create();
        }
        // Same ownership step as in makePage: hold the plate, then detach it from the loaded
        // layout.
        auto keep = plate->shared_from_this();
        plate->removeFromParent(false);
        plate->setAnchorPoint({0.5f, 0.5f});
        onTap(dynamic_cast<eng::Widget*>(plate->findChildByName("imgGroupBg_m")), [this] { openGroupMenu(); });
        return keep;
    }

    void page(float offset) {
        if (showAreaTag_ == kTabGroups && pager_) pager_->adjustScrollView(offset);
    }

    void moved(const std::string& dir) {
        // The position is not wrapped here. From 6 a turn to the right gives 7, and groupAt makes
        // that group 1; from 1 a turn back gives 0, which is group 6.
        showIndex_ += dir == "right" ? 1 : -1;
        showGroupIndex_ = groupAt(showIndex_);
        refreshUI();
    }

    // Sends both pagers to showIndex_, so that field has to be set first. The page callbacks read
    // brackets_, so new data must be derived before this call too.
    void repage() {
        if (pager_) pager_->reloadByCfgData(showIndex_);
        if (namePager_) namePager_->reloadByCfgData(showIndex_);
    }

    // ---- Group menu -------------------------------------------------------------------------------------------
    void openGroupMenu() {
        eng::Node* menu = part("menuGroup");
        if (!menu) return;
        menu->setVisible(true);
        // Marks the current group each time the menu opens, since swipes may have changed it while
        // the menu was hidden.
        Tabs::extend(*menu).setTab(showGroupIndex_, true);
        markTabs(menu, "lblGroupOn", "lblGroupOff", showGroupIndex_, kGroups);
    }

    // g is a menu tag from 1 to 6, so it serves as both group and position and drops the turns
    // counted so far. The closing refreshUI also hides the menu.
    void chooseGroup(int g) {
        showGroupIndex_ = g;
        showIndex_ = g;
        repage();
        refreshUI();
    }

    void addMenuWatch() {
        auto watch = TouchBase::create();
        watch->setName("menuTouch");
        // Returns false while the menu is hidden or the touch is inside it, leaving that touch to
        // others. A touch outside closes the menu and is claimed, so it does not also press what
        // lies beneath.
        watch->onBegan = [this](TouchBase&, const eng::Touch& t) {
            eng::Node* menu = part("menuGroup");
            if (!menu || !menu->isVisible() || isPointInNode(t.getLocation(), menu)) return false;
            menu->setVisible(false);
            return true;
        };
        watch->setSwallowTouches(true);
        node().addChild(watch, 100);
    }

    // ---- Clock ------------------------------------------------------------------------------------------------
    void startRefreshTime() {
        // Stops the previous clock before the tab test, so changing to the honour list leaves no
        // ticking timer behind.
        unschedule(kClock);
        if (showAreaTag_ != kTabGroups && showAreaTag_ != kTabFinals) {
            countdown_->setVisible(false);
            return;
        }
        // The first tick runs at once; otherwise the countdown would keep its old text for a
        // second after a redraw.
        refreshTime();
        if (showAreaTag_ == kTabGroups || showAreaTag_ == kTabFinals) schedule(kClock, [this](float) { refreshTime(); }, 1.0f);
    }

    void refreshTime() {
        // Read from the store on each tick, so a changed end time shows up without a restart.
        // Missing end times count as 0.
        const Value m = ctx().data.get("championship").getTable("match");
        const int64_t r = championshipRoundOf(ctx().data.get("championship"), 0);
        const ClockTick tick = clockTick(showAreaTag_, r, static_cast<int64_t>(m.getNumber("round_end", 0)),
                                         static_cast<int64_t>(m.getNumber("group_end", 0)), static_cast<int64_t>(now()));
        switch (tick.action) {
            // Leaves label and timer as they are, unlike Hide, which hides the label but lets the
            // clock run, and Stop, which ends both.
            case ClockAction::Nothing:
                return;
            case ClockAction::Hide:
                countdown_->setVisible(false);
                return;
            case ClockAction::Show:
                if (countdown_) {
                    countdown_->setVisible(true);
                    countdown_->setString(ctx().lan("战斗开始倒计时") + ctx().lan("：") + getLeftTime(static_cast<double>(tick.left)));
                }
                return;
            case ClockAction::Stop:
                countdown_->setVisible(false);
                unschedule(kClock);
                return;
            case ClockAction::Requery:
                countdown_->setVisible(false);
                unschedule(kClock);
                // Clears a query that is still waiting, so at most one is pending under this name.
                unschedule(kRequery);
                // r is the round before the query. requery compares it with the round in the store
                // after the reply.
                schedule(kRequery, [this, r](float) { requery(r); }, static_cast<float>(Refresh_Time_Delay), 1);
                return;
        }
    }

    void requery(int64_t before) {
        championshipRequest(
            [this, before](bool ok, const Value&) {
                if (!ok) return;
                // The reply itself is not read; the round comes from the store again, with the
                // same default of 0 as before the query, so the two values are comparable.
                const int64_t after = championshipRoundOf(ctx().data.get("championship"), 0);
                if (!requeryRederives(before, after)) return;
                createData();
                // Brings the position back into 1 to 6 while staying on the group being viewed: at
                // position 8 the group is 2, and the pagers reload at 2.
                showIndex_ = showGroupIndex_;
                repage();
                refreshUI();
            },
            kChampionshipQuery);
    }

    // Plain pointers to nodes of this screen's layout, not owned here. std::less<> lets part()
    // search by a C string without building a std::string.
    std::map<std::string, eng::Node*, std::less<>> parts_;
    eng::Text* title_ = nullptr;
    eng::Text* countdown_ = nullptr;
    eng::Widget* setTeam_ = nullptr;
    eng::Node* redPoint_ = nullptr;
    eng::Widget* left_ = nullptr;
    eng::Widget* right_ = nullptr;
    ChampionshipIds ids_{};
    std::array<ChampionshipBracket, kBracketCount> brackets_{};
    OwnBracket own_;
    int64_t round_ = 1;
    int showAreaTag_ = kTabGroups;
    // Position in the looping pager, which may run below 1 or above 6. showGroupIndex_ is the
    // group it stands for, so whoever changes one has to set the other.
    int showIndex_ = 1;
    int showGroupIndex_ = 1;
    // Set by fit(); the starting values are those for an extra height of 0.
    float s1_ = 1, itemHeight_ = 1120, itemY_ = 565;
    std::shared_ptr<SwipePager> pager_;
    std::shared_ptr<SwipePager> namePager_;
};

}  // namespace

// The factory function keeps its own shared hold on the hooks and passes it to each panel it
// makes.
void registerChampionship(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("match", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<match>(ctx, hooks);
    });
}

}  // namespace zq
