/*
 * Plays keyframed clips by writing sampled values straight into the transforms, groups and
 * graphics below the animated object. Play selects a clip, Update advances its time, and both hand
 * that time to Apply, which samples the tracks. The playing clip is held as an index into clips,
 * so the list must not be reordered or shortened while one plays.
 */
#include "platform/engine/Animation.h"

#include <algorithm>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Time.h"

namespace Brackle::Engine {

// Needs keys sorted by time. Times outside the keys hold the end values, and a track without keys
// gives 0, which Apply still writes.
float AnimationTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            // With keys (0 s, 0) and (2 s, 10), t = 0.5 gives u = 0.25 and the value 2.5.
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
    return keys.back().value;
}

bool Animation::Play(const std::string& clipName) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) {
            current = static_cast<int>(i);
            elapsed = 0;
            // The first pose is written at once, so the old pose does not show until the next
            // Update.
            Apply(clips[i], 0);
            return true;
        }
    return false;
}

// Leaves the last pose in place and does not raise onClipEnd.
void Animation::Stop() { current = -1; }

bool Animation::IsPlaying(const std::string& clipName) const {
    return current >= 0 && clips[static_cast<std::size_t>(current)].name == clipName;
}

float Animation::normalizedTime() const {
    if (current < 0) return 0;
    const float len = clips[static_cast<std::size_t>(current)].length;
    return len > 0 ? std::clamp(elapsed / len, 0.0f, 1.0f) : 1.0f;
}

void Animation::Sample(const std::string& clipName, float seconds) {
    for (auto& c : clips)
        if (c.name == clipName) Apply(c, seconds);
}

void Animation::OnEnable() {
    // A clip stopped midway by disabling carries on from where it was, since current is still set.
    if (playAutomatically && !defaultClip.empty() && current < 0) Play(defaultClip);
}

void Animation::Update() {
    if (current < 0) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)];
    elapsed += useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (elapsed >= clip.length) {
        // A looping clip of length 0 must end like a one-shot, or the subtraction below would
        // never finish. Otherwise the overshoot is kept: length 1 and elapsed 2.25 continue at
        // 0.25.
        if (clip.loop && clip.length > 0) {
            while (elapsed >= clip.length) elapsed -= clip.length;
        } else {
            Apply(clip, clip.length);
            // Cleared before the event, so a listener can call Play without its choice being
            // overwritten. The name is copied because a listener may change clips.
            current = -1;
            const std::string name = clip.name;
            onClipEnd.Invoke(name);
            return;
        }
    }
    Apply(clip, elapsed);
}

void Animation::Apply(const AnimationClip& clip, float t) {
    for (auto& track : clip.tracks) {
        GameObject* target = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
        if (!target) continue;
        RectTransform* rt = target->transform();
        const float v = track.Sample(t);
        switch (track.property) {
            case AnimProperty::PositionX: rt->anchoredPosition.x = v; break;
            case AnimProperty::PositionY: rt->anchoredPosition.y = v; break;
            case AnimProperty::ScaleX: rt->localScale.x = v; break;
            case AnimProperty::ScaleY: rt->localScale.y = v; break;
            case AnimProperty::RotationZ: rt->localEulerAngles.z = v; break;
            case AnimProperty::Alpha:
                // A CanvasGroup takes precedence, fading the whole subtree instead of one graphic.
                if (auto* g = target->GetComponent<CanvasGroup>()) g->alpha = v;
                else if (auto* gr = target->GetComponent<Graphic>()) gr->color.a = v;
                break;
            case AnimProperty::ColorR:
                if (auto* gr = target->GetComponent<Graphic>()) gr->color.r = v;
                break;
            case AnimProperty::ColorG:
                if (auto* gr = target->GetComponent<Graphic>()) gr->color.g = v;
                break;
            case AnimProperty::ColorB:
                if (auto* gr = target->GetComponent<Graphic>()) gr->color.b = v;
                break;
        }
    }
}

}  // namespace Brackle::Engine
