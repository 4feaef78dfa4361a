// The picture cache's bookkeeping with a maker that only counts: which raster serves which
// asked size, what the budget evicts and what it spares, and the prepared rasters that serve
// every smaller draw of their picture. The SDL renderer's tests show the same on real pixels.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/PictureBucket.h"
#include "platform/engine/PictureCache.h"

namespace Brackle::Engine {
namespace {

// Makes a raster of exactly the asked size (a fixed own size of 40 x 20 for a side of 0);
// "missing" paths fail.
struct CountingMaker final : RasterMaker {
    int made = 0, dropped = 0;
    std::multiset<std::pair<int, int>> sizesMade;
    std::uintptr_t next = 1;
    std::set<std::uintptr_t> live;

    // Pixels per laid-out pixel, as a backend drawing to a smaller window makes them; its
    // rasters then say the bytes they really hold.
    float pixelScale = 1;

    bool MakeRaster(const std::string& path, int width, int height, PictureRaster& raster) override {
        if (path.find("missing") != std::string::npos) return false;
        ++made;
        raster.width = width > 0 ? width : 40;
        raster.height = height > 0 ? height : 20;
        if (pixelScale != 1)
            raster.bytes = static_cast<std::size_t>(raster.width * pixelScale) * static_cast<std::size_t>(raster.height * pixelScale) * 4;
        raster.pixels = next++;
        live.insert(raster.pixels);
        sizesMade.insert({raster.width, raster.height});
        return true;
    }
    void DropRaster(PictureRaster& raster) override {
        ++dropped;
        live.erase(raster.pixels);
    }
    bool Readable(const std::string& path) override { return path.find("missing") == std::string::npos; }
    std::vector<std::string> failures;
    void CannotLoad(const std::string& path, bool) override { failures.push_back(path); }
};

struct CacheFixture : ::testing::Test {
    CountingMaker maker;
    TextureHandle nextHandle = 1;

    // One frame that draws each handle.
    static void Frame(PictureCache& cache, std::initializer_list<TextureHandle> drawn) {
        cache.BeginFrame();
        for (TextureHandle h : drawn) EXPECT_NE(cache.Use(h), nullptr);
        cache.EndFrame();
    }
};

TEST_F(CacheFixture, PreparedRasterServesEverySmallerDrawInItsProportions) {
    PictureCache cache(maker, nextHandle, {});
    ASSERT_TRUE(cache.Prepare("panel.svg", 460, 230));
    ASSERT_EQ(maker.made, 1);
    // A panel growing in from nothing and settling at 400 x 200: no size is rasterised again.
    for (int w = 2; w <= 460; w += 3) {
        const TextureHandle h = cache.Load("panel.svg", w, (w + 1) / 2, true);
        ASSERT_NE(h, 0u) << w;
        EXPECT_EQ(cache.Info(h).width, w) << "the asked size is reported, not the raster's";
        Frame(cache, {h});
    }
    EXPECT_EQ(maker.made, 1);

    struct Case {
        const char* what;
        std::string path;
        int w, h;
        bool rasterises;
    };
    const Case cases[] = {
        {"the prepared size itself", "panel.svg", 460, 230, false},
        {"a pixel off the proportions by rounding", "panel.svg", 101, 50, false},
        {"larger than prepared", "panel.svg", 470, 235, true},
        {"other proportions", "panel.svg", 200, 200, true},
        {"another picture", "other.svg", 100, 50, true},
        {"its own size (a side of 0) is not a box", "panel.svg", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = maker.made;
        ASSERT_NE(cache.Load(c.path, c.w, c.h, true), 0u);
        EXPECT_EQ(maker.made - before, c.rasterises ? 1 : 0);
    }
    // Not rasterised from the prepared raster, a size still falls into its bucket.
    EXPECT_EQ(maker.sizesMade.count({PictureBucket(470), PictureBucket(235)}), 1u);
}

TEST_F(CacheFixture, SmallestPreparedRasterThatCoversIsChosen) {
    PictureCache cache(maker, nextHandle, {});
    // The same picture at rest in three places: a large one does not serve a much smaller
    // resting size (drawn well scaled down it would lose its detail), only its animations.
    ASSERT_TRUE(cache.Prepare("btn.svg", 300, 100));
    ASSERT_TRUE(cache.Prepare("btn.svg", 120, 40));
    ASSERT_TRUE(cache.Prepare("btn.svg", 100, 100));
    EXPECT_TRUE(cache.Prepare("btn.svg", 100, 33)) << "close enough to 120 x 40: served from it";
    EXPECT_EQ(maker.made, 3);
    const PictureRaster* small = cache.Use(cache.Load("btn.svg", 110, 37, true));
    const PictureRaster* large = cache.Use(cache.Load("btn.svg", 200, 67, true));
    const PictureRaster* square = cache.Use(cache.Load("btn.svg", 60, 60, true));
    ASSERT_TRUE(small && large && square);
    EXPECT_EQ(small->width, 120);
    EXPECT_EQ(large->width, 300);
    EXPECT_EQ(square->width, 100);
    EXPECT_EQ(maker.made, 3);
}

TEST_F(CacheFixture, BudgetEvictsTheOldestButNeverTheFramesNorThePrepared) {
    constexpr std::size_t BUDGET = 64 * 64 * 4 * 3;  // three 64 x 64 rasters
    PictureCache cache(maker, nextHandle, {BUDGET, true});
    ASSERT_TRUE(cache.Prepare("kept.svg", 64, 64));
    const TextureHandle kept = cache.Load("kept.svg", 50, 50, true);
    const TextureHandle resident = cache.Load("resident.svg", 64, 64, true);
    // Pictures are asked for while the frame that draws them is open, as a draw walk does.
    for (int i = 0; i < 20; ++i) {
        cache.BeginFrame();
        EXPECT_NE(cache.Use(resident), nullptr);
        EXPECT_NE(cache.Use(cache.Load("stream" + std::to_string(i) + ".svg", 64, 64, true)), nullptr);
        cache.EndFrame();
        ASSERT_LE(cache.Bytes(), BUDGET) << i;
    }
    EXPECT_EQ(cache.RasterCount(), 3u) << "the prepared, the resident and the newest";
    const int made = maker.made;
    Frame(cache, {kept, resident});
    EXPECT_EQ(maker.made, made) << "neither was evicted";
    EXPECT_EQ(maker.dropped, 19);

    // A frame that alone needs more than the budget keeps all it draws, until a later frame.
    cache.BeginFrame();
    EXPECT_NE(cache.Use(resident), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_NE(cache.Use(cache.Load("big" + std::to_string(i) + ".svg", 64, 64, true)), nullptr);
    EXPECT_EQ(cache.RasterCount(), 7u) << "prepared + resident + the five drawn (the last stream one went)";
    cache.EndFrame();
    Frame(cache, {resident});
    cache.KeepBudget();
    EXPECT_EQ(cache.RasterCount(), 3u) << "the prepared, the resident and the newest big one";
    EXPECT_LE(cache.Bytes(), BUDGET);
    EXPECT_EQ(maker.live.size(), cache.RasterCount()) << "every evicted raster's pixels were dropped";
}

TEST_F(CacheFixture, EvictedHandleDrawsAgainAndFailuresAreSaidOnce) {
    PictureCache cache(maker, nextHandle, {64 * 64 * 4, true});
    const TextureHandle first = cache.Load("a.svg", 64, 64, true);
    Frame(cache, {first});
    cache.BeginFrame();
    EXPECT_NE(cache.Use(cache.Load("b.svg", 64, 64, true)), nullptr);
    cache.EndFrame();
    ASSERT_EQ(maker.dropped, 1);
    const int made = maker.made;
    Frame(cache, {first});
    EXPECT_EQ(maker.made, made + 1) << "the evicted raster is made again for its handle";

    EXPECT_EQ(cache.Load("missing.svg", 10, 10, true), 0u);
    EXPECT_EQ(cache.Load("missing.svg", 10, 10, true), 0u);
    EXPECT_EQ(cache.Load("missing.svg", 12, 12, false), 0u) << "only looked for, still missing";
    EXPECT_FALSE(cache.Prepare("missing.png", 0, 0));
    EXPECT_EQ(maker.failures.size(), 3u) << "once per asked size, once per preparation";

    // Put off: a sized box made on its first draw; a PNG is made at once.
    const int before = maker.made;
    const TextureHandle later = cache.Load("later.svg", 30, 30, false);
    ASSERT_NE(later, 0u);
    EXPECT_EQ(maker.made, before);
    EXPECT_NE(cache.Use(later), nullptr);
    EXPECT_EQ(maker.made, before + 1);
    EXPECT_NE(cache.Load("icon.png", 30, 30, false), 0u);
    EXPECT_EQ(maker.made, before + 2);
}

TEST_F(CacheFixture, ForgottenRastersAreMadeAgainAtTheNewScaleForTheSameHandles) {
    PictureCache cache(maker, nextHandle, {});
    ASSERT_TRUE(cache.Prepare("panel.svg", 460, 230));
    const TextureHandle panel = cache.Load("panel.svg", 400, 200, true);
    const TextureHandle icon = cache.Load("icon.svg", 64, 64, true);
    Frame(cache, {panel, icon});
    ASSERT_EQ(maker.made, 2);
    EXPECT_EQ(cache.Bytes(), std::size_t{460 * 230 * 4 + 64 * 64 * 4});

    maker.pixelScale = 0.5f;  // the window shrank
    cache.ForgetRasters();
    EXPECT_EQ(maker.dropped, 2);
    EXPECT_TRUE(maker.live.empty());
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.Info(panel).width, 400) << "handles and their laid-out sizes stay";

    Frame(cache, {panel, icon});
    EXPECT_EQ(maker.made, 4);
    EXPECT_EQ(maker.sizesMade.count({460, 230}), 2u) << "the prepared size is made again";
    EXPECT_EQ(cache.Bytes(), std::size_t{230 * 115 * 4 + 32 * 32 * 4}) << "the bytes the maker says it holds";
    Frame(cache, {cache.Load("panel.svg", 300, 150, true)});
    EXPECT_EQ(maker.made, 4) << "a smaller draw is still served by the prepared size";
}

TEST_F(CacheFixture, HandlesAreSharedWithTheRenderersOtherTextures) {
    PictureCache cache(maker, nextHandle, {});
    nextHandle = 7;  // a text took 1..6
    const TextureHandle h = cache.Load("a.svg", 10, 10, true);
    EXPECT_EQ(h, 7u);
    EXPECT_EQ(nextHandle, 8u);
    EXPECT_TRUE(cache.IsPicture(h));
    EXPECT_FALSE(cache.IsPicture(6));
    EXPECT_EQ(cache.Load("a.svg", 10, 10, true), h) << "cached per asked size";
    EXPECT_EQ(cache.Info(99).width, 0);
}

}  // namespace
}  // namespace Brackle::Engine
