/*
 * Decides which account services a device offers and turns the login values into what a row shows
 * and which code its button sends. The device kind is worked out first and filters the services;
 * the names, binding and codes are then looked up per service. The functions keep no state and
 * work only from their arguments. Google Play and Huawei share the gg_ values and the GG codes, so
 * a change to those affects both.
 */
#include "game/login/AccountRows.h"

namespace zq {

namespace {

// A nil value or a number held as a string counts as not above 0, so a value the login left out
// reads as unbound.
bool above0(const Value& v) {
    return v.isNumber() && v.asNumber() > 0;
}

}  // namespace

AccountDeviceKind accountDeviceKind(TargetPlatform target, const std::optional<DeviceRecord>& device) {
    // Tested before the target, so a huawei device record wins over the platform. The match is
    // exact, including lower case.
    if (device && device->platform == "huawei") return AccountDeviceKind::Huawei;
    if (isIOS(target)) return AccountDeviceKind::Apple;
    return AccountDeviceKind::Other;
}

bool accountRowShown(AccountDeviceKind kind, AccountService service) {
    switch (kind) {
        case AccountDeviceKind::Huawei:
            return service == AccountService::Huawei;
        case AccountDeviceKind::Apple:
            return service == AccountService::Facebook || service == AccountService::GameCenter;
        case AccountDeviceKind::Other:
            return service == AccountService::Facebook || service == AccountService::GooglePlay;
    }
    return false;
}

AccountRowNames accountRowNames(AccountService service) {
    switch (service) {
        case AccountService::Facebook:
            return {"fackBook", "bindBtn1", "bindLbl1", "facebook"};
        case AccountService::GooglePlay:
            return {"googleplay", "bindBtn2", "bindLbl2", "googleplay"};
        case AccountService::GameCenter:
            return {"gamecenter", "bindBtn3", "bindLbl3", "gamecenter"};
        case AccountService::Huawei:
            return {"huawei", "bindBtn4", "bindLbl4", "huawei"};
    }
    return {};
}

AccountBinding accountBinding(const LoginFields& f, AccountService service) {
    const Value* id = &f.fb_client;
    const Value* alias = &f.fb_alias;
    // Facebook is the starting choice, so a service added without a branch here would read the
    // Facebook values.
    if (service == AccountService::GooglePlay || service == AccountService::Huawei) {
        id = &f.gg_client;
        alias = &f.gg_alias;
    } else if (service == AccountService::GameCenter) {
        id = &f.gc_client;
        alias = &f.gc_alias;
    }
    AccountBinding b;
    b.bound = above0(*id);
    // Independent of bound: an alias that is a string is passed on even when the id is 0 or nil.
    if (alias->isString()) b.alias = alias->asString();
    return b;
}

std::string_view accountBindCode(AccountService service) {
    switch (service) {
        case AccountService::Facebook:
            return "FB";
        case AccountService::GameCenter:
            return "GC";
        case AccountService::GooglePlay:
        case AccountService::Huawei:
            return "GG";
    }
    return "";
}

std::string_view accountSwitchCode(const LoginFields& f, AccountService service) {
    switch (service) {
        case AccountService::Facebook:
            // An fb_client of 12 gives "CFB"; 0 or nil gives "FB".
            return above0(f.fb_client) ? "CFB" : "FB";
        case AccountService::GameCenter:
            return "GC";
        case AccountService::GooglePlay:
        case AccountService::Huawei:
            return above0(f.gg_client) ? "CGG" : "GG";
    }
    return "";
}

}  // namespace zq
