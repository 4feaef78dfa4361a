/*
 * Gives a test a runtime with its scene requested in the constructor, so the body can create
 * objects at once and step them with Frames.
 */
#pragma once
// A headless runtime with one empty scene loaded, for tests of scene components.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace CommonTests {

inline Brackle::Engine::HeadlessBackend::Options QuietOptions() {
    Brackle::Engine::HeadlessBackend::Options o;
    o.renderFrames = false;
    return o;
}

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : backend(::testing::TempDir() + "quillory_common", QuietOptions()), runtime(backend) {
        runtime.Scenes().RegisterScene(0, [](Brackle::Engine::Scene&) {}, "Test");
        runtime.Scenes().LoadScene(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }

    // Must stay above runtime, which is built on it: members are created in this order and
    // destroyed in reverse.
    Brackle::Engine::HeadlessBackend backend;
    Brackle::Engine::Runtime runtime;
};

}  // namespace CommonTests
