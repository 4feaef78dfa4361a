/*
 * Rebuilds a number's text from the digits and exponent that std::to_chars gives in scientific
 * form. Both overloads share one template, so a float keeps its own short digits.
 */
#include "platform/engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Brackle::Engine {

namespace {

template <class T>
std::string General(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // signbit also catches negative zero, which comes out as "-0".
    std::string out = std::signbit(v) ? "-" : "";
    if (v == 0) return out + "0";
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exp = 0;
    // from_chars rejects a leading '+', so it is skipped; a '-' is parsed.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exp);
    const int count = static_cast<int>(digits.size());
    // 1e8 has one digit and exponent 8, so it stays fixed; 1e9 becomes "1E+09".
    if (exp < -4 || exp >= std::max(count, 9)) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        out += exp < 0 ? "E-" : "E+";
        const std::string e10 = std::to_string(exp < 0 ? -exp : exp);
        return out + (e10.size() < 2 ? "0" : "") + e10;
    }
    // 0.00012 has digits "12" and exponent -4: three zeros go before them.
    if (exp < 0) return out + "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exp + 1);
    // 1200 has digits "12" but four whole places, so two zeros follow.
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string GeneralNumberText(float v) { return General(v); }
std::string GeneralNumberText(double v) { return General(v); }

}  // namespace Brackle::Engine
