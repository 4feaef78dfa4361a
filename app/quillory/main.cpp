// Demo of the engine: a few tweened, clickable pictures. With a window (SDL) it runs at the
// display's rate until closed; with --headless it renders a number of frames and can save the
// last one as a PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace {
using namespace Brackle::Engine;

struct Options {
    bool headless = false;
    int frames = 120;
    std::string screenshot;
    std::string dataDir;
};

const char* HELP =
    "Usage: quillory [options]\n"
    "  --headless          render without a window\n"
    "  --frames N          frames to render with --headless (default 120)\n"
    "  --screenshot FILE   save the last headless frame as a PNG\n"
    "  --data-dir DIR      persistent data directory\n"
    "  --help              show this text\n";

// Returns false (after a message) on a bad command line.
bool Parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 10'000'000) {
                std::fprintf(stderr, "--frames needs a positive whole number\n");
                return false;
            }
            o.frames = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", a.c_str(), HELP);
            return false;
        }
    }
    return true;
}

std::string Art(const std::string& name) { return std::string(QUILLORY_ASSET_DIR) + "/art/" + name; }

void BuildDemo(Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* bg = GameObject::Create("Background", canvas);
    bg->transform()->anchorMin = {0, 0};
    bg->transform()->anchorMax = {1, 1};
    bg->transform()->sizeDelta = {0, 0};
    bg->AddComponent<Image>()->color = {0.96f, 0.93f, 0.98f, 1};

    GameObject* title = GameObject::Create("Title", canvas);
    title->transform()->anchoredPosition = {0, 700};
    title->transform()->sizeDelta = {900, 160};
    auto* text = title->AddComponent<Text>("Quillory");
    text->fontSize = 110;
    text->bold = true;
    text->color = {0.35f, 0.25f, 0.55f, 1};

    static const char* const SHAPES[5] = {"round", "square", "triangle", "star", "drop"};
    const Color colours[5] = {{0.99f, 0.62f, 0.62f, 1}, {0.62f, 0.85f, 0.99f, 1}, {0.68f, 0.93f, 0.7f, 1},
                              {0.99f, 0.86f, 0.55f, 1}, {0.8f, 0.68f, 0.98f, 1}};
    for (int i = 0; i < 5; ++i) {
        GameObject* tile = GameObject::Create("Tile" + std::to_string(i), canvas);
        RectTransform* t = tile->transform();
        t->anchoredPosition = {float(i - 2) * 200, float(i % 2) * 160 - 80};
        t->sizeDelta = {170, 170};
        auto* img = tile->AddComponent<Image>(Art("creature_dream_" + std::to_string(i + 1) + "_" +
                                                   std::string(SHAPES[i]) + ".svg"));
        img->preserveAspect = true;
        const Color tint = colours[i];
        auto* button = tile->AddComponent<Button>();
        TweenManager::Shared()
            .To([t] { return t->anchoredPosition.y; }, [t](float y) { t->anchoredPosition.y = y; },
                t->anchoredPosition.y + 120, 1.2f + 0.2f * float(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
        button->onClick.Subscribe([t, img, tint] {
            TweenManager::Shared().Punch([t] { return t->localEulerAngles.z; },
                                         [t](float z) { t->localEulerAngles.z = z; }, 30.0f, 0.5f);
            // Alternates between the picture's own colours and a pastel tint.
            img->color = img->color == Color{1, 1, 1, 1} ? tint : Color{1, 1, 1, 1};
            Debug::Log("Tile clicked");
        });
    }

    GameObject* hint = GameObject::Create("Hint", canvas);
    hint->transform()->anchoredPosition = {0, -600};
    hint->transform()->sizeDelta = {1000, 100};
    auto* hintText = hint->AddComponent<Text>("Tap a tile");
    hintText->fontSize = 56;
    hintText->color = {0.4f, 0.4f, 0.5f, 1};
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (!Parse(argc, argv, o, help)) return 2;
    if (help) {
        std::fputs(HELP, stdout);
        return 0;
    }
    try {
        SystemInfo::DetectHost();
        std::unique_ptr<IBackend> backend;
        if (o.headless) {
            const std::string dir =
                o.dataDir.empty() ? (std::filesystem::temp_directory_path() / "quillory-demo").string() : o.dataDir;
            HeadlessBackend::Options ho;
            ho.renderFrames = false;  // rasterised only for the screenshot
            backend = std::make_unique<HeadlessBackend>(dir, ho);
        } else {
            SdlBackend::Options so;
            so.dataDirectory = o.dataDir;
            backend = std::make_unique<SdlBackend>(so);
        }
        Runtime runtime(*backend);
        runtime.clearColor = {0.1f, 0.1f, 0.12f, 1};
        runtime.Scenes().RegisterScene(0, BuildDemo, "Demo");
        runtime.Scenes().LoadScene(0);
        if (o.headless) {
            for (int i = 0; i < o.frames && !runtime.QuitRequested(); ++i) runtime.Tick();
            if (!o.screenshot.empty() && !backend->Renderer().SaveScreenshot(o.screenshot)) {
                std::fprintf(stderr, "cannot write %s\n", o.screenshot.c_str());
                TweenManager::Shared().KillAll();
                return 1;
            }
        } else {
            runtime.Run();
        }
        TweenManager::Shared().KillAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: %s\n", e.what());
        return 1;
    }
    return 0;
}
