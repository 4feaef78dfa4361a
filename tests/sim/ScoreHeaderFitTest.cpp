// The numbers of a long session (score, rotation counts) keep to their places on every screen shape.
#include "SimFixture.h"

#include <vector>

#include "data/UserDataManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UI.h"

namespace SimTests {
namespace {

using Brackle::Engine::GameObject;
using Brackle::Engine::Text;
using Brackle::Engine::Vector3;

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box WorldBox(const GameObject& g) {
    Vector3 c[4];
    g.transform()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The header's own part of that name (the popups have a score text too).
const GameObject* Find(const GameObject& g, const std::string& name) {
    if (g.name == name && (name == "StarBox" || (g.parent() && g.parent()->name == "ScoreHeader"))) return &g;
    for (const auto& child : g.Children())
        if (const GameObject* found = Find(*child, name)) return found;
    return nullptr;
}
const GameObject* InHeader(const std::string& name) {
    for (Brackle::Engine::Scene* scene : Brackle::Engine::LoadedScenesOfCurrentRuntime())
        for (const auto& root : scene->RootObjects())
            if (const GameObject* found = Find(*root, name)) return found;
    return nullptr;
}

TEST(SimScoreHeader, ALongScoreShrinksInsideItsPlaceClearOfTheStarBoxAndTheStreakRing) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        InProcessSim sim(ScratchDir("_" + std::to_string(width) + "x" + std::to_string(height)), 1,
                         FINISHED_TUTORIAL, {}, {}, [&](SimOptions& o) {
                             o.width = width;
                             o.height = height;
                         });
        sim.StartGame();
        sim.Ok({{"cmd", "setup"}, {"score", 88888888}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 2}});

        const GameObject* score = InHeader("TxtScore");
        const GameObject* starBox = InHeader("StarBox");
        const GameObject* streak = InHeader("Streak");
        ASSERT_TRUE(score && starBox && streak);
        const Text* text = score->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "88888888");
        // The drawn line never leaves its rectangle (the engine's own tests hold that), so the
        // rectangle clear of the neighbours is the number clear of them.
        EXPECT_TRUE(text->bestFit);
        const Box place = WorldBox(*score);
        EXPECT_FALSE(place.Overlaps(WorldBox(*starBox)));
        EXPECT_FALSE(place.Overlaps(WorldBox(*streak)));
    }
}

void CollectNamed(const GameObject& g, const std::string& name, std::vector<const GameObject*>& out) {
    if (g.name == name && g.activeInHierarchy()) out.push_back(&g);
    for (const auto& child : g.Children()) CollectNamed(*child, name, out);
}

// Thousands of rotation items (a hundred a new best): the counter by the board and the badge of
// every rotate button show the whole number, fitted inside the badge and the screen.
TEST(SimScoreHeader, ALargeRotationCountShrinksInsideTheCounterAndTheBadges) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    Brackle::Quillory::Main::UserDataManager::Instance().RotateChangeAmount(123456, false);
    sim.Ok({{"cmd", "advance"}, {"seconds", 2}});
    const int total = sim.State().at("rotateTotal").get<int>();
    ASSERT_GT(total, 123456);

    std::vector<const GameObject*> amounts;
    for (Brackle::Engine::Scene* scene : Brackle::Engine::LoadedScenesOfCurrentRuntime())
        for (const auto& root : scene->RootObjects()) CollectNamed(*root, "TxtAmount", amounts);
    int shown = 0;
    for (const GameObject* g : amounts) {
        const std::string parent = g->parent() ? g->parent()->name : "";
        if (parent != "DisplayRotate" && parent != "Badge") continue;
        SCOPED_TRACE(parent);
        ++shown;
        const Text* text = g->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, std::to_string(total));
        EXPECT_TRUE(text->bestFit);
        const Box place = WorldBox(*g);
        EXPECT_GE(place.left, 0.0f);
        EXPECT_LE(place.right, 1080.0f);
    }
    EXPECT_EQ(shown, 4);  // the counter and three buttons
}

}  // namespace
}  // namespace SimTests
