#include "game/login/PlatformFacade.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"

namespace zq {
namespace {

using nlohmann::json;

// A number, or a text of decimal digits spelling one; nothing otherwise.
std::optional<int64_t> numberOf(const json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int64_t n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return n;
    }
    return std::nullopt;
}

Value numberValue(const json& answer, const char* key) {
    auto it = answer.find(key);
    if (it == answer.end()) return Value();
    std::optional<int64_t> n = numberOf(*it);
    return n ? Value(*n) : Value();
}

// Taken over unchanged: texts, numbers and flags; anything else reads as absent.
Value plainValue(const json& answer, const char* key) {
    auto it = answer.find(key);
    if (it == answer.end()) return Value();
    if (it->is_string()) return Value(it->get_ref<const std::string&>());
    if (it->is_boolean()) return Value(it->get<bool>());
    if (it->is_number_integer()) return Value(it->get<int64_t>());
    if (it->is_number_float()) return Value(it->get<double>());
    return Value();
}

std::string textField(const json& answer, const char* key) {
    auto it = answer.find(key);
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<double> appVersionNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

PlatformFacade::~PlatformFacade() {
    if (selected_) selected_->setScriptCallBack({});
}

std::optional<int> PlatformFacade::platfomInit() {
    selected_ = d_.bridge;
    if (!selected_) return std::nullopt;
    const int flavour = selected_->setScriptCallBack([this](const std::string& answer) { callBack(answer); });
    if (d_.platform == TargetPlatform::Android) flavour_ = flavour;
    return flavour_;
}

std::string PlatformFacade::getAPKVerName() const {
    return selected_ ? selected_->getVerName() : std::string("0");
}

void PlatformFacade::onLoginSDK(const std::string& gameVersion) {
    if (!selected_) return;
    recordEvent("passport_login_begin");
    selected_->initSdk(d_.accountServiceUrl, gameVersion);
}

void PlatformFacade::removeImgView(int show) {
    if (!selected_) return;
    std::optional<double> v = appVersionNumber(selected_->getVerName());
    if (v && *v >= 1.4)
        selected_->removeImgView(show);
    else
        selected_->removeImgView(std::nullopt);
}

void PlatformFacade::CountlyInfo(int64_t userId, int64_t level, const std::string& gameVersion) {
    if (!selected_) return;
    const Value serverId = d_.fields ? d_.fields->server_id : Value();
    selected_->CountlyInfo(std::to_string(userId),
                           serverId.isNumber() ? std::to_string(serverId.asInt()) : "",
                           flavour_ == 2 ? "huawei" : "google", gameVersion, std::to_string(level));
}

void PlatformFacade::GotoGooglePlay() {
    if (!selected_) return;
    std::optional<double> v = appVersionNumber(selected_->getVerName());
    if (v && *v > 1.33) selected_->GotoGooglePlay();
}

void PlatformFacade::recordEvent(const std::string& key) {
    if (!selected_ || d_.platform != TargetPlatform::Android || !d_.settings) return;
    if (d_.settings->getIntegerForKey(key, 0) != 0) return;
    selected_->recordEvent(key);
    d_.settings->setIntegerForKey(key, 1);
}

void PlatformFacade::callBack(const std::string& text) {
    json answer = json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        d_.log.error("native answer: not a JSON object; ignored");
        return;
    }
    const std::string action = textField(answer, "action");
    std::optional<int64_t> code;
    if (auto it = answer.find("errcode"); it != answer.end())
        code = numberOf(*it);
    else if (auto c = answer.find("code"); c != answer.end())
        code = numberOf(*c);
    // Names and codes only: the answer's values include the login key.
    d_.log.info("native answer: " + action + " code " + (code ? std::to_string(*code) : std::string("none")));
    if (action == "login") onLoginAnswer(answer, code && *code == 0);
}

void PlatformFacade::onLoginAnswer(const json& a, bool success) {
    bool loggedIn = false;
    if (success && d_.fields) {
        LoginFields& f = *d_.fields;
        f.server_status = numberValue(a, "server_status");
        if (f.server_status.asInt(0) != 1 || !f.server_status.isNumber()) {
            if (d_.openPanel)
                d_.openPanel("notice", Value::record({{"notice", d_.notice ? d_.notice() : Value()}}));
        } else {
            f.account_id = numberValue(a, "account_id");
            f.server_id = numberValue(a, "server_id");
            f.server_port = numberValue(a, "server_port");
            f.fb_client = numberValue(a, "fb_client");
            f.gg_client = numberValue(a, "gg_client");
            f.login_key = plainValue(a, "login_key");
            f.serverip = plainValue(a, "serverip");
            f.gg_alias = plainValue(a, "gg_alias");
            f.fb_alias = plainValue(a, "fb_alias");
            f.is_gm = plainValue(a, "is_gm");
            const bool hasFcm = a.contains("googlefcm");
            if (hasFcm) f.googlefcm = plainValue(a, "googlefcm");
            f.haveGoogleFcm = Value(hasFcm);
            if (d_.device) {
                *d_.device = DeviceRecord{.country = textField(a, "country"),
                                          .app_version = textField(a, "app_version"),
                                          .carrier = textField(a, "carrier"),
                                          .deviceType = textField(a, "deviceType"),
                                          .device_id = textField(a, "device_id"),
                                          .language = textField(a, "language"),
                                          .os_version = textField(a, "os_version"),
                                          .platform = textField(a, "platform"),
                                          .resolution = textField(a, "resolution")};
            }
            loggedIn = true;
        }
        recordEvent("passport_login_end");
    } else if (d_.toast) {
        d_.toast("登入失败");
    }
    if (d_.otherHandler) d_.otherHandler->call("platform_login", Value(loggedIn));
}

}  // namespace zq
