#pragma once
// The ERROR lines the monkey lets pass, each with the reason it may: any other ERROR line fails its run.
// A line belongs here only while the fault behind it waits for a fix of its own, or when it reports what is
// no fault of the client (the reason says which).

#include <cstdint>
#include <span>
#include <string_view>

namespace zq {

struct KnownLogLine {
    std::string_view contains;  // a part of the line's message
    std::string_view reason;
};

std::span<const KnownLogLine> monkeyKnownErrorLines();

// The replies whose result reads as "not handled" (2) or "unreadable body" (3) but is a refusal of the
// request's own: the run goes on.
struct KnownResult {
    std::string_view request;  // the message name
    int64_t result;
    std::string_view reason;
};

std::span<const KnownResult> monkeyKnownResults();

}  // namespace zq
