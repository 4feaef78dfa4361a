/*
 * Draws small scenes through the SdlRenderer of a headless backend, saves them with SaveScreenshot
 * and reads the PNG back to check pixels. The renderFrames option decides whether a frame is
 * rasterised while it is drawn or recorded and replayed for the screenshot, and tests on
 * ScreenshotTest run both ways. A screenshot needs a finished frame, so calls go BeginFrame,
 * draws, EndFrame, SaveScreenshot. Picture and text handles outlive their cached pixels: an
 * evicted one is made again when drawn, which the rasterisation and render counters bring to
 * light. The splitting and rectangle-copy functions are also called directly on bare vertices.
 */
#include <gtest/gtest.h>

#include <functional>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "PlatformTestUtil.h"

namespace Brackle::Engine {
namespace {

using Testing::FIXTURES;
using Testing::FONT;
using Testing::Picture;
using Testing::Quad;
using Testing::Rgba;
using Testing::ScratchDir;

constexpr Color BLACK{0, 0, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RED{1, 0, 0, 1};

// With renderFrames false the renderer records its draws and makes pixels when a screenshot asks
// for them.
HeadlessBackend::Options SmallScreen(bool renderFrames) {
    HeadlessBackend::Options options;
    options.width = 120;
    options.height = 200;
    options.renderFrames = renderFrames;
    return options;
}

// Alpha is not compared, although the expected values spell it out.
void ExpectNear(Rgba actual, Rgba expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// One scene exercising every drawing path; the same pixels must come out whether the frame is
// rasterised as it is drawn or only when the screenshot asks for it.
class ScreenshotTest : public ::testing::TestWithParam<bool> {};

TEST_P(ScreenshotTest, DrawsColouredTexturedBlendedAndClippedTriangles) {
    // The two parameter runs get directories of different names, so one cannot read the other's
    // frame.
    ScratchDir dir(std::string("shot-") + (GetParam() ? "raster" : "replay"));
    HeadlessBackend backend(dir.Str(), SmallScreen(GetParam()));
    SdlRenderer& r = backend.Renderer();
    const TextureHandle halves = r.LoadTexture(FIXTURES + "/halves.svg", 120, 20);  // a box wider than the picture
    ASSERT_NE(halves, 0u);

    r.BeginFrame(BLACK);
    Quad(0, 0, 60, 50, RED).Draw(r);                                       // plain fill
    Quad(60, 0, 120, 50, WHITE).Draw(r);
    // Half of the white stays and half blue is added: red and green come to 255 x 0.5 = 127, and
    // blue stays at 255.
    Quad(60, 0, 120, 50, Color{0, 0, 1, 0.5f}).Draw(r);                    // half-transparent blue over white
    Quad(0, 60, 120, 100, WHITE).Draw(r, halves);                          // texture: red left, blue right
    Quad(0, 110, 120, 140, WHITE).Draw(r, halves, true);                   // the greyed twin
    Quad(0, 150, 120, 200, {RED, RED, Color{0, 0, 1, 1}, Color{0, 0, 1, 1}}).Draw(r);  // per-corner colours: red top, blue bottom
    // The clip covers rows 150 to 174. The samples at rows 185 and 195 lie below it and must still
    // show the gradient drawn earlier, without green.
    r.SetClip(0, 150, 120, 25);                                            // only the top half of the next quad
    Quad(0, 150, 120, 200, Color{0, 1, 0, 1}).Draw(r);
    r.SetClip(0, 0, 0, 0);
    r.EndFrame();

    const std::string png = dir.File("frame.png");
    ASSERT_TRUE(r.SaveScreenshot(png));
    Picture pic(png);
    ASSERT_EQ(pic.Width(), 120);
    ASSERT_EQ(pic.Height(), 200);
    EXPECT_FALSE(pic.Uniform());
    ExpectNear(pic.At(30, 25), {255, 0, 0, 255}, 0, "fill");
    ExpectNear(pic.At(90, 25), {127, 127, 255, 255}, 3, "alpha blend");
    ExpectNear(pic.At(20, 80), {255, 0, 0, 255}, 2, "texture left");
    ExpectNear(pic.At(100, 80), {0, 0, 255, 255}, 2, "texture right");
    // Column 20 is in the red half of the picture. Greying gives equal channels at red's
    // luminance, 0.299 x 255 = 76.
    const Rgba grey = pic.At(20, 125);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_NEAR(grey.r, 76, 3);  // red's luminance
    ExpectNear(pic.At(60, 160), {0, 255, 0, 255}, 0, "inside the clip");
    const Rgba below = pic.At(60, 195);  // outside the clip: the gradient, nearly blue
    // Row 195 is nine tenths of the way down the 50-row gradient, so blue is near 230 and red near
    // 25; row 185 is at seven tenths, with blue still ahead of red.
    EXPECT_EQ(below.g, 0);
    EXPECT_GT(below.b, 200);
    EXPECT_LT(below.r, 55);
    const Rgba mid = pic.At(60, 185);
    EXPECT_GT(mid.r, 0);
    EXPECT_GT(mid.b, mid.r);
}

// Bool() runs every TEST_P of the fixture with false and with true, including the ones further
// down.
INSTANTIATE_TEST_SUITE_P(RasteriseOrReplay, ScreenshotTest, ::testing::Bool());

TEST(SdlRendererScreenshot, ShowsTheLastFinishedFrameAndNeedsOne) {
    ScratchDir dir("last-frame");
    HeadlessBackend backend(dir.Str(), SmallScreen(false));
    SdlRenderer& r = backend.Renderer();
    LogCapture capture;
    EXPECT_FALSE(r.SaveScreenshot(dir.File("none.png")));  // nothing drawn yet
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));

    r.BeginFrame(RED);
    r.EndFrame();
    r.BeginFrame(WHITE);
    Quad(0, 0, 10, 10, BLACK).Draw(r);
    // A finished red frame exists by now, yet the call is refused while another frame is open; it
    // does not fall back to the older one.
    EXPECT_FALSE(r.SaveScreenshot(dir.File("mid.png")));  // not in the middle of a frame
    r.EndFrame();
    ASSERT_TRUE(r.SaveScreenshot(dir.File("last.png")));
    Picture pic(dir.File("last.png"));
    ExpectNear(pic.At(60, 100), {255, 255, 255, 255}, 0, "second frame's clear");
    ExpectNear(pic.At(5, 5), {0, 0, 0, 255}, 0, "second frame's quad");

    // The target's folder does not exist. Saving does not create it and reports failure.
    EXPECT_FALSE(r.SaveScreenshot(dir.File("missing-dir/x.png")));
}

TEST(SdlRendererDraw, RejectsBadIndicesAndUnknownTextures) {
    ScratchDir dir("bad-draws");
    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    LogCapture capture;
    r.BeginFrame(BLACK);
    Quad q(0, 0, 120, 200, WHITE);
    // Index 4 is one past the last of four vertices. The call is dropped as a whole: if its first
    // triangle, whose indices are valid, were drawn, the frame would not be uniform.
    const int badIndices[6] = {0, 1, 2, 0, 2, 4};
    r.DrawTriangles(0, false, q.vertices.data(), 4, badIndices, 6);
    q.Draw(r, 999);  // a handle nobody issued must not turn into a white block
    r.EndFrame();
    ASSERT_TRUE(r.SaveScreenshot(dir.File("f.png")));
    Picture pic(dir.File("f.png"));
    // Uniform alone would also hold for a frame filled with white, so the colour is checked as
    // well.
    EXPECT_TRUE(pic.Uniform());
    ExpectNear(pic.At(60, 100), {0, 0, 0, 255}, 0, "untouched");
}

// SDL's software rasteriser overflows on a large triangle with a large texture (a board-sized
// picture at full size crashed the headless screenshot), so such triangles are cut smaller;
// the picture still comes out whole and in place.
TEST_P(ScreenshotTest, LargeTexturedQuadIsDrawnWhole) {
    ScratchDir dir(std::string("large-") + (GetParam() ? "raster" : "replay"));
    HeadlessBackend::Options options = SmallScreen(GetParam());
    options.width = 1080;
    options.height = 1920;
    HeadlessBackend backend(dir.Str(), options);
    SdlRenderer& r = backend.Renderer();
    // Exactly the size of the quad below, 984 x 990, so the texture is drawn at one texel per
    // pixel and is large enough to need cutting.
    const TextureHandle halves = r.LoadTexture(FIXTURES + "/halves.svg", 984, 990);
    ASSERT_NE(halves, 0u);

    r.BeginFrame(BLACK);
    // Corners in the order the engine emits them: bottom-left first.
    const Vertex v[4] = {Vertex{48, 1960, 0, 1, WHITE}, Vertex{48, 970, 0, 0, WHITE}, Vertex{1032, 970, 1, 0, WHITE},
                         Vertex{1032, 1960, 1, 1, WHITE}};
    // The quad spans 48 to 1032 across and 970 to 1960 down, 40 rows past the bottom of the
    // screen, so it also runs off the edge. Both triangles share the diagonal from vertex 0 to
    // vertex 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(halves, false, v, 4, indices, 6);
    r.EndFrame();

    ASSERT_TRUE(r.SaveScreenshot(dir.File("large.png")));
    Picture pic(dir.File("large.png"));
    // The colours meet at 48 + 984 / 2 = 540. Rows 1000 and 1900 lie in different triangles there,
    // and comparing columns 538 to 541 between them shows whether both place the boundary alike.
    ExpectNear(pic.At(100, 1000), {255, 0, 0, 255}, 2, "left half");
    ExpectNear(pic.At(1000, 1900), {0, 0, 255, 255}, 2, "right half");
    // Both triangles draw the boundary down the same columns: no seam where they meet.
    for (int x : {538, 539, 540, 541}) ExpectNear(pic.At(x, 1000), pic.At(x, 1900), 2, "no seam down the picture");
    ExpectNear(pic.At(20, 1000), {0, 0, 0, 255}, 0, "left of the picture");
}

TEST(SdlRendererSplit, CutsOnlyWhatOverflowsAndKeepsTheCorners) {
    // Despite its name this returns a single right triangle with legs of `size` along the axes.
    // Texture coordinates run from 0 to 1, and the corner at the bottom is black while the other
    // two are white.
    auto quad = [](float size) {
        const SDL_Color white{255, 255, 255, 255};
        return std::array<SDL_Vertex, 3>{SDL_Vertex{{0, 0}, white, {0, 0}}, SDL_Vertex{{size, 0}, white, {1, 0}},
                                         SDL_Vertex{{0, size}, SDL_Color{0, 0, 0, 255}, {0, 1}}};
    };
    struct Case {
        float size;
        int texture;
        int pieces;
    };
    // `pieces` is the number of cuts per side, not of triangles. A texture lowers the size at
    // which cutting starts: 560 with a 984 texture is cut in 2, while 700 without one stays whole.
    // The huge last case shows the factor stopping at 64.
    for (const Case c : {Case{100, 100, 1}, Case{560, 984, 2}, Case{990, 984, 3}, Case{700, 0, 1}, Case{990, 0, 2},
                         Case{1e7f, 4096, 64}}) {
        const auto tri = quad(c.size);
        EXPECT_EQ(SoftwareSplitFactor(tri.data(), 3, nullptr, 0, c.texture, c.texture), c.pieces) << c.size;
    }
    // Without an index list the vertices are taken three at a time in order.
    const auto tri = quad(90);
    std::vector<SDL_Vertex> out;
    SplitTriangles(tri.data(), 3, nullptr, 0, 3, out);
    // A factor of 3 cuts each side in three and gives 3 x 3 = 9 triangles, written out as 27
    // separate vertices.
    ASSERT_EQ(out.size(), 9u * 3u);
    float area = 0;
    for (std::size_t i = 0; i < out.size(); i += 3) {
        const SDL_FPoint a = out[i].position, b = out[i + 1].position, c = out[i + 2].position;
        // Half the cross product of two edges, made positive so that winding does not matter. The
        // pieces must add up to the whole, 90 x 90 / 2 = 4050; a missing or doubled piece would
        // change the sum.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_FLOAT_EQ(area, 90.0f * 90.0f / 2);
    // The middle of the left side: half way in texture and colour.
    const auto mid = std::find_if(out.begin(), out.end(), [](const SDL_Vertex& v) { return v.position.x == 0 && v.position.y == 30; });
    ASSERT_NE(mid, out.end());
    // The point 0,30 lies a third of the way from the white corner at 0,0 to the black one at
    // 0,90. Its texture coordinate is therefore 1/3 and its colour 255 x 2/3 = 170.
    EXPECT_FLOAT_EQ(mid->tex_coord.y, 1.0f / 3);
    EXPECT_EQ(mid->color.r, 170);
}

// Which quads the software renderer copies as a texture rectangle instead of rasterising
// their triangles: upright, unflipped, one colour, two triangles over the whole rectangle.
TEST(SdlRendererSplit, OnlyAnUprightUnflippedOneColourQuadIsCopiedAsARectangle) {
    const SDL_Color white{255, 255, 255, 255};
    // The engine's order: bottom-left first; u across to the right, v down.
    const auto quad = [&](float u1) {
        return std::array<SDL_Vertex, 4>{SDL_Vertex{{10, 90}, white, {0, 1}}, SDL_Vertex{{10, 30}, white, {0, 0}},
                                         SDL_Vertex{{70, 30}, white, {u1, 0}}, SDL_Vertex{{70, 90}, white, {u1, 1}}};
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Rect source;
    SDL_FRect place;
    auto half = quad(0.5f);
    // With u from 0 to 0.5 on a texture 200 wide the source is 100 wide; v from 0 to 1 takes all
    // 100 rows. The place is the corners' bounding box, from 10,30 to 70,90, so 60 each way.
    ASSERT_TRUE(AsRectangleCopy(half.data(), 4, indices, 6, 200, 100, source, place));
    EXPECT_EQ(source.x, 0);
    EXPECT_EQ(source.w, 100) << "a fill's share of the texture";
    EXPECT_EQ(source.h, 100);
    EXPECT_FLOAT_EQ(place.x, 10);
    EXPECT_FLOAT_EQ(place.y, 30);
    EXPECT_FLOAT_EQ(place.w, 60);
    EXPECT_FLOAT_EQ(place.h, 60);

    // Each case changes one thing about a quad that would be accepted, either its vertices or its
    // index list.
    struct Case {
        const char* what;
        std::function<void(std::array<SDL_Vertex, 4>&)> change;
        std::array<int, 6> indices;
    };
    // Turned moves one corner so that the right side leans. The last two keep the vertices and
    // change the indices: the same triangle twice leaves half uncovered, and triangles that share
    // the top side instead of the diagonal overlap and leave a gap at the bottom.
    const Case refused[] = {
        {"turned", [](auto& v) { v[2].position.x = 72; }, {0, 1, 2, 0, 2, 3}},
        {"mirrored", [](auto& v) { std::swap(v[0].tex_coord, v[3].tex_coord), std::swap(v[1].tex_coord, v[2].tex_coord); },
         {0, 1, 2, 0, 2, 3}},
        {"shaded", [](auto& v) { v[3].color.a = 128; }, {0, 1, 2, 0, 2, 3}},
        {"half of it drawn twice", [](auto&) {}, {0, 1, 2, 0, 1, 2}},
        {"two triangles on one side", [](auto&) {}, {0, 1, 2, 1, 2, 3}},
    };
    for (const Case& c : refused) {
        // Built anew for each case, so that a change made by one does not carry over to the next.
        auto v = quad(1);
        c.change(v);
        EXPECT_FALSE(AsRectangleCopy(v.data(), 4, c.indices.data(), 6, 200, 100, source, place)) << c.what;
    }
    // Untextured: a fill whatever its texture coordinates, still only when upright and even.
    auto cover = quad(1);
    // Swaps the coordinates of the two bottom corners, which would matter with a texture. The size
    // 0 x 0 below means there is none, so the quad is accepted anyway.
    std::swap(cover[0].tex_coord, cover[3].tex_coord);
    EXPECT_TRUE(AsRectangleCopy(cover.data(), 4, indices, 6, 0, 0, source, place));
    EXPECT_FLOAT_EQ(place.w, 60);
    // One corner with another alpha makes the fill uneven, and that is refused with or without a
    // texture.
    cover[3].color.a = 10;
    EXPECT_FALSE(AsRectangleCopy(cover.data(), 4, indices, 6, 0, 0, source, place));
}

// The size passed to LoadTexture and the size GetTextureInfo should report. Asking for 0 x 0 means
// the picture's own size.
struct SvgSize {
    int askW, askH, wantW, wantH;
};

TEST(SdlRendererPictures, SvgIsRasterisedAtTheAskedSizeAndCachedPerSize) {
    ScratchDir dir("svg");
    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    const std::string svg = FIXTURES + "/halves.svg";
    // The file's own size is 40 x 20. The last case has other proportions and is still reported
    // exactly as asked.
    const SvgSize cases[] = {{0, 0, 40, 20}, {80, 40, 80, 40}, {10, 5, 10, 5}, {200, 20, 200, 20}};
    std::vector<TextureHandle> handles;
    for (const SvgSize& c : cases) {
        const TextureHandle h = r.LoadTexture(svg, c.askW, c.askH);
        ASSERT_NE(h, 0u) << c.askW << "x" << c.askH;
        const TextureInfo info = r.GetTextureInfo(h);
        EXPECT_EQ(info.width, c.wantW) << c.askW << "x" << c.askH;
        EXPECT_EQ(info.height, c.wantH) << c.askW << "x" << c.askH;
        // The same path and size give the same handle, while the loop below checks that a new size
        // gets a handle unlike the earlier ones.
        EXPECT_EQ(r.LoadTexture(svg, c.askW, c.askH), h) << "cached";
        for (TextureHandle other : handles) EXPECT_NE(other, h);
        handles.push_back(h);
    }
    LogCapture capture;
    EXPECT_EQ(r.LoadTexture(dir.File("absent.svg"), 10, 10), 0u);
    EXPECT_EQ(r.LoadTexture(dir.File("absent.png")), 0u);
    // Handle 0 is the failure value. Asking for its size is allowed and gives width 0.
    EXPECT_EQ(r.GetTextureInfo(0).width, 0);
}

TEST(SdlRendererPictures, PngKeepsItsOwnSizeWhateverIsAsked) {
    ScratchDir dir("png");
    // The PNG is written before the backend exists, so the directory has to be made here.
    std::filesystem::create_directories(dir.path);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    // In ARGB8888 the top byte is alpha, so this is opaque green.
    SDL_FillRect(s, nullptr, 0xff00ff00);
    ASSERT_EQ(IMG_SavePNG(s, dir.File("green.png").c_str()), 0);
    SDL_FreeSurface(s);

    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    const TextureHandle a = r.LoadTexture(dir.File("green.png"));
    const TextureHandle b = r.LoadTexture(dir.File("green.png"), 64, 64);
    ASSERT_NE(a, 0u);
    // The asked size is no part of what identifies a bitmap file: one path has one handle, and its
    // size stays 7 x 3.
    EXPECT_EQ(a, b);
    EXPECT_EQ(r.GetTextureInfo(b).width, 7);
    EXPECT_EQ(r.GetTextureInfo(b).height, 3);
}

TEST(SdlRendererPictures, BucketsRoundUpByAtMostAQuarter) {
    for (int size = 1; size <= 5000; ++size) {
        const int bucket = PictureBucket(size);
        ASSERT_GE(bucket, size) << "never drawn scaled up";
        // The whole-number form of bucket <= 1.25 x size, rounded up. For 257 the bucket is 320:
        // 320 x 4 = 1280 against 257 x 5 + 3 = 1288.
        ASSERT_LE(bucket * 4, size * 5 + 3) << size;
        // A bucket is its own bucket, so a size that was already rounded does not climb another
        // step when rounded again.
        ASSERT_EQ(PictureBucket(bucket), bucket) << size;
    }
    EXPECT_EQ(PictureBucket(7), 7);
    EXPECT_EQ(PictureBucket(200), 224);
    EXPECT_EQ(PictureBucket(257), 320);
}

// Frames that draw each picture in `sizes` at its asked size (like an Image that grows).
struct PictureFrames {
    // Borrowed from the backend, which has to outlive this object.
    SdlRenderer& r;
    // Runs one complete frame and loads the picture inside it, at a size that may differ from the
    // frame before. It returns void because ASSERT_NE needs to; a failed load leaves the frame
    // open.
    void Draw(const std::string& path, int w, int h, bool greyed = false, TextureHandle resident = 0) {
        r.BeginFrame(BLACK);
        // Drawn in the same frame so that this picture counts as in use while the cache decides
        // what to drop.
        if (resident) Quad(0, 0, 10, 10, WHITE).Draw(r, resident);
        const TextureHandle t = r.LoadTexture(path, w, h);
        ASSERT_NE(t, 0u);
        Quad(0, 0, static_cast<float>(w), static_cast<float>(h), WHITE).Draw(r, t, greyed);
        r.EndFrame();
    }
};

TEST_P(ScreenshotTest, PictureAnimatedThroughManySizesIsRasterisedAFewTimes) {
    ScratchDir dir("animated");
    HeadlessBackend backend(dir.Str(), SmallScreen(GetParam()));
    SdlRenderer& r = backend.Renderer();
    const std::string badge = FIXTURES + "/badge.svg";
    PictureFrames frames{r};
    // Even widths are drawn greyed and odd ones plain, so both kinds are asked for throughout the
    // growth.
    for (int w = 90; w <= 122; ++w) frames.Draw(badge, w, w, w % 2 == 0);
    ASSERT_TRUE(r.SaveScreenshot(dir.File("last.png")));  // a replay draws what it needs, too
    // 33 sizes fall into the buckets 96, 112 and 128, each with its greyed twin.
    EXPECT_LE(r.PictureRasterisations(), 6u);
    for (int w = 90; w <= 122; ++w) {
        // The buckets stay inside the renderer. Layout relies on the size that was asked for, so a
        // width of 97 must read as 97.
        const TextureInfo info = r.GetTextureInfo(r.LoadTexture(badge, w, w));
        EXPECT_EQ(info.width, w) << "the asked size is reported, not the raster's";
        EXPECT_EQ(info.height, w);
    }
}

TEST(SdlRendererPictures, CacheKeepsItsBudgetAndWhatTheFrameDraws) {
    ScratchDir dir("picture-budget");
    HeadlessBackend::Options options = SmallScreen(true);
    // The largest frame holds the resident's 8 KiB, a 128 x 64 raster of 32 KiB and its greyed
    // twin of another 32 KiB, which makes 72. A budget below that could not hold, since what a
    // frame draws has to stay.
    constexpr std::size_t BUDGET = 96 * 1024;  // above one frame's 72 KiB
    options.pictureCacheBytes = BUDGET;
    HeadlessBackend backend(dir.Str(), options);
    SdlRenderer& r = backend.Renderer();
    const std::string badge = FIXTURES + "/badge.svg", halves = FIXTURES + "/halves.svg";

    const TextureHandle resident = r.LoadTexture(halves, 60, 30);  // 64 x 32 pixels: 8 KiB
    // Its 20 x 20 is a size the loop does not ask for, as width 20 comes with height 15 there, so
    // nothing refreshes it while the others push it out.
    const TextureHandle firstOfStream = r.LoadTexture(badge, 20, 20);
    PictureFrames frames{r};
    for (int w = 20; w < 120; ++w) {
        frames.Draw(badge, w, w / 2 + 5, w % 3 == 0, resident);
        // Checked after each frame, not just at the end, so a passing overshoot is caught too.
        ASSERT_LE(r.CachedPictureBytes(), BUDGET) << w;
    }
    EXPECT_GT(r.CachedPictureBytes(), BUDGET / 2) << "the budget is used, not emptied";

    // Drawn every frame: never evicted, so drawing it again rasterises nothing.
    const std::size_t made = r.PictureRasterisations();
    // The same path and size as `resident`, hence the same cached raster.
    frames.Draw(halves, 60, 30);
    EXPECT_EQ(r.PictureRasterisations(), made);
    // Evicted long ago, yet its handle still draws: the raster is made again.
    EXPECT_EQ(r.GetTextureInfo(firstOfStream).width, 20);
    r.BeginFrame(BLACK);
    // The handle's size is 20 x 20, but the quad stretches it over the whole screen, which puts
    // the badge's middle at 60,100.
    Quad(0, 0, 120, 200, WHITE).Draw(r, firstOfStream);
    r.EndFrame();
    // One more and not two: the plain raster is enough, as no greyed twin is drawn.
    EXPECT_EQ(r.PictureRasterisations(), made + 1);
    ASSERT_TRUE(r.SaveScreenshot(dir.File("again.png")));
    ExpectNear(Picture(dir.File("again.png")).At(60, 100), {0x20, 0x60, 0xd0, 255}, 8, "the badge's triangle");
}

TEST_P(ScreenshotTest, PreparedPictureServesItsSmallerDrawsWithoutRasterising) {
    ScratchDir dir("prepared");
    HeadlessBackend backend(dir.Str(), SmallScreen(GetParam()));
    SdlRenderer& r = backend.Renderer();
    const std::string badge = FIXTURES + "/badge.svg";
    r.PreparePicture(badge, 120, 120);
    // The recording run ends here: preparing does nothing in that mode, so the counts below would
    // not apply.
    if (!GetParam()) {
        EXPECT_FALSE(r.PreparesPictures());
        EXPECT_EQ(r.PictureRasterisations(), 0u) << "a recording renderer makes pixels only for screenshots";
        return;
    }
    EXPECT_TRUE(r.PreparesPictures());
    ASSERT_EQ(r.PictureRasterisations(), 1u);
    // Growing in from a tenth of its size to its full size, greyed on the way once.
    PictureFrames frames{r};
    // 28 square sizes from 12 to 120. They share the proportions of the prepared 120 x 120 raster,
    // which is scaled down for them, so the count stays at 1.
    for (int w = 12; w <= 120; w += 4) frames.Draw(badge, w, w);
    EXPECT_EQ(r.PictureRasterisations(), 1u);
    // 120 x 200 would need the square raster stretched out of shape, so it gets one of its own.
    frames.Draw(badge, 120, 200);
    EXPECT_EQ(r.PictureRasterisations(), 2u) << "other proportions are rasterised as before";
    // The screenshot shows the last finished frame, so the square badge is drawn once more after
    // the tall one.
    frames.Draw(badge, 120, 120);
    ASSERT_TRUE(r.SaveScreenshot(dir.File("f.png")));
    // The middle of the badge, as the budget test finds it in a 120 x 200 box.
    ExpectNear(Picture(dir.File("f.png")).At(60, 60), {0x20, 0x60, 0xd0, 255}, 8, "the badge's triangle");
}

TEST(SdlRendererPictures, FrameLargerThanTheBudgetStillDrawsWhole) {
    ScratchDir dir("over-budget");
    HeadlessBackend::Options options = SmallScreen(false);
    // No raster fits into one byte, so each picture of the frame goes over the budget and has to
    // be kept until it is drawn.
    options.pictureCacheBytes = 1;
    HeadlessBackend backend(dir.Str(), options);
    SdlRenderer& r = backend.Renderer();
    const std::string halves = FIXTURES + "/halves.svg";
    r.BeginFrame(BLACK);
    Quad(0, 0, 120, 100, WHITE).Draw(r, r.LoadTexture(halves, 120, 100));
    Quad(0, 100, 120, 200, WHITE).Draw(r, r.LoadTexture(halves, 60, 50), true);
    r.EndFrame();
    EXPECT_EQ(r.PictureRasterisations(), 0u) << "a renderer that only records makes no pixels for sized boxes";
    EXPECT_EQ(r.LoadTexture(FIXTURES + "/no-such.svg", 60, 50), 0u) << "a missing file is still found missing at once";
    ASSERT_TRUE(r.SaveScreenshot(dir.File("f.png")));
    // The three are the 120 x 100 picture, the 60 x 50 one and the greyed twin of the latter. A
    // picture evicted and remade within the replay would raise the count.
    EXPECT_EQ(r.PictureRasterisations(), 3u) << "replayed: each picture and the greyed twin made once";
    Picture pic(dir.File("f.png"));
    ExpectNear(pic.At(20, 50), {255, 0, 0, 255}, 2, "first picture");
    const Rgba grey = pic.At(20, 150);
    EXPECT_EQ(grey.r, grey.b) << "second picture, greyed";
    EXPECT_NEAR(grey.r, 76, 3);
}

// The bucketed picture, drawn a little scaled down, looks like the one rasterised at the size.
TEST(SdlRendererPictures, BucketedPictureLooksLikeTheExactOne) {
    const struct {
        int w, h;
    } sizes[] = {{100, 100}, {70, 45}, {33, 90}, {118, 118}};
    for (const auto& size : sizes) {
        std::vector<std::string> shots;
        // The exact run comes first, so shots[0] is the reference and shots[1] the bucketed
        // picture.
        for (bool buckets : {false, true}) {
            ScratchDir dir(std::string("bucket-look-") + (buckets ? "b" : "x") + std::to_string(size.w));
            HeadlessBackend::Options options = SmallScreen(true);
            options.pictureBuckets = buckets;
            HeadlessBackend backend(dir.Str(), options);
            SdlRenderer& r = backend.Renderer();
            r.BeginFrame(BLACK);
            // Placed one pixel in and two down. The comparison loops below start at the same
            // offset and cover just the picture.
            Quad(1, 2, 1.0f + size.w, 2.0f + size.h, WHITE).Draw(r, r.LoadTexture(FIXTURES + "/badge.svg", size.w, size.h));
            r.EndFrame();
            ASSERT_TRUE(r.SaveScreenshot(dir.File("f.png")));
            // The scratch directory goes at the end of this round, so the frame is copied out of
            // it to be compared after both runs.
            shots.push_back(std::filesystem::temp_directory_path() / ("quillory-bucket-" + std::to_string(::getpid()) + (buckets ? "b.png" : "x.png")));
            std::filesystem::copy_file(dir.File("f.png"), shots.back(), std::filesystem::copy_options::overwrite_existing);
        }
        Picture exact(shots[0]), bucketed(shots[1]);
        ASSERT_EQ(exact.Width(), bucketed.Width());
        long total = 0, far = 0;
        for (int y = 2; y < 2 + size.h; ++y) {
            for (int x = 1; x < 1 + size.w; ++x) {
                const Rgba a = exact.At(x, y), b = bucketed.At(x, y);
                // The channel that differs most stands for the pixel, so a shift in one colour is
                // not averaged away by the other two.
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                total += d;
                // Adds 1 for a pixel more than 48 apart. The check below allows one pixel in a
                // hundred, which is 100 for the 100 x 100 size.
                far += d > 48;
            }
        }
        const double mean = double(total) / (size.w * size.h);
        EXPECT_LT(mean, 5.0) << size.w << "x" << size.h;
        // Only anti-aliased edges differ by much, by a fraction of a pixel's position.
        EXPECT_LE(far * 100, long(size.w) * size.h) << size.w << "x" << size.h;
        // These copies lie outside any ScratchDir and have to be removed by hand.
        for (const std::string& shot : shots) std::filesystem::remove(shot);
    }
}

// A wrap of 0 sets no width limit; newlines still break the line. The font is read from the fixed
// system path in FONT, so the text tests need that file on the machine.
TextStyle Style(int size = 32, bool bold = false, int wrap = 0) {
    TextStyle style;
    style.fontPath = FONT;
    style.pixelSize = size;
    style.bold = bold;
    style.wrapWidth = wrap;
    return style;
}

TEST(SdlRendererText, MeasureGrowsWithTheTextAndMatchesTheTexture) {
    ScratchDir dir("text");
    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    int lastWidth = 0, height = 0;
    // Each text begins with the one before it, so the width has to grow at every step.
    for (const std::string text : {"1", "12", "123", "1234 points", "1234 points, and more"}) {
        const TextureInfo m = r.MeasureText(Style(), text);
        EXPECT_GT(m.width, lastWidth) << text;
        // The first round sets the height and the others must match it. A line's height comes from
        // the font and not from the letters, so the p in points does not make it taller.
        if (height == 0) height = m.height;
        EXPECT_EQ(m.height, height) << text;
        const TextureHandle h = r.RenderText(Style(), text);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(r.GetTextureInfo(h).width, m.width) << text;
        EXPECT_EQ(r.GetTextureInfo(h).height, m.height) << text;
        lastWidth = m.width;
    }
    EXPECT_GT(r.MeasureText(Style(64), "123").width, r.MeasureText(Style(32), "123").width);
    EXPECT_GT(r.MeasureText(Style(32, true), "Best score").width, r.MeasureText(Style(32), "Best score").width);
}

// A renderer that only records measures a text and makes its pixels when a screenshot needs
// them: the same size and the same pixels as one that renders it at once.
TEST(SdlRendererText, RecordedTextHasTheRenderedSizeAndPixels) {
    struct Outcome {
        TextureInfo size;
        std::vector<Rgba> pixels;
    };
    // Returns its results by value, because the directory and the backend are gone when it ends.
    auto run = [](bool renderFrames) {
        ScratchDir dir(renderFrames ? "text-raster" : "text-replay");
        HeadlessBackend backend(dir.Str(), SmallScreen(renderFrames));
        SdlRenderer& r = backend.Renderer();
        Outcome out;
        const TextureHandle score = r.RenderText(Style(), "1234");
        out.size = r.GetTextureInfo(score);
        r.BeginFrame(BLACK);
        // The quad has the text's own size, so it is drawn pixel for pixel and no scaling blurs
        // the comparison.
        Quad(0, 0, static_cast<float>(out.size.width), static_cast<float>(out.size.height), WHITE).Draw(r, score);
        r.EndFrame();
        const std::string png = dir.File("text.png");
        EXPECT_TRUE(r.SaveScreenshot(png));
        Picture pic(png);
        for (int y = 0; y < out.size.height; ++y)
            for (int x = 0; x < out.size.width; ++x) out.pixels.push_back(pic.At(x, y));
        return out;
    };
    const Outcome rendered = run(true), recorded = run(false);
    EXPECT_EQ(recorded.size.width, rendered.size.width);
    EXPECT_EQ(recorded.size.height, rendered.size.height);
    ASSERT_EQ(recorded.pixels.size(), rendered.pixels.size());
    int lit = 0, differ = 0;
    for (std::size_t i = 0; i < rendered.pixels.size(); ++i) {
        // Counts bright pixels, as two blank frames would also be equal. The text is white on
        // black, so the red channel alone is enough for both counts.
        lit += rendered.pixels[i].r > 128 ? 1 : 0;
        differ += rendered.pixels[i].r != recorded.pixels[i].r ? 1 : 0;
    }
    EXPECT_GT(lit, 20) << "the text shows";
    EXPECT_EQ(differ, 0);
}

TEST(SdlRendererText, WrapsAtTheWidthAndAtNewlines) {
    ScratchDir dir("wrap");
    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    const std::string sentence = "Drag a piece onto the board to place it";
    const TextureInfo line = r.MeasureText(Style(), sentence);
    const TextureInfo wrapped = r.MeasureText(Style(32, false, 200), sentence);
    EXPECT_LE(wrapped.width, 200);
    // The sentence needs at least three lines at a width of 200, and each is as tall as the
    // unwrapped one.
    EXPECT_GE(wrapped.height, 3 * line.height);
    const TextureHandle h = r.RenderText(Style(32, false, 200), sentence);
    EXPECT_EQ(r.GetTextureInfo(h).width, wrapped.width);
    EXPECT_EQ(r.GetTextureInfo(h).height, wrapped.height);
    // No wrap width is set here, so the break comes from the newline alone. The width is that of
    // the longer line, hence less than both words side by side.
    const TextureInfo twoLines = r.MeasureText(Style(), "Game\nover");
    EXPECT_GE(twoLines.height, 2 * line.height);
    EXPECT_LT(twoLines.width, r.MeasureText(Style(), "Game over").width);
}

TEST(SdlRendererText, EmptyTextIsAnInvisibleTextureAndAMissingFontFails) {
    ScratchDir dir("text-edge");
    HeadlessBackend backend(dir.Str(), SmallScreen(true));
    SdlRenderer& r = backend.Renderer();
    const TextureHandle empty = r.RenderText(Style(), "");
    ASSERT_NE(empty, 0u);  // 0 would draw a filled block
    EXPECT_EQ(r.GetTextureInfo(empty).width, 0);
    EXPECT_EQ(r.MeasureText(Style(), "").width, 0);
    // Empty text has no width but still a height, so a line without text keeps its place in a
    // layout.
    EXPECT_GT(r.MeasureText(Style(), "").height, 0);

    r.BeginFrame(BLACK);
    Quad(0, 0, 120, 200, WHITE).Draw(r, empty);
    r.EndFrame();
    ASSERT_TRUE(r.SaveScreenshot(dir.File("f.png")));
    // The white quad was drawn with the empty text's handle. Uniform means it left no mark on the
    // black frame.
    EXPECT_TRUE(Picture(dir.File("f.png")).Uniform());

    LogCapture capture;
    TextStyle missing = Style();
    missing.fontPath = dir.File("nope.ttf");
    // A font that cannot be opened gives handle 0 for the texture and width 0 for the measurement.
    EXPECT_EQ(r.RenderText(missing, "x"), 0u);
    EXPECT_EQ(r.MeasureText(missing, "x").width, 0);
}

TEST(SdlRendererText, CacheStaysInItsBytesAndAnEvictedTextDrawsAgain) {
    ScratchDir dir("lru");
    HeadlessBackend::Options options = SmallScreen(true);
    options.textCacheBytes = 48 * 1024;  // a handful of short texts at this size
    HeadlessBackend backend(dir.Str(), options);
    SdlRenderer& r = backend.Renderer();

    const TextureHandle title = r.RenderText(Style(), "Quillory");
    const TextureHandle best = r.RenderText(Style(), "Best");  // shown once, then not for long
    Quad q(0, 0, 120, 40, WHITE);
    // 200 different scores push far more text through the cache than it can hold. The title is
    // drawn in every frame, while the text in `best` is not drawn at all until after the loop.
    for (int score = 1; score <= 200; ++score) {
        r.BeginFrame(BLACK);
        q.Draw(r, title);  // on screen every frame
        q.Draw(r, r.RenderText(Style(), std::to_string(score)));
        r.EndFrame();
        // Both limits are checked after each frame: the bytes against the budget, and the number
        // of texts so that many tiny ones cannot pile up either.
        ASSERT_LE(r.CachedTextBytes(), 48u * 1024);
        ASSERT_LT(r.CachedTextCount(), 20u);
    }
    EXPECT_NE(r.GetTextureInfo(best).width, 0) << "its size stays known while its pixels are gone";
    // Asking for an evicted text again finds its old handle and does not issue a second one.
    EXPECT_EQ(r.RenderText(Style(), "Best"), best) << "one handle per text";
    EXPECT_EQ(r.RenderText(Style(), "200"), r.RenderText(Style(), "200"));
    // The old handle draws its text again: made anew on this draw.
    const std::size_t renders = r.TextRenders();
    r.BeginFrame(BLACK);
    q.Draw(r, best);
    r.EndFrame();
    // Exactly one more render: drawing through the old handle brings its pixels back, and nothing
    // else has to be made.
    EXPECT_EQ(r.TextRenders(), renders + 1);
    ASSERT_TRUE(r.SaveScreenshot(dir.File("best.png")));
    EXPECT_FALSE(Picture(dir.File("best.png")).Uniform()) << "the evicted text is drawn, not blank";
}

}  // namespace
}  // namespace Brackle::Engine
