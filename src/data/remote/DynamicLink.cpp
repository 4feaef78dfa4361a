/*
 * Turns the text of a received link into named parameters, logs it and passes it to the analytics
 * sink. ProcessDynamicLink calls ReadLink, which decodes the text and then picks out each value
 * with GetParamVal.
 */
#include "data/remote/DynamicLink.h"

#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main::DynamicLink {

// For "type=ads?campaign=x" and the key "type", the text after "type=" is "ads?campaign=x", and
// the cut at "?" leaves "ads". A value with no "?" after it runs to the end of the text.
std::string GetParamVal(std::string_view txt, std::string_view key) {
    std::string separator;
    separator.reserve(key.size() + 1);
    separator.append(key).push_back('=');
    const std::size_t first = txt.find(separator);
    if (first == std::string_view::npos) return {};
    std::string_view piece = txt.substr(first + separator.size());
    if (const std::size_t next = piece.find(separator); next != std::string_view::npos) piece = piece.substr(0, next);
    if (const std::size_t q = piece.find('?'); q != std::string_view::npos) piece = piece.substr(0, q);
    return std::string(piece);
}

LinkParams ReadLink(std::string url) {
    LinkParams p;
    std::string text;
    text.reserve(url.size());
    for (std::size_t i = 0; i < url.size();) {
        // Near the end, compare looks at fewer than three characters and finds no match, so it
        // does not read past the text. Decoded output is not scanned again.
        if (url.compare(i, 3, "%3D") == 0) {
            text.push_back('=');
            i += 3;
        } else {
            text.push_back(url[i++]);
        }
    }
    p.link = std::move(text);
    p.type = GetParamVal(p.link, "type");
    p.campaign = GetParamVal(p.link, "utm_campaign");
    p.adGroup = GetParamVal(p.link, "utm_adgroup");
    if (p.type == "streamerGift") p.value = GetParamVal(p.link, "streamerId");
    else if (p.type == "referFriend") p.value = GetParamVal(p.link, "refererId");
    else if (p.type == "ads") p.value = GetParamVal(p.link, "campaign");
    return p;
}

void ProcessDynamicLink(std::string url, IAnalyticsSink& analytics) {
    LinkParams p = ReadLink(std::move(url));
    Brackle::Engine::Debug::Log("-------------------------- Received dynamic link " + Brackle::Engine::PrintableText(p.link));
    // The campaign gets its own log line just for links that carry no type.
    if (p.type.empty() && !p.campaign.empty())
        Brackle::Engine::Debug::Log("ProcessDynamicLink campain = " + Brackle::Engine::PrintableText(p.campaign));
    analytics.LogDynamicLink(p.link, p.type, p.value, p.campaign, p.adGroup);
}

}  // namespace Brackle::Quillory::Main::DynamicLink
