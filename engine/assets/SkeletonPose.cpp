/*
 * Builds a skeleton's pose from animations and answers what it shows. Local values live in now_,
 * which setToSetup() resets and the apply calls then overwrite, so the order of those calls
 * decides which track wins. A fade evaluates its two animations into from_ and to_ and blends them
 * back into now_. World transforms are a separate result, refreshed by updateWorld() alone, and
 * bounds() reads them, so it must come after the last change to the locals.
 */
#include "engine/assets/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The last key at or before t; -1 before the first.
int poseKeyAt(const std::vector<float>& times, float t) {
    // upper_bound finds the first key later than t, so a key exactly at t counts as reached. With
    // times 0, 0.5, 1 and t = 0.5 it points at index 2 and the result is 1; with t = -0.1 it
    // points at index 0 and the result is -1. The times must be sorted.
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

// Where t lies between key i and the next, eased by key i's curve; 0 at the last key.
float poseFraction(const SkeletonAnimation& a, const std::vector<float>& times,
                   const std::vector<SkeletonCurve>& curves, int i, float t) {
    const size_t k = static_cast<size_t>(i);
    if (k + 1 >= times.size()) return 0;
    const float span = times[k + 1] - times[k];
    // Keys that share a time would divide by zero below; the later key's value is taken in full
    // instead. The negated test catches a NaN span too.
    if (!(span > 0)) return 1;
    return a.ease(curves[k], std::clamp((t - times[k]) / span, 0.f, 1.f));
}

float poseLerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// The turn from a to b the short way round, in degrees.
float poseTurn(float a, float b) {
    // fmod leaves d between -360 and 360 with the sign of b - a, so one correction is enough. From
    // 350 to 10, d is -340 and becomes 20; from 10 to 350 it is 340 and becomes -20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

// Keeps a pointer to the data, which must outlive the pose. from_ and to_ are copied from now_ to
// give them their sizes, and the closing calls make the pose readable before any animation is
// applied.
SkeletonPose::SkeletonPose(const SkeletonData& data) : data_(&data) {
    now_.bones.resize(data.bones.size());
    now_.colors.resize(data.slots.size());
    now_.attachments.resize(data.slots.size(), -1);
    now_.order.resize(data.slots.size());
    from_ = now_;
    to_ = now_;
    world_.resize(data.bones.size());
    setToSetup();
    updateWorld();
}

void SkeletonPose::setToSetup() {
    const SkeletonData& d = *data_;
    for (size_t i = 0; i < d.bones.size(); ++i) now_.bones[i] = d.bones[i].setup;
    for (size_t i = 0; i < d.slots.size(); ++i) {
        now_.colors[i] = d.slots[i].color;
        now_.attachments[i] = d.slots[i].attachment;
        now_.order[i] = static_cast<int>(i);
    }
}

// Writes only the channels the animation has reached a key for; before a timeline's first key the
// channel keeps what c already held. Bone values are worked out from the setup pose and not from
// c, so a higher track replaces a lower one and does not add to it.
void SkeletonPose::applyTo(Channels& c, const SkeletonAnimation& a, float t) const {
    const SkeletonData& d = *data_;
    for (const SkeletonBoneTimeline& tl : a.bones) {
        const int i = poseKeyAt(tl.times, t);
        if (i < 0) continue;
        const float f = poseFraction(a, tl.times, tl.curves, i, t);
        const size_t b = static_cast<size_t>(tl.bone);
        const SkeletonBoneLocal& setup = d.bones[b].setup;
        SkeletonBoneLocal& out = c.bones[b];
        if (tl.kind == SkeletonBoneTimeline::Kind::Rotate) {
            const size_t k = static_cast<size_t>(i);
            // A plain blend, not the short way round: keys 0 and 270 at f = 0.5 give 135, so an
            // animation can turn a bone by more than half a circle.
            const float v =
                k + 1 < tl.values.size() ? poseLerp(tl.values[k], tl.values[k + 1], f) : tl.values[k];
            out.rotation = setup.rotation + v;
            continue;
        }
        const size_t k = static_cast<size_t>(i) * 2;
        // These timelines store two values per key. With three keys there are six values: at key
        // 1, k is 2 and 5 < 6, so there is a next pair; at key 2, k is 4 and 7 < 6 fails, so the
        // last pair is held.
        const bool next = k + 3 < tl.values.size();
        const float x = next ? poseLerp(tl.values[k], tl.values[k + 2], f) : tl.values[k];
        const float y = next ? poseLerp(tl.values[k + 1], tl.values[k + 3], f) : tl.values[k + 1];
        if (tl.kind == SkeletonBoneTimeline::Kind::Translate) {
            out.x = setup.x + x;
            out.y = setup.y + y;
        } else {
            // Scale keys are factors of the setup scale, where translation and rotation keys are
            // added to it: a setup of 2 with a key of 0.5 gives 1.
            out.scaleX = setup.scaleX * x;
            out.scaleY = setup.scaleY * y;
        }
    }
    for (const SkeletonColorTimeline& tl : a.colors) {
        const int i = poseKeyAt(tl.times, t);
        if (i < 0) continue;
        const size_t k = static_cast<size_t>(i);
        const SkeletonColor& v0 = tl.values[k];
        if (k + 1 >= tl.values.size()) {
            c.colors[static_cast<size_t>(tl.slot)] = v0;
            continue;
        }
        const float f = poseFraction(a, tl.times, tl.curves, i, t);
        const SkeletonColor& v1 = tl.values[k + 1];
        c.colors[static_cast<size_t>(tl.slot)] = {poseLerp(v0.r, v1.r, f), poseLerp(v0.g, v1.g, f),
                                                  poseLerp(v0.b, v1.b, f), poseLerp(v0.a, v1.a, f)};
    }
    for (const SkeletonAttachmentTimeline& tl : a.attachments) {
        const int i = poseKeyAt(tl.times, t);
        if (i >= 0) c.attachments[static_cast<size_t>(tl.slot)] = tl.names[static_cast<size_t>(i)];
    }
    if (!a.drawOrder.empty()) {
        auto later =
            std::upper_bound(a.drawOrder.begin(), a.drawOrder.end(), t,
                             [](float time, const SkeletonDrawOrderKey& k) { return time < k.time; });
        if (later != a.drawOrder.begin()) {
            const SkeletonDrawOrderKey& key = *std::prev(later);
            // A key lists slots with their places, so the order starts again from the setup order
            // before they are put in. With three slots, slots {0, 2} at places {2, 0} give 2, 1,
            // 0. Moves from an earlier key do not carry over.
            for (size_t i = 0; i < c.order.size(); ++i) c.order[i] = static_cast<int>(i);
            for (size_t j = 0; j < key.slots.size(); ++j)
                c.order[static_cast<size_t>(key.places[j])] = key.slots[j];
        }
    }
}

void SkeletonPose::apply(const SkeletonAnimation& animation, float time) {
    applyTo(now_, animation, time);
}

void SkeletonPose::applyMixed(const SkeletonAnimation& from, float fromTime, const SkeletonAnimation& to,
                              float toTime, float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    // Both start from what the tracks below left, so a channel only one of them keys fades to or from that.
    from_.bones = now_.bones, from_.colors = now_.colors, from_.attachments = now_.attachments;
    from_.order = now_.order;
    to_.bones = now_.bones, to_.colors = now_.colors, to_.attachments = now_.attachments,
    to_.order = now_.order;
    applyTo(from_, from, fromTime);
    applyTo(to_, to, toTime);
    for (size_t i = 0; i < now_.bones.size(); ++i) {
        const SkeletonBoneLocal &f = from_.bones[i], &t = to_.bones[i];
        SkeletonBoneLocal& o = now_.bones[i];
        o.x = poseLerp(f.x, t.x, alpha);
        o.y = poseLerp(f.y, t.y, alpha);
        // Going through poseTurn keeps a fade from 350 to 10 from spinning back through 180: at
        // alpha 0.5 it gives 350 + 20 * 0.5 = 360. The result is not wrapped into one circle.
        o.rotation = f.rotation + poseTurn(f.rotation, t.rotation) * alpha;
        o.scaleX = poseLerp(f.scaleX, t.scaleX, alpha);
        o.scaleY = poseLerp(f.scaleY, t.scaleY, alpha);
        // applyTo never writes shear, so both sides hold the value now_ had and the blend keeps
        // it.
        o.shearX = poseLerp(f.shearX, t.shearX, alpha);
        o.shearY = poseLerp(f.shearY, t.shearY, alpha);
    }
    for (size_t i = 0; i < now_.colors.size(); ++i) {
        const SkeletonColor &f = from_.colors[i], &t = to_.colors[i];
        now_.colors[i] = {poseLerp(f.r, t.r, alpha), poseLerp(f.g, t.g, alpha), poseLerp(f.b, t.b, alpha),
                          poseLerp(f.a, t.a, alpha)};
    }
    // What cannot be blended switches halfway.
    const Channels& pick = alpha < 0.5f ? from_ : to_;
    now_.attachments = pick.attachments;
    now_.order = pick.order;
}

void SkeletonPose::updateWorld() {
    skeletonWorld(data_->bones, now_.bones.data(), world_.data());
}

// Goes from the slot to its current name index, then through that name's entry for the skin to an
// index into the attachments. A negative number at either step means nothing is shown.
const SkeletonRegionAttachment* SkeletonPose::attachment(int slot, int skin) const {
    const int name = now_.attachments[static_cast<size_t>(slot)];
    if (name < 0) return nullptr;
    const int a = data_->slots[static_cast<size_t>(slot)].names[static_cast<size_t>(name)].resolve(skin);
    return a < 0 ? nullptr : &data_->attachments[static_cast<size_t>(a)];
}

std::optional<Rect> SkeletonPose::bounds(int skin) const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    forEachAttachment(skin, [&](const SkeletonDrawnAttachment& d) {
        const Rect q = d.attachment->quad();
        // All four corners are transformed, since after a rotation any of them can be the
        // outermost.
        for (Vec2 c : {Vec2{q.minX(), q.minY()}, Vec2{q.maxX(), q.minY()}, Vec2{q.minX(), q.maxY()},
                       Vec2{q.maxX(), q.maxY()}}) {
            const Vec2 p = d.transform.apply(c);
            if (!any) {
                // The first corner sets both extremes; starting from zero would stretch the bounds
                // to the skeleton's origin.
                x0 = x1 = p.x, y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    });
    if (!any) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
