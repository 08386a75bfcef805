#pragma once
// What the city announces to the features. The object lives in the feature states (FeatureStates), so the
// city and its listeners find the same one whichever asks first.

#include "game/core/Event.h"

namespace zq {

struct CityEvents {
    // The city overlay came up and sends its start-up requests: a feature with data of its own to fetch on
    // every city entry sends its request now, after the chat's own fetch and before the arena's.
    Event<> startRequests;
};

}  // namespace zq
