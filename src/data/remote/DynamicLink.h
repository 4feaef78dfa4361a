#pragma once
// Reading a received dynamic link into the parameters analytics reports. A link is outside
// input: it is only ever data (never a format text), it is logged with its control characters
// removed, and it grants nothing.
//
// Parameters are separated by "?" in the links the game reads, so "&" does not end a value.
#include <string>
#include <string_view>

#include "platform/services/IAnalyticsSink.h"

namespace Brackle::Quillory::Main::DynamicLink {

using Brackle::Engine::IAnalyticsSink;

struct LinkParams {
    std::string link;  // the text after "%3D" became "="
    std::string type;
    std::string value;
    std::string campaign;
    std::string adGroup;
};

// The text after the first `key` + "=", up to (not including) the next `key` + "=" and then
// up to its first "?"; empty when `key` + "=" does not occur.
std::string GetParamVal(std::string_view txt, std::string_view key);

// The value reported for a link type: "streamerId" for "streamerGift", "refererId" for
// "referFriend", "campaign" for "ads"; empty for any other type.
LinkParams ReadLink(std::string url);

// Reads the link, writes its log lines and reports it to analytics.
void ProcessDynamicLink(std::string url, IAnalyticsSink& analytics);

}  // namespace Brackle::Quillory::Main::DynamicLink
