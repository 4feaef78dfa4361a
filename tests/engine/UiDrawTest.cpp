// What the UI components hand the renderer: opacity through nested groups, the share of a filled
// image, the greyed material, and inline sprites in text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"

namespace Brackle::Engine {
namespace {

// One triangle batch as the renderer received it. The vertices are copied, since DrawTriangles
// only gets a pointer. MinX and MaxX need at least one vertex, as they dereference the element
// found.
struct DrawCall {
    TextureHandle texture;
    bool greyed;
    std::vector<Vertex> vertices;
    float MinX() const {
        return std::min_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    float MaxX() const {
        return std::max_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
};

// A 1080×1920 screen (one reference unit per pixel) that keeps every draw call of the last frame.
class RecordingBackend final : public IBackend, public IRenderer {
public:
    std::vector<DrawCall> calls;
    // Grows over the whole test, like renderedSizes, whereas calls is emptied at the start of each
    // frame. A texture or text rendered twice therefore shows up as a second entry.
    std::vector<std::string> loaded;

    TextureHandle LoadTexture(const std::string& path, int, int) override {
        loaded.push_back(path);
        return 100 + static_cast<TextureHandle>(loaded.size());
    }
    static constexpr TextureHandle TEXT = 7;
    int textWidth = 40;  // of every rendered line, in pixels
    // Text handles the renderer forgot (they report no size), and how often any was.
    std::set<TextureHandle> forgotten;
    std::uint64_t forgets = 0;
    mutable int infoAsked = 0;
    TextureInfo GetTextureInfo(TextureHandle t) const override {
        ++infoAsked;
        if (forgotten.count(t)) return TextureInfo{};
        return TextureInfo{t == TEXT ? textWidth : 40, 40};
    }
    std::uint64_t TextForgets() const override { return forgets; }
    std::vector<int> renderedSizes;
    TextureHandle RenderText(const TextStyle& style, const std::string&) override {
        renderedSizes.push_back(style.pixelSize);
        forgotten.erase(TEXT);
        return TEXT;
    }
    TextureInfo MeasureText(const TextStyle&, const std::string&) override { return {40, 40}; }
    void BeginFrame(Color) override { calls.clear(); }
    void DrawTriangles(TextureHandle t, bool greyed, const Vertex* v, int n, const int*, int) override {
        calls.push_back({t, greyed, std::vector<Vertex>(v, v + n)});
    }
    void SetClip(float, float, float, float) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }

    // The backend is its own renderer, so a test reads the recorded calls from the same object it
    // gave to the runtime.
    IRenderer& Renderer() override { return *this; }
    IAudio& Audio() override { return audio; }
    void PollEvents(std::vector<InputEvent>&) override {}
    double FrameDelta() override { return 1.0 / 60.0; }
    float Dpi() const override { return 420; }
    std::string DataDirectory() const override { return {}; }

private:
    struct : IAudio {
        SoundHandle LoadSound(const std::string&) override { return 1; }
        void PlayOneShot(SoundHandle, float) override {}
        void StopAll() override {}
    } audio;
};

class UiDrawTest : public ::testing::Test {
protected:
    // Declared ahead of the runtime, which is built on it and is destroyed first.
    RecordingBackend backend;
    Runtime runtime{backend};
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 size = {200, 100}) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->sizeDelta = size;
        return g;
    }
    // The group's own box draws nothing; it only changes the opacity of the images placed below
    // it.
    CanvasGroup* Group(const std::string& name, GameObject* parent, float alpha, bool ignoreParents = false) {
        auto* group = Box(name, parent)->AddComponent<CanvasGroup>();
        group->alpha = alpha;
        group->ignoreParentGroups = ignoreParents;
        return group;
    }
};

TEST_F(UiDrawTest, OpacityGroupsMultiplyAndAnIgnoringGroupStartsAfresh) {
    CanvasGroup* outer = Group("outer", canvas, 0.5f);
    Box("a", outer->gameObject())->AddComponent<Image>();
    CanvasGroup* inner = Group("inner", outer->gameObject(), 0.5f);
    Box("b", inner->gameObject())->AddComponent<Image>()->color = Color{1, 1, 1, 0.8f};
    CanvasGroup* own = Group("own", inner->gameObject(), 0.6f, true);
    Box("c", own->gameObject())->AddComponent<Image>();
    CanvasGroup* hidden = Group("hidden", canvas, 0);
    Box("d", hidden->gameObject())->AddComponent<Image>();
    runtime.Tick();
    // The indexes below rely on parents being walked in order: a, then b, then c. An alpha of 0
    // must drop the call altogether, not send transparent triangles.
    ASSERT_EQ(backend.calls.size(), 3u);  // nothing of the invisible group
    EXPECT_FLOAT_EQ(backend.calls[0].vertices[0].color.a, 0.5f);
    // Both groups and the image's own alpha multiply to 0.2.
    EXPECT_FLOAT_EQ(backend.calls[1].vertices[0].color.a, 0.5f * 0.5f * 0.8f);
    // The group ignores its parents, so the 0.25 gathered above it is dropped and only its own 0.6
    // counts.
    EXPECT_FLOAT_EQ(backend.calls[2].vertices[0].color.a, 0.6f);
}

// The image spans 440 to 640, so a quarter is 50 pixels: origin 0 keeps the left end, 440 to 490,
// and origin 1 the right end, 590 to 640.
TEST_F(UiDrawTest, FilledImageDrawsItsShareFromItsOriginAndGreyedReachesTheRenderer) {
    struct Case {
        int origin;
        float amount;
        float minX, maxX;  // screen pixels of a 200 wide image centred at x 540
    };
    for (const Case c : {Case{0, 0.25f, 440, 490}, Case{1, 0.25f, 590, 640}, Case{0, 1.0f, 440, 640}}) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
        auto* image = Box("bar", canvas)->AddComponent<Image>("art/bar.svg");
        image->type = ImageType::Filled;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->greyed = true;
        runtime.Tick();
        ASSERT_EQ(backend.calls.size(), 1u);
        EXPECT_FLOAT_EQ(backend.calls[0].MinX(), c.minX);
        EXPECT_FLOAT_EQ(backend.calls[0].MaxX(), c.maxX);
        EXPECT_TRUE(backend.calls[0].greyed);
        // Removed at once, so that the next case again finds exactly one draw call.
        DestroyImmediate(image->gameObject());
    }
    auto* empty = Box("empty", canvas)->AddComponent<Image>();
    empty->type = ImageType::Filled;
    empty->fillAmount = 0;
    runtime.Tick();
    // An empty share sends no call at all, rather than a batch of zero width.
    EXPECT_TRUE(backend.calls.empty());
}

// Quotes around a sprite name are stripped, and dropped tags don't split the text: the bold and
// colour tags leave the single run "Best 9". A lone < that opens no tag stays as text.
TEST(TextRuns, SpriteTagsBecomePicturesAndOtherMarkupIsLeftOut) {
    using R = Text::Run;
    const struct {
        const char* text;
        std::vector<R> runs;
    } cases[] = {
        {"x<sprite name=star>2", {R{false, "x"}, R{true, "star"}, R{false, "2"}}},
        {"<sprite name=\"rotate icon\"> left", {R{true, "rotate icon"}, R{false, " left"}}},
        {"<b>Best</b> <color=#FF0>9</color>", {R{false, "Best 9"}}},
        {"a < b", {R{false, "a < b"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = Text::Parse(c.text);
        // Must stop the test on a mismatch, because the loop below indexes the expected runs by
        // the same count.
        ASSERT_EQ(got.size(), c.runs.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].isSprite, c.runs[i].isSprite);
            EXPECT_EQ(got[i].content, c.runs[i].content);
        }
    }
}

TEST_F(UiDrawTest, TextDrawsItsSpritesThroughTheResolverInLineOrder) {
    // The resolver turns a tag's name into a texture path. It is static, so it is reset after the
    // tick to keep it from reaching other tests.
    Text::SetSpriteResolver([](const std::string& name) { return "art/" + name + ".svg"; });
    Box("label", canvas, {600, 100})->AddComponent<Text>("x<sprite name=star>2")->color = Color{1, 0, 0, 1};
    runtime.Tick();
    Text::SetSpriteResolver(nullptr);
    EXPECT_EQ(backend.loaded, (std::vector<std::string>{"art/star.svg"}));
    // Text, picture, text: one call per run. Handle 7 marks the rendered text, and the rising
    // right edges show that the runs follow each other along the line.
    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[0].texture, 7u);
    EXPECT_NE(backend.calls[1].texture, 7u);
    EXPECT_EQ(backend.calls[2].texture, 7u);
    EXPECT_LT(backend.calls[0].MaxX(), backend.calls[1].MaxX());
    EXPECT_LT(backend.calls[1].MaxX(), backend.calls[2].MaxX());
    EXPECT_FLOAT_EQ(backend.calls[0].vertices[0].color.g, 0.0f);  // text takes its colour
    EXPECT_FLOAT_EQ(backend.calls[1].vertices[0].color.g, 1.0f);  // the picture keeps its own
}

TEST_F(UiDrawTest, TextUnderAMovingScaleIsStretchedAndRenderedAgainOnceItSettles) {
    GameObject* label = Box("label", canvas, {600, 100});
    label->AddComponent<Text>("48")->fontSize = 100;
    runtime.Tick();
    // At scale 1 the text is rendered at its font size; this first bitmap is the one stretched
    // below.
    ASSERT_EQ(backend.renderedSizes, (std::vector<int>{100}));
    const float restWidth = backend.calls[0].MaxX() - backend.calls[0].MinX();

    // A pulse: a new scale every frame, never far from the built size.
    for (float s : {1.03f, 1.06f, 1.09f, 1.12f}) {
        label->transform()->localScale = {s, s, 1};
        runtime.Tick();
    }
    EXPECT_EQ(backend.renderedSizes, (std::vector<int>{100}));
    // Still the bitmap of size 100, drawn 1.12 times as wide.
    EXPECT_NEAR(backend.calls[0].MaxX() - backend.calls[0].MinX(), restWidth * 1.12f, 0.5f);

    // The last pulse frame already drew at 1.12, so the scale has now been the same for nine
    // frames without a new rendering.
    for (int frame = 0; frame < 8; ++frame) runtime.Tick();  // a slow pulse lingers on one size
    EXPECT_EQ(backend.renderedSizes, (std::vector<int>{100}));
    for (int frame = 0; frame < 2; ++frame) runtime.Tick();  // the scale held still
    // Within two more frames the text is rendered at 100 * 1.12 = 112 pixels.
    EXPECT_EQ(backend.renderedSizes, (std::vector<int>{100, 112}));

    label->transform()->localScale = {2, 2, 1};  // far from the built size: at once
    runtime.Tick();
    // From 112 to 200 is too much to stretch, so a single tick is enough, with no wait for the
    // scale to settle.
    EXPECT_EQ(backend.renderedSizes, (std::vector<int>{100, 112, 200}));
}

// A label keeps its text's handle from frame to frame; it asks the renderer about it only
// after the renderer forgot some text, and asks for the text again only when it was its own.
TEST_F(UiDrawTest, TextLooksAtItsHandleOnlyAfterTheRendererForgotSomeText) {
    Box("label", canvas, {600, 100})->AddComponent<Text>("1200");
    runtime.Tick();
    ASSERT_EQ(backend.renderedSizes.size(), 1u);
    backend.infoAsked = 0;
    for (int frame = 0; frame < 5; ++frame) runtime.Tick();
    EXPECT_EQ(backend.infoAsked, 0) << "steady frames ask nothing";

    ++backend.forgets;  // another text was forgotten
    runtime.Tick();
    runtime.Tick();
    EXPECT_EQ(backend.infoAsked, 1) << "one look, once";
    EXPECT_EQ(backend.renderedSizes.size(), 1u);

    backend.forgotten.insert(7);  // this time its own
    ++backend.forgets;
    runtime.Tick();
    EXPECT_EQ(backend.renderedSizes.size(), 2u) << "asked for again";
    EXPECT_EQ(backend.calls.size(), 1u) << "and still drawn";
    runtime.Tick();
    EXPECT_EQ(backend.renderedSizes.size(), 2u);
}

// A line wider than its place: left as it is, it runs out on both sides; fitted, it shrinks to
// the place's width, centred and keeping its proportions, and a line that fits is untouched.
TEST_F(UiDrawTest, BestFitShrinksOnlyALineWiderThanItsRectangle) {
    struct Case {
        int lineWidth;
        bool bestFit;
        float left, right, height;
    };
    // A 600 × 100 place centred on the 1080-wide screen: 240..840.
    for (const Case& c : {Case{1200, false, -60, 1140, 40}, Case{1200, true, 240, 840, 20},
                          Case{300, true, 390, 690, 40}}) {
        SCOPED_TRACE(std::to_string(c.lineWidth) + (c.bestFit ? " fitted" : " as it is"));
        backend.textWidth = c.lineWidth;
        GameObject* label = Box("label" + std::to_string(c.lineWidth) + std::to_string(c.bestFit), canvas, {600, 100});
        auto* text = label->AddComponent<Text>("88888888");
        text->bestFit = c.bestFit;
        runtime.Tick();
        ASSERT_EQ(backend.calls.size(), 1u);
        const DrawCall& line = backend.calls[0];
        EXPECT_NEAR(line.MinX(), c.left, 0.5f);
        EXPECT_NEAR(line.MaxX(), c.right, 0.5f);
        const auto [low, high] = std::minmax_element(line.vertices.begin(), line.vertices.end(),
                                                     [](auto& a, auto& b) { return a.y < b.y; });
        EXPECT_NEAR(high->y - low->y, c.height, 0.5f);
        DestroyImmediate(label);
        runtime.Tick();
    }
}

}  // namespace
}  // namespace Brackle::Engine
