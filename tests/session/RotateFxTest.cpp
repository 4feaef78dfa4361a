// The sparkle that greets rotations landing on a rotate button or on the counter is one burst:
// a little later nothing of it is left on screen.
#include "SessionSceneFixture.h"

#include <algorithm>
#include <functional>

#include "platform/engine/ParticleEmitter.h"

namespace SessionTests {
namespace {

using RotateFx = SessionScene;

TEST_F(RotateFx, TheSparkleOfLandedRotationsEnds) {
    withEffects = true;  // the counter is part of the effects layer
    Build();
    struct Case {
        const char* what;
        E::GameObject* holder;
        std::function<void()> land;
    };
    RotateBtn& button = RotateButtonOf(0);
    for (const Case& c : {Case{"counter", rotateCounter->gameObject(), [this] { rotateCounter->PlayFXRotate(30); }},
                          Case{"button", button.gameObject(), [&button] { button.PlayFXRotate(30); }}}) {
        E::ParticleEmitter* fx = c.holder->GetComponentInChildren<E::ParticleEmitter>(true);
        ASSERT_NE(fx, nullptr) << c.what;
        c.land();
        int most = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            Frames(1);
            most = std::max(most, fx->ParticleCount());
        }
        EXPECT_GT(most, 0) << c.what << ": the sparkle shows";
        EXPECT_FALSE(fx->isPlaying()) << c.what;
        EXPECT_EQ(fx->ParticleCount(), 0) << c.what;
    }
}

}  // namespace
}  // namespace SessionTests
