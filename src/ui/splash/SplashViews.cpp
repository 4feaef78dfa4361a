/*
 * Builds the splash canvas as a tree of objects in code and attaches the components that drive it.
 * The progress bar's fill is created first and then handed to ShowSplash, which links the picture
 * to the loading sequence. A separate entry point fits an existing game canvas to the screen.
 */
#include "ui/splash/SplashViews.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "ui/splash/GraphicSetting.h"
#include "ui/screen/SetScreenLoadingPortrait.h"
#include "ui/screen/SetScreenUIPortrait.h"
#include "ui/splash/ShowSplash.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace ViewKit;

namespace {

float SplashWaitingTime() {
    try {
        std::ifstream in(AssetPath("data/timings.json"));
        // A file that cannot be opened gives the default without a log entry, unlike broken JSON,
        // which throws.
        if (!in) return 3;
        const auto j = nlohmann::json::parse(in);
        // A missing "splash" object makes at() throw and is logged below, while a missing
        // waitingTime inside it quietly gives 3.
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

    AddPicture(Cover(root, "Background"), AssetPath("art/background.svg"));
    Picture(root, "Logo", AssetPath("art/splash_logo.svg"), {460, 460}, {0, 260});
    Label(root, "Title", "Quillory", 132, Color{1, 1, 1, 1}, {900, 170}, {0, -90}, true);

    Image* barBg = Picture(root, "ProgressBar", AssetPath("art/progress_bar_bg.svg"), {600, 60}, {0, -520});
    // The fill covers barBg, so it takes the track's 600 x 60 size, and it starts empty at amount
    // 0.
    Image* fill = MakeFilled(AddPicture(Cover(barBg->gameObject(), "Fill"), AssetPath("art/progress_bar_fill.svg")),
                             FillMethod::Horizontal, static_cast<int>(FillOrigin::Left), 0);

    auto* splash = root->AddComponent<ShowSplash>();
    splash->waitingTime = SplashWaitingTime();
    splash->imgProgress = fill;
    return splash;
}

void AddGameScreenFitting(Canvas* canvas) {
    if (!canvas) return;
    Runtime* runtime = Runtime::Current();
    // Without a current Runtime the component is still added, with a null event system.
    canvas->gameObject()->AddComponent<SetScreenUIPortrait>(canvas, runtime ? &runtime->Events() : nullptr);
}

}  // namespace Brackle::Quillory::Main
