/*
 * Answers native-layer calls on a desktop and in tests by queuing JSON texts for the registered
 * callback. A call that has an answer appends it to its bridge's own queue and returns; the text
 * reaches the callback in a later poll(), through the shared deliver(). On the desktop bridge,
 * gameserver_select() changes the server id that initSdk() puts in its login answer, so the choice
 * has to come before the login it is meant for.
 */
#include "engine/platform/NativeBridge.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Delivers queued answers; an answer queued by a callback waits for the next poll, so one poll is bounded.
void deliver(std::deque<std::string>& answers, const NativeBridge::AnswerCallback& callback) {
    // Counted before the first callback runs: with two answers queued and a callback that queues a
    // third, this poll hands over two.
    size_t count = answers.size();
    for (size_t i = 0; i < count && !answers.empty(); ++i) {
        // Taken off the queue before the callback runs, so a callback that calls poll() itself
        // doesn't get the same answer again.
        std::string json = std::move(answers.front());
        answers.pop_front();
        // With no callback registered the answer is dropped, not kept for a later one.
        if (callback) callback(json);
    }
}

}  // namespace

// ---- DesktopNativeBridge ---------------------------------------------------------------------------------

int DesktopNativeBridge::setScriptCallBack(AnswerCallback callback) {
    callback_ = std::move(callback);
    return config_.buildFlavour;
}

void DesktopNativeBridge::poll() {
    deliver(answers_, callback_);
}

void DesktopNativeBridge::initSdk(const std::string&, const std::string&) {
    // The failure answer has no account or server fields, so a reader must check errcode first.
    if (!config_.accountId) {
        answers_.push_back(nlohmann::json{{"action", "login"}, {"errcode", 1}}.dump());
        return;
    }
    // No Google binding id: the login goes on to the game server without a binding step.
    auto listed = config_.serverPorts.find(config_.serverId);
    // A listed port wins over the default: with serverPorts {2: 9001} and serverPort 9000, server
    // 2 is given 9001 and server 3 is given 9000.
    const int port = listed != config_.serverPorts.end() ? listed->second : config_.serverPort;
    answers_.push_back(nlohmann::json{
        {"action", "login"},
        {"errcode", 0},
        {"server_status", 1},
        {"account_id", *config_.accountId},
        {"login_key", config_.loginKey},
        {"server_id", config_.serverId},
        {"serverip", config_.serverIp},
        {"server_port", port},
        {"fb_client", 0},
        {"fb_alias", ""},
        {"gg_alias", ""}}.dump());
}

void DesktopNativeBridge::pay(const std::string& productId, const std::string&) {
    answers_.push_back(
        nlohmann::json{{"action", "pay"}, {"result", "unavailable"}, {"product", productId}}.dump());
}

void DesktopNativeBridge::getUserInfo(const std::string&) {
    answers_.push_back(nlohmann::json{{"action", "getuserinfo"}, {"errcode", 0}, {"fb_client", 0}}.dump());
}

void DesktopNativeBridge::gameserver_select(const std::string& serverId) {
    // The next login enters the chosen server.
    int64_t id = 0;
    auto [end, ec] = std::from_chars(serverId.data(), serverId.data() + serverId.size(), id);
    // Parsing stops at the first non-digit, so the end is checked too: "12x" yields 12 but is
    // refused. A refused id leaves the earlier server chosen.
    if (ec != std::errc() || end != serverId.data() + serverId.size()) {
        answers_.push_back(nlohmann::json{{"action", "server_select"}, {"errcode", 1}}.dump());
        return;
    }
    config_.serverId = id;
    answers_.push_back(nlohmann::json{{"action", "server_select"}, {"errcode", 0}}.dump());
}

void DesktopNativeBridge::bindPlatform(const std::string& code) {
    // A desktop has no account services to bind to or switch between.
    bool isSwitch = !code.empty() && code[0] == 'C';
    answers_.push_back(isSwitch ? nlohmann::json{{"action", "switch"}, {"code", 20001}}.dump()
                                : nlohmann::json{{"action", "bind"}, {"code", 4}}.dump());
}

void DesktopNativeBridge::gameserver_list(const std::string&) {
    answers_.push_back(
        nlohmann::json{{"action", "getserver"}, {"errcode", 0}, {"data", nlohmann::json::array()}}.dump());
}

// ---- RecordingNativeBridge -------------------------------------------------------------------------------

int RecordingNativeBridge::setScriptCallBack(AnswerCallback callback) {
    record("setScriptCallBack", {});
    callback_ = std::move(callback);
    return buildFlavour;
}

void RecordingNativeBridge::poll() {
    deliver(answers_, callback_);
}

void RecordingNativeBridge::pay(const std::string& productId, const std::string& price) {
    record("pay", {productId, price});
    // An empty payResult leaves the purchase recorded but unanswered.
    if (!payResult.empty())
        answers_.push_back(
            nlohmann::json{{"action", "pay"}, {"result", payResult}, {"product", productId}}.dump());
}

}  // namespace eng
