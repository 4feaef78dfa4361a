#pragma once
// A piece's rotate button as the piece and the tray drive it; the button itself (its badge, its
// out-of-rotations offer) belongs to the session.
#include <functional>

#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

class IRotateButton {
public:
    virtual ~IRotateButton() = default;
    virtual void SetActive(bool isActive) = 0;
    virtual void AddListener(std::function<void()> action) = 0;
    virtual void ShowOutOfRotate() = 0;
    virtual void PlayTutRotate(bool isPlay) = 0;
    virtual bool IsTutRotatePlaying() const = 0;
    // World position (where a turned piece grows back from).
    virtual Brackle::Engine::Vector3 Position() const = 0;
};

}  // namespace Brackle::Quillory::Main
