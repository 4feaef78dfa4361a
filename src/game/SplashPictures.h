#pragma once
// Prepares, while the splash runs, the pictures of the game screen, of every popup and of the
// test ad network's overlay and banner at the largest size they are drawn at, so no frame after
// the splash rasterises a picture. The screen, the popups and the ads are built once into a template (outside every scene, so nothing of
// theirs runs), walked for their pictures and dropped; the pictures are then prepared a few
// milliseconds per frame.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/PictureNeeds.h"

namespace Brackle::Quillory::Main {

// Above the largest scale the popups' out-back grow-in (about 1.1) and in-back close (about
// 1.09) take a panel to, and the hint's punch (1.15): a panel's pictures are prepared this
// much larger, and every other draw of them is served from these pixels scaled down.
inline constexpr float GROW_IN_SCALE = 1.15f;

// The pictures the game screen and every popup draw on a screen of this size.
std::vector<Brackle::Engine::PictureNeed> GameScreenPictureNeeds(int screenWidth, int screenHeight);

// Rasterises the splash's own pictures (under `splashRoot`, its canvas fitted to the
// renderer's screen) and waits for them, so the first frame of all draws without making any;
// nothing for a renderer that prepares none.
void PrepareSplashPictures(Brackle::Engine::GameObject& splashRoot, Brackle::Engine::IRenderer& renderer);

class SplashPictures : public Brackle::Engine::Component {
public:
    // Milliseconds of preparing per frame: the splash's own frames stay smooth.
    static constexpr double FRAME_BUDGET_SECONDS = 0.008;

    explicit SplashPictures(Brackle::Engine::IRenderer& renderer) : renderer(renderer) {}

    void Update() override;
    // True once every picture is prepared (at once for a renderer that prepares none), the
    // ones a renderer rasterises on a worker included.
    bool Done() const { return done && !renderer.PreparingPictures(); }
    std::size_t Prepared() const { return next; }
    std::size_t Count() const { return needs.size(); }

private:
    Brackle::Engine::IRenderer& renderer;
    std::vector<Brackle::Engine::PictureNeed> needs;
    std::size_t next = 0;
    bool collected = false;
    bool done = false;
};

}  // namespace Brackle::Quillory::Main
