#pragma once
// A skeleton's pose: every bone's local values and world transform, every slot's colour, attachment and
// place in the draw order, as animations at given times make them.
//
// Posing a frame: setToSetup(), then per track in order apply() (or applyMixed() while a track fades from
// its previous animation), then updateWorld(). Higher tracks replace what they key and leave the rest to
// the tracks below. Everything is sized at construction and indexed by the data's bone and slot numbers:
// posing allocates nothing and looks no name up.

#include <cmath>
#include <vector>

#include "engine/assets/SkeletonData.h"

namespace eng {

// One attachment as drawn: its quad's transform into skeleton space and its colour.
struct SkeletonDrawnAttachment {
    const SkeletonRegionAttachment* attachment = nullptr;
    SkeletonAffine transform;  // quad space (centred) to skeleton space
    SkeletonColor color;       // slot colour x attachment colour
    SkeletonColor dark;        // the slot's dark colour (two-colour tinting); black when it has none
    bool additive = false;
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    void setToSetup();
    // The channels the animation keys, at that time of it (seconds within its duration).
    void apply(const SkeletonAnimation& animation, float time);
    // A fade at `alpha` (0: all `from`, 1: all `to`) from one animation at its time to another at its.
    void applyMixed(const SkeletonAnimation& from, float fromTime, const SkeletonAnimation& to, float toTime,
                    float alpha);
    void updateWorld();

    const SkeletonBoneLocal& local(int bone) const { return now_.bones[static_cast<size_t>(bone)]; }
    const SkeletonAffine& world(int bone) const { return world_[static_cast<size_t>(bone)]; }
    const SkeletonColor& slotColor(int slot) const { return now_.colors[static_cast<size_t>(slot)]; }
    // The slot's attachment under a skin, or null.
    const SkeletonRegionAttachment* attachment(int slot, int skin) const;
    // Slot indices, back to front.
    const std::vector<int>& drawOrder() const { return now_.order; }

    // Every attachment shown, back to front. One that a rig's numbers throw beyond any screen (scales
    // multiplied down a chain of bones) is left out rather than handed to the rasteriser.
    template <class Fn>
    void forEachAttachment(int skin, Fn&& fn) const {
        for (int slot : now_.order) {
            const SkeletonRegionAttachment* a = attachment(slot, skin);
            if (!a || a->width <= 0 || a->height <= 0) continue;
            const SkeletonSlotData& s = data_->slots[static_cast<size_t>(slot)];
            const SkeletonAffine m = world_[static_cast<size_t>(s.bone)] * a->offset;
            if (!withinReach(m, a->width, a->height)) continue;
            fn(SkeletonDrawnAttachment{.attachment = a,
                                       .transform = m,
                                       .color = now_.colors[static_cast<size_t>(slot)] * a->color,
                                       .dark = s.dark,
                                       .additive = s.additive});
        }
    }
    // The bounds of the attachments shown, in skeleton space; nullopt when none is.
    std::optional<Rect> bounds(int skin) const;

    // Skeleton space a shown quad may reach, in pixels.
    static constexpr float kReach = 1e5f;
    static bool withinReach(const SkeletonAffine& m, float width, float height) {
        const float rx = (std::fabs(m.a) * width + std::fabs(m.b) * height) / 2;
        const float ry = (std::fabs(m.c) * width + std::fabs(m.d) * height) / 2;
        // Written so that a NaN anywhere fails.
        return std::fabs(m.x) + rx < kReach && std::fabs(m.y) + ry < kReach;
    }

private:
    struct Channels {
        std::vector<SkeletonBoneLocal> bones;
        std::vector<SkeletonColor> colors;
        std::vector<int> attachments;  // name index per slot, -1 none
        std::vector<int> order;
    };
    void applyTo(Channels& c, const SkeletonAnimation& a, float time) const;

    const SkeletonData* data_;
    Channels now_, from_, to_;
    std::vector<SkeletonAffine> world_;
};

}  // namespace eng
