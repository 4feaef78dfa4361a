/*
 * Keeps one shared set of links, filled from JSON by the first Get or replaced whole by Set. Load
 * turns an unreadable or malformed file into a warning and blank links, which Open skips.
 */
#include "ui/popups/WebLinks.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

namespace {
std::optional<WebLinks>& Current() {
    // Empty means not loaded yet, so blank links from a failed load still count as loaded and the
    // file isn't retried.
    static std::optional<WebLinks> links;
    return links;
}
std::string Member(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    // A non-string value, such as 5 or null, gives an empty string; get would throw on it.
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

WebLinks WebLinks::Load(const std::string& path) {
    WebLinks links;
    std::ifstream in(path);
    if (!in) {
        Brackle::Engine::Debug::LogWarning("Web links: cannot read " + path);
        return links;
    }
    // With exceptions off, bad syntax yields a discarded value, which fails the object check
    // below.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Brackle::Engine::Debug::LogWarning("Web links: " + path + " is not a JSON object");
        return links;
    }
    links.storePage = Member(j, "storePage");
    links.privacyPolicy = Member(j, "privacyPolicy");
    links.termsOfService = Member(j, "termsOfService");
    links.recommendedApp = Member(j, "recommendedApp");
    links.replayPage = Member(j, "replayPage");
    return links;
}

const WebLinks& WebLinks::Get() {
    auto& c = Current();
    if (!c) c = Load(AssetPath("data/weblinks.json"));
    return *c;
}

void WebLinks::Set(WebLinks links) { Current() = std::move(links); }

void WebLinks::Open(const std::string& url) {
    if (url.empty()) return;
    Brackle::Engine::Application::OpenURL(url);
}

}  // namespace Brackle::Quillory::Main
