#pragma once
// The callbacks registered for one show: each runs once and is forgotten. The list is taken
// out before it runs, so a callback that registers for the next show keeps its registration.
#include <functional>
#include <utility>
#include <vector>

namespace Brackle::Ads {

template <class... Args>
class AdCallbackList {
public:
    void Add(std::function<void(Args...)> callback) {
        if (callback) callbacks.push_back(std::move(callback));
    }
    void Clear() { callbacks.clear(); }
    bool Empty() const { return callbacks.empty(); }
    std::size_t Count() const { return callbacks.size(); }
    // Hands the registered callbacks over and leaves the list empty.
    AdCallbackList Take() {
        AdCallbackList taken;
        taken.callbacks.swap(callbacks);
        return taken;
    }
    void InvokeOnce(Args... args) {
        std::vector<std::function<void(Args...)>> running;
        running.swap(callbacks);
        for (auto& callback : running) callback(args...);
    }

private:
    std::vector<std::function<void(Args...)>> callbacks;
};

}  // namespace Brackle::Ads
