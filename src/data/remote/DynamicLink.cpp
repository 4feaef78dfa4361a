#include "data/remote/DynamicLink.h"

#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main::DynamicLink {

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

std::string StripControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080..U+009F arrive as C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto n = static_cast<unsigned char>(text[i + 1]);
            if (n >= 0x80 && n <= 0x9F) {
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

void ProcessDynamicLink(std::string url, IAnalyticsSink& analytics) {
    LinkParams p = ReadLink(std::move(url));
    Brackle::Engine::Debug::Log("-------------------------- Received dynamic link " + StripControlCharacters(p.link));
    if (p.type.empty() && !p.campaign.empty())
        Brackle::Engine::Debug::Log("ProcessDynamicLink campain = " + StripControlCharacters(p.campaign));
    analytics.LogDynamicLink(p.link, p.type, p.value, p.campaign, p.adGroup);
}

}  // namespace Brackle::Quillory::Main::DynamicLink
