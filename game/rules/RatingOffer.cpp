#include "game/rules/RatingOffer.h"

#include "engine/platform/KeyValueStore.h"

namespace zq {

bool asksRating(int64_t wonNode, bool is_score_off, int64_t showPingfen) {
    return wonNode == kRatingNode && !is_score_off && showPingfen == 0;
}

bool shouldOfferRating(int64_t wonNode, bool is_score_off, const eng::KeyValueStore& settings) {
    return asksRating(wonNode, is_score_off, settings.getIntegerForKey(kShowPingfenKey, 0));
}

void ratingDone(eng::KeyValueStore& settings) {
    settings.setIntegerForKey(kShowPingfenKey, 1);
    // On the device at once: a run that ends without closing the store still never offers again.
    settings.flush();
}

}  // namespace zq
