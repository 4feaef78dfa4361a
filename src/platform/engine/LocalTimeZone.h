#pragma once
// The device's local time zone, behind an interface so tests and the simulator can choose it.
// Local times are "local wall seconds": seconds from 1970-01-01 00:00 to the local date and
// time, as if that date and time were UTC.
#include <cstdint>
#include <optional>
#include <string>

namespace Brackle::Engine {

class ILocalTimeZone {
public:
    virtual ~ILocalTimeZone() = default;
    // Local wall seconds at the instant `utcSeconds`.
    virtual std::int64_t ToLocal(std::int64_t utcSeconds) const = 0;
    // The instant of a local date and time; a time skipped by a clock change is read with the
    // offset before it. None when it cannot be resolved.
    virtual std::optional<std::int64_t> ToUtc(std::int64_t localWallSeconds) const = 0;
};

// The process's zone (the TZ variable, else the system's).
class SystemLocalTimeZone final : public ILocalTimeZone {
public:
    std::int64_t ToLocal(std::int64_t utcSeconds) const override;
    std::optional<std::int64_t> ToUtc(std::int64_t localWallSeconds) const override;
};

// A zone without clock changes.
class FixedOffsetTimeZone final : public ILocalTimeZone {
public:
    explicit FixedOffsetTimeZone(std::int64_t offsetSeconds) : offset(offsetSeconds) {}
    std::int64_t ToLocal(std::int64_t utcSeconds) const override { return utcSeconds + offset; }
    std::optional<std::int64_t> ToUtc(std::int64_t localWallSeconds) const override { return localWallSeconds - offset; }

private:
    std::int64_t offset;
};

namespace LocalTimeZone {
const ILocalTimeZone& Get();
void Set(const ILocalTimeZone* zone);  // nullptr restores the process's zone; not owned
// True for "UTC" and the name of an installed zone file (no absolute path, no "..").
bool IsInstalledZone(const std::string& name);
// Makes `name` (an IANA zone such as "Europe/Berlin", or "UTC") the process's zone. False, and
// nothing changes, for a name that is not an installed zone.
bool UseNamedZone(const std::string& name);
}  // namespace LocalTimeZone

}  // namespace Brackle::Engine
