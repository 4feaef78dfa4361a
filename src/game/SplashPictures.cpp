#include "game/SplashPictures.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "common/AssetRoot.h"
#include "game/AdOverlayPresenter.h"
#include "core/CoreContent.h"
#include "game/GameScreen.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "core/HolderBar.h"
#include "core/rules/BoardLayout.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/EffectViews.h"
#include "core/HolderTile.h"
#include "core/SingleTile.h"
#include "platform/engine/Image.h"
#include "session/RotateBtn.h"
#include "session/StarBoxManager.h"
#include "session/TileTheme.h"
#include "session/SessionContent.h"
#include "ui/popups/PClaimRotate.h"
#include "ui/popups/PopupManager.h"
#include "ui/screen/ScreenFit.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

template <class T>
const T* OnObjectOrAbove(const GameObject& g) {
    for (const GameObject* up = &g; up; up = up->parent())
        if (const T* c = up->GetComponent<T>()) return c;
    return nullptr;
}

// What grows past its resting size: a popup's panel as it opens, the claimed card, and a
// rotate button's pulse (its badge with it). The rest (the screen, a popup's dimming cover)
// stays at its size, so the largest pictures are not made larger for nothing.
float ExtraScale(const GameObject& g) {
    if (const GameObject* parent = g.parent()) {
        if (const auto* claim = parent->GetComponent<PClaimRotate>(); claim && claim->transformImgUI.Get() == &g)
            return claim->maxUICardScale;
        for (const GameObject* up = parent; up; up = up->parent())
            if (const auto* popup = up->GetComponent<PopupBase>(); popup && popup->contentParent.Get() == &g)
                return GROW_IN_SCALE;
    }
    if (const auto* button = g.GetComponent<RotateBtn>(); button && button->imgBG && button->imgBG->gameObject() == &g)
        return button->settings.endScale * GROW_IN_SCALE;  // its ease curve overshoots the end scale
    return 1;
}

// The pictures the game gives an Image at run time: the themes' creatures and star badges on
// a tile, the lit cell, the rotate button's off state and its badge for three digits, the
// star box's states.
void Alternates(const ThemeContent& themes, const Image& image, std::vector<PictureAlternate>& out) {
    const GameObject& g = *image.gameObject();
    if (const auto* tile = OnObjectOrAbove<SingleTile>(g)) {
        if (tile->imgIcon.Get() == &image) {
            for (const TileTheme& theme : themes.themes)
                for (const TileConfig& config : theme.tileConfigs) out.push_back({config.icon});
            for (const ObstacleConfig& obstacle : themes.obstacleTheme.obstacles) out.push_back({obstacle.obstacleSpr});
        } else if (tile->imgStar.Get() == &image) {
            for (const TileTheme& theme : themes.themes)
                for (const std::string& star : theme.starSprs) out.push_back({star});
        }
    }
    if (const auto* cell = g.GetComponent<HolderTile>(); cell && cell->imgHolder.Get() == &image) {
        out.push_back({cell->activeSprite});
        out.push_back({cell->deactiveSprite});
    }
    if (const auto* button = OnObjectOrAbove<RotateBtn>(g)) {
        if (button->imgBG.Get() == &image) {
            out.push_back({button->settings.sprBGActive});
            out.push_back({button->settings.sprBGDeactive});
        } else if (button->rectSize.Get() == g.transform()) {
            out.push_back({image.sprite, {RotateBtn::WIDE_BADGE_WIDTH, RotateBtn::BADGE_HEIGHT}});
        }
    }
    if (const auto* box = OnObjectOrAbove<StarBoxManager>(g); box && box->imgBG.Get() == &image) {
        out.push_back({box->sprCanOpen});
        out.push_back({box->sprNotOpen});
    }
}

}  // namespace

std::vector<PictureNeed> GameScreenPictureNeeds(int screenWidth, int screenHeight) {
    std::vector<PictureNeed> needs;
    if (screenWidth <= 0 || screenHeight <= 0) return needs;
    // Building the screen draws from the game's random numbers: the game must see the same
    // draws as without this, so a seeded run plays the same.
    struct KeepRandom {
        std::mt19937_64 saved = Random::Generator();
        ~KeepRandom() { Random::Generator() = saved; }
    } keepRandom;
    // The game scene's canvas, as BuildGameScene makes it and its screen fitting matches it.
    std::unique_ptr<GameObject> root = GameObject::CreateTemplate("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    canvas->matchWidthOrHeight = GameScreenMatch(w / h, PORTRAIT_ASPECT);
    canvas->FitToScreen(w, h);
    ViewKit::AddPicture(ViewKit::Cover(root.get(), "Background"), AssetPath("art/background.svg"));
    const SessionContent session = LoadSessionContent();
    const GameScreen screen =
        BuildGameScreen(root.get(), LoadBoardContent(), LoadPiecesContent(), session, GameSceneLayout());
    // Every popup the manager would make on request, each once.
    if (screen.popups && screen.popups->parentContent)
        for (const PUConfig& row : screen.popups->puConfigs.configs)
            if (row.prefab) row.prefab(screen.popups->parentContent.Get());
    PictureHooks hooks;
    hooks.extraScale = ExtraScale;
    hooks.alternates = [&session](const Image& image, std::vector<PictureAlternate>& out) {
        Alternates(session.themes, image, out);
    };
    // The board's cells and the pieces' tiles are made from templates once the game runs, at
    // the board's scale (a lifted piece grows to it).
    if (HolderBar* board = screen.board) {
        const float boardScale = RestingPixelScale(*board->gameObject());
        if (board->prefabHolderTile)
            CollectPictureNeeds(*board->prefabHolderTile->gameObject(), 1, needs, hooks, boardScale);
        // The frame is sized to the board's shape when the board is made.
        const BoolGrid shape = board->tileData.ParseTo2DArr();
        const BoardLayout layout = MakeBoardLayout(board->settings, shape.Rows(), shape.Cols());
        GameObject* frame = board->parentGroup ? board->parentGroup : board->gameObject();
        frame->transform()->SetSize({layout.frameSize.x, layout.frameSize.y});
    }
    // The effects' pooled templates, drawn on the effects layer; the themes' own are added
    // when the game starts.
    ThemeContent looks = session.themes;
    if (screen.effects) AttachLookEffects(*screen.effects, looks.themes, looks.obstacleTheme);
    if (screen.effects)
        for (const auto& effect : screen.effects->ownedTemplates)
            if (effect)
                CollectPictureNeeds(*effect, 1, needs, hooks, RestingPixelScale(*screen.effects->gameObject()));
    CollectPictureNeeds(*root, 1, needs, hooks);
    // The test ad network's overlay and banner, on canvases of their own.
    std::unique_ptr<GameObject> ads = GameObject::CreateTemplate("Ads");
    BuildAdViewsForPictures(ads.get(), screenWidth, screenHeight);
    CollectPictureNeeds(*ads, 1, needs, hooks);
    MergePictureNeeds(needs);
    return needs;
}

void PrepareSplashPictures(GameObject& splashRoot, IRenderer& renderer) {
    if (!renderer.PreparesPictures() || renderer.Width() <= 0 || renderer.Height() <= 0) return;
    // Fitted as the first frame fits it, so the pictures are made at the sizes it draws.
    if (auto* canvas = splashRoot.GetComponent<Canvas>())
        canvas->FitToScreen(static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height()));
    std::vector<PictureNeed> needs;
    CollectPictureNeeds(splashRoot, 1, needs);
    MergePictureNeeds(needs);
    using Clock = std::chrono::steady_clock;
    const auto now = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    PreparePictures(renderer, needs, 0, HUGE_VAL, now);
    renderer.FinishPreparing();
}

void SplashPictures::Update() {
    if (done) return;
    using Clock = std::chrono::steady_clock;
    const auto now = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    if (!collected) {
        collected = true;
        if (!renderer.PreparesPictures()) {
            done = true;
            return;
        }
        try {
            needs = GameScreenPictureNeeds(Screen::width, Screen::height);
        } catch (const std::exception& e) {
            // The game still runs: its pictures are rasterised where they are first drawn.
            Debug::LogException(e);
            needs.clear();
        }
        return;  // the building took this frame's share
    }
    next = PreparePictures(renderer, needs, next, FRAME_BUDGET_SECONDS, now);
    done = next >= needs.size();
}

}  // namespace Brackle::Quillory::Main
