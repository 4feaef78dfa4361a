#pragma once
// Every line the ad framework writes goes out through the shared log sink in one frame:
// "AdService: <text>", a step as a plain line and a failure as a warning (the game goes on
// without that ad).
#include <string>
#include <string_view>

namespace Brackle::Ads {

class AdLog {
public:
    static constexpr std::string_view AD_LOG_STR_FORMAT = "AdService: {0}";
    static std::string GetLogString(std::string_view log);
    // AdminLog::Log(GetLogString(text)).
    static void Write(std::string_view text);
    // AdminLog::LogWarning(GetLogString(text)).
    static void WriteFailure(std::string_view text);
};

}  // namespace Brackle::Ads
