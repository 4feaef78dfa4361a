#pragma once
// Drivers for animated values: any type T with T + T, T - T and T * float (float, the engine's
// vectors), or with a TweenArithmetic specialisation (the engine's Color). Values are read and
// written through a getter and a setter, so the tween module needs no knowledge of what it
// animates.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <utility>

#include "platform/engine/Backend.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/TweenCore.h"

namespace Brackle::Engine {

template <class T>
concept HasTweenOperators = std::copy_constructible<T> && requires(const T a, const T b, float f) {
    { a + b } -> std::convertible_to<T>;
    { a - b } -> std::convertible_to<T>;
    { a * f } -> std::convertible_to<T>;
};

// How a value type is added, subtracted and scaled; specialise it for types without operators.
template <class T>
struct TweenArithmetic;

template <HasTweenOperators T>
struct TweenArithmetic<T> {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float f) { return a * f; }
};

// Colours tween per channel, alpha included.
template <>
struct TweenArithmetic<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
};

template <class T>
concept TweenValue = std::copy_constructible<T> && requires(const T a, const T b, float f) {
    { TweenArithmetic<T>::Add(a, b) } -> std::convertible_to<T>;
    { TweenArithmetic<T>::Sub(a, b) } -> std::convertible_to<T>;
    { TweenArithmetic<T>::Scale(a, f) } -> std::convertible_to<T>;
};

// Start → end (or, for From, from → the value found at creation).
template <TweenValue T>
class ValueDriver final : public ITweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter(std::move(getter)), setter(std::move(setter)), start(end), end(end), change(Ops::Sub(end, end)) {}

    // From: the setter gets `from` at once; the tween later runs back to today's value.
    void MakeFrom(T from) {
        isFrom = true;
        end = getter ? getter() : end;
        start = from;
        change = Ops::Sub(end, start);
        setter(start);
    }

    // As if made anew with these.
    void Reuse(std::function<T()> g, std::function<void(T)> s, T e) {
        getter = std::move(g);
        setter = std::move(s);
        start = end = e;
        change = Ops::Sub(e, e);
        isFrom = false;
    }
    bool Forget() override {
        getter = nullptr;
        setter = nullptr;
        return true;
    }

    void Startup() override {
        if (!isFrom && getter) start = getter();
        change = Ops::Sub(end, start);
    }
    bool ReadsStartWhenStarted() const override { return !isFrom; }

    void Apply(float eased, int loop, bool incremental, bool) override {
        if (incremental) {
            const T base = Ops::Add(start, Ops::Scale(change, static_cast<float>(loop)));
            setter(Ops::Add(base, Ops::Scale(change, eased)));
            return;
        }
        // Land exactly on the end and start values, whatever the rounding of the lerp.
        if (eased == 1.0f) setter(end);
        else if (eased == 0.0f) setter(start);
        else setter(Ops::Add(start, Ops::Scale(change, eased)));
    }

private:
    using Ops = TweenArithmetic<T>;
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start, end, change;
    bool isFrom = false;
};

// A value ramp with no object behind it: from → to, reported to `onValue`.
class FloatRampDriver final : public ITweenDriver {
public:
    FloatRampDriver(float from, float to, std::function<void(float)> onValue)
        : from(from), to(to), onValue(std::move(onValue)) {}
    void Reuse(float f, float t, std::function<void(float)> v) {
        from = f;
        to = t;
        onValue = std::move(v);
    }
    bool Forget() override {
        onValue = nullptr;
        return true;
    }
    void Apply(float eased, int loop, bool incremental, bool) override {
        if (!onValue) return;
        const float change = to - from;
        if (incremental) onValue(from + change * static_cast<float>(loop) + change * eased);
        else if (eased == 1.0f) onValue(to);
        else onValue(from + change * eased);
    }

private:
    float from, to;
    std::function<void(float)> onValue;
};

// Punch: out to start + punch, then a decaying swing back that ends exactly on the start.
// The swing has max(2, vibrato × duration) legs; each backswing reaches `elasticity` (0..1)
// of the forward swing before it.
template <TweenValue T>
class PunchDriver final : public ITweenDriver {
public:
    PunchDriver(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration, int vibrato,
                float elasticity)
        : getter(std::move(getter)), setter(std::move(setter)), start(punch), punch(punch),
          legs(LegsFor(duration, vibrato)),
          elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

    // As if made anew with these.
    void Reuse(std::function<T()> g, std::function<void(T)> s, T p, float duration, int vibrato, float e) {
        getter = std::move(g);
        setter = std::move(s);
        start = punch = p;
        legs = LegsFor(duration, vibrato);
        elasticity = std::clamp(e, 0.0f, 1.0f);
    }
    bool Forget() override {
        getter = nullptr;
        setter = nullptr;
        return true;
    }

    void Startup() override {
        if (getter) start = getter();
    }

    void Apply(float eased, int, bool, bool) override {
        if (!(eased > 0.0f) || eased >= 1.0f) {
            setter(start);
            return;
        }
        const float x = eased * static_cast<float>(legs);
        const int leg = std::min(static_cast<int>(x), legs - 1);
        const float f = x - static_cast<float>(leg);
        // The first leg leaves at full speed; the others turn smoothly at both ends.
        const float s = leg == 0 ? Evaluate(Ease::OutSine, f) : Evaluate(Ease::InOutSine, f);
        const float a = Offset(leg), b = Offset(leg + 1);
        setter(Ops::Add(start, Ops::Scale(punch, a + (b - a) * s)));
    }

    // The offset (in units of the punch) at the end of leg k - 1.
    float Offset(int k) const {
        if (k <= 0 || k >= legs) return 0.0f;
        if (k == 1) return 1.0f;
        const float decay = 1.0f - static_cast<float>(k - 1) / static_cast<float>(legs - 1);
        return (k % 2 == 0 ? -elasticity : 1.0f) * decay;
    }

private:
    static int LegsFor(float duration, int vibrato) {
        return std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f)));
    }
    using Ops = TweenArithmetic<T>;
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start, punch;
    int legs;
    float elasticity;
};

// A delayed call: no value, only its callbacks.
class NoValueDriver final : public ITweenDriver {
public:
    void Reuse() {}
    void Apply(float, int, bool, bool) override {}
    bool Forget() override { return true; }
};

}  // namespace Brackle::Engine
