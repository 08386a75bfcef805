// city_main: the city overlay, bottom page 1. It carries the shared bars (top, both corners, bottom) over
// the city map and stays open under every other page. It has no back-key step of its own.
//
// The city's buildings and its hooks (the push token, the building locks) come with the city hub.

#include "game/city/CityFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class city_main final : public BottomPage {
public:
    using BottomPage::BottomPage;
    bool hasOnReturn() const override { return false; }
    // Page 1 never closes through the bar: the other pages open over it.
    void btnEvent_bottomClose() override {}
};

}  // namespace

void registerCityFeature(FeatureRegistry& registry) {
    registry.panels.add<city_main>("city_main");
    registerBeginAnimPanel(registry);
}

}  // namespace zq
