#pragma once
// A collaborator handed in through a small interface. When the implementation is an object of
// the tree (a component), the link reads as null once that object is gone, so a call during a
// scene's teardown or at quit never reaches a destroyed component; any other implementation (a
// test's fake, a plain service) is the caller's to keep alive.
#include <stdexcept>
#include <type_traits>

#include "platform/engine/Object.h"

namespace Brackle::Quillory::Main {

template <class I>
class Link {
public:
    Link() = default;
    Link(std::nullptr_t) {}  // NOLINT
    template <class T>
        requires std::is_convertible_v<T*, I*>
    Link(T* impl) : iface(impl) {  // NOLINT: links are made from the implementing object
        if constexpr (std::is_base_of_v<Brackle::Engine::Object, T>) {
            if (impl) life = impl->Life();
            tracked = impl != nullptr;
        }
    }

    I* Get() const { return tracked && !(life && life->object) ? nullptr : iface; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // For a collaborator the caller cannot work without: fails (std::logic_error) when absent.
    I& Required(const char* missing) const {
        if (I* i = Get()) return *i;
        throw std::logic_error(missing);
    }

private:
    Brackle::Engine::LifeRef life;
    I* iface = nullptr;
    bool tracked = false;
};

}  // namespace Brackle::Quillory::Main
