// street2: the campaign map, bottom page 3. Until its screen is built it is the page itself: the shared top
// and bottom bars over an empty page, which the bottom bar opens and closes like the real one.

#include "game/campaign/CampaignFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class street2 final : public BottomPage {
public:
    using BottomPage::BottomPage;

    // The fight launcher's step when a stage fight's playback closes: on to the level-up check.
    void onEnter() override {
        BottomPage::onEnter();
        setHandler("street_refreshMapAndUIEx", [this](const Value& params) {
            ctx().otherHandler.call("show_Player_Up", params.isNil() ? Value::newTable() : params);
            return Value();
        });
    }
};

}  // namespace

void registerCampaignFeature(FeatureRegistry& registry) {
    registry.panels.add<street2>("street2");
}

}  // namespace zq
