#pragma once
// A copyable callable like std::function, but one that keeps callables of up to `Capacity`
// bytes inside itself: a lambda capturing a few pointers or an ObjectRef costs no allocation.
// std::function keeps only trivially copyable callables of two pointers in place, so the usual
// `[self] { ... }` of a tween callback went to the heap on every move. Larger callables (or
// ones whose move may throw) are still accepted and live on the heap.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Brackle::Engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

namespace Detail {
template <class T>
struct IsInlineFunction : std::false_type {};
template <class S, std::size_t N>
struct IsInlineFunction<InlineFunction<S, N>> : std::true_type {};
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace Detail

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: like std::function

    template <class F, class D = std::decay_t<F>>
        requires(!Detail::IsInlineFunction<D>::value && std::is_copy_constructible_v<D> &&
                 std::is_invocable_r_v<R, D&, Args...>)
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        // An empty std::function or a null pointer makes an empty callable, as std::function does.
        if constexpr (Detail::IsStdFunction<D>::value || std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(storage)) D(std::forward<F>(f));
            ops = &InlineOps<D>::table;
        } else {
            ::new (static_cast<void*>(storage)) D*(new D(std::forward<F>(f)));
            ops = &HeapOps<D>::table;
        }
    }

    InlineFunction(const InlineFunction& o) {
        if (o.ops) {
            o.ops->copy(storage, o.storage);
            ops = o.ops;
        }
    }
    InlineFunction(InlineFunction&& o) noexcept {
        if (o.ops) {
            o.ops->move(storage, o.storage);
            ops = std::exchange(o.ops, nullptr);
        }
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.ops) {
                o.ops->move(storage, o.storage);
                ops = std::exchange(o.ops, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops != nullptr; }

    R operator()(Args... args) const {
        if (!ops) throw std::bad_function_call();
        return ops->call(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops) std::exchange(ops, nullptr)->destroy(storage);
    }

    // Whether a callable of type F is kept without an allocation.
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };
    template <class F>
    struct InlineOps {
        static F& Of(void* p) { return *std::launder(static_cast<F*>(p)); }
        static R Call(void* self, Args&&... args) { return std::invoke(Of(self), std::forward<Args>(args)...); }
        static void Copy(void* to, const void* from) { ::new (to) F(Of(const_cast<void*>(from))); }
        static void Move(void* to, void* from) noexcept {
            ::new (to) F(std::move(Of(from)));
            Of(from).~F();
        }
        static void Destroy(void* self) noexcept { Of(self).~F(); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };
    template <class F>
    struct HeapOps {
        static F*& Of(void* p) { return *std::launder(static_cast<F**>(p)); }
        static R Call(void* self, Args&&... args) { return std::invoke(*Of(self), std::forward<Args>(args)...); }
        static void Copy(void* to, const void* from) { ::new (to) F*(new F(*Of(const_cast<void*>(from)))); }
        static void Move(void* to, void* from) noexcept { ::new (to) F*(Of(from)); }
        static void Destroy(void* self) noexcept { delete Of(self); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    alignas(std::max_align_t) unsigned char storage[Capacity];
    const Ops* ops = nullptr;
};

}  // namespace Brackle::Engine
