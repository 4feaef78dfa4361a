/*
 * Reads a configuration value's text as a boolean, whole number or double on demand, answering
 * nullopt unless the entire text is of that kind.
 */
#include "platform/services/RemoteConfigValue.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Brackle::Engine {

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::Static: return "Static";
        case ValueSource::Default: return "Default";
        case ValueSource::Remote: return "Remote";
    }
    return "Static";
}

std::optional<bool> ConfigValue::BooleanValue() const {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<std::int64_t> ConfigValue::LongValue() const {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // For "7.5" parsing stops at the dot, so end differs from last; 9223372036854775808 is one too
    // large and sets ec.
    if (ec != std::errc() || end != last) return std::nullopt;
    return v;
}

std::optional<double> ConfigValue::DoubleValue() const {
    if (text.empty()) return std::nullopt;
    double v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace Brackle::Engine
