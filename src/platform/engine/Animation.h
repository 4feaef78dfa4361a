#pragma once
// Keyframed clips (Unity's legacy Animation): tracks of position, scale, rotation, alpha (of a
// CanvasGroup or the Graphic's colour) and colour, sampled linearly between keys.
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/tween/AnimationCurve.h"

namespace Brackle::Engine {

enum class AnimProperty { PositionX, PositionY, ScaleX, ScaleY, RotationZ, Alpha, ColorR, ColorG, ColorB };

// Clip keys share the curve's keyframe type (time and value; the tangents are not used here).

struct AnimationTrack {
    AnimProperty property = AnimProperty::Alpha;
    std::string path;  // child path from the animated object ("" = itself)
    std::vector<Keyframe> keys;  // sorted by time
    float Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animation : public Component {
public:
    Animation() = default;
    Animation(const Animation& o)
        : Component(o), clips(o.clips), playAutomatically(o.playAutomatically), defaultClip(o.defaultClip),
          useUnscaledTime(o.useUnscaledTime) {}

    std::vector<AnimationClip> clips;
    bool playAutomatically = false;
    std::string defaultClip;
    bool useUnscaledTime = false;
    // Raised with the clip's name when a clip that does not loop reaches its end.
    Event<const std::string&> onClipEnd;

    void AddClip(AnimationClip clip) { clips.push_back(std::move(clip)); }
    // False when there is no clip of that name.
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return current >= 0; }
    bool IsPlaying(const std::string& clipName) const;
    // 0..1 through the current clip (0 when none plays).
    float normalizedTime() const;
    // Applies the clip at `seconds` without playing.
    void Sample(const std::string& clipName, float seconds);

    void OnEnable() override;
    void Update() override;

private:
    void Apply(const AnimationClip& clip, float t);
    int current = -1;
    float elapsed = 0;
};

}  // namespace Brackle::Engine
