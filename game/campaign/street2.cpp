// street2: the campaign map, bottom page 3. Until its screen is built it is the page itself: the shared top
// and bottom bars over an empty page, which the bottom bar opens and closes like the real one.

#include "game/campaign/CampaignFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class street2 final : public BottomPage {
public:
    using BottomPage::BottomPage;
};

}  // namespace

void registerCampaignFeature(FeatureRegistry& registry) {
    registry.panels.add<street2>("street2");
}

}  // namespace zq
