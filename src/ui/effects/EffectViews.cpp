/*
 * Builds the effect objects in code: it creates the GameObjects, adds their components and copies
 * authored values from two JSON files over the components' own defaults. Template makers hand back
 * a unique_ptr; BuildEffectManager and AttachLookEffects move it into the manager's ownedTemplates
 * and wire up only raw component pointers. Looks get their effects later than the manager's own
 * templates, through the onStartSetup hook. PopulateParticleEffect serves both pooled templates
 * and live objects. Missing optional keys leave defaults standing, while missing required keys,
 * unknown effect names and bad eases or colours throw.
 */
#include "ui/effects/EffectViews.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "ui/effects/BonusInfo.h"
#include "ui/effects/EffectManager.h"
#include "session/ThemeManager.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using nlohmann::json;
using namespace ViewKit;

namespace {

// Fails loudly in both cases: a file that cannot be opened throws std::runtime_error with the full
// path, and malformed text throws the library's parse error.
json ReadJson(const std::string& relative) {
    const std::string path = AssetPath(relative);
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return json::parse(in);
}

// Parsed on the first call and kept for the rest of the run, so later edits to the file are not
// seen. If the read throws, the static stays uninitialised and the next call tries again.
const json& Timings() {
    static const json timings = ReadJson("data/timings.json");
    return timings;
}

// Cached like the timings. PopulateParticleEffect holds references into this object, which is
// sound because it is const and outlives them.
const json& Particles() {
    static const json particles = ReadJson("data/particles.json");
    return particles;
}

// A missing key leaves `field` as it was, so the default declared in the component stands; a
// string under the key throws.
void ReadFloat(const json& j, const char* key, float& field) {
    if (auto it = j.find(key); it != j.end()) field = it->get<float>();
}

// A missing key or a value that is not a string leaves `field` alone. A string that does not parse
// throws and names the key, so a misspelt ease is noticed while the object is being built.
void ReadEase(const json& j, const char* key, Ease& field) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) {
        if (!TryParseEase(it->get<std::string>(), field)) throw std::invalid_argument("unknown ease in " + std::string(key));
    }
}

// Short arrays are allowed: [0, 200] sets x and y and leaves z at the default of Vector3.
Vector3 ReadVector3(const json& j) {
    Vector3 v;
    if (j.size() > 0) v.x = j[0].get<float>();
    if (j.size() > 1) v.y = j[1].get<float>();
    if (j.size() > 2) v.z = j[2].get<float>();
    return v;
}

// Authored curves are linear between their keys: each key's tangents are its segments' slopes.
std::shared_ptr<const AnimationCurve> ReadLinearCurve(const json& keys) {
    std::vector<Keyframe> frames;
    for (const auto& k : keys) frames.push_back(Keyframe{k.at("t").get<float>(), k.at("v").get<float>(), 0, 0});
    // The file may list keys in any order, but the slopes below are taken between neighbours in
    // time.
    std::sort(frames.begin(), frames.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. With no key
    // or a single key the loop does not run and the tangents stay 0.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const float dt = frames[i + 1].time - frames[i].time;
        // Keys (0, 0) and (0.5, 1) give slope 2, stored as the way out of the first key and the
        // way into the second. Two keys at the same time get slope 0 instead of a division by
        // zero.
        const float slope = dt > 0 ? (frames[i + 1].value - frames[i].value) / dt : 0;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    return std::make_shared<const AnimationCurve>(std::move(frames));
}

// Middle of a two-number range: [0.4, 0.8] gives 0.6.
float Mid(const json& pair) { return (pair[0].get<float>() + pair[1].get<float>()) * 0.5f; }

// Fields read with at() are required and throw when absent; those read with value() have a
// fallback. `burst` comes from the caller, not from `def`, because the caller splits the authored
// bursts over several emitters.
void ConfigureEmitter(ParticleEmitter& e, const json& def, std::optional<Color> colour, int burst) {
    e.raycastTarget = false;
    e.sprite = AssetPath(def.at("texture").get<std::string>());
    e.duration = def.value("duration", 1.0f);
    e.loop = def.value("loop", false);
    e.rate = def.value("rate", 0.0f);
    e.burst = burst;
    e.lifetime = Mid(def.at("lifetime"));
    e.speedMin = def.at("speed")[0].get<float>();
    e.speedMax = def.at("speed")[1].get<float>();
    const float a0 = def.at("angle")[0].get<float>(), a1 = def.at("angle")[1].get<float>();
    // The authored angle is a range from one edge to the other, the emitter wants its centre and
    // full width: [60, 120] becomes angle 90 and spread 60.
    e.angle = (a0 + a1) * 0.5f;
    e.spread = a1 - a0;
    e.gravity = Vector2{0, def.value("gravity", 0.0f)};
    e.startSize = def.at("size")[0].get<float>();
    e.endSize = def.at("size")[1].get<float>();
    e.startColor = ParseColour(def.at("colours")[0].get<std::string>());
    e.endColor = ParseColour(def.at("colours")[1].get<std::string>());
    // Both ends are replaced; with only the start changed, particles would drift from the look's
    // colour into the authored one.
    if (colour) {
        e.startColor = *colour;
        e.endColor = Color{colour->r, colour->g, colour->b, 0};
    }
    e.maxParticles = def.value("maxParticles", 64);
    // Starting is left to ParticleEffect::Play, which honours the start delay of each emitter.
    e.playOnAwake = false;
}

// Fills `root` (a template or a live object) with the emitters of one named effect.
ParticleEffect* PopulateParticleEffect(GameObject* root, const std::string& effectName, std::optional<Color> colour) {
    const json& all = Particles();
    auto it = all.find(effectName);
    if (it == all.end()) throw std::runtime_error("unknown particle effect " + effectName);
    const json& def = *it;
    root->transform()->sizeDelta = {10, 10};
    auto* effect = root->AddComponent<ParticleEffect>();
    effect->loop = def.value("loop", false);

    // Bursts at the start go to the main emitter; later ones get an emitter each, started late.
    int startBurst = 0;
    std::vector<std::pair<float, int>> later;
    // Without a "bursts" list the main emitter gets a burst of 0 and emits by its rate alone.
    for (const auto& b : def.value("bursts", json::array())) {
        const float time = b.at("time").get<float>();
        const int count = b.at("count").get<int>();
        // Bursts at time 0 are summed: 5 at 0, 3 at 0 and 4 at 0.2 give the main emitter a burst
        // of 8 and one extra emitter a burst of 4 with a start delay of 0.2.
        if (time <= 0) startBurst += count;
        else later.emplace_back(time, count);
    }
    auto* mainGo = GameObject::Create("Emitter", root);
    auto* mainEmitter = mainGo->AddComponent<ParticleEmitter>();
    ConfigureEmitter(*mainEmitter, def, colour, startBurst);
    effect->emitters.push_back({mainEmitter, 0});
    float lastStart = 0;
    for (std::size_t i = 0; i < later.size(); ++i) {
        auto* go = GameObject::Create("Emitter" + std::to_string(i + 1), root);
        auto* e = go->AddComponent<ParticleEmitter>();
        ConfigureEmitter(*e, def, colour, later[i].second);
        // ConfigureEmitter has just copied the effect's steady rate. Only the main emitter may
        // keep it, or every later burst would add another stream.
        e->rate = 0;
        effect->emitters.push_back({e, later[i].first});
        lastStart = std::max(lastStart, later[i].first);
    }
    const float longestLife = def.at("lifetime")[1].get<float>();
    // The last particle can appear at the end of the duration or at the last late burst, whichever
    // comes later, and then still has to live. Duration 0.5, last burst at 0.7 and lifetime [0.4,
    // 0.8] give 0.7 + 0.8 = 1.5 seconds. The emitters use the middle of the lifetime range, so
    // taking its upper end leaves some margin before the object is deactivated.
    effect->lifetime = std::max(def.value("duration", 1.0f), lastStart) + longestLife;
    return effect;
}

}  // namespace

// The length is checked first, so the fixed offsets used below stay inside the text. "#ff8000"
// gives red 1, green 128/255 (about 0.5), blue 0 and, having no fourth pair, alpha 1.
Color ParseColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw std::invalid_argument("bad colour " + text);
    auto byte = [&](std::size_t at) {
        const std::string hex = text.substr(at, 2);
        std::size_t used = 0;
        const int v = std::stoi(hex, &used, 16);
        // stoi stops at the first character that is not a hex digit, so "1g" would pass as 1 if
        // the number of characters used were not compared.
        if (used != 2) throw std::invalid_argument("bad colour " + text);
        return static_cast<float>(v) / 255.0f;
    };
    return Color{byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
}

// Leaves playOnEnable at its default of true, so a copy of the template plays whenever it is
// enabled. The caller owns the result and must keep it alive while pointers into it are in use.
std::unique_ptr<GameObject> MakeParticleEffectTemplate(const std::string& effectName, std::optional<Color> colour) {
    auto root = GameObject::CreateTemplate(effectName);
    PopulateParticleEffect(root.get(), effectName, colour);
    return root;
}

ParticleEffect* BuildParticleEffect(GameObject* parent, const std::string& effectName, std::optional<Color> colour) {
    auto* root = GameObject::Create(effectName, parent);
    // Kept inactive until playOnEnable has been cleared, since OnEnable would otherwise start the
    // effect. The owner of a live effect calls Play itself.
    root->SetActive(false);
    auto* effect = PopulateParticleEffect(root, effectName, colour);
    effect->playOnEnable = false;
    root->SetActive(true);
    return effect;
}

// The picture and the TileScoreEffect sit on the same root, so moving the root moves the picture.
std::unique_ptr<GameObject> MakeGlimmetTemplate(const std::string& iconPath, float size) {
    auto root = GameObject::CreateTemplate("Glimmet");
    root->transform()->sizeDelta = {size, size};
    AddPicture(root.get(), AssetPath(iconPath));
    root->AddComponent<TileScoreEffect>();
    return root;
}

namespace {

// `cfg` may be an empty object; every timing then keeps the default of TxtScoreEffect. The canvas
// group sits on the root, above the text, so fading it fades the whole label.
std::unique_ptr<GameObject> MakeScoreTextTemplate(const json& cfg) {
    auto root = GameObject::CreateTemplate("TxtScoreEffect");
    root->transform()->sizeDelta = {400, 120};
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    auto* text = Cover(root.get(), "Text")->AddComponent<Text>();
    text->fontSize = 64;
    text->bold = true;
    auto* fx = root->AddComponent<TxtScoreEffect>();
    fx->txtScoreInfo = text;
    fx->canvasGroup = group;
    ReadFloat(cfg, "durationFirst", fx->durationFirst);
    ReadFloat(cfg, "startingScale", fx->startingScale);
    ReadEase(cfg, "scaleEase", fx->scaleEase);
    ReadFloat(cfg, "yDeltaPos", fx->yDeltaPos);
    ReadEase(cfg, "moveEase", fx->moveEase);
    ReadFloat(cfg, "delay", fx->delay);
    ReadFloat(cfg, "durationSecond", fx->durationSecond);
    // The contains() check is needed: reading a missing key with [] on a const json is undefined
    // behaviour, not a null result.
    if (cfg.contains("colorIsNotStreak")) fx->colorIsNotStreak = ParseColour(cfg["colorIsNotStreak"].get<std::string>());
    if (cfg.contains("colorIsStreak")) fx->colorIsStreak = ParseColour(cfg["colorIsStreak"].get<std::string>());
    return root;
}

std::unique_ptr<GameObject> MakeStarTemplate(const json& cfg) {
    auto root = GameObject::CreateTemplate("StarEffect");
    root->transform()->sizeDelta = {80, 80};
    auto* trailGo = GameObject::Create("Trail", root.get());
    PopulateParticleEffect(trailGo, "starTrail", std::nullopt);
    // The trail is driven by the star, not by its own timer.
    auto* trailFx = trailGo->GetComponent<ParticleEffect>();
    trailFx->playOnEnable = false;
    trailFx->loop = true;
    // The star gets this one emitter and plays it directly, without going through
    // ParticleEffect::Play. Bursts of "starTrail" with a time above 0 sit on emitters of their
    // own, which the star does not start.
    auto* trail = trailGo->GetComponentInChildren<ParticleEmitter>(true);
    GameObject* starGo = Picture(root.get(), "Star", AssetPath("art/star.svg"), {80, 80})->gameObject();
    // Hidden until the star's turn comes; the delayed call in StarEffect::SetupAndPlay shows it.
    starGo->SetActive(false);
    auto* fx = root->AddComponent<StarEffect>();
    fx->effect = trail;
    fx->effectStar = starGo;
    ReadFloat(cfg, "power", fx->power);
    ReadFloat(cfg, "unitValue", fx->unitValue);
    ReadFloat(cfg, "startingDelay", fx->startingDelay);
    ReadFloat(cfg, "delay", fx->delay);
    ReadFloat(cfg, "delayPerUnit", fx->delayPerUnit);
    ReadFloat(cfg, "delayTrail", fx->delayTrail);
    ReadEase(cfg, "moveYEase", fx->moveYEase);
    if (cfg.contains("offsetPerUnit")) fx->offsetPerUnit = ReadVector3(cfg["offsetPerUnit"]);
    // Accepts only an array of t/v keys. Despite its name the curve eases the horizontal move, and
    // StarEffect moves linearly in x when there is none.
    if (cfg.contains("rotateEase") && cfg["rotateEase"].is_array()) fx->rotateEase = ReadLinearCurve(cfg["rotateEase"]);
    return root;
}

// The icon is a child so that RotateEffect can hide it on arrival while the root stays active for
// its closing delay.
std::unique_ptr<GameObject> MakeRotateTemplate(const json& cfg) {
    auto root = GameObject::CreateTemplate("RotateEffect");
    root->transform()->sizeDelta = {110, 110};
    GameObject* icon = Picture(root.get(), "Icon", AssetPath("art/rotate_icon.svg"), {110, 110})->gameObject();
    auto* fx = root->AddComponent<RotateEffect>();
    fx->objChildrenEffect = icon;
    if (cfg.contains("startingLocalPos")) fx->startingLocalPos = ReadVector3(cfg["startingLocalPos"]);
    ReadFloat(cfg, "scaleAnimDuration", fx->scaleAnimDuration);
    ReadFloat(cfg, "delayToPlayMoveAnim", fx->delayToPlayMoveAnim);
    ReadFloat(cfg, "moveAnimDuration", fx->moveAnimDuration);
    ReadFloat(cfg, "delayPerUnit", fx->delayPerUnit);
    ReadFloat(cfg, "offsetMagnitude", fx->offsetMagnitude);
    ReadFloat(cfg, "delayDisableObj", fx->delayDisableObj);
    ReadEase(cfg, "firstMoveEase", fx->firstMoveEase);
    ReadEase(cfg, "xEase", fx->xEase);
    ReadEase(cfg, "yEase", fx->yEase);
    return root;
}

}  // namespace

// Everything the manager points to is set here except the look effects, which follow when it
// starts. Errors in either data file surface as exceptions from this call.
EffectManager* BuildEffectManager(GameObject* parent, const EffectDestinations& destinations) {
    GameObject* layer = Cover(parent, "EffectLayer");
    auto* manager = layer->AddComponent<EffectManager>();
    manager->parentEffect = layer;
    manager->scorePosFinalPos = destinations.scoreDisplay;
    manager->starEffectDestination = destinations.starBox;
    manager->rotateEffectDestination = destinations.rotateCounter;

    const json& t = Timings();
    // Moves ownership into the manager and returns the bare object. That pointer stays valid when
    // the vector grows, because only the unique_ptrs move and not the objects they own.
    auto keep = [manager](std::unique_ptr<GameObject> tmpl) {
        GameObject* raw = tmpl.get();
        manager->ownedTemplates.push_back(std::move(tmpl));
        return raw;
    };
    // A section missing from the timings file is replaced by an empty object, so the template is
    // built with defaults.
    manager->txtScoreEffect = keep(MakeScoreTextTemplate(t.value("txtScoreEffect", json::object())))
                                  ->GetComponent<TxtScoreEffect>();
    manager->starEffectPrefab = keep(MakeStarTemplate(t.value("starEffect", json::object())))->GetComponent<StarEffect>();
    manager->rotateEffectPrefab =
        keep(MakeRotateTemplate(t.value("rotateEffect", json::object())))->GetComponent<RotateEffect>();
    manager->scoreExplosion = keep(MakeParticleEffectTemplate(manager->scoreExplosionName))->GetComponent<ParticleEffect>();
    manager->tilePutDownExplosion =
        keep(MakeParticleEffectTemplate(manager->tilePutDownExplosionName))->GetComponent<ParticleEffect>();
    // The theme manager of the scene being built is awake only once the build is over.
    manager->onStartSetup = [](EffectManager& m) {
        // Without a theme manager the looks get no effects, and the manager runs with the
        // templates made above.
        if (!ThemeManager::IsAlive()) return;
        ThemeManager& themes = ThemeManager::Instance();
        // The theme manager's own lists are passed by reference, so the looks are updated in
        // place.
        AttachLookEffects(m, themes.tileThemes, themes.obstacleTheme);
    };
    return manager;
}

// The looks end up holding raw pointers to templates owned by `effects`, so they may be used only
// as long as `effects` keeps those templates.
void AttachLookEffects(EffectManager& effects, std::vector<TileTheme>& themes, ObstacleTheme& obstacles) {
    auto keep = [&effects](std::unique_ptr<GameObject> tmpl) {
        GameObject* raw = tmpl.get();
        effects.ownedTemplates.push_back(std::move(tmpl));
        return raw;
    };
    for (std::size_t t = 0; t < themes.size(); ++t) {
        std::vector<TileConfig>& looks = themes[t].tileConfigs;
        for (std::size_t k = 0; k < looks.size(); ++k) {
            TileConfig& look = looks[k];
            // Themes count from 0 and looks from 1: the first look of the first theme is "0_1" and
            // yields "glimmet_0_1" and "release_0_1". Both numbers are needed, as looks in
            // different themes would otherwise share a name while differing in picture or colour.
            const std::string own = std::to_string(t) + "_" + std::to_string(k + 1);
            // A look without a picture keeps whatever scoreEffect it had, but still gets its
            // release burst below.
            if (!look.icon.empty()) {
                if (look.scoreEffectName.empty()) look.scoreEffectName = "glimmet_" + own;
                look.scoreEffect = keep(MakeGlimmetTemplate(look.icon))->GetComponent<TileScoreEffect>();
            }
            if (look.effectName.empty()) look.effectName = "release_" + own;
            look.effect = keep(MakeParticleEffectTemplate("tileRelease", look.effectColour))->GetComponent<ParticleEffect>();
        }
    }
    for (std::size_t h = 0; h < obstacles.obstacles.size(); ++h) {
        ObstacleConfig& look = obstacles.obstacles[h];
        // Obstacle looks form a single list, so one number, counted from 1, is enough to tell the
        // names apart.
        if (look.effectName.empty()) look.effectName = "obstacle_hit_" + std::to_string(h + 1);
        look.effect = keep(MakeParticleEffectTemplate("obstacleHit", look.effectColour))->GetComponent<ParticleEffect>();
    }
}

// The canvas group sits on the Content child, so the texts can be faded together without touching
// the root that carries BonusInfo.
BonusInfo* BuildBonusInfo(GameObject* parent) {
    auto* root = GameObject::Create("BonusInfo", parent);
    root->transform()->sizeDelta = {700, 160};
    root->transform()->anchoredPosition = {0, 420};
    GameObject* content = Cover(root, "Content");
    auto* group = content->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // Both labels cover the whole content area and therefore lie on top of each other.
    auto makeText = [content](const char* name) {
        auto* text = Cover(content, name)->AddComponent<Text>();
        text->fontSize = 96;
        text->bold = true;
        return text;
    };
    auto* banner = root->AddComponent<BonusInfo>();
    banner->parentContent = group;
    banner->txtCombo = makeText("TxtCombo");
    banner->txtStreak = makeText("TxtStreak");
    // value() returns a copy, so this is a local object and not a reference into the cache. A
    // missing section gives an empty one and the banner's defaults stand.
    const json cfg = Timings().value("bonusInfo", json::object());
    ReadFloat(cfg, "deltaPosY", banner->deltaPosY);
    ReadFloat(cfg, "punchScaleDuration", banner->punchScaleDuration);
    ReadFloat(cfg, "deltaTimeFadeIn", banner->deltaTimeFadeIn);
    ReadFloat(cfg, "delayFirstTime", banner->delayFirstTime);
    ReadFloat(cfg, "desScaleValue", banner->desScaleValue);
    ReadFloat(cfg, "delayFadeOut", banner->delayFadeOut);
    ReadFloat(cfg, "fadeOutDuration", banner->fadeOutDuration);
    if (cfg.contains("scaleCurve") && cfg["scaleCurve"].is_array()) banner->scaleCurve = ReadLinearCurve(cfg["scaleCurve"]);
    return banner;
}

}  // namespace Brackle::Quillory::Main
