#include "ui/splash/SplashViews.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "ui/splash/GraphicSetting.h"
#include "ui/screen/SetScreenLoadingPortrait.h"
#include "ui/screen/SetScreenUIPortrait.h"
#include "ui/splash/ShowSplash.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

void Stretch(RectTransform& t) {
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {0, 0};
    t.anchoredPosition = {0, 0};
}

Image* Picture(const char* name, GameObject* parent, const char* art, Vector2 size, Vector2 pos) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->sizeDelta = size;
    go->transform()->anchoredPosition = pos;
    auto* img = go->AddComponent<Image>(AssetPath(art));
    img->raycastTarget = false;
    return img;
}

float SplashWaitingTime() {
    try {
        std::ifstream in(AssetPath("data/timings.json"));
        if (!in) return 3;
        const auto j = nlohmann::json::parse(in);
        return j.at("splash").value("waitingTime", 3.0f);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Splash timings: ") + e.what());
        return 3;
    }
}

}  // namespace

ShowSplash* BuildSplashScreen() {
    auto* root = GameObject::Create("SplashCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    root->AddComponent<SetScreenLoadingPortrait>(canvas);
    root->AddComponent<GraphicSetting>();

    auto* bg = GameObject::Create("Background", root);
    Stretch(*bg->transform());
    bg->AddComponent<Image>(AssetPath("art/background.svg"))->raycastTarget = false;

    Picture("Logo", root, "art/splash_logo.svg", {460, 460}, {0, 260});

    auto* titleGo = GameObject::Create("Title", root);
    titleGo->transform()->sizeDelta = {900, 170};
    titleGo->transform()->anchoredPosition = {0, -90};
    auto* title = titleGo->AddComponent<Text>("Quillory");
    title->fontSize = 132;
    title->bold = true;
    title->color = Color{1, 1, 1, 1};

    Image* barBg = Picture("ProgressBar", root, "art/progress_bar_bg.svg", {600, 60}, {0, -520});
    auto* fillGo = GameObject::Create("Fill", barBg->gameObject());
    Stretch(*fillGo->transform());
    auto* fill = fillGo->AddComponent<Image>(AssetPath("art/progress_bar_fill.svg"));
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = static_cast<int>(FillOrigin::Left);
    fill->fillAmount = 0;

    auto* splash = root->AddComponent<ShowSplash>();
    splash->waitingTime = SplashWaitingTime();
    splash->imgProgress = fill;
    return splash;
}

void AddGameScreenFitting(Canvas* canvas) {
    if (!canvas) return;
    Runtime* runtime = Runtime::Current();
    canvas->gameObject()->AddComponent<SetScreenUIPortrait>(canvas, runtime ? &runtime->Events() : nullptr);
}

}  // namespace Brackle::Quillory::Main
