// Effects on the headless runtime: the glimmet flight path and its arrivals (which feed the
// displayed score), the score text, stars and rotation icons with their timings, named effects
// and their pools, and the combo/streak banner with its queue and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/Helper.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Text.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "session/ScoreManager.h"
#include "session/ThemeManager.h"
#include "ui/effects/BonusInfo.h"
#include "ui/effects/EffectViews.h"
#include "ui/effects/FxFixture.h"
#include "ui/effects/GlimmetFlight.h"
#include "sound/SoundViews.h"

namespace FxTests {
namespace {

using namespace Brackle::Engine;
using namespace Brackle::Quillory::Main;

// ---- The flight path on its own.

TEST(GlimmetFlightPlan, BulgeSideFollowsTheParityOfTheRoundedFactor) {
    // Halves round to even: 500.5 → 500 (even), 501.5 → 502 (even), 502.5 → 502 (even).
    const std::vector<std::pair<float, float>> cases = {
        {500.0f, -1}, {501.0f, +1}, {500.5f, -1}, {501.5f, -1}, {502.5f, -1}, {501.4f, +1}, {501.6f, -1}, {699.5f, -1},
    };
    // An odd rounded factor gives +1 and an even one -1. The half values tell rounding to even
    // from rounding up: 500.5 and 502.5 would round up to 501 and 503, both odd, and give +1.
    // 699.5 becomes 700 at the upper end of the range.
    for (auto [factor, side] : cases) EXPECT_EQ(BulgeSide(factor), side) << factor;
}

// The random source is a parameter of PlanGlimmetFlight, so this test feeds it fixed draws and can
// compare the control points and the flight time with values worked out by hand.
TEST(GlimmetFlightPlan, ControlPointsAndTimeFromTheConfig) {
    const GlimmetsEffectConfig cfg;  // duration 0.45, lengthEffectFactor 0.1, addInTime 0.15, 0.001
    // The bulge scale is (distance × 0.1)², here 100² = 1e4, so a draw of 501 pushes p1 out by 501
    // × 1e4. The time is (0.45 + k × 0.15) × (distance × 0.001)²: at distance 1000, k = 2 gives
    // 0.75 s. p1 takes the start's depth and p2 the target's.
    struct Case {
        Vector3 p0, p3;
        float a, b, a2, b2;  // what the random draws return, in call order
        float k;
        Vector3 p1, p2;
        float time;
    };
    // (0,0) → (0,1000): u = (0,1), n = (1,0), m = (100², 0): the bulge is purely sideways.
    // (0,0) → (1000,0): u = (1,0), n = (0,−1), m = (0, −100²): purely vertical, no side factor.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 1000, 0}, 501, 600, 201, -300, 0, {501 * 1e4f, 0, 0}, {201 * 1e4f, 1000, 0}, 0.45f},
        {{0, 0, 0}, {0, 1000, 0}, 500, 600, 200, -300, 2, {-500 * 1e4f, 0, 0}, {-200 * 1e4f, 1000, 0}, 0.75f},
        {{0, 0, 5}, {1000, 0, 7}, 501, 600, 201, -300, 0, {0, -600 * 1e4f, 5}, {1000, 300 * 1e4f, 7}, 0.45f},
        // Start and target coincide: no bulge, no flight time.
        {{3, 4, 0}, {3, 4, 0}, 501, 600, 201, -300, 1, {3, 4, 0}, {3, 4, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<float, float>> ranges;
        std::vector<float> draws = {c.a, c.b, c.a2, c.b2};
        std::size_t next = 0;
        // Records the range asked for and hands out the prepared draws in call order. Four draws
        // are expected in each case, even where the bulge is purely vertical or the distance is
        // zero, so a change in their number or order shows up here.
        const GlimmetFlight f = PlanGlimmetFlight(c.p0, c.p3, cfg, c.k, [&](float lo, float hi) {
            ranges.emplace_back(lo, hi);
            return draws[next++];
        });
        ASSERT_EQ(ranges.size(), 4u);
        EXPECT_EQ(ranges[0], (std::pair<float, float>{500, 700}));
        EXPECT_EQ(ranges[1], (std::pair<float, float>{500, 700}));
        EXPECT_EQ(ranges[2], (std::pair<float, float>{200, 400}));
        EXPECT_EQ(ranges[3], (std::pair<float, float>{-400, -200})) << "second vertical factor is negated";
        // The coordinates reach about 6 million, where neighbouring floats are half a unit apart,
        // hence the tolerance of 1.
        EXPECT_NEAR(f.p1.x, c.p1.x, 1.0f);
        EXPECT_NEAR(f.p1.y, c.p1.y, 1.0f);
        EXPECT_EQ(f.p1.z, c.p1.z);
        EXPECT_NEAR(f.p2.x, c.p2.x, 1.0f);
        EXPECT_NEAR(f.p2.y, c.p2.y, 1.0f);
        EXPECT_EQ(f.p2.z, c.p2.z);
        EXPECT_NEAR(f.time, c.time, 1e-5f);
        // The curve has to hit both ends exactly, without a tolerance, so a glimmet neither jumps
        // when it starts nor stops beside its target.
        EXPECT_EQ(BezierPoint(f, 0), c.p0);
        EXPECT_EQ(BezierPoint(f, 1), c.p3);
    }
}

// Passing GLIMMET_BULGE_UNIT measures the distance for the bulge in larger units. Without it, as
// in the test above, a 1000 px flight would bulge by millions of pixels.
TEST(GlimmetFlightPlan, OnScreenDistancesBulgeByWorldUnitsAndStayOnScreen) {
    const GlimmetsEffectConfig cfg;
    // Turns the four ranges into fixed draws: 501 for both ranges starting at 500, and the lower
    // end, 200 or -400, for the others. The first sideways factor is therefore odd and the second
    // even, which puts the two control points on opposite sides.
    auto fixed = [](float lo, float) { return lo == 500 ? 501.0f : lo; };
    // 1000 px are 1000 / 192 world units: s = (5.208 × 0.1)² = 0.2713.
    const GlimmetFlight f = PlanGlimmetFlight({0, 0, 0}, {0, 1000, 0}, cfg, 0, fixed, GLIMMET_BULGE_UNIT);
    const float s = (1000.0f / GLIMMET_BULGE_UNIT * 0.1f) * (1000.0f / GLIMMET_BULGE_UNIT * 0.1f);
    EXPECT_NEAR(f.p1.x, 501 * s, 1e-3f);
    EXPECT_NEAR(f.p2.x, -200 * s, 1e-3f) << "200 rounds to an even number: the other side";
    EXPECT_NEAR(f.time, 0.45f, 1e-5f) << "the flight time keeps the distance in pixels";
    float widest = 0;
    // Samples the curve at 101 points. With p1.x near 136 and p2.x near -54, the widest point is
    // about 50 px from the straight line, well inside the two limits below.
    for (int i = 0; i <= 100; ++i) widest = std::max(widest, std::fabs(BezierPoint(f, static_cast<float>(i) / 100).x));
    EXPECT_GT(widest, 20.0f) << "a visible curve";
    EXPECT_LT(widest, 300.0f) << "that stays near its path";
}

TEST(GlimmetFlightPlan, BothSidesAboutEquallyOftenAndDrawsStayInTheClosedRange) {
    // A fixed seed makes the 2000 draws the same in every run, so the share of each side cannot
    // fail by chance. The generator is shared, which is why Reseed follows the loop.
    Random::Seed(7);
    const GlimmetsEffectConfig cfg;
    int right1 = 0, right2 = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        const GlimmetFlight f = PlanGlimmetFlight({0, 0, 0}, {0, 1000, 0}, cfg, 0, RandomRangeInclusive);
        right1 += f.p1.x > 0;
        right2 += f.p2.x > 0;
        // Dividing by the bulge scale 1e4 gives back the drawn factor without its side. The small
        // tolerance covers the float rounding of that round trip.
        const float a = std::fabs(f.p1.x) / 1e4f, a2 = std::fabs(f.p2.x) / 1e4f;
        ASSERT_GE(a, 500 - 1e-3f);
        ASSERT_LE(a, 700 + 1e-3f);
        ASSERT_GE(a2, 200 - 1e-3f);
        ASSERT_LE(a2, 400 + 1e-3f);
    }
    Random::Reseed();
    // Each side may take between 800 and 1200 of the 2000 flights. p1 and p2 choose their sides
    // from separate draws, so both are counted.
    EXPECT_GT(right1, n * 4 / 10);
    EXPECT_LT(right1, n * 6 / 10);
    EXPECT_GT(right2, n * 4 / 10);
    EXPECT_LT(right2, n * 6 / 10);
    EXPECT_EQ(RandomRangeInclusive(3, 3), 3) << "an empty range gives its end";
}

// ---- Effects through the manager.

class EffectsTest : public FxFixture {
protected:
    // Builds a canvas with the three places effects fly to and an effect manager on top of it. The
    // frame at the end lets the manager start before a test spawns anything.
    EffectsTest() : FxFixture("effects") {
        canvasRoot = GameObject::Create("Canvas");
        canvasRoot->AddComponent<Canvas>();
        auto place = [this](const char* name, Vector2 at) {
            auto* go = GameObject::Create(name, canvasRoot);
            go->transform()->sizeDelta = {100, 100};
            go->transform()->anchoredPosition = at;
            return go->transform();
        };
        EffectDestinations d;
        d.scoreDisplay = place("Score", {0, 800});
        d.starBox = place("StarBox", {-400, 800});
        d.rotateCounter = place("RotateCounter", {400, -800});
        destinations = d;
        effects = BuildEffectManager(canvasRoot, d);
        Frames(1);
    }

    // Local position of a destination in the effect layer's space.
    Vector3 InLayer(RectTransform* t) const {
        return effects->ParentEffect()->transform()->InverseTransformPoint(t->Position());
    }
    // The inverse of InLayer. Spawn calls take world positions, while the tests lay out their
    // starting points in the layer's own space.
    Vector3 LayerToWorld(Vector3 local) const { return effects->ParentEffect()->transform()->TransformPoint(local); }

    GameObject* canvasRoot = nullptr;
    EffectDestinations destinations;
    EffectManager* effects = nullptr;
};

TEST_F(EffectsTest, GlimmetsFlyToTheScoreAndEachArrivalAddsItsPortionOfTheMove) {
    // A move worth 10 points released three glimmets: the display catches up 4, 3, 3.
    // The score sparkles through the effects layer it is linked to, as in the game.
    auto links = std::make_shared<SessionLinks>();
    links->sessionEffects = effects;
    auto* score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>(links);
    // Runs a frame so that the ScoreManager has started before its state is filled in by hand.
    Frames(1);
    score->state.score = 10;
    score->state.scoreGet = 10;
    score->state.glimmetCount = 3;
    score->state.scoreUI = 0;
    std::vector<int> shown;
    // The arrival signal is the only link between the flights and the score: the manager reports a
    // landing, and this handler makes the score step and records the value shown after it.
    const auto arrivalConnection = effects->onGlimmetArrived.Connect([&] {
        score->PlayEffectScore();
        shown.push_back(score->state.scoreUI);
    });

    auto glimmetTemplate = MakeGlimmetTemplate("art/creature_meadow_1_round.svg");
    auto* source = glimmetTemplate->GetComponent<TileScoreEffect>();
    const Vector3 target = InLayer(destinations.scoreDisplay);
    // Nearer glimmets land first; the one on the display itself lands at once.
    const std::vector<Vector3> starts = {target, target + Vector3{0, -600, 0}, target + Vector3{0, -1500, 0}};
    std::vector<TileScoreEffect*> flying;
    for (const Vector3& local : starts) {
        // The first spawn under a name creates its pool with three elements, so these three
        // flights use it up exactly.
        TileScoreEffect* g = effects->GlimmetSpawn("glimmet_1", source, LayerToWorld(local));
        ASSERT_NE(g, nullptr);
        g->PlayEffect(1.0f);
        flying.push_back(g);
    }
    EXPECT_EQ(flying[0]->Flight().time, 0.0f);
    // The argument 1 of PlayEffect adds one step of 0.15 s to the base time: (0.45 + 0.15) × (600
    // × 0.001)² = 0.216 s. At 1500 px the square is 2.25 and the flight takes 1.35 s.
    EXPECT_NEAR(flying[1]->Flight().time, 0.6f * 0.36f, 1e-4f);
    EXPECT_NEAR(flying[2]->Flight().time, 0.6f * 2.25f, 1e-4f);

    Frames(1);
    EXPECT_EQ(shown, (std::vector<int>{4})) << "a zero-length flight still makes its score step";
    EXPECT_FALSE(flying[0]->gameObject()->activeSelf());
    // After one step the glimmet faces along its path.
    const Vector3 p0 = starts[2];
    const Vector3 now = flying[2]->transform()->LocalPosition();
    EXPECT_NEAR(flying[2]->transform()->localEulerAngles.z, Helper::AngleFromDirUI(FlightHeading(p0, now)), 1e-3f);
    EXPECT_TRUE(flying[2]->IsFlying());

    float widest = 0;
    // With the frame above this makes 16 frames, about 0.267 s, so the second glimmet, due at
    // 0.216 s, has landed and the last one is still in the air.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(flying[2]->transform()->LocalPosition().x - target.x));
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 7}));
    // 88 frames in all, about 1.47 s, which is past the last landing at 1.35 s.
    for (int i = 0; i < 72; ++i) {
        Frames(1);
        // Samples only while the glimmet is in use; after landing it belongs to the pool again and
        // its position no longer describes the flight.
        if (flying[2]->gameObject()->activeSelf())
            widest = std::max(widest, std::fabs(flying[2]->transform()->LocalPosition().x - target.x));
    }
    EXPECT_GT(widest, 10.0f) << "the flight curves";
    EXPECT_LT(widest, 540.0f) << "and stays on the screen";
    EXPECT_EQ(shown, (std::vector<int>{4, 7, 10}));
    const Vector3 landed = flying[2]->transform()->LocalPosition();
    EXPECT_NEAR(landed.x, target.x, 0.01f);
    EXPECT_NEAR(landed.y, target.y, 0.01f);
    for (auto* g : flying) EXPECT_FALSE(g->gameObject()->activeSelf());
    // The three steps add up to the whole move, 4 + 3 + 3 = 10, so no points are left waiting to
    // be shown.
    EXPECT_EQ(score->state.scoreGet, 0);

    // Every arrival also played the score explosion on the display.
    ASSERT_TRUE(effects->normalEffectPools.contains(effects->scoreExplosionName));
    // All three came back: the pool (3 made in advance) made none extra.
    EXPECT_EQ(effects->glimmetPools.at("glimmet_1")->IdleCount(), 3);
}

TEST_F(EffectsTest, AGlimmetHiddenInFlightReturnsWithoutAScoreStep) {
    int arrivals = 0;
    const auto arrivalConnection = effects->onGlimmetArrived.Connect([&] { ++arrivals; });
    auto glimmetTemplate = MakeGlimmetTemplate("art/creature_meadow_1_round.svg");
    TileScoreEffect* g = effects->GlimmetSpawn("glimmet_1", glimmetTemplate->GetComponent<TileScoreEffect>(),
                                               LayerToWorld(InLayer(destinations.scoreDisplay) + Vector3{0, -900, 0}));
    // At 900 px without added time the flight lasts 0.45 × 0.81, about 0.36 s. Three frames are
    // 0.05 s, so the glimmet is hidden well before it would land.
    g->PlayEffect(0);
    Frames(3);
    g->gameObject()->SetActive(false);
    Seconds(2);
    EXPECT_EQ(arrivals, 0);
    // Deactivating the object is what returns it to its pool, whether it has landed or not. The
    // two seconds above would have shown a late arrival if the flight had gone on.
    EXPECT_EQ(effects->glimmetPools.at("glimmet_1")->IdleCount(), 3);
}

TEST_F(EffectsTest, NamedPoolsAreKeyedByNameAndGrowWhenEmpty) {
    auto first = MakeGlimmetTemplate("art/creature_meadow_1_round.svg");
    auto second = MakeGlimmetTemplate("art/creature_meadow_2_square.svg");
    auto* a = first->GetComponent<TileScoreEffect>();
    auto* b = second->GetComponent<TileScoreEffect>();

    TileScoreEffect* g1 = effects->GlimmetSpawn("kind", a, {});
    auto& pool = *effects->glimmetPools.at("kind");
    EXPECT_EQ(pool.IdleCount(), 2) << "3 made in advance, one taken";
    // Same name, different template: the name alone selects the pool, so this takes the next idle
    // copy of the first template and the one passed here is ignored.
    TileScoreEffect* g2 = effects->GlimmetSpawn("kind", b, {});
    EXPECT_EQ(pool.source(), a) << "the first template serves the name";
    // The first of these takes the last idle element. The second finds none and gets a newly made
    // one, which brings the pool to four elements.
    std::vector<TileScoreEffect*> more = {effects->GlimmetSpawn("kind", a, {}), effects->GlimmetSpawn("kind", a, {})};
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_NE(more[1], nullptr) << "an empty pool makes a new element";
    for (auto* g : {g1, g2, more[0], more[1]}) {
        EXPECT_EQ(g->transform()->parent(), effects->ParentEffect()->transform());
        g->gameObject()->SetActive(false);
    }
    EXPECT_EQ(pool.IdleCount(), 4) << "pools never shrink";
    EXPECT_EQ(effects->GlimmetSpawn("unknown", nullptr, {}), nullptr) << "no template, no pool";
    EXPECT_FALSE(effects->glimmetPools.contains("unknown"));
}

// Each named effect has its own pool of three, filled on first use. One playing leaves two idle,
// and when it has finished it deactivates itself and the count is back at three.
TEST_F(EffectsTest, NamedEffectsPlayWhereAskedAndDeactivateThemselves) {
    effects->PlayScoreEffect();
    auto& scorePool = *effects->normalEffectPools.at(effects->scoreExplosionName);
    EXPECT_EQ(scorePool.IdleCount(), 2);
    const Vector3 put{120, -340, 0};
    effects->PlayTilePutDownEffect(put);
    auto& putPool = *effects->normalEffectPools.at(effects->tilePutDownExplosionName);
    EXPECT_EQ(putPool.IdleCount(), 2);

    // Idle pool elements are children of the same layer, so only the active ones are effects now
    // playing. The checks below expect the score explosion first, as its pool was created first.
    std::vector<GameObject*> active;
    for (auto& child : effects->ParentEffect()->Children())
        if (child->activeSelf()) active.push_back(child.get());
    ASSERT_EQ(active.size(), 2u);
    const Vector3 scoreAt = destinations.scoreDisplay->Position();
    const Vector3 a0 = active[0]->transform()->Position(), a1 = active[1]->transform()->Position();
    EXPECT_NEAR(a0.x, scoreAt.x, 1e-3f);
    EXPECT_NEAR(a0.y, scoreAt.y, 1e-3f);
    EXPECT_NEAR(a1.x, put.x, 1e-3f);
    EXPECT_NEAR(a1.y, put.y, 1e-3f);

    // Longer than both effects last, so that both have returned without any call from the test.
    Seconds(3);
    EXPECT_EQ(scorePool.IdleCount(), 3);
    EXPECT_EQ(putPool.IdleCount(), 3);
}

// Follows one text at chosen moments: it starts invisible at four times its size, settles, holds
// still, then rises by 50 units while fading. The loop runs it twice, as a plain score and as a
// streak score, which differ in colour.
TEST_F(EffectsTest, ScoreTextRisesAndFadesOnItsTimeline) {
    struct Case {
        int score;
        bool isStreak;
        const char* text;
    };
    for (const Case c : {Case{120, false, "+120"}, Case{7, true, "+7"}}) {
        const Vector3 at = LayerToWorld({50, -200, 0});
        effects->EffectScoreSpawn(at, c.score, c.isStreak);
        // Looks for the text among the active children, since the idle copies in the pool carry
        // the same component.
        TxtScoreEffect* fx = nullptr;
        for (auto& child : effects->ParentEffect()->Children())
            if (child->activeSelf())
                if (auto* t = child->GetComponent<TxtScoreEffect>()) fx = t;
        ASSERT_NE(fx, nullptr);
        const float y0 = fx->transform()->LocalPosition().y;
        EXPECT_EQ(fx->score, c.score);
        EXPECT_EQ(fx->txtScoreInfo->text, c.text);
        EXPECT_EQ(fx->txtScoreInfo->color, c.isStreak ? fx->colorIsStreak : fx->colorIsNotStreak);
        EXPECT_EQ(fx->transform()->localScale.x, 4.0f);
        EXPECT_EQ(fx->canvasGroup->alpha, 0.0f);

        // By now the entrance is over: alpha has gone from 0 to 1 and scale from 4 to 1.
        Seconds(0.62);
        EXPECT_FLOAT_EQ(fx->canvasGroup->alpha, 1.0f);
        EXPECT_FLOAT_EQ(fx->transform()->localScale.x, 1.0f);
        Seconds(0.95);  // just before 1.6 s: still in place, fully shown
        EXPECT_FLOAT_EQ(fx->transform()->LocalPosition().y, y0);
        EXPECT_FLOAT_EQ(fx->canvasGroup->alpha, 1.0f);
        Seconds(0.5);  // 2.07 s: fading out
        EXPECT_LT(fx->canvasGroup->alpha, 1.0f);
        Seconds(0.36);  // 2.43 s: gone
        EXPECT_NEAR(fx->transform()->LocalPosition().y, y0 + 50, 1e-3f);
        EXPECT_FALSE(fx->gameObject()->activeSelf());
    }
    // The second score reused an element that the first had given back. Had the first not returned
    // by 2.43 s, the count would not be 2 here.
    EXPECT_EQ(effects->scoreEffectPool->IdleCount(), 2) << "2 made in advance, both back";
}

TEST_F(EffectsTest, StarsOfOneObstacleAppearInTurnOnRealTimeAndAddOneEachOnArrival) {
    std::vector<std::pair<int, float>> arrivals;  // star number, time
    float clock = 0;
    const auto arrivalConnection = effects->onStarArrived.Connect([&](int n) { arrivals.emplace_back(n, clock); });
    const Vector3 from = LayerToWorld({0, -400, 0});
    const int n = 3;
    // The second argument spreads the stars around the middle: for n = 3 it is -1, 0 and 1, which
    // become offsets of -50, 0 and 50 units. The third is the star's place in the order and sets
    // its delay, 0.8 s plus 0.3 s for each star before it.
    for (int u = 0; u < n; ++u) effects->EffectStarSpawn(from, (1.0f - n) / 2.0f + static_cast<float>(u), u);
    EXPECT_EQ(effects->localStarEffectPos, InLayer(destinations.starBox));

    std::vector<StarEffect*> stars;
    for (auto& child : effects->ParentEffect()->Children())
        if (child->activeSelf())
            if (auto* s = child->GetComponent<StarEffect>()) stars.push_back(s);
    ASSERT_EQ(stars.size(), 3u);
    const std::vector<float> offsets = {-50, 0, 50};
    for (int u = 0; u < n; ++u) {
        EXPECT_NEAR(stars[u]->transform()->LocalPosition().y, -400 + offsets[u], 1e-3f);
        // The star's object is active from the start so that its delay can run, while the visible
        // part, effectStar, stays off until its turn.
        EXPECT_FALSE(stars[u]->effectStar->activeSelf());
        EXPECT_EQ(stars[u]->starNumber, 1);
        EXPECT_GT(stars[u]->duration, 0.0f);
    }

    // The appearance delays run on real time: a paused game still shows the stars.
    Time::timeScale = 0;
    // Advances frames and the test's own clock together. The arrival handler reads that clock
    // during a frame, before the frame's 1/60 s is added.
    auto step = [&](double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            clock += 1.0f / 60.0f;
        }
    };
    const std::vector<float> appear = {0.8f, 1.1f, 1.4f};
    for (int u = 0; u < n; ++u) {
        // Waits until 0.05 s before the star is due, counted from the current clock, and looks
        // again 0.1 s later. Each appearance is thereby pinned to within 0.05 s on either side.
        step(appear[u] - 0.05f - clock);
        EXPECT_FALSE(stars[u]->effectStar->activeSelf()) << u;
        step(0.1);
        EXPECT_TRUE(stars[u]->effectStar->activeSelf()) << u;
    }
    const Vector3 waiting = stars[0]->transform()->LocalPosition();
    // A full second of real time passes, as long as the wait before a star takes off. With the
    // time scale at 0 that wait makes no progress, so nothing moves or arrives.
    step(1.0);
    EXPECT_EQ(stars[0]->transform()->LocalPosition(), waiting) << "the flight follows the game's time scale";
    EXPECT_TRUE(arrivals.empty());

    Time::timeScale = 1;
    clock = 0;  // flight time from here
    step(5);
    // Each waited out its 1 s of game time, then flew for its own duration.
    float longest = 0;
    // Each star has its own flight duration, so the upper limit uses the longest one plus 0.05 s,
    // or three frames, of slack.
    for (auto* s : stars) longest = std::max(longest, s->duration);
    ASSERT_EQ(arrivals.size(), 3u);
    for (auto [number, at] : arrivals) {
        EXPECT_EQ(number, 1);
        EXPECT_GE(at, 1.0f);
        EXPECT_LE(at, 1.0f + longest + 0.05f);
    }
    for (auto* s : stars) {
        EXPECT_FALSE(s->gameObject()->activeSelf());
        // The visible part has to be off again too, otherwise the next star taken from the pool
        // would show before its delay was over.
        EXPECT_FALSE(s->effectStar->activeSelf());
    }
}

TEST_F(EffectsTest, StarsStartMovingOneSecondAfterAppearingAndLeaveHalfASecondAfterArrival) {
    int arrivals = 0;
    const auto arrivalConnection = effects->onStarArrived.Connect([&](int) { ++arrivals; });
    effects->EffectStarSpawn(LayerToWorld({0, -400, 0}), 0, 0);
    StarEffect* star = nullptr;
    for (auto& child : effects->ParentEffect()->Children())
        if (child->activeSelf())
            if (auto* s = child->GetComponent<StarEffect>()) star = s;
    ASSERT_NE(star, nullptr);
    const Vector3 start = star->transform()->LocalPosition();
    // A single star with place 0 appears after 0.8 s and takes off 1 s later. This stops at 1.75
    // s, just before that, and the next wait goes on to 1.85 s.
    Seconds(0.8 + 1.0 - 0.05);
    EXPECT_EQ(star->transform()->LocalPosition(), start);
    // Read before take-off, because the flight narrows the spread. The value is needed later to
    // check that landing restores it.
    const float authoredSpread = star->effect->spread;
    Seconds(0.1);
    EXPECT_NE(star->transform()->LocalPosition(), start);
    // In flight the trail streams out behind the star, away from the box.
    const Vector3 toBox = effects->localStarEffectPos - start;
    // Both components are negated to point away from the box. For a box straight above the star
    // the direction would be (0, -1) and the angle -90°, so the sparkles would stream downwards.
    EXPECT_NEAR(star->effect->angle, std::atan2(-toBox.y, -toBox.x) * 180.0f / 3.14159265f, 1.0f);
    EXPECT_LT(star->effect->spread, authoredSpread);
    // The star was already about 0.05 s into its flight, so waiting its full duration ends about
    // 0.05 s after arrival.
    Seconds(star->duration);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(star->effect->spread, authoredSpread) << "back to its authored sparkle, also for the next use";
    const Vector3 at = star->transform()->LocalPosition();
    EXPECT_NEAR(at.x, effects->localStarEffectPos.x, 0.01f);
    EXPECT_NEAR(at.y, effects->localStarEffectPos.y, 0.01f);
    Seconds(0.4);
    EXPECT_TRUE(star->gameObject()->activeSelf()) << "the trail fades out first";
    // About 0.6 s after arrival, past the half second for which the star stays active. The check
    // before it stood at about 0.45 s.
    Seconds(0.15);
    EXPECT_FALSE(star->gameObject()->activeSelf());
}

TEST_F(EffectsTest, RotationIconsPopOutTurnedAndFlyToTheCounterInTurn) {
    std::vector<int> arrived;
    const auto arrivalConnection = effects->onRotateArrived.Connect([&](int amount) { arrived.push_back(amount); });
    // The arguments are the icon's place in the order, the amount it brings and the angle of its
    // first move. The amount comes back unchanged through onRotateArrived, and the place delays
    // the icon by 0.2 s per step.
    effects->EffectRotateSpawn(0, 2, 90);
    effects->EffectRotateSpawn(1, 3, 0);
    std::vector<RotateEffect*> icons;
    for (auto& child : effects->ParentEffect()->Children())
        if (child->activeSelf())
            if (auto* r = child->GetComponent<RotateEffect>()) icons.push_back(r);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(effects->localDesRotateEffectPos, InLayer(destinations.rotateCounter));
    // (0, 1) turned clockwise by 90° is (1, 0); by 0° it stays (0, 1).
    const std::vector<Vector2> firstMove = {{100, 200}, {0, 300}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(icons[i]->transform()->LocalPosition(), (Vector3{0, 200, 0}));
        EXPECT_NEAR(icons[i]->firstMoveToPos.x, firstMove[i].x, 1e-3f);
        EXPECT_NEAR(icons[i]->firstMoveToPos.y, firstMove[i].y, 1e-3f);
        EXPECT_TRUE(icons[i]->objChildrenEffect->activeSelf());
    }

    Seconds(0.1);
    EXPECT_EQ(icons[1]->transform()->localScale.x, 0.0f) << "the second waits 0.2 s for its turn";
    Seconds(0.12);  // 0.22 s: the first has popped out
    EXPECT_NEAR(icons[0]->transform()->localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(icons[0]->transform()->LocalPosition().x, 100, 1e-3f);
    EXPECT_NEAR(icons[0]->transform()->LocalPosition().y, 200, 1e-3f);
    Seconds(0.48);  // 0.7 s: the first has arrived
    EXPECT_EQ(arrived, (std::vector<int>{2}));
    // On arrival the visible children go off at once, while the icon's own object stays active for
    // another half second before it returns to the pool.
    EXPECT_FALSE(icons[0]->objChildrenEffect->activeSelf());
    const Vector3 dest = effects->localDesRotateEffectPos;
    EXPECT_NEAR(icons[0]->transform()->LocalPosition().x, dest.x, 1e-3f);
    EXPECT_NEAR(icons[0]->transform()->LocalPosition().y, dest.y, 1e-3f);
    Seconds(0.2);  // 0.9 s: the second has arrived
    EXPECT_EQ(arrived, (std::vector<int>{2, 3}));
    EXPECT_TRUE(icons[0]->gameObject()->activeSelf());
    Seconds(0.32);  // 1.22 s: the first left 0.5 s after its arrival, the second not yet
    EXPECT_FALSE(icons[0]->gameObject()->activeSelf());
    EXPECT_TRUE(icons[1]->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(icons[1]->gameObject()->activeSelf());

    // A reused icon starts from its setup, not where it ended.
    effects->EffectRotateSpawn(0, 1, 0);
    // Two icons exist and one is in use again, so the spawn took a returned icon and did not make
    // a third.
    EXPECT_EQ(effects->rotateEffectPool->IdleCount(), 1);
    for (auto& child : effects->ParentEffect()->Children())
        if (child->activeSelf())
            if (auto* r = child->GetComponent<RotateEffect>()) {
                EXPECT_EQ(r->transform()->LocalPosition(), (Vector3{0, 200, 0}));
                EXPECT_TRUE(r->objChildrenEffect->activeSelf());
            }
}

// Covers the mixes a theme can hold: a look with picture and names, one with a picture but no
// names, one with neither, and obstacles with and without a name. AttachLookEffects fills in the
// templates and any missing names in place.
TEST_F(EffectsTest, EveryLookGetsItsGlimmetAndBursts) {
    std::vector<TileTheme> themes(2);
    for (auto& theme : themes) theme.tileConfigs.resize(2);
    themes[0].tileConfigs[0].icon = AssetPath("art/creature_meadow_1_round.svg");
    themes[0].tileConfigs[0].scoreEffectName = "glimmet_meadow_1";
    themes[0].tileConfigs[0].effectName = "release_meadow_1";
    themes[0].tileConfigs[0].effectColour = Color{1, 0, 0, 1};
    themes[1].tileConfigs[1].icon = AssetPath("art/creature_ocean_2_square.svg");
    ObstacleTheme obstacles;
    obstacles.obstacles.resize(2);
    obstacles.obstacles[0].effectName = "obstacle_hit_1";
    obstacles.obstacles[0].effectColour = Color{0.5f, 0.25f, 0, 1};

    AttachLookEffects(*effects, themes, obstacles);

    const TileConfig& authored = themes[0].tileConfigs[0];
    ASSERT_NE(authored.scoreEffect, nullptr);
    EXPECT_EQ(authored.scoreEffectName, "glimmet_meadow_1");
    EXPECT_EQ(authored.scoreEffect->GetComponent<Image>()->sprite, authored.icon) << "the glimmet is the creature";
    ASSERT_NE(authored.effect, nullptr);
    EXPECT_EQ(authored.effectName, "release_meadow_1");
    EXPECT_EQ(authored.effect->GetComponentInChildren<ParticleEmitter>(true)->startColor, (Color{1, 0, 0, 1}));
    const TileConfig& unnamed = themes[1].tileConfigs[1];
    ASSERT_NE(unnamed.scoreEffect, nullptr);
    // A look without names gets its own generated ones. They must differ from the others because
    // pools are keyed by name: two looks sharing a name would both show the template that came
    // first.
    EXPECT_FALSE(unnamed.scoreEffectName.empty());
    EXPECT_NE(unnamed.scoreEffectName, authored.scoreEffectName);
    EXPECT_NE(unnamed.effectName, authored.effectName);
    EXPECT_EQ(themes[1].tileConfigs[0].scoreEffect, nullptr) << "a look without a picture has no glimmet";
    ASSERT_NE(obstacles.obstacles[0].effect, nullptr);
    EXPECT_EQ(obstacles.obstacles[0].effectName, "obstacle_hit_1");
    EXPECT_EQ(obstacles.obstacles[0].effect->GetComponentInChildren<ParticleEmitter>(true)->startColor,
              (Color{0.5f, 0.25f, 0, 1}));
    // The second obstacle was left without a name or colour and must still not end up sharing the
    // first one's pool.
    EXPECT_NE(obstacles.obstacles[1].effectName, obstacles.obstacles[0].effectName);

    // The templates work with the spawn operations.
    TileScoreEffect* g = effects->GlimmetSpawn(authored, {});
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, authored.scoreEffect) << "a copy, not the template";
    EXPECT_NE(effects->NormalEffectSpawn(authored.effectName, authored.effect, {}), nullptr);
}

TEST_F(EffectsTest, TheThemeManagersLooksGetTheirEffectsWhenTheManagerStarts) {
    auto* host = GameObject::Create("Themes");
    // The object stays inactive while the looks are filled in, so that the ThemeManager becomes
    // active with its themes complete.
    host->SetActive(false);
    auto* themes = host->AddComponent<ThemeManager>();
    themes->tileThemes.resize(1);
    themes->tileThemes[0].tileConfigs.resize(1);
    themes->tileThemes[0].tileConfigs[0].icon = AssetPath("art/creature_meadow_1_round.svg");
    themes->obstacleTheme.obstacles.resize(1);
    auto* layerParent = GameObject::Create("Canvas2");
    layerParent->AddComponent<Canvas>();
    host->SetActive(true);
    // A second manager would be a duplicate: replace the fixture's.
    DestroyImmediate(effects->gameObject());
    EffectManager* manager = BuildEffectManager(layerParent, destinations);
    // Building the manager does not touch the looks yet. They get their templates when it starts,
    // which is in the frame that follows.
    EXPECT_EQ(themes->tileThemes[0].tileConfigs[0].scoreEffect, nullptr);
    Frames(1);
    EXPECT_NE(themes->tileThemes[0].tileConfigs[0].scoreEffect, nullptr);
    EXPECT_NE(themes->tileThemes[0].tileConfigs[0].effect, nullptr);
    EXPECT_NE(themes->obstacleTheme.obstacles[0].effect, nullptr);
    // An empty onStartSetup shows that the setup callback was cleared after its run, so a later
    // call cannot attach the templates again.
    EXPECT_FALSE(manager->onStartSetup) << "runs once";
}

// ---- The combo and streak banner.

TEST(BonusString, DigitsAreSpritesAfterTheWord) {
    // Combo digits use sprites 0 to 9 directly, and streak digits sit 12 further on: 12 becomes
    // sprites 13 and 14, and 9 becomes 21. The word's sprites come from the caller and go in front
    // unchanged.
    const std::string combo = "<sprite=10> <sprite=11>", streak = "<sprite=22> <sprite=23>";
    const std::vector<std::tuple<ScoreType, int, std::string>> cases = {
        {ScoreType::COMBO, 3, combo + "<sprite=3>"},
        {ScoreType::COMBO, 10, combo + "<sprite=1><sprite=0>"},
        {ScoreType::STREAK, 12, streak + "<sprite=13><sprite=14>"},
        {ScoreType::STREAK, 5, streak + "<sprite=17>"},
        {ScoreType::STREAK, 9, streak + "<sprite=21>"},
    };
    // The string is filled beforehand and reused for each case, which shows that BuildBonusString
    // replaces its contents and does not append to them.
    std::string out = "left over";
    for (const auto& [type, multiply, expected] : cases) {
        BonusInfo::BuildBonusString(out, type, multiply, combo, streak);
        EXPECT_EQ(out, expected) << multiply;
    }
}

class BannerTest : public FxFixture {
protected:
    // The sound manager is built before the banner, because the tests follow the banner by the
    // sounds it plays. The rest position is read after the first frame and before any banner has
    // moved it.
    BannerTest() : FxFixture("banner") {
        BuildSoundManager(nullptr);
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        banner = BuildBonusInfo(root);
        Frames(1);
        start = banner->parentContent->transform()->LocalPosition();
    }
    std::vector<std::string> Played() { return backend.Audio().PlayedPaths(); }
    BonusInfo* banner = nullptr;
    Vector3 start;
};

TEST_F(BannerTest, ARequestWhilePlayingWaitsAndThenPlaysWithoutDelay) {
    EXPECT_EQ(banner->parentContent->alpha, 0.0f);
    banner->PlayBonus(ScoreType::STREAK, 3);
    banner->PlayBonus(ScoreType::COMBO, 4);
    banner->PlayBonus(ScoreType::MATCH, 1);
    EXPECT_TRUE(banner->isPlayingAnim);
    // Only waiting requests are in the queue. The streak banner left it, or never entered it, when
    // it began to play.
    ASSERT_EQ(banner->tweensValue.size(), 2u);
    EXPECT_EQ(banner->tweensValue.front().scoreType, ScoreType::COMBO);
    EXPECT_TRUE(banner->txtStreak->gameObject()->activeSelf());
    EXPECT_FALSE(banner->txtCombo->gameObject()->activeSelf());
    EXPECT_EQ(banner->txtStreak->text, banner->streakText + "<sprite=15>");
    // The scale is set to 1.2 as soon as the banner is requested, while it is still invisible. It
    // settles to 1 after the banner appears.
    EXPECT_FLOAT_EQ(banner->parentContent->transform()->localScale.x, 1.2f);

    Seconds(0.95);
    EXPECT_TRUE(Played().empty()) << "the first banner waits its starting delay";
    EXPECT_EQ(banner->parentContent->alpha, 0.0f);
    Seconds(0.1);  // 1.05 s
    // The sound depends on the multiplier: a streak of 3 plays streak2, and the streak of 2 in the
    // next test plays streak1.
    EXPECT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/streak2.wav")}));
    EXPECT_FLOAT_EQ(banner->parentContent->alpha, 1.0f);
    Seconds(0.3);  // 1.35 s
    EXPECT_FLOAT_EQ(banner->parentContent->transform()->localScale.x, 1.0f);
    Seconds(0.7);  // 2.05 s: rising and fading out
    EXPECT_GT(banner->parentContent->transform()->LocalPosition().y, start.y);
    EXPECT_LT(banner->parentContent->alpha, 0.5f);
    Seconds(0.1);  // 2.15 s: the combo banner took over at 2.1 s with no delay
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played().back(), AssetPath("sound/combo.wav"));
    EXPECT_TRUE(banner->txtCombo->gameObject()->activeSelf());
    EXPECT_FALSE(banner->txtStreak->gameObject()->activeSelf());
    EXPECT_EQ(banner->txtCombo->text, banner->comboText + "<sprite=4>");
    // The first banner rose as it faded, so the next one has to begin from the rest position
    // again.
    EXPECT_FLOAT_EQ(banner->parentContent->transform()->LocalPosition().y, start.y);
    Seconds(1.1);  // 3.25 s: the match banner, silent and without texts
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_FALSE(banner->txtCombo->gameObject()->activeSelf());
    EXPECT_FALSE(banner->txtStreak->gameObject()->activeSelf());
    EXPECT_TRUE(banner->isPlayingAnim);
    // 4.35 s, just after the match banner's end at 4.3 s. With nothing left in the queue the
    // playing flag drops, which allows the next request to start at once.
    Seconds(1.1);
    EXPECT_FALSE(banner->isPlayingAnim);
    EXPECT_TRUE(banner->tweensValue.empty());
}

TEST_F(BannerTest, RestartEmptiesTheQueueAndPutsTheBannerBack) {
    banner->PlayBonus(ScoreType::STREAK, 2);
    banner->PlayBonus(ScoreType::STREAK, 3);
    // At 2.0 s the first banner is still rising, about 0.1 s before its end, with the second one
    // queued. The restart therefore has to stop a running animation as well as empty the queue.
    Seconds(2.0);
    banner->RestartGame();
    EXPECT_TRUE(banner->tweensValue.empty());
    EXPECT_FALSE(banner->isPlayingAnim);
    EXPECT_EQ(banner->parentContent->transform()->LocalPosition().x, start.x);
    // Long enough for the queued banner to have sounded even after a full starting delay, so the
    // single sound below proves it was dropped.
    Seconds(2.0);
    EXPECT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/streak1.wav")})) << "the queued banner never played";

    // The restart also cleared the playing flag. A leftover one would send this request to the
    // queue, where nothing would be running to start it.
    banner->PlayBonus(ScoreType::COMBO, 2);
    Seconds(0.95);
    EXPECT_EQ(Played().size(), 1u) << "a new first banner waits its starting delay again";
    Seconds(0.1);
    EXPECT_EQ(Played().size(), 2u);
}

}  // namespace
}  // namespace FxTests
