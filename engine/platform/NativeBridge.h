#pragma once
// The phone's native layer: account login, bindings, analytics, store page, clipboard, browser, device
// language and country.
//
// Sections: the bridge interface, the desktop bridge, the recording bridge.
//
// Calls are named after the native methods they stand for. A call never returns its answer: answers come
// later as JSON texts through the one registered callback, delivered from poll() on the main loop.
// The bridge passes values through; the game's facade applies version gates and once-per-install rules.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// ---- The bridge interface --------------------------------------------------------------------------------

class NativeBridge {
public:
    using AnswerCallback = std::function<void(const std::string& json)>;
    virtual ~NativeBridge() = default;

    // Registers the answer callback; gives the build flavour (1 the Google build, 2 the Huawei build).
    virtual int setScriptCallBack(AnswerCallback callback) = 0;
    // Delivers the answers that have arrived, in order.
    virtual void poll() = 0;

    virtual void initSdk(const std::string& accountServiceUrl, const std::string& gameVersion) = 0;
    virtual void removeImgView(std::optional<int> show) = 0;  // without a flag on old app versions
    virtual void getUserInfo(const std::string& userId) = 0;
    virtual void gameserver_select(const std::string& serverId) = 0;
    virtual void bindPlatform(const std::string& code) = 0;
    virtual void gameserver_list(const std::string& accountId) = 0;
    virtual void lianxi(const std::string& userId) = 0;
    virtual void CountlyInfo(const std::string& userId, const std::string& serverId,
                             const std::string& source, const std::string& gameVersion,
                             const std::string& level) = 0;
    virtual void recordEvent(const std::string& key) = 0;
    virtual void recordNewTaskEvent(const std::string& text) = 0;
    virtual void messageShow(const std::string& text) = 0;
    virtual std::string getVerName() = 0;
    virtual void GotoGooglePlay() = 0;
    virtual void copyToClipboard(const std::string& text) = 0;
    // The store's purchase page for one product; answers {"action": "pay", "result": "accepted" |
    // "cancelled" | "failed" | "unavailable", "product": productId}.
    virtual void pay(const std::string& productId, const std::string& price) = 0;
    // The engine's support class.
    virtual bool openURL(const std::string& url) = 0;
    virtual std::string getLanguage() = 0;
    virtual std::string getCountry() = 0;
};

// ---- The desktop bridge ----------------------------------------------------------------------------------

// Stands in for the native account service on a desktop: its login answers with the account and login key
// it was given (the command line's --account and --login-key) and the game server to dial.
class DesktopNativeBridge final : public NativeBridge {
public:
    struct Config {
        std::optional<int64_t> accountId;  // none: the login answers with a failure
        std::string loginKey;
        int64_t serverId = 1;
        std::string serverIp = "127.0.0.1";
        int serverPort = 0;
        // Each game server's port, as the server directory gives it; a server not listed is dialled on
        // serverPort.
        std::map<int64_t, int> serverPorts = {};
        std::string verName = "0";
        std::string language = "en";
        std::string country = "TJF";
        int buildFlavour = 1;
    };

    explicit DesktopNativeBridge(Config config) : config_(std::move(config)) {}

    int setScriptCallBack(AnswerCallback callback) override;
    void poll() override;

    void initSdk(const std::string& accountServiceUrl, const std::string& gameVersion) override;
    void removeImgView(std::optional<int>) override {}
    void getUserInfo(const std::string& userId) override;
    void gameserver_select(const std::string& serverId) override;
    void bindPlatform(const std::string& code) override;
    void gameserver_list(const std::string& accountId) override;
    void lianxi(const std::string&) override {}
    void CountlyInfo(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&) override {}
    void recordEvent(const std::string&) override {}
    void recordNewTaskEvent(const std::string&) override {}
    void messageShow(const std::string&) override {}
    std::string getVerName() override { return config_.verName; }
    void GotoGooglePlay() override {}
    void copyToClipboard(const std::string& text) override { clipboard_ = text; }
    // A desktop has no store: every purchase answers "unavailable".
    void pay(const std::string& productId, const std::string& price) override;
    bool openURL(const std::string&) override { return false; }
    std::string getLanguage() override { return config_.language; }
    std::string getCountry() override { return config_.country; }

    const std::string& clipboard() const { return clipboard_; }
    int64_t serverId() const { return config_.serverId; }

private:
    Config config_;
    AnswerCallback callback_;
    std::deque<std::string> answers_;
    std::string clipboard_;
};

// ---- The recording bridge --------------------------------------------------------------------------------

// Records every call; tests queue the answers the native layer would send and set what calls return.
class RecordingNativeBridge final : public NativeBridge {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Queues an answer for the next poll().
    void answer(std::string json) { answers_.push_back(std::move(json)); }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    int buildFlavour = 1;
    std::string verName = "0";
    std::string language = "en";
    std::string country = "TJF";
    bool openUrlResult = true;

    int setScriptCallBack(AnswerCallback callback) override;
    void poll() override;

    void initSdk(const std::string& url, const std::string& gameVersion) override {
        record("initSdk", {url, gameVersion});
    }
    void removeImgView(std::optional<int> show) override {
        record("removeImgView",
               show ? std::vector<std::string>{std::to_string(*show)} : std::vector<std::string>{});
    }
    void getUserInfo(const std::string& userId) override { record("getUserInfo", {userId}); }
    void gameserver_select(const std::string& serverId) override { record("gameserver_select", {serverId}); }
    void bindPlatform(const std::string& code) override { record("bindPlatform", {code}); }
    void gameserver_list(const std::string& accountId) override { record("gameserver_list", {accountId}); }
    void lianxi(const std::string& userId) override { record("lianxi", {userId}); }
    void CountlyInfo(const std::string& userId, const std::string& serverId, const std::string& source,
                     const std::string& gameVersion, const std::string& level) override {
        record("CountlyInfo", {userId, serverId, source, gameVersion, level});
    }
    void recordEvent(const std::string& key) override { record("recordEvent", {key}); }
    void recordNewTaskEvent(const std::string& text) override { record("recordNewTaskEvent", {text}); }
    void messageShow(const std::string& text) override { record("messageShow", {text}); }
    std::string getVerName() override {
        record("getVerName", {});
        return verName;
    }
    void GotoGooglePlay() override { record("GotoGooglePlay", {}); }
    void copyToClipboard(const std::string& text) override { record("copyToClipboard", {text}); }
    // Recorded; with payResult set the answer {"action": "pay", "result": payResult} is queued.
    void pay(const std::string& productId, const std::string& price) override;
    std::string payResult;
    bool openURL(const std::string& url) override {
        record("openURL", {url});
        return openUrlResult;
    }
    std::string getLanguage() override {
        record("getLanguage", {});
        return language;
    }
    std::string getCountry() override {
        record("getCountry", {});
        return country;
    }

private:
    void record(std::string method, std::vector<std::string> args) {
        calls_.push_back({std::move(method), std::move(args)});
    }
    std::vector<Call> calls_;
    AnswerCallback callback_;
    std::deque<std::string> answers_;
};

}  // namespace eng
