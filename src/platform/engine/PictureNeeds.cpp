/*
 * Works out which pictures a tree of objects draws and at what pixel size, thins that list, and
 * prepares it in time slices. CollectPictureNeeds gathers the peak scales of the animation clips,
 * then walks the tree from the top, handing rect sizes and accumulated scale down to the children.
 * MergePictureNeeds reorders and shrinks the list, so it has to run before PreparePictures starts
 * handing out indices into it.
 */
#include "platform/engine/PictureNeeds.h"

#include <algorithm>
#include <cmath>

#include <unordered_map>

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/PictureBucket.h"

namespace Brackle::Engine {

namespace {

// Geometric mean of the axis scales, sign dropped: 4 by 1 counts as 2. A zero axis counts as 1, so
// it does not wipe out the whole product.
float RestingScale(const RectTransform& t) {
    const float sx = t.localScale.x == 0 ? 1 : t.localScale.x, sy = t.localScale.y == 0 ? 1 : t.localScale.y;
    return std::sqrt(std::fabs(sx * sy));
}

int Pixels(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

// The largest scale an animation clip gives each object it scales.
using ClipScales = std::unordered_map<const GameObject*, float>;

void FindClipScales(const GameObject& g, ClipScales& out) {
    for (const Animation* animation : g.GetComponents<Animation>())
        for (const AnimationClip& clip : animation->clips)
            for (const AnimationTrack& track : clip.tracks) {
                if (track.property != AnimProperty::ScaleX && track.property != AnimProperty::ScaleY) continue;
                const GameObject* target = track.path.empty() ? &g : g.Find(track.path);
                if (!target) continue;
                // A new entry starts at 0, and x and y keys of several clips share it. A track
                // without keys leaves the 0, which Walk's max with 1 ignores.
                float& largest = out[target];
                for (const auto& key : track.keys) largest = std::max(largest, std::fabs(key.value));
            }
    for (const auto& child : g.Children()) FindClipScales(*child, out);
}

void Walk(const GameObject& g, Vector2 parentSize, float pixelScale, float growScale, std::vector<PictureNeed>& out,
          const PictureHooks& hooks, const ClipScales& clipScales, std::vector<PictureAlternate>& alternates) {
    const RectTransform& t = *g.transform();
    const Vector2 size = t.RectSizeIn(parentSize);
    // The clip step below multiplies by peak over resting scale, so the peak takes the resting
    // scale's place: 0.5 at rest with a peak of 1.2 gives 0.5 * 2.4 = 1.2, while 2 at rest stays
    // 2.
    pixelScale *= RestingScale(t);
    if (hooks.extraScale) pixelScale *= std::max(1.0f, hooks.extraScale(g));
    // A clip's scale replaces the object's own; the larger of the two is drawn.
    if (auto it = clipScales.find(&g); it != clipScales.end())
        pixelScale *= std::max(1.0f, it->second / std::max(RestingScale(t), 1e-3f));
    // Kept out of the pixelScale handed to the children; otherwise a grow scale of 1.1 would be
    // applied again at each depth.
    const float scale = pixelScale * growScale;
    auto add = [&](const std::string& path, Vector2 units) {
        // As Image sizes it: the drawn rectangle in pixels, rounded, at least one.
        if (IsSvgPath(path)) out.push_back({path, Pixels(units.x, scale), Pixels(units.y, scale)});
        else out.push_back({path, 0, 0});
    };
    for (const Image* image : g.GetComponents<Image>()) {
        if (!image->sprite.empty()) add(image->sprite, size);
        if (!hooks.alternates) continue;
        // One scratch list serves the whole walk; its entries are used up before the recursion
        // into the children refills it.
        alternates.clear();
        hooks.alternates(*image, alternates);
        for (const PictureAlternate& a : alternates)
            if (!a.path.empty()) add(a.path, a.size.x > 0 && a.size.y > 0 ? a.size : size);
    }
    // A particle's picture is loaded once, at the largest particle size.
    for (const ParticleEmitter* emitter : g.GetComponents<ParticleEmitter>()) {
        if (emitter->sprite.empty()) continue;
        const float side = std::max(emitter->startSize, emitter->endSize);
        add(emitter->sprite, {side, side});
    }
    for (const auto& child : g.Children()) Walk(*child, size, pixelScale, growScale, out, hooks, clipScales, alternates);
}

bool Covers(const PictureNeed& big, const PictureNeed& small) {
    if (big.path != small.path) return false;
    if (big.width == 0 || small.width == 0) return big.width == small.width && big.height == small.height;
    // As the renderer prepares: a much smaller size at rest gets pixels of its own.
    return CloseAbove(small.width, small.height, big.width, big.height) &&
           SameProportions(small.width, small.height, big.width, big.height);
}

}  // namespace

// `parentPixelScale` must leave out root's own scale, because Walk multiplies that in itself.
void CollectPictureNeeds(const GameObject& root, float growScale, std::vector<PictureNeed>& out,
                         const PictureHooks& hooks, float parentPixelScale) {
    const GameObject* parent = root.parent();
    std::vector<PictureAlternate> alternates;
    ClipScales clipScales;
    FindClipScales(root, clipScales);
    Walk(root, parent ? parent->transform()->RectSize() : Vector2{0, 0}, parentPixelScale, growScale, out, hooks,
         clipScales, alternates);
}

float RestingPixelScale(const GameObject& object) {
    float scale = 1;
    for (const GameObject* g = &object; g; g = g->parent()) scale *= RestingScale(*g->transform());
    return scale;
}

void MergePictureNeeds(std::vector<PictureNeed>& needs) {
    std::sort(needs.begin(), needs.end(), [](const PictureNeed& a, const PictureNeed& b) {
        // Widened before multiplying: 50000 x 50000 is 2.5 billion, past the int limit.
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
    std::vector<PictureNeed> kept;
    kept.reserve(needs.size());
    for (PictureNeed& n : needs) {
        // Largest first means a need that could cover this one has already been seen. Only kept
        // needs count: with widths 100, 85 and 70 and a limit of a quarter, 100 covers 85, but 70
        // stays because 85 is gone.
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](const PictureNeed& k) { return Covers(k, n); });
        if (!covered) kept.push_back(std::move(n));
    }
    needs = std::move(kept);
}

std::size_t PreparePictures(IRenderer& renderer, const std::vector<PictureNeed>& needs, std::size_t next,
                            double budgetSeconds, const std::function<double()>& now) {
    const double start = now();
    while (next < needs.size()) {
        const PictureNeed& n = needs[next++];
        renderer.PreparePicture(n.path, n.width, n.height);
        // Checked after the work, so even a zero budget moves `next` on by one, and one slow
        // picture can overrun the budget.
        if (now() - start >= budgetSeconds) break;
    }
    return next;
}

}  // namespace Brackle::Engine
