#include "game/login/RatingOffer.h"

#include "engine/platform/KeyValueStore.h"

namespace zq {

bool shouldOfferRating(int64_t wonNode, bool is_score_off, const eng::KeyValueStore& settings) {
    return wonNode == kRatingNode && !is_score_off && settings.getIntegerForKey(kShowPingfenKey, 0) == 0;
}

void ratingDone(eng::KeyValueStore& settings) {
    settings.setIntegerForKey(kShowPingfenKey, 1);
    // On the device at once: a run that ends without closing the store still never offers again.
    settings.flush();
}

}  // namespace zq
