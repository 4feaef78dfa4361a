/*
 * Builds the object trees of the session's HUD (score header with its streak ring, star box,
 * rotate buttons, rotate counter) and of the star box popup, and wires the components that drive
 * them. A builder makes the child nodes first, then adds the driving component and hands it
 * pointers into that tree, values from SessionContent and, on the HUD, the session links. The
 * score header, star box and popup stay inactive until those fields are filled, because switching
 * the root on lets the components run their creation step. The two Make functions wrap a builder
 * in a callable with its own copy of the content, for trees that are built later. The popup also
 * takes labels, pictures and settings from popups.json, with fallbacks in the code for the labels
 * and settings.
 */
#include "ui/hud/SessionViews.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"
#include "session/ObjReward.h"
#include "session/RotateBtn.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "ui/popups/StarBoxPU.h"
#include "session/ThemeManager.h"
#include "ui/effects/EffectViews.h"
#include "ui/effects/ParticleEffect.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Animation;
using Brackle::Engine::AnimationClip;
using Brackle::Engine::Button;
using Brackle::Engine::CanvasGroup;
using Brackle::Engine::Color;
using Brackle::Engine::FillMethod;
using Brackle::Engine::GameObject;
using Brackle::Engine::Image;
using Brackle::Engine::ParticleEmitter;
using Brackle::Engine::RectTransform;
using Brackle::Engine::Text;
using Brackle::Engine::Vector2;
using namespace ViewKit;

namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD{1.0f, 0.82f, 0.25f, 1};
constexpr Color DIM{0, 0, 0, 0.62f};

// Builds a scene effect under `parent` and returns the first emitter found in it, or nullptr when
// no effect was built. With playOnEnable off, switching the surrounding tree on later does not set
// the effect off; the component that receives the emitter decides when it plays.
ParticleEmitter* Particles(GameObject* parent, const std::string& effectName) {
    ParticleEffect* fx = BuildParticleEffect(parent, effectName);
    if (!fx) return nullptr;
    fx->playOnEnable = false;
    return fx->gameObject()->GetComponentInChildren<ParticleEmitter>(true);
}

AnimationClip PulseClip(const std::string& name, float length, float peak) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = true;
    using Brackle::Engine::AnimProperty;
    for (auto prop : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip.tracks.push_back({prop, "", {{0, 1}, {length * 0.5f, peak}, {length, 1}}});
    clip.tracks.push_back({AnimProperty::RotationZ, "", {{0, 0}, {length * 0.25f, -4}, {length * 0.75f, 4}, {length, 0}}});
    return clip;
}

// The first entry of "configs" in popups.json whose "type" equals `type`. The file is read again
// on each call. A file that is absent or malformed, or has no such entry, gives an empty object,
// so callers can look keys up without checking for failure.
nlohmann::json PopupRow(const char* type) {
    std::ifstream in(AssetPath("data/popups.json"));
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // fails the is_object test below just as the null value of an unopened file does.
    const nlohmann::json all = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (all.is_object() && all.contains("configs"))
        for (const auto& row : all["configs"])
            if (row.value("type", std::string()) == type) return row;
    return nlohmann::json::object();
}

// The string at row[group][key], or `fallback` when a level is absent or has another type. The
// order of the tests matters: operator[] on a const json must not be used with a key that isn't
// there, so contains comes before each lookup.
std::string RowText(const nlohmann::json& row, const char* group, const char* key, const std::string& fallback) {
    if (row.contains(group) && row[group].is_object() && row[group].contains(key) && row[group][key].is_string())
        return row[group][key].get<std::string>();
    return fallback;
}

std::string RowPicture(const nlohmann::json& row, const char* key) { return Art(RowText(row, "pictures", key, {})); }

}  // namespace

// `links` goes in through the constructor, but canvasRect is set only after AddComponent has
// returned, so code that runs during the add cannot use it yet.
InGameState* AddInGameState(GameObject* host, RectTransform* canvasRect, const SessionLinksPtr& links) {
    auto* game = host->AddComponent<InGameState>(links);
    game->canvasRect = canvasRect;
    return game;
}

// The looks, the off colour and material and the default index all have to be in place before the
// Apply call at the end, which works from them.
ThemeManager* AddThemeManager(GameObject* host, const SessionContent& content) {
    auto* themes = host->AddComponent<ThemeManager>();
    themes->tileThemes = content.themes.themes;
    themes->obstacleTheme = content.themes.obstacleTheme;
    themes->offColor = content.themes.offColor;
    themes->offMaterial = content.themes.offMaterial;
    themes->defaultThemeIndex = content.themes.defaultThemeIndex;
    // Added to an object already awake, the manager applied an empty list: apply the authored one.
    themes->Apply(false);
    return themes;
}

ScoreManager* BuildScoreHeader(GameObject* parent, const SessionContent& content, Vector2 localPos,
                               const SessionLinksPtr& links) {
    GameObject* header = Node(parent, "ScoreHeader", {1080, 330}, localPos);
    // Built inactive: the manager's creation step runs on a fully wired tree.
    header->SetActive(false);
    RectTransform* t = header->transform();
    // Both anchors sit at the middle of the parent's top edge, so the header keeps its distance
    // from the top when the parent's height changes.
    t->anchorMin = t->anchorMax = {0.5f, 1.0f};
    t->pivot = {0.5f, 0.5f};

    // Best score: a crown and the number, gold, above the score.
    GameObject* best = Node(header, "HighScore", {420, 90}, {0, 110});
    Picture(best, "Crown", AssetPath("art/crown.svg"), {78, 62}, {-150, 4});
    Text* txtHighScore = Label(best, "TxtHighScore", "0", 64, GOLD, {260, 90}, {40, 0}, true);
    txtHighScore->alignment = Brackle::Engine::TextAnchor::MiddleLeft;
    auto* bestAnim = best->AddComponent<Animation>();
    bestAnim->AddClip(PulseClip("HighScore", 1.0f, 1.12f));

    // The score itself, large. Its place ends short of the star box on the left and the streak
    // ring on the right; a long score shrinks to fit rather than running under them.
    Text* txtScore = Label(header, "TxtScore", "0", 130, WHITE, {410, 170}, {0, -10}, true);
    // The label spans x -205 to 205, while the ring starts at 380 - 95 = 285; widening the label
    // eats into that gap.
    txtScore->bestFit = true;

    // Streak: ring, countdown bar and "x3 score", to the right of the score.
    GameObject* streak = Node(header, "Streak", {260, 260}, {380, -10});
    ParticleEmitter* streakFx = Particles(streak, "streakEffect");
    // The label sits on one line inside the ring: "x2 score" to "x9 score" fit at this size, "x10 score"
    // reaches its inner edge.
    constexpr float ringSize = 190;
    Picture(streak, "StreakRing", AssetPath("art/streak_ring_bg.svg"), {ringSize, ringSize}, {0, 20});
    // The ring starts empty and fills from the top, whereas the countdown bar below starts full.
    Image* ring = MakeFilled(Picture(streak, "StreakCircle", AssetPath("art/streak_ring_fill.svg"), {ringSize, ringSize},
                                     {0, 20}),
                             FillMethod::Radial360, static_cast<int>(Brackle::Engine::Origin360::Top), 0);
    // The colour comes from the first theme. The empty check has to stay, since front() on an
    // empty vector is undefined. The label is 190 × 0.75 = 142.5 wide, which keeps it inside the
    // ring.
    Text* txtStreak = Label(streak, "TxtStreak", "x2 score", 26, content.themes.themes.empty()
                                                                     ? GOLD
                                                                     : content.themes.themes.front().colours.streakText,
                            {ringSize * 0.75f, 50}, {0, 20}, true);
    Picture(streak, "StreakBarBg", AssetPath("art/progress_bar_bg.svg"), {200, 26}, {0, -95});
    // 192 × 18 inside a 200 × 26 background leaves a rim of 4 on each side.
    Image* bar = MakeFilled(Picture(streak, "StreakProgress", AssetPath("art/streak_bar_fill.svg"), {192, 18}, {0, -95}),
                            FillMethod::Horizontal, static_cast<int>(Brackle::Engine::FillOrigin::Left), 1);
    ParticleEmitter* startFx = Particles(streak, "startStreakEffect");

    GameObject* lab = Label(header, "TestLab", "TEST", 32, WHITE, {200, 50}, {-440, 130}, true)->gameObject();

    auto* score = header->AddComponent<ScoreManager>(links);
    score->easyDifficultiesData = content.difficulties.easy;
    score->normalDifficultiesData = content.difficulties.normal;
    score->hardDifficultiesData = content.difficulties.hard;
    score->forceNormalDifficultiesData = content.difficulties.forceNormal;
    score->timings = content.score;
    score->txtScore = txtScore;
    score->txtHighScore = txtHighScore;
    score->objStreak = streak;
    score->txtStreak = txtStreak;
    score->imgStreakCircle = ring;
    score->imgStreakProgress = bar;
    score->streakEffect = streakFx;
    score->startStreakEffect = startFx;
    score->highscoreAnim = bestAnim;
    score->objHighScore = best;
    score->objTestLab = lab;
    // Switched off before the header goes live, so the streak group and its two emitters are not
    // enabled along with it and ScoreManager starts with the streak hidden.
    streak->SetActive(false);
    header->SetActive(true);
    return score;
}

StarBoxManager* BuildStarBox(GameObject* parent, const SessionContent& content, Vector2 localPos,
                             const SessionLinksPtr& links) {
    const StarBoxContent& c = content.starBox;
    GameObject* root = Node(parent, "StarBox", {230, 250}, localPos);
    root->SetActive(false);
    // The root itself is the button. Its picture starts as sprNotOpen and is also handed to the
    // manager as imgBG, next to the two sprites for the openable and not openable states.
    const ButtonParts press = MakePressable(root, c.sprNotOpen);

    // The animated box sits in its own holder so the clips move it around its rest position.
    GameObject* holder = Node(root, "BoxHolder", {170, 150}, {0, 26});
    GameObject* box = Node(holder, "Box", {150, 130});
    AddPicture(box, c.boxFilling);
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip(c.animClipJumpBox);
    anim->AddClip(c.animClipPumpBox);
    // Hung on the holder rather than on the box, so the clips that move the box leave the effect
    // where it is.
    ParticleEmitter* collect = Particles(holder, "starBoxCollect");

    Picture(root, "ProgressBg", c.progressBarBg, {196, 36}, {0, -78});
    Image* fill = MakeFilled(Picture(root, "ProgressFill", c.progressBarFill, {188, 28}, {0, -78}), FillMethod::Horizontal,
                             static_cast<int>(Brackle::Engine::FillOrigin::Left), 0);
    Picture(root, "Star", c.star, {52, 52}, {-96, -78});
    Text* txt = Label(root, "TxtProgress", "0/0", 30, WHITE, {180, 40}, {6, -78}, true);

    auto* manager = root->AddComponent<StarBoxManager>();
    // The links are a plain field here, not a constructor argument as for ScoreManager, so they
    // must be set before the root is switched on.
    manager->links = links;
    manager->starBoxStarsNeed = c.starBoxStarsNeed;
    manager->progressFillDuration = c.progressFillDuration;
    manager->imgBG = press.image;
    manager->sprCanOpen = c.sprCanOpen;
    manager->sprNotOpen = c.sprNotOpen;
    manager->progressBar = fill;
    manager->txtProgress = txt;
    manager->boxAnim = anim;
    // The manager refers to the clips by name. The names are read from the same clips that were
    // added to `anim`, so renaming a clip in the content keeps both sides in step.
    manager->animClipJumpBox = c.animClipJumpBox.name;
    manager->animClipPumpBox = c.animClipPumpBox.name;
    manager->collectEffect = collect;
    manager->btnBox = press.button;
    // Taken while the box is still at rest. Read after a clip had moved the box, it would record a
    // displaced position.
    manager->startAnimPos = box->transform()->anchoredPosition;
    root->SetActive(true);
    return manager;
}

// Sizes and positions are fixed here, timings and box art come from the content, and labels,
// button pictures, back-closing and order come from the STAR_BOX row of popups.json.
PopupBase* BuildStarBoxPU(GameObject* parent, const SessionContent& content) {
    const StarBoxContent& c = content.starBox;
    const nlohmann::json row = PopupRow("STAR_BOX");

    GameObject* root = Cover(parent, "StarBoxPopup");
    // Built inactive: the popup's creation hook runs on a fully wired tree.
    root->SetActive(false);
    auto* group = root->AddComponent<CanvasGroup>();
    Cover(root, "Dim")->AddComponent<Image>()->color = DIM;

    GameObject* contentObj = Node(root, "Content", {960, 1200});
    Picture(contentObj, "Glow", RowPicture(row, "glow"), {820, 820}, {0, 120});

    // The box, and the tap that opens it.
    GameObject* holder = Node(contentObj, "BoxHolder", {420, 380}, {0, 120});
    GameObject* box = Node(holder, "Box", {400, 350});
    auto* boxImg = AddPicture(box, c.boxFilling);
    auto* anim = box->AddComponent<Animation>();
    anim->AddClip(c.animClipIdle);
    anim->AddClip(c.animClipOpen);

    // A full-screen button whose image has alpha 0: nothing is seen but its label, yet the whole
    // screen takes the tap. It comes after Content, so while it is shown it lies over the claim
    // buttons, and they can be reached only once it is hidden.
    GameObject* tapObj = Cover(root, "TapToContinue");
    auto* tapImg = tapObj->AddComponent<Image>();
    tapImg->color = {1, 1, 1, 0};
    auto* tapBtn = tapObj->AddComponent<Button>();
    tapBtn->transition = false;
    Label(tapObj, "Label", RowText(row, "labels", "tapToContinue", "Tap to open"), 56, WHITE, {800, 90}, {0, -420}, true);

    // Reward icons appear in a row above the box.
    GameObject* rewards = Node(contentObj, "Rewards", {960, 300}, {0, 0});
    GameObject* prefab = Node(rewards, "RewardTemplate", {220, 220});
    auto* reward = prefab->AddComponent<ObjReward>();
    // The template shows the second reward sprite; the size check keeps index 1 in range when the
    // list has fewer than two entries.
    reward->imgIcon = Picture(prefab, "Icon", c.sprReward.size() > 1 ? c.sprReward[1] : std::string(), {170, 170});
    reward->txtAmount = Label(prefab, "TxtAmount", "x0", 72, WHITE, {220, 90}, {0, -130}, true);
    reward->sprReward = c.sprReward;
    reward->durationAnim = c.rewardDurationAnim;
    reward->delayAnim = c.rewardDelayAnim;
    // The template lives in the popup's own tree, so it has to be off before the root is switched
    // on, or it would show up as a reward of its own.
    prefab->SetActive(false);

    // Claim controls, hidden until the box has opened.
    GameObject* normalGroup = Node(contentObj, "ClaimNormal", {400, 140}, {-220, -330});
    auto* normalCg = normalGroup->AddComponent<CanvasGroup>();
    ButtonParts claim = PressButton(normalGroup, "BtnClaim", RowPicture(row, "imgBtnDouble"), {400, 140}, {0, 0});
    Label(claim.object, "Label", RowText(row, "labels", "claim", "Claim"), 56, WHITE, {360, 120}, {0, 6}, true);
    GameObject* doubleGroup = Node(contentObj, "ClaimDouble", {400, 140}, {220, -330});
    auto* doubleCg = doubleGroup->AddComponent<CanvasGroup>();
    ButtonParts claimDouble = PressButton(doubleGroup, "BtnClaimDouble", RowPicture(row, "imgBtnVideo"), {400, 140}, {0, 0});
    Picture(claimDouble.object, "Video", RowPicture(row, "video"), {80, 80}, {-130, 6});
    Label(claimDouble.object, "Label", RowText(row, "labels", "claimDouble", "Claim x2"), 52, WHITE, {260, 120}, {40, 6}, true);

    auto* p = root->AddComponent<StarBoxPU>();
    p->id = PUType::STAR_BOX;
    // The defaults here and for the order apply only when the key is absent; a key that holds a
    // string makes value() throw.
    p->isBackClose = row.value("isBackClose", true);
    p->order = row.value("order", 70);
    p->durationAnim = c.popupDurationAnim;
    p->parentCanvasGroup = group;
    p->contentParent = contentObj;
    p->delaySpawnReward = c.delaySpawnReward;
    p->delayOpen = c.delayOpen;
    p->startingY = c.startingY;
    p->offsetX = c.offsetX;
    p->objRewardPrefab = reward;
    p->rewardParent = rewards;
    // The names run crosswise: imgBtnVideo is the doubled claim and imgBtnDouble the plain one,
    // both here and in the picture keys used above. Pairing them by name would swap the two
    // groups.
    p->imgBtnVideo = doubleCg;
    p->imgBtnDouble = normalCg;
    p->btnClaimNormal = claim.button;
    p->btnClaimDouble = claimDouble.button;
    p->objTapToContinue = tapObj;
    p->btnTapToContinue = tapBtn;
    p->boxAnim = anim;
    p->animClipIdle = c.animClipIdle.name;
    p->animClipOpen = c.animClipOpen.name;
    p->boxRestPos = box->transform()->anchoredPosition;
    p->imgBox = boxImg;
    p->sprBoxIdle = c.boxFilling;
    p->sprBoxOpen = c.boxOpen;
    p->openSpriteTime = c.openSpriteTime;
    root->SetActive(true);
    return p;
}

// The returned callable shares one copy of the content, so it stays valid after the caller's
// `content` is gone and does not see later changes to it. popups.json, by contrast, is read afresh
// for each popup built.
PopupPrefab MakeStarBoxPUPrefab(const SessionContent& content) {
    auto shared = std::make_shared<SessionContent>(content);
    return [shared](GameObject* parent) { return BuildStarBoxPU(parent, *shared); };
}

RotateBtn* BuildRotateBtn(GameObject* pieceFrame, int slot, const SessionContent& content,
                          const SessionLinksPtr& links) {
    const RotateBtnContent& c = content.rotateBtn;
    const ButtonParts press = PressButton(pieceFrame, "RotateBtn", c.sprBGActive, {150, 150}, {0, -250});
    GameObject* g = press.object;
    Image* mask = Picture(g, "Mask", c.mask, {150, 150});
    // Fully transparent to begin with; RotateBtn gets the mask below and can raise its alpha.
    mask->color.a = 0;
    // Pinned by its left edge, so the wide badge of a three-digit amount grows away from the icon.
    GameObject* badge = Node(g, "Badge", {RotateBtn::BADGE_WIDTH, RotateBtn::BADGE_HEIGHT},
                             {52 - RotateBtn::BADGE_WIDTH / 2, 52});
    // With the pivot on the left edge, x is the position of that edge: 52 - BADGE_WIDTH / 2. At
    // its base width the badge is therefore centred on 52, and any extra width goes to the right.
    badge->transform()->pivot = {0, 0.5f};
    AddPicture(badge, c.amountBadge);
    Text* amount = Label(badge, "TxtAmount", "0", 32, c.txtActiveColor, {90, 47}, {0, 0}, true);
    // Replaces the 90 × 47 given above: the label takes the size of the badge and follows it when
    // it widens.
    Stretch(amount->gameObject());
    amount->bestFit = true;  // four digits and up: smaller, but on the badge
    ParticleEmitter* done = Particles(g, "rotateDone");

    auto* rb = g->AddComponent<RotateBtn>();
    rb->links = links;
    // Slot 1 is the middle; 0 and anything below count as left, 2 and anything above as right, so
    // an index out of range still gets a side.
    rb->side = slot <= 0 ? Side::Left : slot >= 2 ? Side::Right : Side::Middle;
    rb->settings = c;
    rb->button = press.button;
    rb->imgButton = press.image;
    // The same image as imgButton: a sprite or colour set through either field shows on both.
    rb->imgBG = press.image;
    rb->imgMask = mask;
    rb->txtAmount = amount;
    rb->rectSize = badge->transform();
    rb->doneParticle = done;
    return rb;
}

// One copy of the content serves all buttons made by the returned function, and the links are
// captured by value, so neither argument has to outlive this call.
std::function<IRotateButton*(GameObject*, int)> MakeRotateBtnBuilder(const SessionContent& content,
                                                                      const SessionLinksPtr& links) {
    auto shared = std::make_shared<SessionContent>(content);
    return [shared, links](GameObject* frame, int slot) -> IRotateButton* {
        return BuildRotateBtn(frame, slot, *shared, links);
    };
}

// The icon ends at -60 + 42 = -18 and the label starts at 68 - 80 = -12, so the gap is 6 however
// long the number gets. The active and inactive text colours are those of the rotate buttons,
// which keeps the total and the buttons alike when the content changes.
DisplayRotate* BuildDisplayRotate(GameObject* parent, const SessionContent& content, Vector2 localPos,
                                  const SessionLinksPtr& links) {
    GameObject* g = Node(parent, "DisplayRotate", {220, 100}, localPos);
    Picture(g, "Icon", AssetPath("art/rotate_icon.svg"), {84, 84}, {-60, 0});
    // Starts a fixed gap right of the icon, so a three-digit total grows away from it.
    Text* amount = Label(g, "TxtAmount", "0", 60, content.rotateBtn.txtActiveColor, {160, 90}, {68, 0}, true);
    amount->alignment = Brackle::Engine::TextAnchor::MiddleLeft;
    amount->bestFit = true;  // a long session's total would run off the screen's edge
    ParticleEmitter* done = Particles(g, "rotateDone");
    auto* d = g->AddComponent<DisplayRotate>();
    d->txtAmount = amount;
    d->txtActiveColor = content.rotateBtn.txtActiveColor;
    d->txtDeactiveColor = content.rotateBtn.txtDeactiveColor;
    d->doneParticle = done;
    d->IncreaseFxconfig = content.buttonRotateAnimConfig;
    d->links = links;
    return d;
}

}  // namespace Brackle::Quillory::Main
