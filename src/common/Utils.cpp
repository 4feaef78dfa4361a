/*
 * Turns dates into 32-bit timestamps and decides which open panel may take the back key. Each push
 * needs its own pop, because a pop removes whatever is on top.
 */
#include "common/Utils.h"

#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace Brackle::Quillory::Main {

int Utils::DateTimeToTimestamp(const DateTime& date) {
    auto seconds = date.ToUnixSeconds();
    if (!seconds || *seconds < std::numeric_limits<int>::min() || *seconds > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*seconds);
}

void Utils::PushUIPanel(const Brackle::Engine::GameObject* panel) { s_uiPanels.push_back(panel); }

bool Utils::IsTopPanel(const Brackle::Engine::GameObject* panel) {
    return s_uiPanels.empty() ? panel == nullptr : s_uiPanels.back() == panel;
}

void Utils::PopUIPanel() {
    if (!s_uiPanels.empty()) s_uiPanels.pop_back();
}

bool Utils::IsPressedBackButton(const Brackle::Engine::GameObject* panel) {
    const std::int32_t frame = Brackle::Engine::Time::frameCount;
    // Once a panel has taken the press, the frame is recorded, so a panel uncovered by a pop in
    // that same frame cannot take it too.
    if (s_currentFrameId == frame) return false;
    if (!IsTopPanel(panel) || !Brackle::Engine::Input::GetKeyDown(Brackle::Engine::KeyCode::Escape)) return false;
    s_currentFrameId = frame;
    return true;
}

}  // namespace Brackle::Quillory::Main
