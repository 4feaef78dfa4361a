// The house ads' object trees. Sizes are units of the 1080 x 1920 reference canvas; the canvas
// is matched to whichever screen side keeps all of it visible.
#include "game/AdOverlayPresenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/AssetRoot.h"
#include "common/Utils.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/screen/ScreenFit.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace ViewKit;

namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD{1.0f, 0.82f, 0.25f, 1};
constexpr Color SOFT{1, 1, 1, 0.8f};
constexpr Color INK{0.24f, 0.16f, 0.38f, 1};

std::string Pic(const char* name) { return AssetPath(std::string("art/") + name); }

// A root canvas of the ads, above everything else and matched so that the whole reference
// rectangle stays on screen whatever the window's shape.
constexpr Vector2 AD_REFERENCE{1080, 1920};

Canvas* AdCanvas(GameObject* root, int sortingOrder) {
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = AD_REFERENCE;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// The ads' canvases keep the whole reference on screen: height matched on a wider screen.
float ScreenMatch(float w, float h) { return w / h > AD_REFERENCE.x / AD_REFERENCE.y ? 1.0f : 0.0f; }

void MatchScreen(Canvas* canvas, int screenWidth = Screen::width, int screenHeight = Screen::height) {
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    // The reference ratio is 1080 / 1920 = 0.5625. A 1920 x 1080 window has 1.78 and matches the
    // height (1); a 1080 x 2340 one has 0.46 and matches the width (0). Clamping both sides to at
    // least 1 avoids a division by zero.
    canvas->matchWidthOrHeight = ScreenMatch(w, h);
}

Text* Caption(GameObject* parent, const char* name, const std::string& text, int size, Color color, Vector2 box,
              Vector2 pos) {
    return Label(parent, name, text, size, color, box, pos, true);
}

// The little "Ad" tag every ad wears.
void AdTag(GameObject* parent, Vector2 pos, float scale = 1) {
    Image* tag = Picture(parent, "AdTag", Pic("toast_bg.svg"), {130 * scale, 62 * scale}, pos);
    tag->color = Color{1, 1, 1, 0.9f};
    // The font size is truncated to a whole number: at the banner's scale of 0.55, 38 becomes 20.9
    // and then 20.
    Caption(tag->gameObject(), "Label", "Ad", static_cast<int>(38 * scale), WHITE, {130 * scale, 62 * scale}, {0, 2});
}

}  // namespace

// ---- The full-screen overlay: house ad and rewarded video share the backdrop and the close button.

class AdOverlayView : public Component {
public:
    // None means closed. Open refuses in any other mode and Close returns at once in this one, so
    // the mode alone records whether an ad is running.
    enum class Mode { None, House, Video };

    // These pointers are filled in by BuildOverlay and its helpers. The methods use them without
    // null checks, so the view has to be completely built before Open.
    Canvas* canvas = nullptr;
    GameObject* house = nullptr;
    GameObject* video = nullptr;
    GameObject* btnClose = nullptr;
    // House ad.
    GameObject* closeTimer = nullptr;
    Text* closeTimerText = nullptr;
    Image* closeTimerRing = nullptr;
    GameObject* houseLogo = nullptr;
    // Video.
    Text* countdown = nullptr;
    Text* countdownNumber = nullptr;
    Image* countdownRing = nullptr;
    Image* progress = nullptr;
    GameObject* earnedStar = nullptr;
    std::vector<GameObject*> dancers;

    // Returns false and changes nothing while an ad is up; the callbacks passed in are then
    // dropped without being called.
    bool Open(Mode m, double seconds, std::function<void(bool)> onDone, std::function<void()> onEarned = {}) {
        if (mode != Mode::None) return false;
        mode = m;
        // A negative time counts as 0, which makes a house ad closable at once.
        duration = std::max(0.0, seconds);
        elapsed = 0;
        done = std::move(onDone);
        earned = std::move(onEarned);
        house->SetActive(m == Mode::House);
        video->SetActive(m == Mode::Video);
        gameObject()->SetActive(true);
        // The back key is the ad's while it is open, not the popups' below it.
        Utils::PushUIPanel(gameObject());
        // Replaces the texts and button states left by the previous ad before the first Update, so
        // State is right immediately after opening.
        Refresh();
        return true;
    }

    // Ends the ad and reports whether a video ran to its end; a house ad reports false. With
    // nothing open it does nothing.
    void Close() {
        if (mode == Mode::None) return;
        // Has to be computed before the mode is cleared. A 10-second video closed after 4 seconds
        // gives false, after 10 or more true.
        const bool watched = mode == Mode::Video && elapsed >= duration;
        // Cleared before the callback below, because Open refuses while another mode is set.
        mode = Mode::None;
        // A reward callback that has not run yet is dropped, so a video closed early cannot pay
        // out later.
        earned = {};
        // Pops only its own entry; a panel pushed on top of the ad stays on the stack.
        if (Utils::IsTopPanel(gameObject())) Utils::PopUIPanel();
        gameObject()->SetActive(false);
        // Taken out first: the callback may open the next ad.
        if (auto callback = std::exchange(done, {})) callback(watched);
    }

    // Takes the text from the widgets, so it repeats what Refresh last displayed, while
    // secondsLeft is the exact, unrounded rest. With no ad open the default state is returned.
    AdOverlayState State() const {
        AdOverlayState s;
        if (mode == Mode::None) return s;
        s.kind = mode == Mode::House ? "interstitial" : "rewarded";
        s.secondsLeft = std::max(0.0, duration - elapsed);
        s.closable = btnClose->activeSelf();
        if (mode == Mode::Video)
            s.text = countdown->text;
        else
            s.text = s.closable ? "House ad, close button shown" : "House ad, close in " + closeTimerText->text;
        return s;
    }

    // Uses unscaled time, so the countdown does not depend on the game's time scale. The reward is
    // paid before the back key is read: if the video ends in the frame where back is pressed, the
    // player gets the reward and Close reports it as watched.
    void Update() override {
        if (mode == Mode::None) return;
        // A paused app shows nothing: the video is not being watched, the close delay not sat out.
        if (!Application::isPaused) elapsed += Time::unscaledDeltaTime;
        Refresh();
        // Earned the moment "Reward earned!" shows, not when the player gets round to closing.
        if (mode == Mode::Video && elapsed >= duration)
            if (auto callback = std::exchange(earned, {})) callback();
        // Back does what the close button does, once there is one.
        if (Utils::IsPressedBackButton(gameObject()) && btnClose->activeSelf()) Close();
    }

    // Takes the ad off the panel stack when it is destroyed while open, so no entry for a dead
    // object stays on top.
    void OnDestroy() override {
        if (mode != Mode::None && Utils::IsTopPanel(gameObject())) Utils::PopUIPanel();
    }

private:
    void Refresh() {
        MatchScreen(canvas);
        const double left = std::max(0.0, duration - elapsed);
        // Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end. Subtracting 1e-9
        // absorbs floating-point residue: 3.0000000001 reads 3, not 4.
        const int whole = static_cast<int>(std::ceil(left - 1e-9));
        const float phase = static_cast<float>(elapsed);
        if (mode == Mode::House) {
            const bool closable = left <= 0;
            // The close button and the countdown ring occupy the same spot, so exactly one of them
            // is active.
            btnClose->SetActive(closable);
            closeTimer->SetActive(!closable);
            closeTimerText->SetText(std::to_string(whole));
            // The ring empties with the wait: 2 of 5 seconds left gives 0.4. A zero duration is
            // caught before the division.
            closeTimerRing->fillAmount = duration > 0 ? static_cast<float>(left / duration) : 0;
            // The logo swells and shrinks by 4 percent, one beat taking 2π / 3.2, or about 1.96
            // seconds.
            const float beat = 1 + 0.04f * std::sin(phase * 3.2f);
            houseLogo->transform()->localScale = {beat, beat, 1};
        } else if (mode == Mode::Video) {
            // A video can be closed at any time; doing so before the end costs the reward.
            btnClose->SetActive(true);
            // This flag hides the member callback of the same name inside this block; Update is
            // what calls the callback.
            const bool earned = left <= 0;
            countdown->SetText(earned ? "Reward earned!" : "Reward in " + std::to_string(whole));
            countdown->color = earned ? GOLD : WHITE;
            countdownNumber->gameObject()->SetActive(!earned);
            countdownNumber->SetText(std::to_string(whole));
            earnedStar->SetActive(earned);
            // Elapsed time keeps growing after the video ends, so the fraction is capped at 1.
            // Ring and progress bar share it.
            const float shown = duration > 0 ? static_cast<float>(std::min(1.0, elapsed / duration)) : 1;
            countdownRing->fillAmount = shown;
            progress->fillAmount = shown;
            // The "video": the creatures hop in turn.
            for (std::size_t i = 0; i < dancers.size(); ++i) {
                // Each creature trails the one before it by 0.7 radians, which at 4 radians per
                // second is 0.175 seconds. The negative half of the sine is cut to 0, so a hop of
                // about 0.79 seconds is followed by an equally long rest.
                const float t = phase * 4.0f - static_cast<float>(i) * 0.7f;
                const float hop = std::max(0.0f, std::sin(t));
                RectTransform* r = dancers[i]->transform();
                r->anchoredPosition.y = baseY + 70 * hop;
                // On the ground the creature is 1.08 wide and 0.92 high; at the top of the hop
                // both are 1.
                const float squash = 1 + 0.08f * (1 - hop);
                r->localScale = {squash, 2 - squash, 1};
            }
        }
    }

    Mode mode = Mode::None;
    // In seconds. Only Update advances elapsed, and it may run past duration.
    double duration = 0, elapsed = 0;
    // This callback and the next are moved out of their members before they are called, so each
    // runs at most once per Open.
    std::function<void(bool)> done;
    std::function<void()> earned;

public:
    // The creatures' resting height, set by BuildVideo; Refresh adds up to 70 units to it.
    float baseY = 0;
};

namespace {

void BuildHouse(AdOverlayView& v, GameObject* parent) {
    GameObject* house = Cover(parent, "HouseAd");
    v.house = house;
    AdTag(house, {-440, 880});

    Picture(house, "Glow", Pic("glow.svg"), {900, 900}, {0, 430});
    v.houseLogo = Picture(house, "Logo", Pic("splash_logo.svg"), {520, 520}, {0, 430})->gameObject();
    Caption(house, "Title", "Quillory", 150, WHITE, {1000, 190}, {0, 70});
    Caption(house, "Tagline", "Place. Match. Release!", 66, GOLD, {1000, 100}, {0, -60});

    const char* creatures[] = {"creature_dream_1_round.svg", "creature_dream_4_star.svg",
                               "creature_dream_7_heart.svg", "creature_dream_5_drop.svg"};
    // The slots are centred at -345, -115, 115 and 345; 230 apart and 200 wide, they leave gaps of
    // 30.
    for (int i = 0; i < 4; ++i) {
        Image* tray = Picture(house, "Slot", Pic("tray_slot.svg"), {200, 200}, {-345.0f + 230.0f * i, -270});
        Picture(tray->gameObject(), "Creature", Pic(creatures[i]), {150, 150});
    }
    Caption(house, "Pitch", "No timer, no stress, just puzzles", 46, SOFT, {1000, 80}, {0, -450});

    Image* play = Picture(house, "PlayNow", Pic("button_green.svg"), {620, 180}, {0, -640});
    Picture(play->gameObject(), "Icon", Pic("continue_icon.svg"), {110, 110}, {-215, 8});
    Caption(play->gameObject(), "Label", "Play free", 68, WHITE, {400, 140}, {55, 8});

    // Where the close button will appear: a ring that empties as the wait runs out.
    GameObject* timer = Node(house, "CloseTimer", {120, 120}, {440, 860});
    v.closeTimer = timer;
    AddPicture(timer, Pic("streak_ring_bg.svg"));
    v.closeTimerRing = MakeFilled(AddPicture(Cover(timer, "Ring"), Pic("streak_ring_fill.svg")), FillMethod::Radial360,
                                  static_cast<int>(Origin360::Top), 1);
    // The number only fills the label until Open runs Refresh, which writes the real seconds.
    v.closeTimerText = Caption(timer, "Seconds", "5", 54, WHITE, {120, 120}, {0, 2});
}

void BuildVideo(AdOverlayView& v, GameObject* parent) {
    GameObject* video = Cover(parent, "RewardedVideo");
    v.video = video;
    AdTag(video, {-440, 880});
    Caption(video, "Heading", "Watch to earn your reward", 56, SOFT, {900, 90}, {0, 760});

    // The "screen" of the video: a little board whose creatures hop in turn.
    Image* screen = Picture(video, "Screen", Pic("board_frame.svg"), {900, 760}, {0, 260});
    const char* creatures[] = {"creature_ocean_1_round.svg", "creature_ocean_3_triangle.svg",
                               "creature_ocean_4_star.svg", "creature_ocean_7_heart.svg",
                               "creature_ocean_5_drop.svg"};
    // Set before the loop, which places the creatures at this height.
    v.baseY = -120;
    // Cells and creatures share x = -320, -160, 0, 160 and 320. They are added from left to right,
    // and that order makes the hops travel across the board.
    for (int i = 0; i < 5; ++i) {
        const float x = -320.0f + 160.0f * i;
        Picture(screen->gameObject(), "Cell", Pic("cell_normal.svg"), {150, 150}, {x, -230});
        v.dancers.push_back(Picture(screen->gameObject(), "Creature", Pic(creatures[i]), {140, 140}, {x, v.baseY})->gameObject());
    }
    Caption(screen->gameObject(), "Title", "Quillory", 110, WHITE, {800, 150}, {0, 250});
    Caption(screen->gameObject(), "Tagline", "Match three, release them all!", 46, GOLD, {800, 80}, {0, 140});

    GameObject* ring = Node(video, "Countdown", {300, 300}, {0, -380});
    AddPicture(ring, Pic("streak_ring_bg.svg"));
    // Starts empty and fills up, the reverse of the house ad's ring, which starts full and drains.
    v.countdownRing = MakeFilled(AddPicture(Cover(ring, "Ring"), Pic("streak_ring_fill.svg")), FillMethod::Radial360,
                                 static_cast<int>(Origin360::Top), 0);
    v.countdownNumber = Caption(ring, "Seconds", "10", 120, WHITE, {300, 200}, {0, 4});
    v.earnedStar = Picture(ring, "Star", Pic("star.svg"), {180, 180})->gameObject();
    v.countdown = Caption(video, "RewardText", "Reward in 10", 76, WHITE, {1000, 120}, {0, -610});

    Image* bar = Picture(video, "Progress", Pic("progress_bar_bg.svg"), {900, 44}, {0, -780});
    v.progress = MakeFilled(AddPicture(Cover(bar->gameObject(), "Fill"), Pic("progress_bar_fill.svg")),
                            FillMethod::Horizontal, static_cast<int>(FillOrigin::Left), 0);
}

// Builds both ad layouts once under one root with a single close button; Open then picks the
// layout to show.
AdOverlayView* BuildOverlay(GameObject* root) {
    auto* view = root->AddComponent<AdOverlayView>();
    view->canvas = AdCanvas(root, AdOverlayPresenter::FULL_SCREEN_SORTING_ORDER);
    // The backdrop takes every tap, so nothing below the ad can be reached.
    Image* backdrop = Cover(root, "Backdrop")->AddComponent<Image>(Pic("background.svg"));
    backdrop->raycastTarget = true;
    BuildHouse(*view, root);
    BuildVideo(*view, root);
    ButtonParts close = PressButton(root, "BtnClose", Pic("close_button.svg"), {120, 120}, {440, 860});
    view->btnClose = close.object;
    // The reference turns null when the view is destroyed, so a late click does nothing.
    close.button->onClick.Subscribe([ref = ObjectRef<AdOverlayView>(view)] {
        if (AdOverlayView* v = ref.Get()) v->Close();
    });
    return view;
}

// The view held by `held`, built hidden under a root of its own in the long-lived scene when
// there is none (yet, or any more).
template <class View>
View& HeldOrBuilt(Runtime& runtime, ObjectRef<View>& held, const char* name, View* (*build)(GameObject*)) {
    // The reference is empty before the first use and after the view was destroyed, for example by
    // DestroyBanner; both cases build a new one.
    if (View* v = held.Get()) return *v;
    GameObject* root = runtime.Scenes().DontDestroyOnLoadScene().CreateGameObject(name);
    // Inactive from the start, so nothing shows until Open or ShowBanner activates the root.
    root->SetActive(false);
    View* view = build(root);
    held = view;
    return *view;
}

}  // namespace

AdOverlayView& AdOverlayPresenter::Overlay() { return HeldOrBuilt(runtime, overlay, "AdOverlay", BuildOverlay); }

bool AdOverlayPresenter::ShowFullScreen(double closeDelaySeconds, std::function<void()> onClosed) {
    // The wrapper drops the watched flag, which is false for every house ad. onClosed must hold a
    // function, because calling an empty std::function throws. It does not run when Open returns
    // false.
    return Overlay().Open(AdOverlayView::Mode::House, closeDelaySeconds,
                          [onClosed = std::move(onClosed)](bool) { onClosed(); });
}

bool AdOverlayPresenter::ShowRewarded(double lengthSeconds, std::function<void()> onEarned,
                                      std::function<void(bool)> onFinished) {
    // onEarned runs from Update as soon as the time is up, onFinished only when the ad closes,
    // perhaps much later. Closing early runs onFinished alone, with false.
    return Overlay().Open(AdOverlayView::Mode::Video, lengthSeconds, std::move(onFinished), std::move(onEarned));
}

// ---- The banner.

class AdBannerView : public Component {
public:
    Canvas* canvas = nullptr;
    RectTransform* bar = nullptr;
    Image* background = nullptr;
    bool atTop = false;
    void Update() override {
        // Both steps run on every frame while the banner is active, so a resized window or a
        // changed safe area moves the bar without another ShowBanner.
        MatchScreen(canvas);
        KeepClearOfInsets();
    }
    // Inside the safe area: above the home bar at the bottom, below the notch at the top.
    void KeepClearOfInsets() {
        const Rect safe = Screen::SafeArea();
        // The safe area is measured from the bottom of the screen. At height 2400 with y = 60 and
        // a safe height of 2240, the bottom inset is 60 and the top one 2400 - 2300 = 100.
        const float inset = atTop ? static_cast<float>(Screen::height) - (safe.y + safe.height) : safe.y;
        // Insets are in screen pixels and positions in canvas units, so 60 pixels at scale 1.5
        // become 40 units. A scale that is not positive counts as 1, which avoids dividing by
        // zero.
        const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        const float shift = std::max(0.0f, inset) / scale;
        const Vector2 at{0, atTop ? -shift : shift};
        if (bar->anchoredPosition.x != at.x || bar->anchoredPosition.y != at.y) bar->anchoredPosition = at;
    }
};

namespace {

AdBannerView* BuildBanner(GameObject* root) {
    auto* view = root->AddComponent<AdBannerView>();
    view->canvas = AdCanvas(root, AdOverlayPresenter::BANNER_SORTING_ORDER);
    MatchScreen(view->canvas);
    GameObject* bar = GameObject::Create("Bar", root);
    view->bar = bar->transform();
    // Only the strip itself takes taps; the game around it plays on.
    view->background = bar->AddComponent<Image>();
    Picture(bar, "Logo", Pic("splash_logo.svg"), {104, 104}, {-455, 0});
    Caption(bar, "Title", "Quillory", 48, INK, {380, 60}, {-200, 22});
    Label(bar, "Tagline", "New puzzles every day", 30, Color{0.45f, 0.38f, 0.55f, 1}, {380, 44}, {-200, -28});
    Image* play = Picture(bar, "Play", Pic("button_green.svg"), {230, 82}, {400, 0});
    Caption(play->gameObject(), "Label", "Play", 40, WHITE, {200, 70}, {0, 4});
    AdTag(bar, {120, 30}, 0.55f);
    return view;
}

}  // namespace

// Works from the screen size alone, so the height is known without building a banner. Clamp and
// match rule must stay the same as in MatchScreen, or the result would differ from the bar on
// screen.
float AdOverlayPresenter::BannerScreenHeight(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    return BANNER_HEIGHT * CanvasScale(w, h, AD_REFERENCE, ScreenMatch(w, h));
}

AdBannerView& AdOverlayPresenter::Banner() { return HeldOrBuilt(runtime, banner, "AdBanner", BuildBanner); }

// Builds both views directly under the given root and fits them to the size passed in, leaving the
// presenter's held views alone. Neither Open nor ShowBanner runs, so the texts are the ones set
// while building.
void BuildAdViewsForPictures(GameObject* root, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    for (Canvas* canvas : {BuildOverlay(GameObject::Create("AdOverlay", root))->canvas,
                           BuildBanner(GameObject::Create("AdBanner", root))->canvas}) {
        MatchScreen(canvas, screenWidth, screenHeight);
        canvas->FitToScreen(w, h);
    }
}

void AdOverlayPresenter::ShowBanner(const std::string& adUnitId, BannerPosition position, Color background) {
    AdBannerView& v = Banner();
    // There is one bar for all units: a call with another id takes it over, and HideBanner or
    // DestroyBanner with the old id is then ignored.
    bannerUnit = adUnitId;
    // 1 is the top edge and 0 the bottom. Anchors and pivot share the value, so the bar lies
    // inside the screen at that edge; anchors from 0 to 1 with a width delta of 0 stretch it
    // across the whole width.
    const float edge = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
    v.bar->anchorMin = {0, edge};
    v.bar->anchorMax = {1, edge};
    v.bar->pivot = {0.5f, edge};
    v.bar->sizeDelta = {0, AdOverlayPresenter::BANNER_HEIGHT};
    v.atTop = position == BannerPosition::TopCenter;
    // Needs atTop from the line above, and comes before activation so that the bar first appears
    // already clear of the insets.
    v.KeepClearOfInsets();
    v.background->color = background;
    v.gameObject()->SetActive(true);
}

void AdOverlayPresenter::HideBanner(const std::string& adUnitId) {
    if (adUnitId != bannerUnit) return;
    // The view and the unit id are kept, so the next ShowBanner reuses the same bar.
    if (AdBannerView* v = banner.Get()) v->gameObject()->SetActive(false);
}

void AdOverlayPresenter::DestroyBanner(const std::string& adUnitId) {
    if (adUnitId != bannerUnit) return;
    // Once this is cleared, a repeated destroy or a late hide for the same non-empty id returns
    // early.
    bannerUnit.clear();
    if (AdBannerView* v = banner.Get()) Destroy(v->gameObject());
}

// Reads the held references directly, not through Overlay or Banner, so asking for the state
// builds nothing. The banner flag is set separately because a banner can be up with or without a
// full-screen ad.
AdOverlayState AdOverlayPresenter::State() const {
    AdOverlayState s;
    if (const AdOverlayView* v = overlay.Get()) s = v->State();
    const AdBannerView* b = banner.Get();
    s.banner = b && b->gameObject()->activeSelf();
    return s;
}

}  // namespace Brackle::Quillory::Main
