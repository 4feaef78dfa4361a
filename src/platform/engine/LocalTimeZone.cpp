#include "platform/engine/LocalTimeZone.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Brackle::Engine {

std::int64_t SystemLocalTimeZone::ToLocal(std::int64_t utcSeconds) const {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return utcSeconds;
    return utcSeconds + local.tm_gmtoff;
}

std::optional<std::int64_t> SystemLocalTimeZone::ToUtc(std::int64_t localWallSeconds) const {
    // Split the wall time into calendar fields (it is UTC-shaped), then let mktime find the instant.
    const std::time_t wall = static_cast<std::time_t>(localWallSeconds);
    std::tm fields{};
    if (!gmtime_r(&wall, &fields)) return std::nullopt;
    fields.tm_isdst = -1;
    fields.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result time
    const std::time_t r = std::mktime(&fields);
    if (fields.tm_wday < 0) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

namespace LocalTimeZone {

namespace {
std::atomic<const ILocalTimeZone*> current{nullptr};
const SystemLocalTimeZone& System() {
    static const SystemLocalTimeZone zone;
    return zone;
}
}  // namespace

const ILocalTimeZone& Get() {
    const ILocalTimeZone* z = current.load();
    return z ? *z : System();
}

void Set(const ILocalTimeZone* zone) { current.store(zone); }

bool IsInstalledZone(const std::string& name) {
    // Only names of installed zone files: a path that climbs out of the zone folder is no zone.
    if (name.empty() || name.front() == '/' || name.front() == ':' || name.find("..") != std::string::npos) return false;
    if (name == "UTC") return true;
    std::error_code ec;
    const char* dir = std::getenv("TZDIR");
    const std::filesystem::path file = std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / name;
    return std::filesystem::is_regular_file(file, ec);
}

bool UseNamedZone(const std::string& name) {
    if (!IsInstalledZone(name)) return false;
    ::setenv("TZ", name.c_str(), 1);
    ::tzset();
    return true;
}

}  // namespace LocalTimeZone

}  // namespace Brackle::Engine
