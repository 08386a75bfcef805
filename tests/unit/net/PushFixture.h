/*
 * Feeds JSON pushes to a real NoticeApi and turns what its handlers do into strings a test can
 * compare. The rig's constructor fills the api's PushContext with lambdas; push() decodes a body
 * and hands it to handleRsp, and the hooks a handler then reaches append to one shared list, so
 * the order of calls across different hooks can be checked too. Log lines and store writes are
 * kept apart from that list. Arguments are written through text(), so expected strings must match
 * the encoder's output exactly, spacing included. The lambdas hold the rig's address, so a rig
 * must stay where it was constructed.
 */
#pragma once
// A push table wired to recorders: every otherHandler key and feature hook a handler may reach writes one
// line into `calls` (name and arguments as JSON), the store is one recorded "activity" field, and the
// design tables hold two small leaderboards.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/JsonFront.h"
#include "game/core/OtherHandler.h"
#include "game/net/NetRpc.h"
#include "game/net/push/NoticeApi.h"

namespace zq::testing {

// Board 1: milestones 100, 200, 300 (listed out of Order on purpose); board 2: 50.
inline std::optional<std::string> pushFixtureFile(std::string_view name) {
    // Cells follow the order of `fields`: the row [601003, 1, 300, 3, ...] reads as Id 601003,
    // Type 1, Param 300, Order 3. Sorting board 1 by Order therefore gives 100, 200, 300, while
    // reading it in row order gives 300, 100, 200.
    if (name == "conf/t_kd_cfg_monument.json")
        return std::string(R"({"fields": ["Id", "Type", "Param", "Order", "Reward", "Info", "ViewParm"],
            "rows": [[601003, 1, 300, 3, [], 0, []], [601001, 1, 100, 1, [], 0, []],
                     [601002, 1, 200, 2, [], 0, []], [602001, 2, 50, 1, [], 0, []]]})");
    // No other table exists for the rig; a test that needs one has to add it here.
    return std::nullopt;
}

// Bad JSON marks the test as failed but does not stop it: the caller goes on with a default Value.
inline Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << "fixture JSON does not parse: " << text;
    return v.ok() ? v.value() : Value();
}

// Never fails itself: nil becomes "nil" and a value that cannot be encoded becomes "?", so either
// one shows up as a mismatch in the comparison.
inline std::string text(const Value& v) {
    if (v.isNil()) return "nil";
    auto s = jsonEncode(v);
    return s.ok() ? s.value() : std::string("?");
}

// The otherHandler keys the handlers call.
inline constexpr std::string_view kPushHookKeys[] = {
    "menuLayer1_refresh",
    "match_refresh",
    "friendList_refreshUI_mercenary",
    "city_main_refreshGuideTask",
    "chatAdd",
    "friendchatAdd",
    "repGetUnionMember",
    "unionMemberManage_Mar",
    "mallGold_refresh",
    "mallGiftTime_refresh",
    "mallActivity_refresh",
    "mallVip_refresh",
    "monthCardPope_close",
    "rechargeGiftPop_close",
    "mallUnlockPop_close",
};

// Members are destroyed in reverse order of declaration, so `api` goes first, while the tables,
// lists and handlers its context points to still exist. Keep `api` last when adding members.
struct PushRig {
    CfgMgr cfg{CfgMgrOptions{.read = pushFixtureFile, .phone = true, .log = {}, .onError = {}}};
    OtherHandler other;
    // Keeps the handles returned by other.set for the rig's whole life; they are destroyed before
    // `other`.
    std::vector<OwnerHandle> keys;
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    Value activity = Value::newTable();  // the store's "activity" field
    // One entry per write that went through, in order, so an index written twice appears twice.
    std::vector<std::string> activityNotified;
    Value otherTypes = Value::newTable();  // the store's other fields, "field.index"
    NoticeApi api{LogHook{.write = [this](LogHook::Level level, std::string_view line) {
        // Every level other than Debug gets the "warn " prefix, which warnings() filters on.
        logLines.push_back((level == LogHook::Level::Debug ? "debug " : "warn ") + std::string(line));
    }}};

    // Passing false leaves `other` without any key, while the context hooks below are still
    // recorded.
    explicit PushRig(bool withHookKeys = true) {
        if (withHookKeys)
            for (std::string_view key : kPushHookKeys)
                keys.push_back(other.set(std::string(key), [this, key](const Value& arg) {
                    // An argument is always written, so a key called with nil gives "match_refresh
                    // nil", not the bare name.
                    calls.push_back(std::string(key) + " " + text(arg));
                    return Value();
                }));
        // Has to be a reference: the assignments below must land in the api's own context, not in
        // a copy.
        PushContext& c = api.context();
        c.otherHandler = &other;
        c.cfg = &cfg;
        // Fields other than "activity" are filed under a joined key, for example field "a" with
        // index "3" under "a.3", and leave no notification.
        c.store.setType = [this](std::string_view field, std::string_view index, const Value& value) {
            if (field != "activity") {
                otherTypes.set(std::string(field) + "." + std::string(index), value);
                return;
            }
            // The store's setType: nil over a missing entry stores nothing and tells nobody.
            if (value.isNil() && !activity.has(index)) return;
            // Nil over an existing entry does get here, so a removal is both written and notified.
            activity.set(index, value);
            activityNotified.push_back(std::string(index));
        };
        // The name is copied into the inner lambda because the hook outlives this call.
        auto rec = [this](std::string name) {
            return [this, name](const Value& v) { calls.push_back(name + " " + text(v)); };
        };
        // For hooks without arguments; their line is the bare name with nothing after it.
        auto rec0 = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        c.chat.setFriendPointPendInfo = rec("setFriendPointPendInfo");
        c.chat.FriendRemove = rec("FriendRemove");
        c.chat.NtfFriendOnlineStatus = rec("NtfFriendOnlineStatus");
        c.chat.GroupActionNtf = rec("GroupActionNtf");
        c.chat.FriendActionNtf = rec("FriendActionNtf");
        c.chat.AddMsg = [this](const Value& list, std::string_view mode) {
            calls.push_back("AddMsg " + text(list) + " " + std::string(mode));
        };
        c.chat.AddLanMsg = rec("AddLanMsg");
        c.chat.clearFriendPointSets = rec0("clearFriendPointSets");
        c.tasks.resetLabyrinthFlag = rec0("resetLabyrinthFlag");
        c.tasks.resetThanksGivingFlag = rec0("resetThanksGivingFlag");
        c.mail.AddMail = rec("AddMail");
        c.mail.AddFolder = rec("AddFolder");
        c.ally.setRemind = [this](UnionRemind which, int64_t n) {
            calls.push_back(std::string(which == UnionRemind::APPLY ? "APPLY " : "INVITE ") +
                            std::to_string(n));
        };
        c.ally.UpdateApplyRemind = rec0("UpdateApplyRemind");
        c.ally.RefreshUnionMain = rec0("RefreshUnionMain");
        c.ally.RefreshUnionMemberOnlineStatus = rec("RefreshUnionMemberOnlineStatus");
        c.ally.JoinUnionCloseLayer = rec0("JoinUnionCloseLayer");
        c.ally.clearUnionData = rec0("clearUnionData");
        c.ally.delDispatchQuitUnion = [this](int64_t id) {
            // The union rule reads the member list: the leaver must still be in it.
            calls.push_back("delDispatchQuitUnion " + std::to_string(id) + " members " +
                            text(api.state().myAlly.members));
        };
        c.ally.updateInfoKingdomPlus = [this](const Value& list, std::string_view mode) {
            calls.push_back("updateInfoKingdomPlus " + text(list) + " " + std::string(mode));
        };
        c.rewards.showCommenGetByInfoDrop = [this](const Value& drops, int mode) {
            calls.push_back("showCommenGetByInfoDrop " + text(drops) + " " + std::to_string(mode));
        };
        c.tasks.showTaskDailyOrWeeklyUpdateTips = [this](TaskType type, const Value& progress) {
            calls.push_back("showTaskDailyOrWeeklyUpdateTips " + std::to_string(num(type)) + " " +
                            text(progress));
        };
        c.screens.openPanel = [this](std::string_view panel, const Value& params) {
            calls.push_back("open " + std::string(panel) + " " + text(params));
        };
        c.screens.toast = [this](const std::string& t, int type) {
            calls.push_back("toast " + std::to_string(type) + " " + t);
        };
    }

    void push(std::string_view name, std::string_view body) { api.handleRsp(json(body), std::string(name)); }
    // Empties the list as it returns it, so the next check sees only later calls.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& l : logLines)
            if (l.rfind("warn ", 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace zq::testing
