// Where a frame differs from the one before it: the rectangles a renderer that keeps its pixels
// redraws. The pixel check over a whole game is in the simulator tests; these are the cases.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/FrameRecord.h"

namespace Brackle::Engine {
namespace {

constexpr int SCREEN_W = 400, SCREEN_H = 800;

// A quad of the given texture and colour over [x, x + w) x [y, y + h).
void Quad(FrameRecord& f, TextureHandle texture, float x, float y, float w, float h, Color color = {}) {
    // The corners run around the quad, and the two triangles share the diagonal from corner 0 to
    // corner 2.
    const Vertex v[4] = {{x, y, 0, 0, color}, {x + w, y, 1, 0, color}, {x + w, y + h, 1, 1, color}, {x, y + h, 0, 1, color}};
    const int ix[6] = {0, 1, 2, 0, 2, 3};
    f.AddTriangles(texture, false, v, 4, ix, 6);
}

// A screen of a background and a row of small tiles, as most frames of the game look.
void Base(FrameRecord& f) {
    // The cases record into the same two frames again and again, so this depends on Begin dropping
    // the earlier draws.
    f.Begin({0.1f, 0.1f, 0.1f, 1});
    Quad(f, 1, 0, 0, SCREEN_W, SCREEN_H);
    // The tiles start at x = 20, 90, 160, 230 and 300; the cases below take their expected
    // rectangles from these.
    for (int i = 0; i < 5; ++i) Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), 600, 50, 50);
}

// One rectangle has to hold the whole area; two that cover it only together do not count.
bool Covers(const std::vector<DamageRect>& rects, int x, int y, int w, int h) {
    for (const DamageRect& r : rects)
        if (r.x <= x && r.y <= y && r.x + r.w >= x + w && r.y + r.h >= y + h) return true;
    return false;
}

TEST(FindDamage, CoversWhatChangedAtItsOldAndNewPlaceAndLittleElse) {
    struct Case {
        const char* what;
        std::function<void(FrameRecord&)> after;
        // The expected result of FindDamage: true when redrawing rectangles is enough, false when
        // the whole frame has to be drawn.
        bool partial;
        // Rectangles that must be covered, and the most pixels the damage may hold.
        std::vector<DamageRect> mustCover;
        long long maxArea;
    };
    const Case cases[] = {
        {"nothing changed", [](FrameRecord& f) { Base(f); }, true, {}, 0},
        {"a tile moved",
         [](FrameRecord& f) {
             f.Begin({0.1f, 0.1f, 0.1f, 1});
             Quad(f, 1, 0, 0, SCREEN_W, SCREEN_H);
             // Tile 2, at x = 160, goes from y = 600 up to 500. Old and new place together span 50
             // by 150 pixels, and the limit of 60 by 160 leaves a small margin around them.
             for (int i = 0; i < 5; ++i) Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), i == 2 ? 500.0f : 600.0f, 50, 50);
         },
         true, {{160, 600, 50, 50}, {160, 500, 50, 50}}, 60 * 160},
        {"a tile recoloured",
         [](FrameRecord& f) {
             f.Begin({0.1f, 0.1f, 0.1f, 1});
             Quad(f, 1, 0, 0, SCREEN_W, SCREEN_H);
             for (int i = 0; i < 5; ++i)
                 Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), 600, 50, 50, i == 4 ? Color{1, 0, 0, 1} : Color{});
         },
         true, {{300, 600, 50, 50}}, 60 * 60},
        {"a popup card appears on top",
         [](FrameRecord& f) {
             Base(f);
             Quad(f, 3, 100, 100, 200, 150);
         },
         true, {{100, 100, 200, 150}}, 210 * 160},
        {"a tile disappears, the rest shift down the list",
         [](FrameRecord& f) {
             f.Begin({0.1f, 0.1f, 0.1f, 1});
             Quad(f, 1, 0, 0, SCREEN_W, SCREEN_H);
             // Without tile 0 each later tile sits one place earlier in the list. Comparing draws
             // by position alone would damage the whole row, far over the limit of about one tile.
             for (int i = 1; i < 5; ++i) Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), 600, 50, 50);
         },
         true, {{20, 600, 50, 50}}, 60 * 60},
        {"a draw's clip changed",
         [](FrameRecord& f) {
             f.Begin({0.1f, 0.1f, 0.1f, 1});
             Quad(f, 1, 0, 0, SCREEN_W, SCREEN_H);
             for (int i = 0; i < 4; ++i) Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), 600, 50, 50);
             // The last tile has the same vertices as in Base; only the clip, which keeps its left
             // 20 pixels, tells the two frames apart.
             f.AddClip(300, 600, 20, 50);
             Quad(f, 2, 300, 600, 50, 50);
         },
         true, {{300, 600, 50, 50}}, 60 * 60},
        {"another clear colour", [](FrameRecord& f) {
             Base(f);
             // Starts the frame over after Base, so it ends up empty with a different clear
             // colour, which touches every pixel.
             f.Begin({1, 1, 1, 1});
         }, false, {}, 0},
        {"the background changed", [](FrameRecord& f) {
             f.Begin({0.1f, 0.1f, 0.1f, 1});
             // The background fills the screen, so a new texture on it leaves nothing to save by
             // redrawing rectangles.
             Quad(f, 4, 0, 0, SCREEN_W, SCREEN_H);
             for (int i = 0; i < 5; ++i) Quad(f, 2, 20.0f + 70.0f * static_cast<float>(i), 600, 50, 50);
         }, false, {}, 0},
    };
    FrameRecord before, after;
    // Reused between cases, so rectangles left from an earlier case would show up as too much
    // area.
    std::vector<DamageRect> damage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Base(before);
        c.after(after);
        ASSERT_EQ(FindDamage(before, after, SCREEN_W, SCREEN_H, damage), c.partial);
        if (!c.partial) continue;
        long long area = 0;
        for (const DamageRect& r : damage) {
            // Widened before multiplying. Rectangles that overlap are counted twice, so repeated
            // drawing also uses up the limit.
            area += static_cast<long long>(r.w) * r.h;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= SCREEN_W && r.y + r.h <= SCREEN_H) << "off the screen";
        }
        for (const DamageRect& r : c.mustCover) EXPECT_TRUE(Covers(damage, r.x, r.y, r.w, r.h)) << r.x << "," << r.y;
        EXPECT_LE(area, c.maxArea);
    }
}

TEST(FindDamage, TwoOverlappingDrawsThatSwapOrderDamageTheirOverlap) {
    FrameRecord before, after;
    before.Begin({});
    Quad(before, 5, 10, 10, 40, 40);
    Quad(before, 6, 30, 30, 40, 40);
    after.Begin({});
    Quad(after, 6, 30, 30, 40, 40);
    Quad(after, 5, 10, 10, 40, 40);
    std::vector<DamageRect> damage;
    ASSERT_TRUE(FindDamage(before, after, SCREEN_W, SCREEN_H, damage));
    // The quads cover 10 to 50 and 30 to 70 on both axes, so they share the 20 by 20 square at 30,
    // 30. Both frames hold the same draws, and only their order changes which one is on top there.
    EXPECT_TRUE(Covers(damage, 30, 30, 20, 20));
}

TEST(FindDamage, ManyScatteredChangesAreMergedIntoAFewRectangles) {
    FrameRecord before, after;
    before.Begin({});
    after.Begin({});
    for (int i = 0; i < 40; ++i) {
        // The remainders scatter the quads over the screen: the first three start at (0, 0), (97,
        // 53) and (194, 106). Each then moves one pixel to the right, which makes forty small
        // changes.
        const float x = static_cast<float>((i * 97) % 380), y = static_cast<float>((i * 53) % 780);
        Quad(before, 7, x, y, 4, 4);
        Quad(after, 7, x + 1, y, 4, 4);
    }
    std::vector<DamageRect> damage;
    // Either a few rectangles or the whole frame; never forty passes over the frame.
    if (FindDamage(before, after, SCREEN_W, SCREEN_H, damage)) {
        EXPECT_LE(damage.size(), 8u);
    }
}

}  // namespace
}  // namespace Brackle::Engine
