/*
 * Puts a text into the framework's log format and passes it to the shared log.
 */
#include "ads/framework/AdLog.h"

#include "common/AdminLog.h"

namespace Brackle::Ads {

std::string AdLog::GetLogString(std::string_view log) {
    std::string out(AD_LOG_STR_FORMAT);
    const auto at = out.find("{0}");
    // Replaces by position, once, so a "{0}" inside the text stays.
    out.replace(at, 3, log);
    return out;
}

void AdLog::Write(std::string_view text) { Brackle::Log::AdminLog::Log(GetLogString(text)); }

void AdLog::WriteFailure(std::string_view text) { Brackle::Log::AdminLog::LogWarning(GetLogString(text)); }

}  // namespace Brackle::Ads
