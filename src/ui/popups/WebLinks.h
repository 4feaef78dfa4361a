#pragma once
// The web addresses the popups open (store page, privacy policy, terms of service, the
// recommended app). They are build settings, read from assets/data/weblinks.json.
#include <string>

namespace Brackle::Quillory::Main {

struct WebLinks {
    std::string storePage;
    std::string privacyPolicy;
    std::string termsOfService;
    std::string recommendedApp;
    // The web game's page; a shared replay links to it with ?replay=CODE.
    std::string replayPage;

    // Loaded on first use from the assets root; missing file or keys leave empty links
    // (opening an empty link does nothing).
    static const WebLinks& Get();
    static void Set(WebLinks links);
    static WebLinks Load(const std::string& path);
    // Opens `url` in the system browser unless it is empty.
    static void Open(const std::string& url);
};

}  // namespace Brackle::Quillory::Main
