#pragma once
// Which outside logins the account screens offer on a device, what a row shows and which code a button
// sends to the native layer: pure rules over the login values, for setAccount and setAccountSwitch.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/ErrorHook.h"
#include "game/core/TargetPlatform.h"
#include "game/login/LoginFields.h"

namespace zq {

enum class AccountService { Facebook, GooglePlay, GameCenter, Huawei };
inline constexpr std::array<AccountService, 4> kAccountServices = {
    AccountService::Facebook, AccountService::GooglePlay, AccountService::GameCenter, AccountService::Huawei};

// The Huawei build (its device record says so), an iPhone or iPad, or any other system.
enum class AccountDeviceKind { Huawei, Apple, Other };
AccountDeviceKind accountDeviceKind(TargetPlatform target, const std::optional<DeviceRecord>& device);
// Huawei only; Facebook and Game Center; Facebook and Google Play.
bool accountRowShown(AccountDeviceKind kind, AccountService service);

// A service's element names: the setAccount row with its bind button and bound label, and the
// setAccountSwitch button.
struct AccountRowNames {
    std::string_view row, bindBtn, bindLbl, switchBtn;
};
AccountRowNames accountRowNames(AccountService service);

// Bound when the service's id is a number above 0; the display name when the login gave one.
struct AccountBinding {
    bool bound = false;
    std::optional<std::string> alias;
};
AccountBinding accountBinding(const LoginFields& fields, AccountService service);

// "FB", "GG" (Google Play and Huawei) or "GC".
std::string_view accountBindCode(AccountService service);
// A switch where the login is bound ("CFB", "CGG"), else its bind; Game Center always binds.
std::string_view accountSwitchCode(const LoginFields& fields, AccountService service);

}  // namespace zq
