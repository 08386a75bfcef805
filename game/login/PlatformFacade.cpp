/*
 * Passes the game's calls to the selected native bridge and turns the bridge's answers into login
 * state, messages and restarts. platfomInit must run first: until then selected_ is null and the
 * calls do nothing or return defaults. JSON answers enter through callBack, which reads the action
 * and code and dispatches on them; the handlers write the shared LoginFields before they notify
 * the OtherHandler, so its receivers find the new values. Most calls test full(), which is null on
 * iOS, while the login tests selected_ itself. plarform_ carries the last bind or switch code from
 * platformBindPlatform to the next switch answer.
 */
#include "game/login/PlatformFacade.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/LoginKeys.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "game/core/JsonFront.h"

namespace zq {
namespace {

using nlohmann::json;

// Only a text of decimal digits counts: no sign, blank or fraction.
std::optional<int64_t> digitsNumber(const std::string& s) {
    // The empty text needs its own test, because the loop below would let it through without
    // having seen a digit.
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars reports a value beyond int64_t through ec, so "9223372036854775808" gives nothing
    // rather than a wrapped number. Leading zeros are accepted: "007" gives 7.
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// A number, or a text of decimal digits spelling one; nothing otherwise.
std::optional<int64_t> numberOf(const json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    // The cast drops the fraction towards zero, so 3.9 becomes 3.
    if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) return digitsNumber(v.get_ref<const std::string&>());
    return std::nullopt;
}

// The counterpart of numberOf for a Value record, used for the iOS answer's errcode. A text such
// as "0" becomes the number 0; a text with other characters becomes an empty Value, which
// callBackIos does not take for success.
Value valueNumber(const Value& v) {
    if (v.isNumber()) return Value(v.asInt());
    if (v.isString()) {
        std::optional<int64_t> n = digitsNumber(v.asString());
        if (n) return Value(*n);
    }
    return Value();
}

// A missing key and an unreadable value both give an empty Value, so callers test isNumber()
// before they trust a 0.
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

// Unlike plainValue, a number is not accepted here: a field that is missing or not a text gives an
// empty string.
std::string textField(const json& answer, const char* key) {
    auto it = answer.find(key);
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The whole text must be consumed: "1.38" gives 1.38, while "1.4.2" stops at the second dot and
// gives nothing. Since the value is a decimal, "1.10" equals 1.1 and lies below 1.4. callBackIos
// also uses this to read a port sent as text.
std::optional<double> appVersionNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// The callback registered in platfomInit captures this, so it is replaced by an empty one before
// the facade goes; a later answer would otherwise reach a destroyed object.
PlatformFacade::~PlatformFacade() {
    if (selected_) selected_->setScriptCallBack({});
}

std::optional<int> PlatformFacade::platfomInit() {
    selected_ = d_.bridge;
    if (!selected_) return std::nullopt;
    // The bridge returns the build flavour from the same call that registers the callback. It is
    // kept on Android only, so flavour_ stays empty on other platforms and CountlyInfo then
    // reports "google".
    const int flavour = selected_->setScriptCallBack([this](const std::string& answer) { callBack(answer); });
    if (d_.platform == TargetPlatform::Android) flavour_ = flavour;
    return flavour_;
}

std::string PlatformFacade::getAPKVerName() const {
    return full() ? selected_->getVerName() : std::string("0");
}

// Tests selected_ rather than full(), since the login is the one call that also goes through on
// iOS. The begin event is recorded before initSdk so that it precedes whatever answer the login
// brings; recordEvent itself does nothing off Android.
void PlatformFacade::onLoginSDK(const std::string& gameVersion) {
    if (!selected_) return;
    recordEvent("passport_login_begin");
    selected_->initSdk(d_.accountServiceUrl, gameVersion);
}

// Reads the version through selected_ without a null test, so callers must check full() first.
// With a gate of 1.38 and orEqual false, "1.38" fails and "1.39" passes; with 1.4 and orEqual
// true, "1.4" passes.
bool PlatformFacade::versionAbove(double gate, bool orEqual) {
    std::optional<double> v = appVersionNumber(selected_->getVerName());
    if (!v) {
        // The gates run at each gated call, so the flag limits the warning to one per facade.
        if (!badVersionLogged_) d_.log.warn("platform: the app version does not read as a number");
        badVersionLogged_ = true;
        return false;
    }
    // Versions carry two decimals at most; the margin keeps 1.4 from reading below 1.40.
    constexpr double margin = 1e-9;
    return orEqual ? *v >= gate - margin : *v > gate + margin;
}

// Null before platfomInit, without a bridge and on iOS. Members that use the result of this test
// may then dereference selected_.
eng::NativeBridge* PlatformFacade::full() const {
    return isIOS(d_.platform) ? nullptr : selected_;
}

bool PlatformFacade::isDesktop() const {
    return !IsMobilePhone(d_.platform);
}

void PlatformFacade::notAvailable(std::string_view what) {
    d_.log.info("platform: " + std::string(what) + " not available");
}

void PlatformFacade::removeImgView(int show) {
    if (!full()) return;
    if (versionAbove(1.4, true))
        selected_->removeImgView(show);
    else
        selected_->removeImgView(std::nullopt);
}

void PlatformFacade::CountlyInfo(int64_t userId, int64_t level, const std::string& gameVersion) {
    if (!full()) return;
    // A server id that is not a number, as before a login answer, is sent as an empty text rather
    // than as 0.
    const Value serverId = d_.fields ? d_.fields->server_id : Value();
    selected_->CountlyInfo(std::to_string(userId),
                           serverId.isNumber() ? std::to_string(serverId.asInt()) : "",
                           flavour_ == 2 ? "huawei" : "google", gameVersion, std::to_string(level));
}

void PlatformFacade::GotoGooglePlay() {
    if (!full()) return;
    if (isDesktop()) return notAvailable("store page");
    if (versionAbove(1.33)) selected_->GotoGooglePlay();
}

void PlatformFacade::copyToClipboard(const std::string& text) {
    if (full() && versionAbove(1.38)) selected_->copyToClipboard(text);
}

void PlatformFacade::recordNewTaskEvent(const std::string& text) {
    if (full()) selected_->recordNewTaskEvent(text);
}

void PlatformFacade::platformURL(const std::string& url) {
    if (!full()) return;
    if (isDesktop()) return notAvailable("browser");
    selected_->openURL(url);
}

void PlatformFacade::platformBindPlatform(const std::string& code) {
    if (!full()) return;
    // Stored before the bridge is called, so that an answer arriving during the call already finds
    // the code in onSwitchAnswer.
    plarform_ = code;
    selected_->bindPlatform(code);
}

void PlatformFacade::getServerList() {
    if (!full()) return;
    // Without a known account the request still goes out, with an empty id.
    const Value id = d_.fields ? d_.fields->account_id : Value();
    selected_->gameserver_list(id.isNumber() ? std::to_string(id.asInt()) : std::string());
}

void PlatformFacade::getUserInfo() {
    if (full()) selected_->getUserInfo(std::to_string(d_.host ? d_.host->userId() : 0));
}

void PlatformFacade::gameserver_select(const std::string& serverId) {
    if (full()) selected_->gameserver_select(serverId);
}

void PlatformFacade::lianxi() {
    if (!full()) return;
    if (isDesktop()) return notAvailable("customer service");
    selected_->lianxi(std::to_string(d_.host ? d_.host->userId() : 0));
}

std::string PlatformFacade::getSdkCountry() {
    return full() ? selected_->getCountry() : std::string("TJF");
}

std::string PlatformFacade::getSdkLanguage() {
    return full() ? selected_->getLanguage() : std::string("en");
}

// The setting is read with a default of 0, so a key never stored counts as not yet sent. Any other
// value stops the event. Without a settings store nothing is sent, because the once-only rule
// could not be kept.
void PlatformFacade::recordEvent(const std::string& key) {
    if (!full() || d_.platform != TargetPlatform::Android || !d_.settings) return;
    if (d_.settings->getIntegerForKey(key, 0) != 0) return;
    selected_->recordEvent(key);
    d_.settings->setIntegerForKey(key, 1);
}

void PlatformFacade::pay(int64_t topupGid, int64_t cents) {
    // Without a usable bridge no answer would ever arrive, so the host is told at once and the
    // purchase does not stay pending. Otherwise the result comes back later through the "pay"
    // action in callBack.
    if (!full()) {
        if (d_.host) d_.host->onPay("unavailable");
        return;
    }
    selected_->pay(std::to_string(topupGid), std::to_string(cents));
}

void PlatformFacade::callBack(const std::string& text) {
    // With exceptions switched off, a malformed text yields a discarded value, which is tested
    // next. Arrays and bare values are refused too, since the handlers look fields up by key.
    json answer = json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        d_.log.error("native answer: not a JSON object; ignored");
        return;
    }
    const std::string action = textField(answer, "action");
    // When errcode is present it decides alone: if it does not read as a number, code stays empty
    // even if a "code" field exists. An empty code counts as failure, since success needs a known
    // 0.
    std::optional<int64_t> code;
    if (auto it = answer.find("errcode"); it != answer.end())
        code = numberOf(*it);
    else if (auto c = answer.find("code"); c != answer.end())
        code = numberOf(*c);
    // Names and codes only: the answer's values include the login key.
    d_.log.info("native answer: " + action + " code " + (code ? std::to_string(*code) : std::string("none")));
    const bool success = code && *code == 0;
    if (action == "login")
        onLoginAnswer(answer, success);
    else if (action == keys::getuserinfo)
        onUserInfoAnswer(answer);
    else if (action == "bind")
        onBindAnswer(answer, code);
    else if (action == "switch")
        onSwitchAnswer(answer, code);
    else if (action == "exchange_fb") {
        // An empty code also differs from 50001, so an answer without a code shows the failure
        // text.
        if (code != 50001) say("切换账号失败");
    } else if (action == "server_select")
        onServerSelectAnswer(success);
    else if (action == "pay") {
        if (d_.host) d_.host->onPay(textField(answer, "result"));
    } else if (action == "getserver") {
        if (success && d_.otherHandler) {
            // The data goes through text to become a Value. When it is missing or cannot be
            // decoded, the handler is still called, with an empty Value.
            auto it = answer.find("data");
            Value data;
            if (it != answer.end())
                if (Result<Value> decoded = jsonDecode(it->dump())) data = std::move(decoded).value();
            d_.otherHandler->call("getserver", data);
        }
    }
}

// Without a host there is no translation, but the placeholders are still filled: "{1}" with the
// parameter "Google" becomes "Google".
std::string PlatformFacade::lan(std::string_view text, const LanParams& params) const {
    return d_.host ? d_.host->lan(text, params) : gsubStringByParams(text, params);
}

void PlatformFacade::say(std::string_view text, const LanParams& params) {
    if (d_.host) d_.host->toast(lan(text, params));
}

// Without a host no dialog appears and neither callback runs. onCancel may be empty, as in the
// 50001 case of onSwitchAnswer.
void PlatformFacade::confirm(std::string_view content, const LanParams& params,
                             std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (!d_.host) return;
    d_.host->showConfirmTips(ConfirmTipsParams{.strTitle = lan("提示"),
                                         .strContent = lan(content, params),
                                         .strConfirm = lan("确定"),
                                         .strCancel = lan("取消"),
                                         .confirmCallback = std::move(onConfirm),
                                         .cancelCallback = std::move(onCancel)});
}

// Ends a bind attempt that was cancelled or failed. Only a gg_client known to be 0 sets isBind; an
// unset one does not. The platform_login notice with true goes out in either case.
void PlatformFacade::endBindStep() {
    if (d_.fields && d_.fields->gg_client.isNumber() && d_.fields->gg_client.asInt() == 0) isBind = true;
    if (d_.otherHandler) d_.otherHandler->call(keys::platform_login, Value(true));
}

// A partial update: only keys present in the answer overwrite a field, so a missing alias keeps
// its old value. onLoginAnswer, in contrast, clears most fields that its answer lacks.
void PlatformFacade::onUserInfoAnswer(const json& a) {
    if (!d_.fields) return;
    LoginFields& f = *d_.fields;
    if (a.contains("fb_client")) f.fb_client = numberValue(a, "fb_client");
    if (a.contains("gg_alias")) f.gg_alias = plainValue(a, "gg_alias");
    if (a.contains("gg_client")) {
        const Value next = numberValue(a, "gg_client");
        // An unset binding (no login answer yet) is not 0: only a known 0 turning into a binding counts.
        if (f.gg_client.isNumber() && f.gg_client.asInt() == 0 && next.isNumber() && next.asInt() != 0)
            isBind = true;
        // Written after the comparison above, which needs the old value to see a change such as 0
        // to 5.
        f.gg_client = next;
    }
    if (a.contains("fb_alias")) f.fb_alias = plainValue(a, "fb_alias");
    if (a.contains("googlefcm")) {
        f.googlefcm = plainValue(a, "googlefcm");
        if (d_.otherHandler) d_.otherHandler->call(keys::setGoogleFcm);
    }
    if (d_.otherHandler) {
        d_.otherHandler->call(keys::getuserinfo);
        d_.otherHandler->call(keys::platform_login, Value(true));
    }
}

// The waiting panel closes first, whatever the code. A missing code becomes -1 and takes the
// default branch, the general failure.
void PlatformFacade::onBindAnswer(const json& a, std::optional<int64_t> code) {
    if (d_.host) d_.host->closeWaiting();
    const std::string_view boundBefore = "当前账号已绑定过{1}，绑定失败！";
    const std::string_view boundElsewhere = "当前{1}账号已绑定过其他设备，绑定失败！";
    switch (code.value_or(-1)) {
        case 0:
            say("绑定成功");
            // The answer carries no new binding here, so the user info is requested again;
            // onUserInfoAnswer then updates the fields and sends platform_login, which is why
            // endBindStep is not called.
            getUserInfo();
            return;
        case 2:
            say("取消");
            return endBindStep();
        case 4:
            say("绑定账号失败");
            return endBindStep();
        case 20002:
            return say(boundBefore, {Value("Facebook")});
        case 20003:
            return say(boundBefore, {Value("Google")});
        case 20004:
            return say(boundBefore, {Value("Game center")});
        case 20005:
            return say(boundElsewhere, {Value("Facebook")});
        case 20007:
            return say(boundElsewhere, {Value("Game center")});
        case 20006: {
            // The login the player named is shown as it stands, never looked up as a text id.
            const std::string account = textField(a, "account");
            // Confirming sends a further bind code, cancelling ends the step as a refused binding
            // does. "CFB2" is also remembered in plarform_, but it matches neither code that the
            // 50001 case of onSwitchAnswer accepts.
            return confirm(
                "点击确认将退出当前帐号并登陆{1}账号", {Value(account)},
                [this] { platformBindPlatform("CFB2"); }, [this] { endBindStep(); });
        }
        case 3003:
            return say("切换账户失败");
        default:
            say("绑定失败");
            return endBindStep();
    }
}

void PlatformFacade::onSwitchAnswer(const json& a, std::optional<int64_t> code) {
    if (d_.host) d_.host->closeWaiting();
    // A moved-from optional still holds a value, so the reset is needed to forget the code.
    // Clearing it before the switch means each code serves one answer, whatever its result.
    const std::optional<std::string> remembered = std::move(plarform_);
    plarform_.reset();
    switch (code.value_or(-1)) {
        case 0: {
            auto to = a.find("account_id");
            auto from = a.find("account_id_ori");
            // Two missing ids are both end() and count as the same account, which gives the
            // failure text. If only one is missing they count as different and the game restarts.
            // The values are compared as JSON, so 5 and "5" differ.
            const bool same = to != a.end() && from != a.end() ? *to == *from : to == from;
            if (same) return say("切换账户失败");
            if (d_.host) d_.host->restartSoft();
            return;
        }
        case 20001:
            return say("要切换的账号不存在");
        case 30001:
            return say("当前游戏账号是游客，没有绑定过账号，需先绑定");
        case 50001: {
            // Only the two first-stage codes lead on: "CFB" offers "CFB1" and "CGG" offers "CGG1".
            // When the follow-up itself is answered with 50001, "CFB1" no longer matches and
            // nothing more is asked.
            if (!remembered || (*remembered != "CFB" && *remembered != "CGG")) return;
            const std::string next = *remembered + "1";
            return confirm("切换的账号未注册过！是否新开游戏并绑定当前账号？", {},
                           [this, next] { platformBindPlatform(next); }, {});
        }
        default:
            return say("切换账号失败");
    }
}

void PlatformFacade::onServerSelectAnswer(bool success) {
    if (d_.host) d_.host->closeWaiting();
    if (!success) return say("切换服务器失败");
    if (d_.host) d_.host->restartSoft();
}

// Reads the code leniently, as a number or digits, but takes the other fields over as they stand.
// Anything other than a login with code 0 is logged and dropped, without a platform_login notice.
void PlatformFacade::callBackIos(const Value& answer) {
    const Value code = valueNumber(answer.get("errcode"));
    const std::string action =
        answer.get("action").isString() ? answer.get("action").asString() : std::string();
    d_.log.info("native answer: " + action + " code " +
                (code.isNumber() ? std::to_string(code.asInt()) : std::string("none")));
    if (!code.isNumber() || code.asInt() != 0 || action != "login" || !d_.fields) return;
    LoginFields& f = *d_.fields;
    f.account_id = answer.get("account_id");
    f.login_key = answer.get("app_key");
    f.server_id = answer.get("server_id");
    f.googlefcm = answer.get("googlefcm");
    f.fb_client = answer.get("fb_client");
    f.gc_client = answer.get("gc_client");
    f.serverip = answer.get("serverip");
    f.server_status = answer.get("server_status");
    const Value port = answer.get("server_port");
    double p = 0;
    if (port.isNumber())
        p = port.asNumber();
    else if (port.isString())
        p = appVersionNumber(port.asString()).value_or(0);
    // The port is stored as an integer rounded to the nearest: "8080" gives floor(8080.5), which
    // is 8080. A port that is missing or unreadable becomes 0.
    f.server_port = Value(static_cast<int64_t>(std::floor(p + 0.5)));
    if (d_.otherHandler) d_.otherHandler->call(keys::platform_login, Value(true));
}

// Sends exactly one platform_login notice at the end, true only when the account fields were taken
// over. A success code without fields to write to is treated as a failed login.
void PlatformFacade::onLoginAnswer(const json& a, bool success) {
    bool loggedIn = false;
    if (success && d_.fields) {
        LoginFields& f = *d_.fields;
        f.server_status = numberValue(a, "server_status");
        // Only status 1 lets the player in. Any other or unreadable status opens the notice panel
        // and leaves the stored account and server untouched; only server_status has changed by
        // then.
        if (f.server_status.asInt(0) != 1 || !f.server_status.isNumber()) {
            if (d_.host)
                d_.host->openPanel("notice", Value::record({{"notice", d_.host->notice()}}));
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
            // A missing push token keeps the earlier one, and haveGoogleFcm records whether this
            // answer brought one.
            const bool hasFcm = a.contains("googlefcm");
            if (hasFcm) f.googlefcm = plainValue(a, "googlefcm");
            f.haveGoogleFcm = Value(hasFcm);
            // The record is replaced as a whole, so a text absent from this answer becomes empty
            // instead of keeping its earlier value.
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
        // Recorded for each successful answer, including one that only led to the notice panel.
        recordEvent("passport_login_end");
    } else {
        say("登入失败");
    }
    if (d_.otherHandler) d_.otherHandler->call(keys::platform_login, Value(loggedIn));
}

}  // namespace zq
