/*
 * Simulates an ad network: reads its settings from JSON, answers loads after a delay with a random
 * fill, and shows ads through the presenter. A key must be set and initialisation must have ended
 * before a load can succeed, and a full-screen ad must be loaded before it is shown. Outcomes come
 * back as events raised from runtime timers, not from inside the call that caused them. Each
 * unit's generation number makes outdated timers harmless, and one flag keeps interstitials and
 * rewarded ads from being open together.
 */
#include "platform/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

using nlohmann::json;

constexpr const char* TAG = "LocalAdNetwork";

// ---- Settings file.

// Reads members of one object into their settings, keeping the built-in value of any member
// that is of the wrong kind or out of range and remembering its name for the log.
class Reader {
public:
    // Keeps references to the object and to the shared list of bad names, so both must outlive the
    // reader. The prefix gives a nested member its full name, as in "reward.amount".
    Reader(const json& object, std::string prefix, std::vector<std::string>& bad)
        : object(object), prefix(std::move(prefix)), bad(bad) {}

    // Both bounds are allowed. With bounds 0 and 1, a value of 1.5 leaves `out` as it was and
    // records the name; a missing member also leaves it, but is not recorded.
    void Number(const char* key, double& out, double lo, double hi) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= lo && v->get<double>() <= hi)
            out = v->get<double>();
        else
            Bad(key);
    }
    // Takes JSON integers only: 5 is accepted, while 5.0 is parsed as a floating-point number and
    // recorded as bad.
    void Whole(const char* key, int& out, int lo, int hi) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_number_integer() && v->get<long long>() >= lo && v->get<long long>() <= hi)
            out = static_cast<int>(v->get<long long>());
        else
            Bad(key);
    }
    // Any text is accepted, the empty one included.
    void String(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            Bad(key);
    }
    // The object member `key`, or nullptr (logged as bad when present but not an object).
    const json* Section(const char* key) {
        const json* v = Find(key);
        if (!v) return nullptr;
        if (v->is_object()) return v;
        Bad(key);
        return nullptr;
    }
    const json* List(const char* key) {
        const json* v = Find(key);
        if (!v) return nullptr;
        if (v->is_array()) return v;
        Bad(key);
        return nullptr;
    }
    void Bad(const std::string& key) { bad.push_back(prefix + key); }

private:
    // The pointer leads into the parsed document and is valid only while that document lives
    // unchanged.
    const json* Find(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    const json& object;
    std::string prefix;
    std::vector<std::string>& bad;
};

// Starts from empty keys, so an identifier that is missing or of the wrong kind stays empty.
AdUnitKeys ReadAdUnits(const json& object, const std::string& prefix, std::vector<std::string>& bad) {
    AdUnitKeys keys;
    Reader r(object, prefix, bad);
    r.String("platform", keys.platform);
    r.String("banner", keys.bannerId);
    r.String("interstitial", keys.interstitialId);
    r.String("rewarded", keys.rewardedId);
    return keys;
}

void ReadSettings(const json& root, AdNetworkSettings& s, std::vector<std::string>& bad) {
    Reader r(root, "", bad);
    r.String("sdkKey", s.sdkKey);
    if (const json* units = r.List("adUnits")) {
        for (std::size_t i = 0; i < units->size(); ++i) {
            // The index goes into the name, so a bad banner identifier in the second entry is
            // recorded as "adUnits[1].banner". An entry that is no object is skipped and the
            // others are still read.
            const std::string name = "adUnits[" + std::to_string(i) + "]";
            if ((*units)[i].is_object())
                s.platformAdUnits.push_back(ReadAdUnits((*units)[i], name + ".", bad));
            else
                r.Bad(name);
        }
    }
    if (const json* editor = r.Section("editorAdUnits")) s.editorAdUnits = ReadAdUnits(*editor, "editorAdUnits.", bad);

    // The limits here apply to the file only; SetBehaviour applies its own to values set at run
    // time.
    r.Number("fillRate", s.behaviour.fillRate, 0, 1);
    r.Number("loadDelaySeconds", s.behaviour.loadDelaySeconds, 0, 600);
    r.Number("initDelaySeconds", s.initDelaySeconds, 0, 600);
    r.String("networkName", s.networkName);
    if (const json* errors = r.Section("errors")) {
        Reader e(*errors, "errors.", bad);
        e.String("noFill", s.behaviour.noFillError);
        e.String("notInitialized", s.notInitializedError);
        e.String("displayFailed", s.displayFailedError);
    }
    if (const json* revenue = r.Section("revenuePerImpression")) {
        Reader v(*revenue, "revenuePerImpression.", bad);
        v.Number("banner", s.bannerRevenue, 0, 1000);
        v.Number("interstitial", s.interstitialRevenue, 0, 1000);
        v.Number("rewarded", s.rewardedRevenue, 0, 1000);
    }
    r.Number("closeButtonDelaySeconds", s.closeButtonDelaySeconds, 0, 600);
    r.Number("rewardedVideoSeconds", s.rewardedVideoSeconds, 0, 600);
    r.Number("bannerRefreshSeconds", s.bannerRefreshSeconds, 0, 3600);
    if (const json* reward = r.Section("reward")) {
        Reader w(*reward, "reward.", bad);
        w.String("label", s.reward.label);
        w.Whole("amount", s.reward.amount, 0, 1000000);
    }
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

AdNetworkSettings LoadAdNetworkSettings(const std::string& path) {
    FileRead read = ReadRegularFile(path, MAX_JSON_DOCUMENT_BYTES);
    if (read.status != ReadStatus::Ok) {
        const char* why = read.status == ReadStatus::NotRegular ? "is not a regular file"
                          : read.status == ReadStatus::TooLarge ? "is too large"
                                                                : "cannot be read";
        Logger::Get().Log(LogType::Warning, TAG,
                          "the ad network settings " + PrintableText(path) + " " + why + "; built-in settings, no ads");
        return {};
    }
    // The view points into `read.bytes`, which lives until the call returns; the settings keep
    // copies of the texts, not views.
    return ReadAdNetworkSettings(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
                                 path);
}

AdNetworkSettings ReadAdNetworkSettings(std::string_view text, const std::string& source) {
    const std::string shown = PrintableText(source);
    // The parser's own message quotes the text it stopped at, which may be the key: it is not
    // passed on.
    json root = text.size() <= MAX_JSON_DOCUMENT_BYTES && JsonDepthWithin(text)
                    ? json::parse(text, nullptr, /*allow_exceptions=*/false)
                    : json(json::value_t::discarded);
    // Text that is too long, nested too deeply or malformed arrives here as a discarded value.
    // Length and depth are checked before the parser runs, so it never gets such a document.
    if (root.is_discarded() || !root.is_object()) {
        Logger::Get().Log(LogType::Warning, TAG,
                          "the ad network settings " + shown + " are not a JSON object; built-in settings, no ads");
        return {};
    }
    AdNetworkSettings s;
    std::vector<std::string> bad;
    ReadSettings(root, s, bad);
    // Only member names are logged, never the rejected values, since one of them may be the key or
    // an ad unit identifier.
    if (!bad.empty())
        Logger::Get().Log(LogType::Warning, TAG,
                          "the ad network settings " + shown + " have bad values for " + JoinNames(bad) +
                              "; built-in values used for them");
    return s;
}

// ---- The network.

LocalAdNetwork::LocalAdNetwork(Runtime& runtime, IAdPresenter& presenter, AdNetworkSettings s, RandomSource r)
    : runtime(runtime), presenter(presenter), settings(std::move(s)), random(std::move(r)),
      alive(std::make_shared<int>(0)) {
    // A caller that passes its own source decides which loads are filled; otherwise the engine's
    // generator does.
    if (!random) random = [] { return static_cast<double>(Random::Value()); };
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::SetSdkKey(const std::string& key) { sdkKey = key; }

void LocalAdNetwork::InitializeSdk() {
    // A call during the start delay or after the start does nothing, so onSdkInitialized is raised
    // at most once.
    if (initialized || initializing) return;
    // Neither flag is set on this path, so the start can be tried again once a key has been set.
    if (sdkKey.empty()) {
        Logger::Get().Log(LogType::Error, TAG, "no SDK key is set; the ad network does not start");
        return;
    }
    initializing = true;
    After(settings.initDelaySeconds, [this] {
        // The flags change before the event, so a handler may request its first ads at once and
        // they are treated as loads on a started network.
        initializing = false;
        initialized = true;
        Logger::Get().Log(LogType::Log, TAG, "initialised (" + settings.networkName + ")");
        onSdkInitialized.Invoke();
    });
}

// A load already under way keeps its drawn outcome and its delay; only the no-fill text is read
// when it ends.
void LocalAdNetwork::SetBehaviour(const AdNetworkBehaviour& b) {
    settings.behaviour = b;
    // Tested for finiteness first, because clamping would let NaN through. A rate of 1.5 becomes
    // 1, while -2 and NaN become 0.
    settings.behaviour.fillRate = std::isfinite(b.fillRate) ? std::clamp(b.fillRate, 0.0, 1.0) : 0.0;
    settings.behaviour.loadDelaySeconds =
        std::isfinite(b.loadDelaySeconds) ? std::max(0.0, b.loadDelaySeconds) : 0.0;
}

LocalAdNetwork::Units& LocalAdNetwork::UnitsOf(Format f) {
    return f == Format::Banner ? banners : f == Format::Interstitial ? interstitials : rewardeds;
}
const LocalAdNetwork::Units& LocalAdNetwork::UnitsOf(Format f) const {
    return f == Format::Banner ? banners : f == Format::Interstitial ? interstitials : rewardeds;
}
SdkAdEvents& LocalAdNetwork::EventsOf(Format f) {
    return f == Format::Banner ? banner : f == Format::Interstitial ? interstitial : rewarded;
}

// Loads pass an empty placement; a full-screen ad gets its real one when it is shown.
SdkAdInfo LocalAdNetwork::InfoFor(Format f, const std::string& adUnitId, const std::string& placement) const {
    SdkAdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.placement = placement;
    info.networkName = settings.networkName;
    switch (f) {
        case Format::Banner:
            info.adFormat = "BANNER";
            info.revenue = settings.bannerRevenue;
            break;
        case Format::Interstitial:
            info.adFormat = "INTER";
            info.revenue = settings.interstitialRevenue;
            break;
        case Format::Rewarded:
            info.adFormat = "REWARDED";
            info.revenue = settings.rewardedRevenue;
            break;
    }
    return info;
}

// Runs `action` after `seconds` of unscaled time, through the runtime even when the delay is 0.
// The timer holds only a weak reference to `alive`, so one that fires after the network is
// destroyed does nothing and never touches the dangling `this`.
void LocalAdNetwork::After(double seconds, std::function<void()> action) {
    std::weak_ptr<int> weak = alive;
    runtime.Invoke(
        [weak, action = std::move(action)] {
            if (weak.lock()) action();
        },
        static_cast<float>(seconds), /*unscaled=*/true);
}

// Looks the unit up again when the timer fires instead of holding a reference, since it may have
// been erased by then. If a banner with generation 7 is destroyed and created again as 8, timers
// set for 7 find a different number and stop.
void LocalAdNetwork::AfterForUnit(Format f, const std::string& adUnitId, std::uint64_t generation, double seconds,
                                  std::function<void(Unit&)> action) {
    After(seconds, [this, f, adUnitId, generation, action = std::move(action)] {
        Units& units = UnitsOf(f);
        auto it = units.find(adUnitId);
        if (it != units.end() && it->second.generation == generation) action(it->second);
    });
}

void LocalAdNetwork::StartLoad(Format f, const std::string& adUnitId) {
    // The first load of an identifier creates its unit.
    Unit& unit = UnitsOf(f)[adUnitId];
    if (!initialized) {
        // Each early call takes a new generation, so several calls before the first answer yield a
        // single failure event, from the last one.
        unit.generation = nextGeneration++;
        unit.loading = false;
        AfterForUnit(f, adUnitId, unit.generation, 0, [this, f, adUnitId](Unit&) {
            EventsOf(f).onAdLoadFailed.Invoke(adUnitId,
                                              SdkErrorInfo{AD_ERROR_NOT_INITIALIZED, settings.notInitializedError});
        });
        return;
    }
    // One answer serves all calls made while the load runs.
    if (unit.loading) return;  // its answer is on the way
    // Banners are left out because a refresh has to fetch a new ad while the old one is still
    // ready.
    if (unit.ready && f != Format::Banner) {
        // Already there: say so again, so a caller that lost track still hears it.
        AfterForUnit(f, adUnitId, unit.generation, 0,
                     [this, f, adUnitId](Unit& u) { EventsOf(f).onAdLoaded.Invoke(adUnitId, &u.info); });
        return;
    }
    // The new number cancels the unit's older timers. A banner created again while its refresh is
    // pending thus has one chain of refreshes, not two.
    unit.generation = nextGeneration++;
    unit.loading = true;
    // Drawn now: one draw per load, whatever the settings become meanwhile.
    const bool filled = random() < settings.behaviour.fillRate;
    // With a fill rate of 0.8, a draw of 0.79 is filled and a draw of 0.8 is not.
    AfterForUnit(f, adUnitId, unit.generation, settings.behaviour.loadDelaySeconds,
                 [this, f, adUnitId, filled](Unit& u) { FinishLoad(f, adUnitId, u, filled); });
}

// Ends a load. The loading mark goes before any event is raised, so a handler may start the next
// load straight away.
void LocalAdNetwork::FinishLoad(Format f, const std::string& adUnitId, Unit& unit, bool filled) {
    unit.loading = false;
    if (!filled) {
        // A banner on hand keeps its last ad.
        EventsOf(f).onAdLoadFailed.Invoke(adUnitId, SdkErrorInfo{AD_ERROR_NO_FILL, settings.behaviour.noFillError});
        return;
    }
    unit.ready = true;
    unit.info = InfoFor(f, adUnitId, {});
    // Every filled load is a new ad, so a refreshed banner can earn once more.
    unit.impressionPaid = false;
    if (f != Format::Banner) {
        EventsOf(f).onAdLoaded.Invoke(adUnitId, &unit.info);
        return;
    }
    // Copied before the event because `unit` may dangle afterwards; the code below uses only what
    // it finds by a new lookup.
    const std::uint64_t generation = unit.generation;
    banner.onAdLoaded.Invoke(adUnitId, &unit.info);
    // A handler may have destroyed or re-created the banner.
    auto it = banners.find(adUnitId);
    if (it == banners.end() || it->second.generation != generation) return;
    // Covers a banner that was asked for before its first ad arrived, and puts a refreshed ad on
    // screen.
    if (it->second.shown) PresentBanner(adUnitId, it->second);
    ScheduleBannerRefresh(adUnitId, it->second);
}

// ---- Banners.

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // An existing banner keeps its colour and its shown state; only its position changes. The
    // presenter learns the new position the next time the banner is presented.
    banners[adUnitId].position = position;
    StartLoad(Format::Banner, adUnitId);
}

// Has no effect before CreateBanner. A colour change is no impression, so it goes to the presenter
// directly and not through PresentBanner.
void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    auto it = banners.find(adUnitId);
    if (it == banners.end()) return;
    it->second.background = color;
    if (it->second.shown && it->second.ready) presenter.ShowBanner(adUnitId, it->second.position, color);
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    if (it == banners.end()) {
        Logger::Get().Log(LogType::Warning, TAG, "a banner was shown before it was created; nothing shown");
        return;
    }
    // Remembered even while no ad is ready; FinishLoad then presents the banner when one arrives.
    it->second.shown = true;
    if (it->second.ready) PresentBanner(adUnitId, it->second);
}

// Hiding keeps the unit, its ad and its refresh timer. Ads loaded while hidden are not presented,
// so they pay nothing until the banner is shown.
void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    if (it == banners.end() || !it->second.shown) return;
    it->second.shown = false;
    presenter.HideBanner(adUnitId);
}

void LocalAdNetwork::DestroyBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    if (it == banners.end()) return;
    banners.erase(it);  // its timers find no unit and stop
    presenter.DestroyBanner(adUnitId);
}

// Pays once per loaded ad: showing, hiding and showing the same ad raises one revenue event. It is
// dropped if the banner is destroyed before the timer fires.
void LocalAdNetwork::PresentBanner(const std::string& adUnitId, Unit& unit) {
    presenter.ShowBanner(adUnitId, unit.position, unit.background);
    if (unit.impressionPaid) return;
    unit.impressionPaid = true;
    AfterForUnit(Format::Banner, adUnitId, unit.generation, 0,
                 [this, adUnitId](Unit& u) { banner.onAdRevenuePaid.Invoke(adUnitId, &u.info); });
}

// A delay of 0 turns refreshing off. Otherwise each filled load sets the timer for the next one,
// so with a refresh of 30 seconds and a load delay of 2 a new ad comes about every 32 seconds.
void LocalAdNetwork::ScheduleBannerRefresh(const std::string& adUnitId, const Unit& unit) {
    if (settings.bannerRefreshSeconds <= 0) return;
    AfterForUnit(Format::Banner, adUnitId, unit.generation, settings.bannerRefreshSeconds,
                 [this, adUnitId](Unit&) { StartLoad(Format::Banner, adUnitId); });
}

// ---- Full-screen ads.

void LocalAdNetwork::LoadInterstitial(const std::string& adUnitId) { StartLoad(Format::Interstitial, adUnitId); }
void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) { StartLoad(Format::Rewarded, adUnitId); }

// Uses find, so asking about an unknown identifier creates no unit.
bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = interstitials.find(adUnitId);
    return it != interstitials.end() && it->second.ready;
}
bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewardeds.find(adUnitId);
    return it != rewardeds.end() && it->second.ready;
}

// The last argument, the caller's custom data, is ignored; the same holds for rewarded ads.
void LocalAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullScreen(Format::Interstitial, adUnitId, placement);
}
void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullScreen(Format::Rewarded, adUnitId, placement);
}

// Opens a ready ad of either full-screen format and reports the outcome by events. A unit that is
// not ready gets only a log line and no event, so callers should ask for readiness first.
void LocalAdNetwork::ShowFullScreen(Format f, const std::string& adUnitId, const std::string& placement) {
    Units& units = UnitsOf(f);
    auto it = units.find(adUnitId);
    if (it == units.end() || !it->second.ready) {
        Logger::Get().Log(LogType::Warning, TAG, "an ad was shown before it was ready; nothing shown");
        return;
    }
    Unit& unit = it->second;
    unit.info.placement = placement;
    // The callbacks carry this copy because the unit may load its next ad while this one is still
    // open, which overwrites `unit.info`.
    const SdkAdInfo info = unit.info;
    // The presenter keeps the callbacks and may outlive the network, so each of them checks this
    // before using `this`.
    std::weak_ptr<int> weak = alive;
    bool opened = false;
    // The flag covers both formats: an open interstitial also blocks a rewarded ad, without the
    // presenter being asked.
    if (!fullScreenOpen) {
        if (f == Format::Rewarded) {
            // Reported when earned, as real networks do, so a quit before the close keeps it;
            // once per show, whichever of the two reports first.
            auto reported = std::make_shared<bool>(false);
            // The presenter must return before it runs a closing callback: the open flag is set
            // only after this call, so an earlier close would be overwritten and later ads
            // refused.
            opened = presenter.ShowRewarded(
                settings.rewardedVideoSeconds,
                [this, weak, adUnitId, info, reported] {
                    if (!weak.lock() || std::exchange(*reported, true)) return;
                    After(0, [this, adUnitId, info] { rewarded.onAdReceivedReward.Invoke(adUnitId, settings.reward, &info); });
                },
                [this, weak, adUnitId, info, reported](bool watched) {
                    if (!weak.lock()) return;
                    // Normally the earned callback has already set `reported`, so this is false
                    // and the reward is not given twice. It is true only when the video was
                    // watched to the end and no reward has been reported. Closing early pays
                    // nothing.
                    const bool payNow = watched && !std::exchange(*reported, true);
                    CloseFullScreen(Format::Rewarded, adUnitId, info, payNow);
                });
        } else {
            opened = presenter.ShowFullScreen(settings.closeButtonDelaySeconds, [this, weak, adUnitId, info] {
                if (weak.lock()) CloseFullScreen(Format::Interstitial, adUnitId, info, false);
            });
        }
    }
    // Reached when another ad is open or the presenter refused.
    if (!opened) {
        // The ad stays loaded for a later show.
        After(0, [this, f, adUnitId, info] {
            EventsOf(f).onAdDisplayFailed.Invoke(
                adUnitId, SdkErrorInfo{AD_ERROR_DISPLAY_FAILED, settings.displayFailedError}, &info);
        });
        return;
    }
    // Shown once: the next show needs a new load.
    fullScreenOpen = true;
    unit.ready = false;
    // Handlers hear of the display before its revenue, both with the placement of this show.
    After(0, [this, f, adUnitId, info] {
        EventsOf(f).onAdDisplayed.Invoke(adUnitId, &info);
        EventsOf(f).onAdRevenuePaid.Invoke(adUnitId, &info);
    });
}

// The open flag is cleared at once and the events follow by timer, so a handler of onAdHidden can
// already show another ad.
void LocalAdNetwork::CloseFullScreen(Format f, const std::string& adUnitId, const SdkAdInfo& info, bool payNow) {
    fullScreenOpen = false;
    After(0, [this, f, adUnitId, info, payNow] {
        // A reward still owed comes before the hidden event, so a listener that settles the result
        // on hiding already knows of it.
        if (payNow) rewarded.onAdReceivedReward.Invoke(adUnitId, settings.reward, &info);
        EventsOf(f).onAdHidden.Invoke(adUnitId, &info);
    });
}

}  // namespace Brackle::Engine
