/*
 * Turns four JSON data files into the plain structs that set up the session components. A loader
 * builds its file's path, parses the whole file, then copies members over a struct that already
 * holds its defaults, so most absent members simply leave the default standing. JSON errors are
 * rethrown as std::runtime_error with the path in front. LoadSessionContent runs the other three
 * loaders first and then reads the timings itself; a throw from any of them means the caller gets
 * no partial result.
 */
#include "session/SessionContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "data/remote/DifficultiesJSon.h"

namespace Brackle::Quillory::Main {

namespace {

using nlohmann::json;
using Brackle::Engine::AnimationClip;
using Brackle::Engine::AnimationCurve;
using Brackle::Engine::AnimProperty;
using Brackle::Engine::Color;

// Pictures are authored relative to the assets root; the views want whole paths.
std::string Art(const std::string& relative) { return relative.empty() ? std::string() : AssetPath(relative); }
// A missing key reads as an empty string, which Art keeps empty, so an unset picture does not turn
// into the path of the assets root.
std::string ArtAt(const json& j, const char* key) { return Art(j.value(key, std::string())); }

// An empty dataDir selects the data folder under the assets root; otherwise the directory is used
// as given and should not need a trailing slash, since one is added here.
std::string DataFile(const std::string& dataDir, const char* name) {
    return (dataDir.empty() ? AssetPath("data") : dataDir) + "/" + name;
}

json ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file is reported separately from a malformed one, because parsing a failed
    // stream would only yield a confusing syntax error.
    if (!in) throw std::runtime_error("cannot read " + path);
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // The parser's message does not know which file it was reading, so the path is put in
        // front of it.
        throw std::runtime_error(path + ": " + e.what());
    }
}

// "#rrggbb" or "#rrggbbaa".
Color ParseColour(const std::string& text, Color fallback) {
    // The length test comes first so that text[0] and the substr calls below stay within the
    // string. As an example, "#ff8000" has 7 characters and gives red 255/255 = 1, green 128/255 =
    // about 0.5, blue 0 and alpha 1.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // std::stoi throws when a pair does not start with a number, and the catch turns that into the
    // fallback, so a bad colour does not stop the load.
    try {
        return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    } catch (const std::exception&) {
        return fallback;
    }
}

Color ColourAt(const json& j, const char* key, Color fallback) {
    // The contains test must come before j[key], because indexing a const json object with an
    // absent key is not allowed. A value that is not a string also gives the fallback.
    return j.contains(key) && j[key].is_string() ? ParseColour(j[key].get<std::string>(), fallback) : fallback;
}

template <class T>
T ValueAt(const json& j, const char* key, T fallback) {
    // Covers a section that is not an object as well as a missing key. A member that is present
    // with the wrong type still throws from get, and the loaders' catch blocks add the path to
    // that error. T is deduced from the fallback, so the type of the struct field decides the
    // conversion.
    if (!j.is_object() || !j.contains(key)) return fallback;
    return j[key].get<T>();
}

std::vector<Difficulty> BandList(const json& j, const std::string& path, const char* member) {
    // An absent list is not an error here; the caller decides which lists it cannot do without.
    if (!j.contains(member)) return {};
    // FromJson takes text, so the already parsed section is written back to a string for it.
    auto parsed = DifficultiesJSon::FromJson(j[member].dump());
    if (!parsed) throw std::runtime_error(path + ": band list '" + member + "' is not readable");
    return std::move(parsed->difficultiesData);
}

// Builds a piecewise linear curve by giving both ends of a segment that segment's slope. Keys (0,
// 0), (0.5, 1) and (1, 1) give slopes of 2 and 0, so the middle key arrives with tangent 2 and
// leaves with 0. The first key's inTangent and the last key's outTangent are not set here.
std::shared_ptr<const AnimationCurve> Curve(const json& keys) {
    std::vector<Brackle::Engine::Keyframe> frames;
    if (keys.is_array())
        for (const auto& k : keys) frames.push_back({k.value("t", 0.0f), k.value("v", 0.0f)});
    // Straight segments between the authored keys.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const float dt = frames[i + 1].time - frames[i].time;
        // Two keys at the same time, or out of order, would divide by zero or a negative span;
        // such a segment gets a flat slope instead.
        const float slope = dt > 0 ? (frames[i + 1].value - frames[i].value) / dt : 0.0f;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    // The pointer is set even when there were no keys, in which case the curve it holds is empty.
    return std::make_shared<const AnimationCurve>(std::move(frames));
}

// Box clips: channels y, scale and rotation on the animated object itself.
AnimationClip Clip(const json& j, const std::string& name) {
    AnimationClip clip;
    clip.name = name;
    clip.length = j.value("length", 1.0f);
    clip.loop = j.value("loop", false);
    Brackle::Engine::AnimationTrack y{AnimProperty::PositionY, "", {}}, sx{AnimProperty::ScaleX, "", {}},
        sy{AnimProperty::ScaleY, "", {}}, rz{AnimProperty::RotationZ, "", {}};
    // A key may name any subset of the channels, so the tracks can end up with different numbers
    // of keys, each with its own times.
    for (const auto& k : j.value("keys", json::array())) {
        const float t = k.value("t", 0.0f);
        if (k.contains("y")) y.keys.push_back({t, k["y"].get<float>()});
        if (k.contains("scale")) {
            // One authored scale value feeds both axes, which keeps the box's proportions.
            sx.keys.push_back({t, k["scale"].get<float>()});
            sy.keys.push_back({t, k["scale"].get<float>()});
        }
        if (k.contains("rotation")) rz.keys.push_back({t, k["rotation"].get<float>()});
    }
    // Channels that no key mentions get no track, so the clip does not carry empty ones. An empty
    // JSON object therefore becomes a clip of length 1, not looping, with no tracks.
    for (auto* track : {&y, &sx, &sy, &rz})
        if (!track->keys.empty()) clip.tracks.push_back(*track);
    return clip;
}

}  // namespace

DifficultyLists LoadDifficultyLists(const std::string& dataDir) {
    const std::string path = DataFile(dataDir, "difficulties.json");
    const json j = ReadJson(path);
    DifficultyLists lists;
    lists.easy = BandList(j, path, "easy");
    lists.normal = BandList(j, path, "normal");
    lists.hard = BandList(j, path, "hard");
    lists.forceNormal = BandList(j, path, "forceNormal");
    // Only these two lists are mandatory; hard and forceNormal may stay empty. A list that is
    // present but has no entries fails in the same way as a missing one.
    if (lists.easy.empty() || lists.normal.empty()) throw std::runtime_error(path + ": the easy and normal lists are required");
    return lists;
}

ThemeContent LoadThemeContent(const std::string& dataDir) {
    const std::string path = DataFile(dataDir, "themes.json");
    const json j = ReadJson(path);
    ThemeContent c;
    try {
        c.defaultThemeIndex = j.value("defaultThemeIndex", 2);
        // The at calls mark what the file must have: themes, each theme's tileConfigs and
        // obstacleTheme with its obstacles. Without them json throws, and the catch below adds the
        // path.
        for (const auto& t : j.at("themes")) {
            TileTheme theme;
            theme.id = t.value("id", std::string());
            theme.name = t.value("name", std::string());
            const json colours = t.value("colours", json::object());
            // Each colour passes its own current value as the fallback, so a theme can override
            // one colour and keep the defaults of the others.
            theme.colours.background = ColourAt(colours, "background", theme.colours.background);
            theme.colours.board = ColourAt(colours, "board", theme.colours.board);
            theme.colours.accent = ColourAt(colours, "accent", theme.colours.accent);
            theme.colours.text = ColourAt(colours, "text", theme.colours.text);
            theme.colours.streakText = ColourAt(colours, "streakText", theme.colours.streakText);
            for (const auto& tc : t.at("tileConfigs")) {
                TileConfig config;
                config.icon = ArtAt(tc, "icon");
                config.scoreEffectName = tc.value("scoreEffectName", std::string());
                config.effectName = tc.value("effectName", std::string());
                config.effectColour = ColourAt(tc, "effectColour", config.effectColour);
                // Entries are appended in file order, so a tile config's index is its position in
                // the JSON array.
                theme.tileConfigs.push_back(std::move(config));
            }
            for (const auto& s : t.value("starSprs", json::array())) theme.starSprs.push_back(Art(s.get<std::string>()));
            c.themes.push_back(std::move(theme));
        }
        for (const auto& o : j.at("obstacleTheme").at("obstacles")) {
            ObstacleConfig config;
            config.obstacleSpr = ArtAt(o, "obstacleSpr");
            config.effectName = o.value("effectName", std::string());
            config.effectColour = ColourAt(o, "effectColour", config.effectColour);
            c.obstacleTheme.obstacles.push_back(std::move(config));
        }
        c.offColor = ColourAt(j, "offColor", c.offColor);
        c.offMaterial = j.value("offMaterial", c.offMaterial);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return c;
}

StarBoxContent LoadStarBoxContent(const std::string& dataDir) {
    const std::string path = DataFile(dataDir, "starbox.json");
    const json j = ReadJson(path);
    StarBoxContent c;
    try {
        // The one required member of this file; the others fall back to defaults, empty paths or
        // empty clips.
        c.starBoxStarsNeed = j.at("starBoxStarsNeed").get<std::vector<int>>();
        c.progressFillDuration = j.value("progressFillDuration", c.progressFillDuration);
        c.sprNotOpen = ArtAt(j, "sprNotOpen");
        c.sprCanOpen = ArtAt(j, "sprCanOpen");
        c.boxClosed = ArtAt(j, "boxClosed");
        c.boxFilling = ArtAt(j, "boxFilling");
        c.boxOpen = ArtAt(j, "boxOpen");
        c.star = ArtAt(j, "star");
        c.progressBarBg = ArtAt(j, "progressBarBg");
        c.progressBarFill = ArtAt(j, "progressBarFill");
        const json clips = j.value("clips", json::object());
        // The names given here, not the JSON keys, are what the clips are called at playback;
        // "JumpBox" and "PumpBox" match the default clip names in StarBoxManager.
        c.animClipJumpBox = Clip(clips.value("animClipJumpBox", json::object()), "JumpBox");
        c.animClipPumpBox = Clip(clips.value("animClipPumpBox", json::object()), "PumpBox");
        c.animClipIdle = Clip(clips.value("animClipIdle", json::object()), "Idle");
        c.animClipOpen = Clip(clips.value("animClipOpen", json::object()), "Open");
        // The opening clip switches to the open box at its first key naming that picture.
        for (const auto& k : clips.value("animClipOpen", json::object()).value("keys", json::array()))
            if (k.value("sprite", std::string()) == "boxOpen") {
                // Without a key naming "boxOpen", openSpriteTime keeps its default of 0.4.
                c.openSpriteTime = k.value("t", 0.0f);
                break;
            }
        const json popup = j.value("popup", json::object());
        c.popupDurationAnim = ValueAt(popup, "durationAnim", c.popupDurationAnim);
        c.delaySpawnReward = ValueAt(popup, "delaySpawnReward", c.delaySpawnReward);
        c.delayOpen = ValueAt(popup, "delayOpen", c.delayOpen);
        c.startingY = ValueAt(popup, "startingY", c.startingY);
        c.offsetX = ValueAt(popup, "offsetX", c.offsetX);
        const json reward = j.value("objReward", json::object());
        c.rewardDurationAnim = ValueAt(reward, "durationAnim", c.rewardDurationAnim);
        c.rewardDelayAnim = ValueAt(reward, "delayAnim", c.rewardDelayAnim);
        for (const auto& spr : reward.value("sprReward", json::array())) c.sprReward.push_back(Art(spr.get<std::string>()));
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return c;
}

SessionContent LoadSessionContent(const std::string& dataDir) {
    SessionContent c;
    c.difficulties = LoadDifficultyLists(dataDir);
    c.themes = LoadThemeContent(dataDir);
    c.starBox = LoadStarBoxContent(dataDir);
    const std::string path = DataFile(dataDir, "timings.json");
    const json j = ReadJson(path);
    // The three loaders and ReadJson above already put their own path in their errors; this block
    // does it for members of timings.json with a wrong type.
    try {
        const json score = j.value("score", json::object());
        // A reference into the result, so the assignments below write straight into c; r and b
        // work the same way.
        ScoreTimings& s = c.score;
        s.startStreakDur = ValueAt(score, "startStreakDur", s.startStreakDur);
        s.deltaStreakDur = ValueAt(score, "deltaStreakDur", s.deltaStreakDur);
        s.minStreakDur = ValueAt(score, "minStreakDur", s.minStreakDur);
        s.streakEffectDur = ValueAt(score, "streakEffectDur", s.streakEffectDur);
        s.minOffStreakTime = ValueAt(score, "minOffStreakTime", s.minOffStreakTime);
        // The ease is stored as a name in the file. An absent name is read as "Linear", the same
        // value the struct starts with.
        Brackle::Engine::TryParseEase(score.value("scoreEase", std::string("Linear")), s.scoreEase);
        s.punchScale = ValueAt(score, "punchScale", s.punchScale);
        s.duration = ValueAt(score, "duration", s.duration);

        const json rb = j.value("rotateBtn", json::object());
        RotateBtnContent& r = c.rotateBtn;
        r.scaleDuration = ValueAt(rb, "scaleDuration", r.scaleDuration);
        r.endScale = ValueAt(rb, "endScale", r.endScale);
        r.offsetYPos = ValueAt(rb, "offsetYPos", r.offsetYPos);
        r.durationTutRotate = ValueAt(rb, "durationTutRotate", r.durationTutRotate);
        r.maxAlphaTutRotate = ValueAt(rb, "maxAlphaTutRotate", r.maxAlphaTutRotate);
        // An absent curve passes an empty array, so the pointer is still set, to a curve without
        // keys.
        r.scaleCurve = Curve(rb.value("scaleCurve", json::array()));
        r.easeTutRotate = Curve(rb.value("easeTutRotate", json::array()));
        r.sprBGActive = ArtAt(rb, "sprBGActive");
        r.sprBGDeactive = ArtAt(rb, "sprBGDeactive");
        r.mask = ArtAt(rb, "mask");
        r.amountBadge = ArtAt(rb, "amountBadge");
        r.txtActiveColor = ColourAt(rb, "txtActiveColor", r.txtActiveColor);
        r.txtDeactiveColor = ColourAt(rb, "txtDeactiveColor", r.txtDeactiveColor);

        const json bc = j.value("buttonRotateAnimConfig", json::object());
        ButtonRotateAnimConfig& b = c.buttonRotateAnimConfig;
        b.maxScaleBtnAnim = ValueAt(bc, "maxScaleBtnAnim", b.maxScaleBtnAnim);
        b.timeScaleBtnAnim = ValueAt(bc, "timeScaleBtnAnim", b.timeScaleBtnAnim);
        b.minTimePerRotateAmountAnim = ValueAt(bc, "minTimePerRotateAmountAnim", b.minTimePerRotateAmountAnim);
        b.maxTimeRotateAnim = ValueAt(bc, "maxTimeRotateAnim", b.maxTimeRotateAnim);
        // Here an absent name is read as "InOutSine" rather than taken from the field's current
        // value.
        Brackle::Engine::TryParseEase(bc.value("EaseType", std::string("InOutSine")), b.EaseType);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return c;
}

}  // namespace Brackle::Quillory::Main
