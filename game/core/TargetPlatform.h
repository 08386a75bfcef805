#pragma once
// The platform the client runs on, as the runtime's rules tell platforms apart.

#include <string_view>

namespace zq {

enum class TargetPlatform { Windows, Linux, Mac, Android, IPhone, IPad };

// True on Android, iPhone and iPad: there the design tables load on first read and the log module hands
// errors to the host.
constexpr bool IsMobilePhone(TargetPlatform p) {
    return p == TargetPlatform::Android || p == TargetPlatform::IPhone || p == TargetPlatform::IPad;
}
constexpr bool isIOS(TargetPlatform p) {
    return p == TargetPlatform::IPhone || p == TargetPlatform::IPad;
}

// The platform this program was built for.
constexpr TargetPlatform buildPlatform() {
#if defined(_WIN32)
    return TargetPlatform::Windows;
#elif defined(__APPLE__)
    return TargetPlatform::Mac;
#elif defined(__ANDROID__)
    return TargetPlatform::Android;
#else
    return TargetPlatform::Linux;
#endif
}

}  // namespace zq
