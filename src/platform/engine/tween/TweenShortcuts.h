#pragma once
// Shorthand tweens for the engine's objects, written against member names rather than types so
// that this module stays free of the object tree: any type with `anchoredPosition`,
// `localScale`, `localEulerAngles`, `LocalPosition()`/`SetLocalPosition()`, `alpha`, `color` or
// `fillAmount` works. Each tween takes the object as its target, so KillTarget(&object) stops
// them all; whoever destroys the object must do that first, as the tween holds a reference.
#include <concepts>

#include "platform/engine/Backend.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine::TweenShortcuts {

// The tween made for `target`, handed back as it is: a handle copied out of a chained setter
// would count its shared state up and down again for every tween made.
inline Tween Targeted(Tween tween, const void* target) {
    tween.SetTarget(target);
    return tween;
}

template <class T>
concept HasLocalPosition = requires(T& t, Vector3 p) {
    { t.LocalPosition() } -> std::convertible_to<Vector3>;
    t.SetLocalPosition(p);
};
template <class T>
concept HasAnchoredPosition = requires(T& t) { { t.anchoredPosition } -> std::convertible_to<Vector2>; };
template <class T>
concept HasLocalScale = requires(T& t) { { t.localScale } -> std::convertible_to<Vector3>; };
template <class T>
concept HasLocalEuler = requires(T& t) { { t.localEulerAngles } -> std::convertible_to<Vector3>; };
template <class T>
concept HasColor = requires(T& t) { { t.color } -> std::convertible_to<Color>; };
template <class T>
concept HasAlpha = requires(T& t) { { t.alpha } -> std::convertible_to<float>; };
template <class T>
concept HasFillAmount = requires(T& t) { { t.fillAmount } -> std::convertible_to<float>; };

template <HasLocalPosition T>
Tween DOLocalMove(TweenManager& m, T& t, Vector3 end, float duration) {
    return Targeted(
        m.To([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end, duration),
        &t);
}

// One axis of the local position; the other axes are read fresh each step.
template <HasLocalPosition T>
Tween DOLocalMoveAxis(TweenManager& m, T& t, float Vector3::*axis, float end, float duration) {
    return Targeted(m.To([&t, axis] { return t.LocalPosition().*axis; },
                         [&t, axis](float v) {
                             Vector3 p = t.LocalPosition();
                             p.*axis = v;
                             t.SetLocalPosition(p);
                         },
                         end, duration),
                    &t);
}

template <HasLocalPosition T>
Tween DOLocalMoveX(TweenManager& m, T& t, float endX, float duration) {
    return DOLocalMoveAxis(m, t, &Vector3::x, endX, duration);
}

template <HasLocalPosition T>
Tween DOLocalMoveY(TweenManager& m, T& t, float endY, float duration) {
    return DOLocalMoveAxis(m, t, &Vector3::y, endY, duration);
}

template <HasAnchoredPosition T>
Tween DOAnchorPos(TweenManager& m, T& t, Vector2 end, float duration) {
    return Targeted(
        m.To([&t] { return t.anchoredPosition; }, [&t](Vector2 v) { t.anchoredPosition = v; }, end, duration),
        &t);
}

template <HasLocalScale T>
Tween DOScale(TweenManager& m, T& t, Vector3 end, float duration) {
    return Targeted(m.To([&t] { return t.localScale; }, [&t](Vector3 v) { t.localScale = v; }, end, duration),
                    &t);
}

template <HasLocalScale T>
Tween DOScale(TweenManager& m, T& t, float end, float duration) {
    return DOScale(m, t, Vector3{end, end, end}, duration);
}

template <HasLocalScale T>
Tween DOPunchScale(TweenManager& m, T& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
    return Targeted(m.Punch([&t] { return t.localScale; }, [&t](Vector3 v) { t.localScale = v; }, punch,
                            duration, vibrato, elasticity),
                    &t);
}

template <HasLocalEuler T>
Tween DOLocalRotateZ(TweenManager& m, T& t, float endDegrees, float duration) {
    return Targeted(m.To([&t] { return t.localEulerAngles.z; }, [&t](float z) { t.localEulerAngles.z = z; },
                         endDegrees, duration),
                    &t);
}

template <HasColor T>
Tween DOColor(TweenManager& m, T& t, Color end, float duration) {
    return Targeted(
        m.To([&t] { return static_cast<Color>(t.color); }, [&t](Color c) { t.color = c; }, end, duration),
        &t);
}

// A picture fades its colour's alpha; an opacity group (no colour) fades its own alpha.
template <class T>
    requires HasColor<T> || HasAlpha<T>
Tween DOFade(TweenManager& m, T& t, float endAlpha, float duration) {
    if constexpr (HasColor<T>)
        return Targeted(
            m.To([&t] { return t.color.a; }, [&t](float a) { t.color.a = a; }, endAlpha, duration), &t);
    else
        return Targeted(m.To([&t] { return static_cast<float>(t.alpha); }, [&t](float a) { t.alpha = a; },
                             endAlpha, duration),
                        &t);
}

template <HasFillAmount T>
Tween DOFillAmount(TweenManager& m, T& t, float end, float duration) {
    return Targeted(m.To([&t] { return static_cast<float>(t.fillAmount); },
                         [&t](float f) { t.fillAmount = f; }, end, duration),
                    &t);
}

}  // namespace Brackle::Engine::TweenShortcuts
