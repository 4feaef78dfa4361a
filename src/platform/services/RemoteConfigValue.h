#pragma once
// One value of the remote configuration as the service holds it: its text and where it came
// from. Readings of another kind answer nothing rather than a made-up value, so the caller can
// keep its own default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Brackle::Engine {

enum class ValueSource {
    Static,   // no value for the key at all
    Default,  // the default handed over with SetDefaults
    Remote,   // a fetched and activated value
};

const char* ValueSourceName(ValueSource source);

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text(std::move(text)), source(source) {}

    bool HasValue() const { return source != ValueSource::Static; }
    ValueSource Source() const { return source; }
    const std::string& StringValue() const { return text; }
    // "true" or "false" only.
    std::optional<bool> BooleanValue() const;
    // A whole decimal number that fits 64 bits ("7", "-3"); "7.5", "7x" or "" are not.
    std::optional<std::int64_t> LongValue() const;
    // A finite decimal number.
    std::optional<double> DoubleValue() const;

private:
    std::string text;
    ValueSource source = ValueSource::Static;
};

}  // namespace Brackle::Engine
