#pragma once
// List, map and date helpers, and the stack of UI panels that owns the back key.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/DateTime.h"
#include "platform/engine/Clock.h"

namespace Brackle::Engine {
class GameObject;
}

namespace Brackle::Quillory::Main {

class Utils {
public:
    static constexpr DateTime EPOCH_START_TIME{1970, 1, 1, 0, 0, 0, DateTimeKind::Utc};

    // The first key, in the map's own order, whose value equals `val`; the key type's default
    // when none does. Works on anything iterable as key/value pairs.
    template <class Map, class Value>
    static auto KeyByValue(const Map& dict, const Value& val) -> std::remove_cvref_t<decltype(dict.begin()->first)> {
        for (const auto& [key, value] : dict)
            if (value == val) return key;
        return {};
    }

    // Fisher-Yates in place with the platform's generator. A list of 0 or 1 elements draws
    // nothing. An element whose swap throws leaves the list in the order reached so far.
    template <class List>
    static void Shuffle(List& list) {
        try {
            auto n = static_cast<int>(list.size());
            while (n > 1) {
                int k = Brackle::Engine::Random::Range(0, n);
                --n;
                using std::swap;
                swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
            }
        } catch (...) {
            // The shuffle is cosmetic; a partial one is acceptable.
        }
    }

    // Whole seconds from EPOCH_START_TIME to `date` (a date without a zone counts as local
    // time); 0 when the date is invalid or outside the 32-bit range.
    static int DateTimeToTimestamp(const DateTime& date);

    // The stack of open panels (popups) that own the back key; panels are identities here,
    // never dereferenced.
    static void PushUIPanel(const Brackle::Engine::GameObject* panel);
    // The stack's top is `panel`, or the stack is empty and `panel` is null.
    static bool IsTopPanel(const Brackle::Engine::GameObject* panel);
    static void PopUIPanel();
    // True at most once per frame: for the top panel, in the frame the back key went down.
    static bool IsPressedBackButton(const Brackle::Engine::GameObject* panel);

    static inline std::vector<const Brackle::Engine::GameObject*> s_uiPanels;
    static inline std::int32_t s_currentFrameId = -1;
};

}  // namespace Brackle::Quillory::Main
