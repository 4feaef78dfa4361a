// The popup templates. Sizes are units of the 1080 x 1920 reference canvas; pictures, captions
// and per-kind settings come from assets/data/popups.json.
#include "ui/popups/PopupViews.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
#include "ui/popups/AdErrorPopup.h"
#include "ui/popups/GameOverPopup.h"
#include "ui/popups/GuidePopup.h"
#include "ui/popups/MenuPU.h"
#include "ui/popups/NewVersionPU.h"
#include "ui/popups/NewbestPU.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/OutOfRotatePU.h"
#include "ui/popups/OutOfSpacePU.h"
#include "ui/popups/PClaimRotate.h"
#include "ui/popups/PauseButton.h"
#include "ui/popups/PausePopup.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/RetryButton.h"
#include "ui/popups/RotatedRewardVideo.h"
#include "ui/popups/TutorialPopup.h"
#include "ui/popups/WebLinks.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using json = nlohmann::json;
using namespace ViewKit;

namespace {

// ---- Authored data.

const json& PopupRows() {
    // The list is read once, on the first call, and kept for the life of the program, so
    // references into it stay valid. If the lambda throws, the static stays uninitialised and the
    // next call reads the file again.
    static const json rows = [] {
        const std::string path = AssetPath("data/popups.json");
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        // With exceptions turned off, broken JSON comes back as a discarded value. That is not an
        // object, so the check below turns it into the same error as a missing configs array.
        json j = json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("configs") || !j["configs"].is_array())
            throw std::runtime_error(path + ": no configs array");
        return j["configs"];
    }();
    return rows;
}

// Finds the first row whose type string equals PUTypeName(type). A kind without a row gets a
// shared empty object, so its builder still runs and takes the fallback of each lookup. Both
// results are references to statics, so a builder may hold one for as long as it likes. A row that
// is not an object makes value throw.
const json& Row(PUType type) {
    static const json empty = json::object();
    for (const auto& r : PopupRows())
        if (r.value("type", std::string()) == PUTypeName(type)) return r;
    return empty;
}

// Looks up row[section][key] without ever throwing: a missing section, a section that is not an
// object, a missing key or a non-string value gives the fallback. The fallback is turned into a
// std::string, so it must not be null.
std::string Str(const json& row, const char* section, const char* key, const char* fallback) {
    auto s = row.find(section);
    if (s == row.end() || !s->is_object()) return fallback;
    auto v = s->find(key);
    return v != s->end() && v->is_string() ? v->get<std::string>() : std::string(fallback);
}
std::string Caption(const json& row, const char* key, const char* fallback) { return Str(row, "labels", key, fallback); }
std::string Pic(const json& row, const char* key) { return Art(Str(row, "pictures", key, "")); }
// Accepts whole numbers and fractions alike. A number written as a string does not count as a
// number and gives the fallback, which in most callers is the component's own default.
float Num(const json& row, const char* key, float fallback) {
    auto v = row.find(key);
    return v != row.end() && v->is_number() ? v->get<float>() : fallback;
}

// Reads "#rrggbb" or "#rrggbbaa". For example "#FF8000" gives red 1, green 128 / 255 = 0.502, blue
// 0 and alpha 1, the alpha being opaque because the short form has no fourth pair. A wrong length
// or a missing '#' returns the fallback before any digit is read.
Color Hex(const std::string& s, Color fallback = {1, 1, 1, 1}) {
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    // std::stoi throws when a pair does not start with a number, such as "zz". Catching it here
    // keeps one bad colour in a data file from stopping the build of a popup.
    try {
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    } catch (const std::exception&) {
        return fallback;
    }
}

// ---- Look.

constexpr Color PANEL_TEXT{0.36f, 0.22f, 0.16f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD{1.0f, 0.78f, 0.2f, 1};
constexpr Color DIM{0, 0, 0, 0.62f};
// Content is laid out from its centre, so the standard panel reaches 450 units to either side and
// 550 up and down. Header, title and close button are placed from these halves, while the rows
// inside use fixed positions and have to be moved by hand if the size changes.
constexpr Vector2 PANEL_SIZE{900, 1100};
constexpr Vector2 BUTTON_SIZE{400, 140};

// ---- Object helpers.

// The largest size up to `fontSize` at which a bold one-line caption fits `width`. A bold glyph
// of the default font is about 0.62 of the size wide on average, but wide letters push a word
// such as "Leaderboard" to 0.65; 0.68 leaves a little room on both sides.
int FittingFontSize(const std::string& caption, int fontSize, float width) {
    // An empty caption would divide by zero in the next line.
    if (caption.empty()) return fontSize;
    // The caption "Leaderboard" has 11 letters and gets 270 units on its menu button: 270 / (0.68
    // * 11) = 36.1, so the requested 44 becomes 36. size() counts bytes, so a letter that takes
    // two bytes in UTF-8 counts twice and the text comes out smaller.
    const float fit = width / (0.68f * static_cast<float>(caption.size()));
    // 24 is the floor and wins over the computed fit: 17 letters in 270 units would give 23 and
    // are set at 24. It also wins over the request, so asking for less than 24 yields 24.
    return std::max(24, std::min(fontSize, static_cast<int>(fit)));
}

// Popup pictures keep their aspect inside the rectangle.
Image* AspectPicture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 size,
                     Vector2 pos = {0, 0}, Color color = WHITE) {
    Image* img = Picture(parent, name, sprite, size, pos);
    img->color = color;
    img->preserveAspect = true;
    return img;
}

// A button with an optional caption and icon; without a sprite only the caption and icon show.
ButtonParts MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 size, Vector2 pos,
                       const std::string& caption = {}, const std::string& icon = {}, int fontSize = 52) {
    const ButtonParts parts = PressButton(parent, name, sprite, size, pos);
    GameObject* g = parts.object;
    // The image is made transparent instead of being removed, so a button without a sprite, such
    // as the row of stars or a link, keeps a graphic of its full size.
    if (sprite.empty()) parts.image->color = Color{1, 1, 1, 0};
    // Without an icon the caption is centred and keeps 20 units free on either side.
    float textX = 0, textW = size.x - 40;
    if (!icon.empty()) {
        const float side = size.y * 0.6f;
        // An icon on its own is centred. Beside a caption it starts 34 units in from the left
        // edge: on a 620 x 136 button the side is 81.6, so the centre lies at -310 + 40.8 + 34 =
        // -235.2.
        const float x = caption.empty() ? 0 : -size.x / 2 + side * 0.5f + 34;
        AspectPicture(g, "Icon", icon, {side, side}, {x, 6});
        if (!caption.empty()) {
            // The caption takes the room right of the icon, so the two never overlap.
            const float left = -size.x / 2 + 34 + side + 8, right = size.x / 2 - 24;
            // On the same 620 x 136 button, left is -310 + 34 + 81.6 + 8 = -186.4 and right is 310
            // - 24 = 286. The caption is therefore centred at 49.8 in a box 472.4 wide, and that
            // width is what FittingFontSize gets.
            textX = (left + right) / 2;
            textW = right - left;
        }
    }
    if (!caption.empty())
        Label(g, "Label", caption, FittingFontSize(caption, fontSize, textW), WHITE, {textW, size.y}, {textX, 6}, true);
    return parts;
}

// The parts every popup has: a full-screen root with its opacity group, an optional dim
// background (a close button when `dimCloses`) and the centred content panel.
struct Frame {
    GameObject* root;
    CanvasGroup* group;
    // Null when the frame is built without a dim, as for the toast. Builders that change the dim
    // afterwards must have asked for one.
    GameObject* dim;
    // Null unless the frame has a dim and that dim closes the popup. AddPopup tests it before
    // handing it on.
    Button* dimButton;
    GameObject* content;
};

// Starts every popup in this file. It returns with the root still inactive, so the builder can add
// its parts and set fields in any order, and must end with Finish. dimCloses has no effect when
// withDim is false.
Frame MakeFrame(GameObject* parent, const std::string& name, bool withDim, bool dimCloses, Vector2 contentSize,
                const std::string& dimSprite = {}) {
    // The empty braces set the pointers to null, which the later tests of dimButton rely on.
    Frame f{};
    f.root = Cover(parent, name);
    // Built inactive: the popup's creation hook runs on a fully wired tree.
    f.root->SetActive(false);
    f.group = f.root->AddComponent<CanvasGroup>();
    if (withDim) {
        f.dim = Cover(f.root, "Dim");
        auto* img = f.dim->AddComponent<Image>(dimSprite);
        // A picture is tinted white so that it shows its own colours; without one the image is a
        // plain sheet of translucent black.
        img->color = dimSprite.empty() ? DIM : WHITE;
        if (dimCloses) f.dimButton = f.dim->AddComponent<Button>();
        // The dim covers the whole screen, so a press effect on it would show across everything
        // behind the popup.
        if (f.dimButton) f.dimButton->transition = false;
    }
    f.content = Node(f.root, "Content", contentSize);
    return f;
}

// The standard panel: picture, header ribbon with the title, optional close button.
Text* StandardPanel(Frame& f, const json& row, const std::string& title, bool withClose, Button** closeOut = nullptr) {
    AspectPicture(f.content, "Panel", Pic(row, "panel"), PANEL_SIZE);
    // The ribbon's centre is at 550 - 40 = 510. Being 160 tall, it spans 430 to 590 and stands 40
    // units above the panel's top edge.
    AspectPicture(f.content, "Header", Pic(row, "header"), {760, 160}, {0, PANEL_SIZE.y / 2 - 40});
    // The caption is fitted to 620 units in a box of 640, which leaves a small margin. "Enjoying
    // the game?" has 18 characters: 620 / (0.68 * 18) = 50.7, so it is set at 50, while "Game
    // Over" keeps the full 64.
    Text* t = Label(f.content, "Title", title, FittingFontSize(title, 64, 620), WHITE, {640, 120},
                    {0, PANEL_SIZE.y / 2 - 34}, true);
    if (withClose) {
        // 136 units: a tap target of at least 44 CSS pixels on a 360-pixel-wide phone.
        auto close = MakeButton(f.content, "BtnClose", Pic(row, "close"), {136, 136},
                                {PANEL_SIZE.x / 2 - 70, PANEL_SIZE.y / 2 - 60});
        // The popup component does not exist yet at this point, so the button goes back to the
        // builder, which connects it after AddPopup. Without a close button the caller's pointer
        // is left as it was, which is why callers start it at nullptr.
        if (closeOut) *closeOut = close.button;
    }
    return t;
}

// Puts the popup component on the still inactive root and fills in what the kinds share: identity,
// back-key behaviour, opacity group and content. The builder sets its own fields on the returned
// pointer afterwards, before Finish wakes the tree.
template <class T>
T* AddPopup(Frame& f, PUType type, const json& row) {
    auto* p = f.root->AddComponent<T>();
    p->id = type;
    // A row without this key takes the kind's built-in default. A value that is not a boolean
    // makes value throw instead of falling back.
    p->isBackClose = row.value("isBackClose", DefaultIsBackClose(type));
    p->parentCanvasGroup = f.group;
    p->contentParent = f.content;
    if (f.dimButton) p->btnCloseBG = f.dimButton;
    // The branch is compiled only for animated popups. The loading cover uses PopupBase itself,
    // for which this line is dropped, so PopupBase does not need a durationAnim. The component's
    // own value is the fallback.
    if constexpr (std::is_base_of_v<AnimPopupBase, T>) p->durationAnim = Num(row, "durationAnim", p->durationAnim);
    return p;
}

// Must be the last step of a builder. Activating the root lets the creation hook run, so a field
// or child added after this call would come too late for it.
template <class T>
T* Finish(Frame& f, T* popup) {
    f.root->SetActive(true);
    return popup;
}

// The actions passed here hold the popup as a plain pointer. That relies on the button being part
// of the popup's own tree; an action that can run after the popup is gone needs an ObjectRef, as
// the retry on the game-over popup has.
void OnClick(Button* b, std::function<void()> action) { b->onClick.Subscribe(std::move(action)); }

// Copies the authored emitter settings that our emitter has.
void ConfigureEmitter(ParticleEmitter& e, const std::string& name) {
    const std::string path = AssetPath("data/particles.json");
    std::ifstream in(path);
    // A file that cannot be opened gives a null value and broken JSON a discarded one. Neither is
    // an object, so the next line returns and the emitter keeps its settings, as it also does for
    // an unknown name.
    const json all = in ? json::parse(in, nullptr, false) : json();
    if (!all.is_object() || !all.contains(name)) return;
    const json& j = all[name];
    // Sets both ends of a range or neither: anything other than an array of exactly two leaves a
    // and b as they were, so the defaults put into them beforehand survive.
    auto pair = [&](const char* key, float& a, float& b) {
        if (j.contains(key) && j[key].is_array() && j[key].size() == 2) {
            a = j[key][0].get<float>();
            b = j[key][1].get<float>();
        }
    };
    if (j.contains("texture")) e.sprite = AssetPath(j["texture"].get<std::string>());
    e.duration = j.value("duration", e.duration);
    e.loop = j.value("loop", e.loop);
    e.rate = j.value("rate", e.rate);
    // The counts of all bursts are added into one, so bursts of 10 and 15 give 25. Unlike the
    // other settings this one does not keep the emitter's value: without a bursts entry it becomes
    // 0.
    int burst = 0;
    if (j.contains("bursts"))
        for (const auto& b : j["bursts"]) burst += b.value("count", 0);
    e.burst = burst;
    // The emitter has one lifetime, so an authored range is reduced to its middle: 0.4 to 0.8
    // gives 0.6. Starting both ends at the present value leaves it unchanged when the key is
    // missing.
    float lo = e.lifetime, hi = e.lifetime;
    pair("lifetime", lo, hi);
    e.lifetime = (lo + hi) / 2;
    pair("speed", e.speedMin, e.speedMax);
    // The authored range becomes a centre and a width: 60 to 120 gives angle 90 and spread 60.
    // Without the key the range is the full circle, angle 180 and spread 360, whatever the emitter
    // had before.
    float a0 = 0, a1 = 360;
    pair("angle", a0, a1);
    e.angle = (a0 + a1) / 2;
    e.spread = a1 - a0;
    if (j.contains("gravity") && j["gravity"].is_number()) e.gravity = {0, j["gravity"].get<float>()};
    // Unlike speed, this pair is not a minimum and a maximum: the first number is the size at the
    // start and the second the size at the end.
    pair("size", e.startSize, e.endSize);
    if (j.contains("colours") && j["colours"].is_array() && j["colours"].size() == 2) {
        // A malformed colour string keeps the emitter's own colour, since that is passed as the
        // fallback.
        e.startColor = Hex(j["colours"][0].get<std::string>(), e.startColor);
        e.endColor = Hex(j["colours"][1].get<std::string>(), e.endColor);
    }
    e.maxParticles = j.value("maxParticles", e.maxParticles);
    e.useUnscaledTime = true;
}

// Returns the icon path of tile `index` in the default theme, or an empty string when the file,
// the theme or the tile is missing. The file is read again on each call, so this suits building a
// popup but not work done per frame.
std::string DefaultTileIcon(int index) {
    const std::string path = AssetPath("data/themes.json");
    std::ifstream in(path);
    const json t = in ? json::parse(in, nullptr, false) : json();
    if (!t.is_object()) return {};
    // at throws for a missing key and for an index past the end, so one handler covers every level
    // of the path, including a defaultThemeIndex or an index beyond what the file holds.
    try {
        const int theme = t.value("defaultThemeIndex", 0);
        return AssetPath(t.at("themes").at(theme).at("tileConfigs").at(index).at("icon").get<std::string>());
    } catch (const std::exception&) {
        return {};
    }
}

// Keeps a toast's background under its rising, fading text.
class ToastBackground : public Component {
public:
    ObjectRef<Text> text;
    ObjectRef<Image> image;
    // The background's alpha while the text is fully opaque. At 0.8 with the text faded to 0.5 the
    // background is drawn at 0.4.
    float baseAlpha = 1;
    void LateUpdate() override {
        // Both are weak references, so nothing is done when either object has gone or has not been
        // assigned.
        if (!text || !image) return;
        RectTransform* bg = image->transform();
        // Only the height is taken over; x and z stay. Copying a local position works because text
        // and background are children of the same content object, so they must keep a common
        // parent.
        Vector3 p = bg->LocalPosition();
        p.y = text->transform()->LocalPosition().y;
        bg->SetLocalPosition(p);
        image->color.a = baseAlpha * text->color.a;
    }
};

}  // namespace

// ---------------------------------------------------------------- configuration

int PopupOrderFromAssets(PUType type) { return Row(type).value("order", 0); }

// An empty path uses the shared list from popups.json; any other path is read afresh. Just the
// drawing orders come from the chosen file: the builders look up pictures, captions and timings
// through Row, so they use popups.json either way.
PUConfigs LoadPUConfigs(const std::string& path) {
    json rows;
    if (path.empty()) {
        rows = PopupRows();
    } else {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        json j = json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("configs")) throw std::runtime_error(path + ": no configs array");
        rows = j["configs"];
    }
    // This table decides which kinds exist. A row in the file whose type is not listed here is
    // ignored, so a new kind needs both an entry here and a builder.
    const std::pair<PUType, PopupPrefab> prefabs[] = {
        {PUType::GAME_OVER, BuildGameOverPopup},       {PUType::PAUSE_MENU, BuildPausePopup},
        {PUType::GUIDE_MENU, BuildGuidePopup},         {PUType::TUTORIAL_COMPLETE, BuildTutorialPopup},
        {PUType::NEW_VERSION, BuildNewVersionPU},      {PUType::NOTI_TOAST, BuildNotiToast},
        {PUType::RATING_GAME, BuildRatingPopup},       {PUType::CLAIM_ROTATE, BuildPClaimRotate},
        {PUType::NEW_BEST, BuildNewbestPU},            {PUType::AD_ERROR, BuildAdErrorPopup},
        {PUType::OUT_OF_ROTATE, BuildOutOfRotatePU},   {PUType::OUT_OF_SPACE, BuildOutOfSpacePU},
        {PUType::LOADING_AD, BuildLoadingAdCover},     {PUType::MENU, BuildMenuPU},
    };
    PUConfigs cfg;
    for (const auto& [type, prefab] : prefabs) {
        // A kind without a row is still added, with order 0, so it can be opened even when the
        // data does not mention it.
        int order = 0;
        for (const auto& r : rows)
            if (r.value("type", std::string()) == PUTypeName(type)) order = r.value("order", 0);
        cfg.configs.push_back(PUConfig{type, prefab, order});
    }
    return cfg;
}

PopupManager* BuildPopupManager(GameObject* parent, std::shared_ptr<IPopupHost> host) {
    GameObject* root = GameObject::Create("Popups", parent);
    // Kept inactive while the component is added, so the manager wakes only at the last step, when
    // its parent, host and configuration are in place.
    root->SetActive(false);
    Stretch(root);
    auto* m = root->AddComponent<PopupManager>();
    // The manager's own object is also the parent of the popups, so they are covered by its
    // stretch over the parent.
    m->parentContent = root;
    m->SetHost(std::move(host));
    // Throws when popups.json cannot be read or has no configs array, which happens before the
    // manager is activated.
    m->puConfigs = LoadPUConfigs();
    root->SetActive(true);
    return m;
}

// ---------------------------------------------------------------- game-screen buttons

GameObject* BuildPauseButton(GameObject* parent, std::shared_ptr<IPopupHost> host) {
    auto b = MakeButton(parent, "PauseButton", AssetPath("art/pause_button.svg"), {128, 128}, {110, -130});
    RectTransform* t = b.object->transform();
    // Both anchors go to the top left corner, so the position passed above counts from there: 110
    // units to the right and 130 down.
    t->anchorMin = t->anchorMax = {0, 1};
    b.object->AddComponent<PauseButton>()->SetHost(std::move(host));
    return b.object;
}

GameObject* BuildRetryButton(GameObject* parent, std::shared_ptr<IPopupHost> host) {
    auto b = MakeButton(parent, "RetryButton", AssetPath("art/button_blue.svg"), {128, 128}, {-110, -130}, {},
                        AssetPath("art/retry_icon.svg"));
    RectTransform* t = b.object->transform();
    // Anchored to the top right corner, which makes the offset of -110 a distance to the left and
    // mirrors the pause button.
    t->anchorMin = t->anchorMax = {1, 1};
    b.object->AddComponent<RetryButton>()->SetHost(std::move(host));
    return b.object;
}

// ---------------------------------------------------------------- Part of the main flow

PopupBase* BuildGameOverPopup(GameObject* parent) {
    const json& row = Row(PUType::GAME_OVER);
    Frame f = MakeFrame(parent, "GameOverPopup", true, true, PANEL_SIZE);
    Button* close = nullptr;
    StandardPanel(f, row, Caption(row, "title", "Game Over"), true, &close);
    auto* p = AddPopup<GameOverPopup>(f, PUType::GAME_OVER, row);
    // The trophy with its glow and crown shows for a new best; otherwise a star sits above
    // "Your score" (a child of that text, so it shows and hides with it).
    GameObject* trophy = Node(f.content, "Trophy", {220, 248}, {0, 250});
    AspectPicture(trophy, "Glow", AssetPath("art/glow.svg"), {420, 420}, {0, 0}, Color{1, 0.9f, 0.5f, 0.7f});
    AspectPicture(trophy, "Cup", Pic(row, "trophy"), {220, 248});
    AspectPicture(trophy, "Crown", Pic(row, "crown"), {110, 82}, {0, 150});
    p->trophy = trophy;
    p->txtScoreInfo = Label(f.content, "TxtScoreInfo", Caption(row, "txtScoreInfo", "New Best Score!"), 60, GOLD,
                            {780, 90}, {0, 60}, true);
    p->txtNormalScoreInfo =
        Label(f.content, "TxtNormalScoreInfo", Caption(row, "txtNormalScoreInfo", "Your score"), 56, PANEL_TEXT, {780, 90},
              {0, 60}, true);
    // As a child of the text this is placed relative to it: 60 + 190 = 250, the height of the
    // trophy. Moving the text therefore moves the star and its glow away from the trophy's place.
    AspectPicture(p->txtNormalScoreInfo->gameObject(), "Glow", AssetPath("art/glow.svg"), {360, 360}, {0, 190},
            Color{1, 0.9f, 0.55f, 0.6f});
    AspectPicture(p->txtNormalScoreInfo->gameObject(), "Star", Pic(row, "star"), {190, 190}, {0, 190});
    p->txtScore = Label(f.content, "TxtScore", "0", 150, PANEL_TEXT, {780, 180}, {0, -110}, true);
    p->txtScore->bestFit = true;  // a long session's score stays on the panel
    auto cont = MakeButton(f.content, "BtnContinue", Pic(row, "continueButton"), {460, 150}, {0, -380},
                           Caption(row, "continue", "Continue"), Pic(row, "continueIcon"));
    OnClick(cont.button, [p] { p->ClosePopup(); });
    OnClick(close, [p] { p->ClosePopup(); });
    // Left of the continue button (its right is free for another action). The game has
    // already ended here, so the retry starts the next game as the popup's close does, after
    // its own forced-ad check.
    auto retry = MakeButton(f.content, "RetryButton", AssetPath("art/button_blue.svg"), {150, 150}, {-340, -380}, {},
                            AssetPath("art/retry_icon.svg"));
    // Replaces what the retry button does here. The reference is weak because the action can run
    // after the button's ad check, when the popup may already be gone; in that case nothing
    // happens.
    retry.object->AddComponent<RetryButton>()->restart = [ref = ObjectRef<GameOverPopup>(p)] {
        if (GameOverPopup* popup = ref.Get()) popup->CloseForRetry();
    };
    // With no icon the caption gets 150 - 40 = 110 units. "Share" has 5 letters, so 110 / (0.68 *
    // 5) = 32.4 and the requested 34 becomes 32.
    auto share = MakeButton(f.content, "BtnShare", AssetPath("art/button_blue.svg"), {150, 150}, {340, -380},
                            Caption(row, "share", "Share"), {}, 34);
    OnClick(share.button, [p] { p->Share(); });
    // Puts the popup into the state of an ordinary score of 0 before it is activated. It has to
    // follow the creation of the trophy and the texts, whose fields are assigned above.
    p->SetupUI(false, 0);
    return Finish(f, p);
}

PopupBase* BuildPausePopup(GameObject* parent) {
    const json& row = Row(PUType::PAUSE_MENU);
    Frame f = MakeFrame(parent, "PausePopup", true, true, PANEL_SIZE);
    Button* close = nullptr;
    StandardPanel(f, row, Caption(row, "title", "Settings"), true, &close);
    // Has to come before the toggles, which write their pictures straight into fields of the
    // popup.
    auto* p = AddPopup<PausePopup>(f, PUType::PAUSE_MENU, row);
    OnClick(close, [p] { p->ClosePopup(); });

    // Builds one switch: a button carrying the on and off pictures at the same spot, both left
    // active, with their references stored in the popup through on and off. The caption is a child
    // of the panel and not of the button, so it stays still when the button reacts to a press.
    auto toggle = [&](const char* name, float x, const char* onPic, const char* offPic, const std::string& caption,
                      ObjectRef<GameObject>& on, ObjectRef<GameObject>& off) {
        auto b = MakeButton(f.content, name, Pic(row, "button"), {220, 200}, {x, 290});
        on = AspectPicture(b.object, "On", Pic(row, onPic), {120, 120}, {0, 6})->gameObject();
        off = AspectPicture(b.object, "Off", Pic(row, offPic), {120, 120}, {0, 6})->gameObject();
        Label(f.content, std::string(name) + "Label", caption, 40, PANEL_TEXT, {300, 60}, {x, 160}, true);
        return b.button;
    };
    OnClick(toggle("BtnSound", -160, "soundOn", "soundOff", Caption(row, "sound", "Sound"), p->objSoundOn, p->objSoundOff),
            [p] { p->OnClickSfx(); });
    OnClick(toggle("BtnVibrate", 160, "vibrateOn", "vibrateOff", Caption(row, "vibration", "Vibration"), p->objVibrateOn,
                   p->objVibrateOff),
            [p] { p->OnClickVibrate(); });

    // The inner box of the panel reaches from y 400 down to -490; the rows below fit inside it,
    // every button at least 136 units tall (44 CSS pixels on a 360-pixel-wide phone).
    OnClick(MakeButton(f.content, "BtnReset", AssetPath("art/button_orange.svg"), {620, 136}, {0, 40},
                       Caption(row, "reset", "Restart"), Pic(row, "reset"))
                .button,
            [p] { p->OnClickReset(); });
    // The rows are 137 apart and 136 tall, so they leave one unit between them: restart spans 108
    // to -28, this one -29 to -165 and rating -166 to -302, where the link row begins.
    OnClick(MakeButton(f.content, "BtnGuide", Pic(row, "button"), {620, 136}, {0, -97}, Caption(row, "guide", "How to play"),
                       Pic(row, "guide"))
                .button,
            [p] { p->OnClickGuide(); });
    OnClick(MakeButton(f.content, "BtnRate", AssetPath("art/button_green.svg"), {620, 136}, {0, -234},
                       Caption(row, "rate", "Rate us"), Pic(row, "rate"))
                .button,
            [p] { p->ShowRatingPopup(); });

    // Two alternative rows of small link buttons; one is shown. Each is a whole tap target.
    auto linkRow = [&](const char* name) {
        // Three buttons of 250 at x -270, 0 and 270 span -395 to 395, which fits the 820 of the
        // row with 20 units between neighbours.
        GameObject* r = Node(f.content, name, {820, 136}, {0, -370});
        const struct {
            const char* name;
            const char* pic;
            const char* label;
            const char* fallback;
            void (PausePopup::*action)();
        } links[] = {{"BtnPolicy", "policy", "policy", "Privacy Policy", &PausePopup::Policy},
                     {"BtnTerms", "terms", "terms", "Terms of Use", &PausePopup::TermofUse},
                     {"BtnMoreGames", "rate", "recommendedApp", "More games", &PausePopup::OnClickRecommendedApp}};
        float x = -270;
        for (const auto& l : links) {
            // No caption or icon is passed, because MakeButton would put them side by side; here
            // the icon stands above its text, so both are added by hand.
            auto b = MakeButton(r, l.name, {}, {250, 136}, {x, 0});
            AspectPicture(b.object, "Icon", Pic(row, l.pic), {64, 64}, {0, 22});
            Label(b.object, "Label", Caption(row, l.label, l.fallback), 28, PANEL_TEXT, {250, 40}, {0, -34});
            // The member pointer is copied because `l` refers into the local table, which is gone
            // by the time the button is pressed.
            auto action = l.action;
            OnClick(b.button, [p, action] { (p->*action)(); });
            x += 270;
        }
        return r;
    };
    p->androidBottomButtons = linkRow("AndroidBottomButtons");
    p->iOSBottomButtons = linkRow("IOSBottomButtons");
    // Both rows occupy the same place, so exactly one may be active. The Android row is the
    // starting state.
    p->iOSBottomButtons->SetActive(false);
    // Spans y -440 to -484, between the bottom of the link row at -438 and the end of the inner
    // box at -490.
    p->txtVersion = Label(f.content, "TxtVersion", "", 30, Color{0.36f, 0.22f, 0.16f, 0.6f}, {600, 44}, {0, -462});
    return Finish(f, p);
}

PopupBase* BuildMenuPU(GameObject* parent) {
    const json& row = Row(PUType::MENU);
    constexpr Vector2 size{520, 1400};
    Frame f = MakeFrame(parent, "MenuPU", true, true, size);
    RectTransform* ct = f.content->transform();
    // Anchor and pivot are both at the middle of the left side, so with a position of zero the
    // panel stands flush against the left edge of the screen instead of in the centre.
    ct->anchorMin = ct->anchorMax = {0, 0.5f};
    ct->pivot = {0, 0.5f};
    ct->anchoredPosition = {0, 0};
    auto* p = AddPopup<MenuPU>(f, PUType::MENU, row);
    AspectPicture(f.content, "Panel", Pic(row, "panel"), size);
    // The software rasteriser draws a picture this large in pieces that can sit a pixel apart,
    // which notches the thin top outline; a plain white strip over its straight part keeps it
    // one line. The outline is 8 units wide around 10 units below the picture's top; the strip
    // takes one unit more above it and runs a little into the rounded corner, where the curve has
    // already dropped by about that unit.
    constexpr float cornerStart = 456, outlineTop = 5, outlineHeight = 9;
    // With the 520 x 1400 panel the strip is centred at x -260 + 228 = -32 and y 700 - 5 - 4.5 =
    // 690.5. It covers x -260 to 196 and y 686 to 695, while the outline itself covers 686 to 694.
    Image* edge = Picture(f.content, "TopEdge", {}, {cornerStart, outlineHeight},
                          {-size.x / 2 + cornerStart / 2, size.y / 2 - outlineTop - outlineHeight / 2});
    edge->color = WHITE;
    Label(f.content, "Title", Caption(row, "title", "Paused"), 72, WHITE, {440, 120}, {0, 560}, true);
    AspectPicture(f.content, "Logo", Pic(row, "logo"), {340, 340}, {0, -380});
    auto item = [&](const char* name, const char* pic, const std::string& caption, float y) {
        auto b = MakeButton(f.content, name, AssetPath("art/button_blue.svg"), {420, 140}, {0, y}, caption, Pic(row, pic), 44);
        return b.button;
    };
    OnClick(item("BtnSettings", "settings", Caption(row, "settings", "Settings"), 380), [p] { p->OnClickSettings(); });
    OnClick(item("BtnLeaderBoard", "leaderboard", Caption(row, "leaderboard", "Leaderboard"), 200),
            [p] { p->OnClickLeaderBoard(); });
    Button* daily = item("BtnDaily", "leaderboard", Caption(row, "daily", "Daily"), 20);
    OnClick(daily, [p] { p->OnClickDaily(); });
    // MakeButton does not return its caption, so it is found by the name "Label" that MakeButton
    // gives it. Renaming it there would leave dailyLabel unset, and so would an empty caption, for
    // which no label is made.
    if (GameObject* label = daily->gameObject()->Find("Label")) p->dailyLabel = label->GetComponent<Text>();
    return Finish(f, p);
}

// The banner and the toast slide in, wait and fade out on the same five authored timings.
template <class P>
void ReadSlideTimings(const json& row, P* p) {
    // Each timing keeps the popup's own default when the row does not set it. P needs these five
    // fields but no common base class, which is why this is a template.
    p->animDuration = Num(row, "animDuration", p->animDuration);
    p->fadeDuration = Num(row, "fadeDuration", p->fadeDuration);
    p->delayFade = Num(row, "delayFade", p->delayFade);
    p->delayTime = Num(row, "delayTime", p->delayTime);
    p->yDeltaPos = Num(row, "yDeltaPos", p->yDeltaPos);
}

PopupBase* BuildOutOfSpacePU(GameObject* parent) {
    const json& row = Row(PUType::OUT_OF_SPACE);
    // The dim does not close this popup and no button is added, so the player has nothing to tap
    // here.
    Frame f = MakeFrame(parent, "OutOfSpacePU", true, false, {1080, 400}, Pic(row, "dim"));
    auto* p = AddPopup<OutOfSpacePU>(f, PUType::OUT_OF_SPACE, row);
    GameObject* banner = Node(f.content, "Banner", {900, 190}, {0, -75});
    AspectPicture(banner, "Ribbon", Pic(row, "banner"), {900, 190});
    Label(banner, "Text", Caption(row, "objText", "Out of space!"), 80, WHITE, {800, 150}, {0, 8}, true);
    // The ribbon and its text are children of the banner, so the popup can move and fade the two
    // as one object.
    p->objText = banner;
    p->startDelay = Num(row, "startDelay", p->startDelay);
    p->startFadeDuration = Num(row, "startFadeDuration", p->startFadeDuration);
    ReadSlideTimings(row, p);
    return Finish(f, p);
}

PopupBase* BuildNewbestPU(GameObject* parent) {
    const json& row = Row(PUType::NEW_BEST);
    Frame f = MakeFrame(parent, "NewbestPU", true, false, PANEL_SIZE);
    auto* p = AddPopup<NewbestPU>(f, PUType::NEW_BEST, row);
    AspectPicture(f.content, "Panel", Pic(row, "panel"), PANEL_SIZE);
    GameObject* glowFx = Node(f.content, "Explosion", {10, 10}, {0, 250});
    ConfigureEmitter(*glowFx->AddComponent<ParticleEmitter>(), "newBestExplosion");
    // Switched off so that the burst does not go off while the popup is being built; it starts
    // once something activates the object.
    glowFx->SetActive(false);
    p->explosionEffect = glowFx;
    GameObject* banner = Node(f.content, "Banner", {760, 160}, {0, PANEL_SIZE.y / 2 - 40});
    AspectPicture(banner, "Ribbon", Pic(row, "header"), {760, 160});
    Label(banner, "Title", Caption(row, "title", "New Best!"), 66, WHITE, {640, 120}, {0, 6}, true);
    p->objBanner = banner;
    GameObject* trophy = Node(f.content, "Trophy", {240, 270}, {0, 250});
    AspectPicture(trophy, "Glow", AssetPath("art/glow.svg"), {460, 460}, {0, 0}, Color{1, 0.9f, 0.45f, 0.8f});
    AspectPicture(trophy, "Cup", Pic(row, "trophy"), {240, 270});
    p->objTrophy = trophy;
    p->txtScore = Label(f.content, "TxtScore", "0", 140, PANEL_TEXT, {780, 170}, {0, 20}, true);
    p->txtScore->bestFit = true;  // a long session's score stays on the panel
    GameObject* rewardRow = Node(f.content, "Reward", {400, 110}, {0, -140});
    AspectPicture(rewardRow, "Icon", Pic(row, "rotate"), {100, 100}, {-70, 0});
    p->txtReward = Label(rewardRow, "TxtReward", "x100", 64, PANEL_TEXT, {220, 100}, {70, 0}, true);

    auto claim = MakeButton(f.content, "BtnClaim", Pic(row, "claimButton"), {360, 140}, {-200, -360},
                            Caption(row, "claim", "Claim"));
    auto claimDouble = MakeButton(f.content, "BtnClaimDouble", Pic(row, "claimDoubleButton"), {360, 140}, {200, -360},
                                  Caption(row, "claimDouble", "Claim x2"), Pic(row, "video"), 46);
    // This button spans x -230 to 230 and overlaps the two claim buttons, which span -380 to -20
    // and 20 to 380 at the same height. The popup must show either the pair or this one; the pair
    // is the starting state.
    auto tut = MakeButton(f.content, "BtnTut", Pic(row, "tutorialButton"), {460, 150}, {0, -360},
                          Caption(row, "tutorialButton", "Awesome!"));
    OnClick(claim.button, [p] { p->ClaimNormal(); });
    OnClick(claimDouble.button, [p] { p->ClaimDouble(); });
    OnClick(tut.button, [p] { p->ClaimNormal(); });
    p->objBtn1 = claim.object;
    p->objBtn2 = claimDouble.object;
    p->objBtnTut = tut.object;
    tut.object->SetActive(false);
    // Read as a float and cut down to a whole number, so 2.9 in the file would give 2.
    p->reward = static_cast<int>(Num(row, "reward", static_cast<float>(p->reward)));
    p->delayStart = Num(row, "delayStart", p->delayStart);
    p->scaleDownTime = Num(row, "scaleDownTime", p->scaleDownTime);
    p->delayObjs = Num(row, "delayObjs", p->delayObjs);

    // The opening clip grows the banner, trophy and score back to full size.
    auto* anim = f.content->AddComponent<Animation>();
    anim->useUnscaledTime = true;
    AnimationClip clip;
    // The name comes from the popup's own field, so the popup can ask for the clip by that name
    // without a second copy of the string.
    clip.name = p->startingAnimClip;
    const json sa = row.value("startingAnim", json::object());
    clip.length = sa.value("length", 0.6f);
    // Pairs a number in the authored keys with the child it scales. The second entry is a path
    // below the content panel, where the Animation sits, so it must match the names given to the
    // nodes above.
    const std::pair<const char*, const char*> channels[] = {
        {"bannerScale", "Banner"}, {"trophyScale", "Trophy"}, {"scoreScale", "TxtScore"}};
    for (const auto& [channel, path] : channels) {
        AnimationTrack sx{AnimProperty::ScaleX, path, {}}, sy{AnimProperty::ScaleY, path, {}};
        if (sa.contains("keys"))
            for (const auto& k : sa["keys"]) {
                // A key without this channel counts as full size and one without a time as time 0.
                // The same key goes into both tracks, so width and height stay in proportion. Keys
                // keep the order of the file.
                const Keyframe key{k.value("t", 0.0f), k.value(channel, 1.0f)};
                sx.keys.push_back(key);
                sy.keys.push_back(key);
            }
        // Without authored keys the object is held at full size for the whole clip, so no track is
        // added empty.
        if (sx.keys.empty()) {
            sx.keys = {{0, 1}, {clip.length, 1}};
            sy.keys = sx.keys;
        }
        clip.tracks.push_back(std::move(sx));
        clip.tracks.push_back(std::move(sy));
    }
    anim->AddClip(std::move(clip));
    p->startingAnim = anim;
    return Finish(f, p);
}

// ---------------------------------------------------------------- rotation rewards

PopupBase* BuildOutOfRotatePU(GameObject* parent) {
    const json& row = Row(PUType::OUT_OF_ROTATE);
    constexpr Vector2 size{620, 230};
    Frame f = MakeFrame(parent, "OutOfRotatePU", true, true, size);
    // The dim is kept nearly invisible instead of being left out, because its full-screen button
    // is what closes the bubble on a tap outside it.
    f.dim->GetComponent<Image>()->color = Color{0, 0, 0, 0.01f};
    RectTransform* ct = f.content->transform();
    // The bubble sits above the point it is placed at, its arrow pointing down at it.
    ct->pivot = {0.5f, -0.45f};
    auto* p = AddPopup<OutOfRotatePU>(f, PUType::OUT_OF_ROTATE, row);
    AspectPicture(f.content, "Bubble", Pic(row, "bubble"), size)->preserveAspect = false;
    GameObject* arrow = Node(f.content, "ImgArrow", {80, 50});
    arrow->transform()->anchorMin = arrow->transform()->anchorMax = {0.5f, 0};
    AddPicture(arrow, Pic(row, "imgArrow"));
    // The arrow's centre lies 18 below the bubble's lower edge. Being 50 tall, it overlaps the
    // bubble by 7 and hangs 43 below it. The pivot puts that edge 0.45 * 230 = 103.5 above the
    // target point, so the arrow ends 60.5 above it.
    arrow->transform()->anchoredPosition = {0, -18};
    p->imgArrow = arrow;
    Label(f.content, "Text", Caption(row, "text", "Out of rotations!"), 44, PANEL_TEXT, {560, 70}, {0, 60}, true);
    // Video icon, "+1" and the rotation icon side by side.
    auto buy = MakeButton(f.content, "BtnWatchAd", Pic(row, "button"), {300, 105}, {0, -40});
    AspectPicture(buy.object, "Icon", Pic(row, "video"), {64, 64}, {-88, 6});
    Label(buy.object, "Label", Caption(row, "button", "+1"), 48, WHITE, {100, 105}, {8, 6}, true);
    AspectPicture(buy.object, "Rotate", Pic(row, "rotate"), {56, 56}, {88, 6});
    auto* reward = buy.object->AddComponent<RotatedRewardVideo>();
    reward->rotateRewarded = static_cast<int>(Num(row, "rotateRewarded", 1));
    // The row stores the enum as a plain number, so renumbering AdSourceCalled would change the
    // meaning of existing data.
    reward->adSourceCalled = static_cast<Brackle::Ads::AdSourceCalled>(static_cast<int>(Num(row, "adSourceCalled", 3)));
    p->xSideLeftPivot = Num(row, "xSideLeftPivot", p->xSideLeftPivot);
    p->xSideRightPivot = Num(row, "xSideRightPivot", p->xSideRightPivot);
    return Finish(f, p);
}

PopupBase* BuildPClaimRotate(GameObject* parent) {
    const json& row = Row(PUType::CLAIM_ROTATE);
    Frame f = MakeFrame(parent, "PClaimRotate", true, false, {1080, 1200}, Pic(row, "dim"));
    auto* p = AddPopup<PClaimRotate>(f, PUType::CLAIM_ROTATE, row);
    // The frame was asked for a dim that does not close, and the button is added here, so that a
    // tap goes to OnClickSkip and the popup decides what to do. Letting MakeFrame add it would
    // make it the popup's background close button.
    auto* tap = f.dim->AddComponent<Button>();
    tap->transition = false;
    f.dim->name = "BtnTapToContinue";
    OnClick(tap, [p] { p->OnClickSkip(); });
    GameObject* fx = Node(f.content, "FxBuyRotate", {520, 520}, {0, 80});
    AddPicture(fx, Pic(row, "glow"));
    // The emitter hangs below the glow, so showing or hiding goFxBuyRotate covers the glow and the
    // sparkles together.
    ConfigureEmitter(*Node(fx, "Sparkles", {10, 10})->AddComponent<ParticleEmitter>(), "fxBuyRotate");
    p->goFxBuyRotate = fx;
    p->transformImgUI = AspectPicture(f.content, "Card", Pic(row, "card"), {360, 450}, {0, 80})->gameObject();
    p->txtQuantity = Label(f.content, "TxtQuantity", "x 1", 110, WHITE, {500, 150}, {0, -260}, true);
    GameObject* hint = Label(f.content, "TapToContinue", Caption(row, "goTapToContinue", "Tap to continue"), 52,
                             WHITE, {700, 90}, {0, -480})
                           ->gameObject();
    p->goTapToContinue = hint;
    p->imgCardStartScale = Num(row, "imgCardStartScale", p->imgCardStartScale);
    p->maxUICardScale = Num(row, "maxUICardScale", p->maxUICardScale);
    p->timeToMaxUIScale = Num(row, "timeToMaxUIScale", p->timeToMaxUIScale);
    p->timeToNormalScale = Num(row, "timeToNormalScale", p->timeToNormalScale);
    p->timeToNormalTxtQuantity = Num(row, "timeToNormalTxtQuantity", p->timeToNormalTxtQuantity);
    p->txtQuantityStartScale = Num(row, "txtQuantityStartScale", p->txtQuantityStartScale);
    // Taken over only when the array has exactly three entries for x, y and z; otherwise the
    // popup's own scale stays whole and is never half replaced.
    if (row.contains("punchScale") && row["punchScale"].is_array() && row["punchScale"].size() == 3)
        p->punchScale = {row["punchScale"][0].get<float>(), row["punchScale"][1].get<float>(),
                         row["punchScale"][2].get<float>()};
    p->durationPunch = Num(row, "durationPunch", p->durationPunch);
    p->vibrato = Num(row, "vibrato", p->vibrato);
    // The key is spelled like the field. A row that spells it differently is not matched and
    // silently keeps the default.
    p->elasticiity = Num(row, "elasticiity", p->elasticiity);
    p->timeWaitNextPunch = Num(row, "timeWaitNextPunch", p->timeWaitNextPunch);
    return Finish(f, p);
}

// ---------------------------------------------------------------- notices and small popups

PopupBase* BuildNotiToast(GameObject* parent) {
    const json& row = Row(PUType::NOTI_TOAST);
    Frame f = MakeFrame(parent, "NotiToast", false, false, {1080, 600}, {});
    f.content->transform()->anchoredPosition = {0, -200};
    auto* p = AddPopup<NotiToast>(f, PUType::NOTI_TOAST, row);
    // A notice never takes input, so taps reach the game beneath it.
    f.group->blocksRaycasts = false;
    f.group->interactable = false;
    Image* bg = AspectPicture(f.content, "Bg", Pic(row, "background"), {820, 140});
    // The pill stretches to the full 820 x 140, undoing the fixed aspect that AspectPicture sets.
    bg->preserveAspect = false;
    Text* txt = Label(f.content, "TxtNotiInfo", "", 48, WHITE, {760, 120}, {0, 0}, true);
    // A notice longer than the pill takes a second line instead of running past its ends.
    txt->wrap = true;
    // The popup is given just the text to animate; this component makes the background follow it,
    // so the popup needs no knowledge of the pill.
    auto* follow = f.content->AddComponent<ToastBackground>();
    follow->text = txt;
    follow->image = bg;
    p->txtNotiInfo = txt;
    ReadSlideTimings(row, p);
    return Finish(f, p);
}

PopupBase* BuildGuidePopup(GameObject* parent) {
    const json& row = Row(PUType::GUIDE_MENU);
    Frame f = MakeFrame(parent, "GuidePopup", true, true, PANEL_SIZE);
    Button* close = nullptr;
    StandardPanel(f, row, Caption(row, "title", "How to play"), true, &close);
    auto* p = AddPopup<GuidePopup>(f, PUType::GUIDE_MENU, row);
    OnClick(close, [p] { p->ClosePopup(); });
    std::vector<std::string> texts;
    if (row.contains("labels") && row["labels"].contains("entries"))
        for (const auto& e : row["labels"]["entries"]) texts.push_back(e.get<std::string>());
    std::vector<int> tileCounts;
    if (row.contains("listGroups"))
        for (const auto& g : row["listGroups"]) tileCounts.push_back(g.value("tiles", 3));
    // The longer list sets the number of rows. A text without a tile group gets three tiles, and a
    // group without a text gets an empty label, so neither list is read past its end.
    const std::size_t n = std::max(texts.size(), tileCounts.size());
    float y = 320;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string idx = std::to_string(i);
        GameObject* tiles = Node(f.content, "Tiles" + idx, {300, 110}, {-250, y});
        auto* group = tiles->AddComponent<CanvasGroup>();
        ListTileTut list;
        const int count = i < tileCounts.size() ? tileCounts[i] : 3;
        const std::string icon = DefaultTileIcon(static_cast<int>(i));
        for (int k = 0; k < count; ++k) {
            // Tiles are centred on the row at steps of 96, which leaves 6 units between them:
            // three stand at -96, 0 and 96, two at -48 and 48.
            GameObject* t = Node(tiles, "Tile" + std::to_string(k), {90, 90}, {(k - (count - 1) / 2.0f) * 96.0f, 0});
            auto* ui = t->AddComponent<TileTutUI>();
            auto* img = AddPicture(t, icon);
            img->preserveAspect = true;
            ui->imgIcon = img;
            list.tiles.push_back(ui);
        }
        // listGroups, tilesObjs and txtObjs each gain one entry per row in the same order, so one
        // index means the same row in all three.
        p->listGroups.push_back(std::move(list));
        p->tilesObjs.push_back(group);
        // Kept clear of the inner box's right edge (x 410).
        Text* txt = Label(f.content, "Text" + idx, i < texts.size() ? texts[i] : std::string(), 34, PANEL_TEXT, {440, 150},
                          {165, y});
        txt->wrap = true;
        txt->alignment = TextAnchor::MiddleLeft;
        p->txtObjs.push_back(txt);
        // Rows stand at 320, 150, -20 and -190. A fifth would be centred at -360 and run into the
        // OK button, which spans -350 to -490, so more than four entries need a new layout.
        y -= 170;
    }
    auto ok = MakeButton(f.content, "BtnOK", Pic(row, "okButton"), BUTTON_SIZE, {0, -420}, Caption(row, "ok", "OK"));
    OnClick(ok.button, [p] { p->ClosePopup(); });
    p->btnOK = ok.object;
    p->delayFromOpenPopup = Num(row, "delayFromOpenPopup", p->delayFromOpenPopup);
    p->scaleObjDuration = Num(row, "scaleObjDuration", p->scaleObjDuration);
    p->textDelay = Num(row, "textDelay", p->textDelay);
    p->btnDelay = Num(row, "btnDelay", p->btnDelay);
    return Finish(f, p);
}

PopupBase* BuildTutorialPopup(GameObject* parent) {
    const json& row = Row(PUType::TUTORIAL_COMPLETE);
    Frame f = MakeFrame(parent, "TutorialCompletePopup", true, true, PANEL_SIZE);
    StandardPanel(f, row, Caption(row, "title", "Well done!"), false);
    auto* p = AddPopup<TutorialPopup>(f, PUType::TUTORIAL_COMPLETE, row);
    GameObject* inner = Node(f.content, "Inner", {800, 700}, {0, 60});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Starts invisible so that nothing flashes up before the clip, whose alpha track raises it.
    innerGroup->alpha = 0;
    AspectPicture(inner, "Glow", Pic(row, "glow"), {520, 520}, {0, 60}, Color{1, 0.9f, 0.5f, 0.8f});
    AspectPicture(inner, "Crown", Pic(row, "crown"), {300, 225}, {0, 60});
    Label(inner, "Caption", "Tutorial complete", 56, PANEL_TEXT, {760, 90}, {0, -200}, true);
    p->canvasGroupContent = innerGroup;
    // The invitation to tap is itself a button, shown with the invitation once the clip has played.
    GameObject* text = Node(f.content, "BtnContinue", {700, 110}, {0, -420});
    Label(text, "ObjText", Caption(row, "objText", "Tap to continue"), 50, PANEL_TEXT, {700, 90});
    text->AddComponent<Image>()->color = Color{0, 0, 0, 0};  // the tap area
    auto* cont = text->AddComponent<Button>();
    cont->transition = false;
    OnClick(cont, [p] { p->ClosePopup(); });
    // Hidden until the popup shows it, so this button cannot be tapped while the clip is playing;
    // the dim is still a close button of its own.
    text->SetActive(false);
    p->objText = text;
    auto* anim = f.content->AddComponent<Animation>();
    anim->useUnscaledTime = true;
    AnimationClip clip;
    clip.name = p->animClip;
    clip.length = 0.8f;
    // The paths start at the content panel, which carries the Animation, so renaming Inner or
    // Crown would disconnect these tracks. The group is fully visible after 0.3 seconds, while the
    // crown grows past its size to 1.2 at 0.45 and is back at 1 when the clip ends at 0.8.
    clip.tracks.push_back({AnimProperty::Alpha, "Inner", {{0, 0}, {0.3f, 1}, {0.8f, 1}}});
    clip.tracks.push_back({AnimProperty::ScaleX, "Inner/Crown", {{0, 0}, {0.45f, 1.2f}, {0.8f, 1}}});
    clip.tracks.push_back({AnimProperty::ScaleY, "Inner/Crown", {{0, 0}, {0.45f, 1.2f}, {0.8f, 1}}});
    anim->AddClip(std::move(clip));
    p->animPopup = anim;
    return Finish(f, p);
}

PopupBase* BuildRatingPopup(GameObject* parent) {
    const json& row = Row(PUType::RATING_GAME);
    Frame f = MakeFrame(parent, "RatingPopup", true, true, PANEL_SIZE);
    Button* close = nullptr;
    StandardPanel(f, row, Caption(row, "title", "Enjoying the game?"), true, &close);
    auto* p = AddPopup<RatingPopup>(f, PUType::RATING_GAME, row);
    OnClick(close, [p] { p->ClosePopup(); });
    Label(f.content, "Text", Caption(row, "text", "Tell us with a few stars!"), 50, PANEL_TEXT, {780, 100}, {0, 300}, true);
    // One button carries all five stars, so a tap on any of them does the same thing and no number
    // of stars is recorded. The stars stand 148 apart and span -361 to 361 inside the 760 of the
    // button.
    auto stars = MakeButton(f.content, "BtnStars", {}, {760, 170}, {0, 120});
    for (int i = 0; i < 5; ++i) AspectPicture(stars.object, "Star" + std::to_string(i), Pic(row, "star"), {130, 130}, {(i - 2) * 148.0f, 0});
    OnClick(stars.button, [p] { p->RequestReview(); });
    OnClick(MakeButton(f.content, "BtnRate", Pic(row, "rateButton"), {460, 150}, {0, -120}, Caption(row, "rate", "Rate now"))
                .button,
            [p] { p->Rating(); });
    OnClick(MakeButton(f.content, "BtnLater", Pic(row, "laterButton"), {460, 150}, {0, -300}, Caption(row, "later", "Later"))
                .button,
            [p] { p->ClosePopup(); });
    return Finish(f, p);
}

PopupBase* BuildNewVersionPU(GameObject* parent) {
    const json& row = Row(PUType::NEW_VERSION);
    // Neither the dim nor the panel closes this popup, so the update button and the store link are
    // the only things to tap.
    Frame f = MakeFrame(parent, "NewVersionPU", true, false, PANEL_SIZE);
    // The title is looked up in the row's "texts" section, not in "labels" like the other popups'
    // titles, with the popup's own constant as the fallback.
    Text* title = StandardPanel(f, row, Str(row, "texts", "title", NewVersionPU::TITLE), false);
    auto* p = AddPopup<NewVersionPU>(f, PUType::NEW_VERSION, row);
    p->txtTitleNewVersion = title;
    Text* content = Label(f.content, "TxtContent", "", 50, PANEL_TEXT, {740, 420}, {0, 120}, true);
    content->wrap = true;
    p->txtContent = content;
    OnClick(MakeButton(f.content, "BtnUpdate", Pic(row, "button"), {460, 150}, {0, -250}, Caption(row, "update", "Update"))
                .button,
            [p] { p->NewVersion(); });
    auto link = MakeButton(f.content, "BtnLinkGame", {}, {600, 80}, {0, -400});
    Label(link.object, "Label", "Open the store page", 36, Color{0.2f, 0.45f, 0.85f, 1}, {600, 80});
    OnClick(link.button, [p] { p->LinkGame(); });
    // The address is taken over while the popup is being built, so a later change in WebLinks does
    // not reach a popup that already exists.
    p->linkGame = WebLinks::Get().storePage;
    return Finish(f, p);
}

PopupBase* BuildAdErrorPopup(GameObject* parent) {
    const json& row = Row(PUType::AD_ERROR);
    Frame f = MakeFrame(parent, "AdErrorPopup", true, true, PANEL_SIZE);
    Button* close = nullptr;
    StandardPanel(f, row, Caption(row, "title", "Oops!"), true, &close);
    auto* p = AddPopup<AdErrorPopup>(f, PUType::AD_ERROR, row);
    OnClick(close, [p] { p->ClosePopup(); });
    p->objIconNoNetwork = AspectPicture(f.content, "IconNoNetwork", Pic(row, "objIconNoNetwork"), {260, 260}, {0, 170})->gameObject();
    // Both icons fill the same place and are left active here, so the popup has to hide one of
    // them when it sets its message.
    p->objIconNoAd = AspectPicture(f.content, "IconNoAd", Pic(row, "objIconNoAd"), {260, 260}, {0, 170})->gameObject();
    p->txtNoti = Label(f.content, "TxtNoti", "", 56, PANEL_TEXT, {760, 100}, {0, -80}, true);
    OnClick(MakeButton(f.content, "BtnOK", Pic(row, "button"), BUTTON_SIZE, {0, -330}, Caption(row, "ok", "OK")).button,
            [p] { p->ClosePopup(); });
    return Finish(f, p);
}

PopupBase* BuildLoadingAdCover(GameObject* parent) {
    const json& row = Row(PUType::LOADING_AD);
    Frame f = MakeFrame(parent, "LoadingAdCover", true, false, {600, 400}, Pic(row, "dim"));
    // The cover needs no behaviour of its own, so it uses PopupBase directly. It has no buttons
    // and its dim does not close it, so it stays up until code closes it, or the back key if its
    // row or the default allows that.
    auto* p = AddPopup<PopupBase>(f, PUType::LOADING_AD, row);
    AspectPicture(f.content, "Icon", Pic(row, "icon"), {180, 180}, {0, 60});
    Label(f.content, "Text", "Loading...", 56, WHITE, {600, 90}, {0, -110}, true);
    return Finish(f, p);
}

}  // namespace Brackle::Quillory::Main
