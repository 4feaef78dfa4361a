// The text cache's bookkeeping with a maker that only counts: a byte budget that evicts the
// least recently drawn pixels, spares the current frame's, and makes evicted pixels again on
// their handle's next draw; the remembered texts stay bounded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/TextCache.h"

namespace Brackle::Engine {
namespace {

// Every text is 10 x 10 (400 bytes), an empty one 0 wide; a text "bad" fails.
struct CountingMaker final : TextMaker {
    int made = 0, sized = 0;
    std::uintptr_t next = 1;
    std::set<std::uintptr_t> live;

    bool MakeText(const TextStyle&, const std::string& utf8, bool sizeOnly, TextPixels& out) override {
        if (utf8 == "bad") return false;
        out.width = utf8.empty() ? 0 : 10;
        out.height = 10;
        if (sizeOnly) {
            ++sized;
            return true;
        }
        ++made;
        out.pixels = next++;
        out.bytes = 400;
        live.insert(out.pixels);
        return true;
    }
    void DropText(TextPixels& text) override { live.erase(text.pixels); }
};

struct TextCacheFixture : ::testing::Test {
    CountingMaker maker;
    TextureHandle nextHandle = 1;
    TextStyle style;

    // One frame that draws each handle; every one must have pixels.
    static void Frame(TextCache& cache, std::initializer_list<TextureHandle> drawn) {
        cache.BeginFrame();
        for (TextureHandle h : drawn) EXPECT_NE(cache.Use(h), nullptr) << h;
        cache.EndFrame();
    }
};

TEST_F(TextCacheFixture, AnEvictedTextComesBackOnItsNextDrawUnderTheByteBudget) {
    TextCache cache(maker, nextHandle, {4 * 400, 100});
    const TextureHandle best = cache.Render(style, "Best 120", false);
    // A score that changes every move while the best score stays as it is, undrawn for long.
    for (int score = 0; score < 50; ++score) {
        cache.BeginFrame();
        const TextureHandle h = cache.Render(style, std::to_string(score), false);
        EXPECT_NE(cache.Use(h), nullptr);
        cache.EndFrame();
        ASSERT_LE(cache.Bytes(), 4u * 400);
        ASSERT_EQ(cache.Bytes(), maker.live.size() * 400);
    }
    EXPECT_EQ(cache.Info(best).width, 10) << "its size stays known while its pixels are gone";
    EXPECT_EQ(cache.Render(style, "Best 120", false), best) << "the same handle for the same text";
    const int before = maker.made;
    Frame(cache, {best});
    EXPECT_EQ(maker.made, before + 1) << "made again on its draw";
    EXPECT_LE(cache.Bytes(), 4u * 400);
}

TEST_F(TextCacheFixture, WhatTheFrameDrawsStaysWhateverTheBudget) {
    TextCache cache(maker, nextHandle, {2 * 400, 100});
    cache.BeginFrame();
    std::vector<TextureHandle> drawn;
    for (int i = 0; i < 5; ++i) {
        drawn.push_back(cache.Render(style, "label " + std::to_string(i), false));
        ASSERT_NE(cache.Use(drawn.back()), nullptr);
    }
    EXPECT_EQ(maker.live.size(), 5u) << "a frame that needs more than the budget draws whole";
    cache.EndFrame();
    // The next frame draws only the last; the others go as soon as something new is made.
    cache.BeginFrame();
    ASSERT_NE(cache.Use(drawn.back()), nullptr);
    cache.Render(style, "new", false);
    cache.EndFrame();
    EXPECT_LE(cache.Bytes(), 2u * 400);
    EXPECT_NE(cache.Use(drawn.back()), nullptr);
}

// A frame redrawn only where it changed marks everything it shows first, then takes the
// pixels of what it redraws without marking them again.
TEST_F(TextCacheFixture, TouchedTextsAreKeptAndPixelsMakesEvictedOnesAgain) {
    TextCache cache(maker, nextHandle, {2 * 400, 100});
    const TextureHandle a = cache.Render(style, "a", false), b = cache.Render(style, "b", false);
    Frame(cache, {a, b});
    cache.BeginFrame();
    cache.Touch(a);
    cache.Touch(b);
    const TextureHandle c = cache.Render(style, "c", false);
    EXPECT_EQ(maker.live.size(), 3u) << "touched this frame: spared past the budget";
    const int made = maker.made;
    EXPECT_NE(cache.Pixels(a), nullptr);
    EXPECT_EQ(maker.made, made) << "held pixels are not made again";
    cache.EndFrame();
    cache.BeginFrame();
    const TextureHandle d = cache.Render(style, "d", false);
    EXPECT_NE(cache.Use(c), nullptr);
    EXPECT_NE(cache.Use(d), nullptr);
    cache.EndFrame();
    EXPECT_LE(cache.Bytes(), 2u * 400);
    cache.BeginFrame();
    cache.Touch(a);
    ASSERT_NE(cache.Pixels(a), nullptr) << "evicted pixels come back";
    EXPECT_EQ(maker.made, made + 2);
    EXPECT_EQ(cache.Pixels(12345), nullptr);
    cache.EndFrame();
}

TEST_F(TextCacheFixture, SizeOnlyTextsGetPixelsOnFirstDrawAndFailuresGiveNoHandle) {
    TextCache cache(maker, nextHandle, {1 << 20, 100});
    const TextureHandle h = cache.Render(style, "Score", true);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(maker.made, 0);
    EXPECT_EQ(cache.Info(h).height, 10);
    Frame(cache, {h});
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(cache.Render(style, "bad", false), 0u);
    const TextureHandle empty = cache.Render(style, "", false);
    EXPECT_EQ(cache.Info(empty).width, 0);
    EXPECT_EQ(cache.Info(empty).height, 10) << "an empty text is still a text";
    EXPECT_FALSE(cache.IsText(12345));
    EXPECT_EQ(cache.Use(12345), nullptr);
}

TEST_F(TextCacheFixture, RememberedTextsStayBoundedAndAForgottenHandleReportsNothing) {
    TextCache cache(maker, nextHandle, {1 << 20, 8});
    const TextureHandle title = cache.Render(style, "Quillory", false);
    const TextureHandle old = cache.Render(style, "0", false);
    for (int score = 1; score <= 200; ++score) Frame(cache, {title, cache.Render(style, std::to_string(score), false)});
    EXPECT_LE(cache.Count(), 8u);
    EXPECT_EQ(maker.live.size(), cache.WithPixels());
    EXPECT_EQ(cache.Info(title).width, 10) << "drawn every frame, never forgotten";
    EXPECT_EQ(cache.Info(old).height, 0) << "forgotten: its label asks again";
    EXPECT_EQ(cache.Forgets(), 202u - cache.Count()) << "every text forgotten is counted";
    const std::uint64_t forgets = cache.Forgets();
    Frame(cache, {title});
    EXPECT_EQ(cache.Forgets(), forgets) << "a frame that forgets nothing leaves it";
    const TextureHandle again = cache.Render(style, "0", false);
    EXPECT_NE(again, old) << "handles are not reused, a stale one cannot show another text";
}

}  // namespace
}  // namespace Brackle::Engine
