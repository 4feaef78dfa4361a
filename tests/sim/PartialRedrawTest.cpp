// Frames drawn only where they changed, checked pixel for pixel against the same frames drawn
// whole, over a game played through the simulator: drops, matches, the refill, the game over
// and its popups. A damage rectangle missed anywhere leaves stale pixels that the whole redraw
// does not have.
#include <cstring>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace SimTests {
namespace {

class PartialRedraw {
public:
    explicit PartialRedraw(InProcessSim& sim) : sim(sim) { sim.Server().Runtime().skipUnchangedFrames = true; }

    // One frame, then its pixels against a whole redraw of it; counts the partial frames.
    void StepAndCompare(const std::string& where) {
        sim.Ok({{"cmd", "advance"}, {"seconds", 1.0 / 60.0}});
        auto& runtime = sim.Server().Runtime();
        if (!runtime.LastFrameDrawn()) return;
        const auto& damage = runtime.LastDamage();
        const int w = runtime.Renderer().Width(), h = runtime.Renderer().Height();
        if (damage.size() == 1 && damage[0] == Brackle::Engine::DamageRect{0, 0, w, h}) return;  // drawn whole
        ++partialFrames;
        SDL_Surface* surface = sim.Server().Backend().Surface();
        const auto bytes = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
        partial.assign(static_cast<const unsigned char*>(surface->pixels),
                       static_cast<const unsigned char*>(surface->pixels) + bytes);
        ASSERT_TRUE(sim.Server().Backend().Renderer().RedrawFinishedWhole());
        const auto* whole = static_cast<const unsigned char*>(surface->pixels);
        if (std::memcmp(partial.data(), whole, bytes) == 0) return;
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch) +
                                       static_cast<std::size_t>(x) * 4;
                if (std::memcmp(partial.data() + at, whole + at, 4) != 0) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        ADD_FAILURE() << where << ": " << differing << " stale pixels, the first at " << firstX << "," << firstY
                      << " (" << damage.size() << " damage rectangles)";
        ++failures;
    }

    void Frames(int count, const std::string& where) {
        for (int i = 0; i < count && failures < 3; ++i) StepAndCompare(where);
    }

    InProcessSim& sim;
    std::vector<unsigned char> partial;
    int partialFrames = 0;
    int failures = 0;
};

TEST(SimPartialRedraw, EveryFrameDrawnWhereItChangedEqualsTheSameFrameDrawnWhole) {
    InProcessSim sim(ScratchDir(), 3, FINISHED_TUTORIAL, {}, {}, [](SimOptions& o) {
        o.rasterise = true;
        o.width = 360;
        o.height = 640;
    });
    sim.StartGame();
    PartialRedraw check(sim);
    check.Frames(30, "the first deal");
    // Matches on, so groups are released and scored and the tray refills; then game over.
    for (int drop = 0; drop < 60 && check.failures == 0; ++drop) {
        const json state = sim.State();
        if (!state.at("popups").empty() || state.at("isGameOver").get<bool>()) break;
        const std::optional<Drop> choice = ChooseDrop(state, drop % 3 == 0);
        if (!choice) break;
        // The drag itself: pick up, move in steps, drop, each frame compared.
        sim.Ok(DropCommand(*choice));
        check.Frames(drop < 6 ? 40 : 8, "after drop " + std::to_string(drop));
    }
    check.Frames(90, "towards the game over");
    EXPECT_GT(check.partialFrames, 50) << "too few frames were drawn in parts to show anything";
}

}  // namespace
}  // namespace SimTests
