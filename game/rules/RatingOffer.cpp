#include "game/rules/RatingOffer.h"

#include "engine/platform/KeyValueStore.h"
#include "game/data/dataMgr.h"

namespace zq {

bool isScoreOff(const dataMgr& store) {
    const Value* off = store.peek("user", "is_score_off");
    if (!off) return false;
    if (off->isBool()) return off->asBool();
    return off->isNumber() && off->asNumber() != 0;
}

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
