#pragma once
// When the rating popup is offered: once per installation, after a won fight at the stage node it is tied
// to, unless the server turned ratings off for the player. The victory screen asks; closing the popup by
// any of its own ways stores the device-wide setting that stops further offers.

#include <cstdint>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace zq {

class dataMgr;

inline constexpr std::string_view kShowPingfenKey = "showPingfen";
inline constexpr int64_t kRatingNode = 1051514;

// The login reply's switch as the store keeps it, the user value "is_score_off": true or a number other
// than 0 turns the offers off; absent, false or 0 leaves them on.
bool isScoreOff(const dataMgr& store);
// The rule itself over the values it reads: the won node, the login reply's flag (true stops every offer)
// and the stored "showPingfen".
bool asksRating(int64_t wonNode, bool is_score_off, int64_t showPingfen);
// The same, reading the stored setting.
bool shouldOfferRating(int64_t wonNode, bool is_score_off, const eng::KeyValueStore& settings);
// The popup was closed by the player: never offered again on this device.
void ratingDone(eng::KeyValueStore& settings);

}  // namespace zq
