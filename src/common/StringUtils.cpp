/*
 * Expands composite format strings such as "{0,5:F1}" and strips tags from text. The public
 * formatting calls end in FormatInto, which copies literal text and hands each item to AppendArg.
 * Numbers are first loaded into a Decimal, a digit string with a movable point, so rounding,
 * percent and thousands scaling work on decimal digits rather than floating-point arithmetic. A
 * letter with optional digits selects AppendStandard; other non-empty formats are custom patterns,
 * analysed first and printed second. Malformed input throws internally, and TryFormatTo turns that
 * into false with the output restored.
 */
#include "common/StringUtils.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <exception>

namespace Brackle::Quillory::Main {

namespace {

// Items and alignments beyond these are treated as malformed, as the original formatter did.
constexpr int MAX_INDEX = 1000000;
// ParseNumber rejects a value equal to its limit, so the largest accepted width is 999999.
constexpr int MAX_WIDTH = 1000000;
constexpr int MAX_PRECISION = 99;

// Carries no detail: TryFormatTo catches it along with every other exception and reports only
// failure.
struct FormatError {};

// A non-negative decimal number: value = 0.d1d2...dn x 10^point, digits without leading or
// trailing zeros; count == 0 is zero. Large enough for the exact expansion of any double.
struct Decimal {
    // Holds the characters '0' to '9' without a terminator; only the first count entries are
    // meaningful. 123.45 is stored as "12345" with count 5 and point 3, and 0.00125 as "125" with
    // count 3 and point -2.
    char digits[1100];
    int count = 0;
    int point = 0;
    bool negative = false;

    // Digit in front of 10^p, or '0' outside the stored digits, so callers can pad on both sides
    // without range checks. For 123.45, power 1 gives index 3 - 1 - 1 = 1, the '2', while power -3
    // gives index 5, past the end, hence '0'.
    char DigitAtPower(int p) const {
        int idx = point - 1 - p;
        return (idx >= 0 && idx < count) ? digits[idx] : '0';
    }
    bool IsZero() const { return count == 0; }

    // Restores the form the other methods rely on. Dropping a leading zero lowers point with it,
    // because the first digit now stands one place further right; dropping trailing zeros leaves
    // the value and point alone.
    void Normalise() {
        int lead = 0;
        while (lead < count && digits[lead] == '0') ++lead;
        if (lead > 0) {
            std::memmove(digits, digits + lead, static_cast<std::size_t>(count - lead));
            count -= lead;
            point -= lead;
        }
        while (count > 0 && digits[count - 1] == '0') --count;
        // Zero has a single representation, so a leftover point cannot make AppendInteger print
        // extra zeros.
        if (count == 0) point = 0;
    }

    // Keeps `keep` leading digits, rounding half away from zero.
    void RoundToDigits(int keep) {
        if (keep >= count) return;
        // The cut lies to the left of even the first digit's neighbour, so the value is below half
        // a unit and becomes zero: 0.07 has point -1, and rounding to 0 decimals asks for -1
        // digits.
        if (keep < 0) {
            count = 0;
            point = 0;
            return;
        }
        // With keep equal to 0 the first digit alone decides: 0.7 rounded to no decimals becomes 1
        // through the carry branch below.
        bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') --i;
            // All kept digits were nines, or none were kept, so the carry creates a new leading 1
            // and the point moves up. 9.96 to one decimal keeps "99", which turns into "1" with
            // point 2, that is 10.
            if (i < 0) {
                digits[0] = '1';
                count = 1;
                ++point;
            } else {
                ++digits[i];
                // The nines passed over became zeros after the carry, and trailing zeros are not
                // stored, so the number simply ends at the raised digit.
                count = i + 1;
            }
        }
        Normalise();
    }
    // The digits to keep are those before the point plus the wanted decimals: 123.456 with 2
    // decimals keeps 3 + 2 = 5. The sum is smaller than fracDigits when the value has zeros right
    // after the point.
    void RoundToFraction(int fracDigits) {
        if (count == 0) return;
        RoundToDigits(point + fracDigits);
    }
};

// Reads to_chars output ("-123.450", "1.25e-07") into d.
void ParseChars(const char* first, const char* last, Decimal& d) {
    // Resets count and point because callers reuse one Decimal for many numbers. The sign is
    // skipped here and set by the caller from signbit.
    d.count = 0;
    d.point = 0;
    int intDigits = 0;
    bool inFraction = false;
    const char* p = first;
    if (p < last && *p == '-') ++p;
    for (; p < last; ++p) {
        char c = *p;
        if (c == '.') {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            if (d.count == 0 && c == '0') {
                // In "0.00125" the zero before the point is ignored and the two after it bring
                // intDigits to -2, which becomes the point of "125".
                if (inFraction) --intDigits;  // leading zeros only move the point
                continue;
            }
            if (d.count >= static_cast<int>(sizeof(d.digits))) throw FormatError{};
            d.digits[d.count++] = c;
            if (!inFraction) ++intDigits;
        } else if (c == 'e' || c == 'E') {
            int exp = 0;
            // from_chars does not accept a leading '+', so it is stepped over. For "1.25e-07" the
            // one integer digit plus -7 gives point -6, meaning 0.125 x 10^-6.
            std::from_chars(p + 1 + (p[1] == '+'), last, exp);
            intDigits += exp;
            break;
        }
    }
    d.point = intDigits;
    d.Normalise();
}

void FromInteger(std::uint64_t magnitude, bool negative, Decimal& d) {
    // Writes straight into the digit buffer; the point then sits behind the last digit. 1200
    // starts as "1200" with point 4 and normalises to "12", still with point 4.
    auto r = std::to_chars(d.digits, d.digits + sizeof(d.digits), magnitude);
    d.count = static_cast<int>(r.ptr - d.digits);
    d.point = d.count;
    d.negative = negative;
    d.Normalise();
}

// Shortest text that reads back as the same value.
void FromShortest(double v, bool isFloat, Decimal& d) {
    char buf[64];
    // A float must be narrowed back before conversion: 0.1f held as a double would otherwise print
    // its widened digits instead of "0.1".
    auto r = isFloat ? std::to_chars(buf, buf + sizeof(buf), static_cast<float>(v), std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific);
    ParseChars(buf, r.ptr, d);
    d.negative = std::signbit(v);
}

// Every digit of the binary value, so rounding decides ties on the true value.
void FromExact(double v, Decimal& d) {
    int exp2 = 0;
    std::frexp(v, &exp2);
    // A double has 53 significant bits, so its lowest bit is worth at least 2^(exp2 - 53), and a
    // multiple of 2^-k needs at most k decimals. For 0.1, exp2 is -3 and 56 decimals hold the
    // whole value; from exp2 = 53 up the value is an integer.
    int precision = exp2 >= 53 ? 0 : 53 - exp2;
    char buf[1500];
    auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, precision);
    if (r.ec != std::errc{}) throw FormatError{};
    ParseChars(buf, r.ptr, d);
    d.negative = std::signbit(v);
}

// Callers round first, so a negative value that rounds to zero loses its minus: -0.001 with "F2"
// prints "0.00".
void AppendSign(std::string& out, const Decimal& d) {
    if (d.negative && !d.IsZero()) out += '-';
}

void AppendInteger(std::string& out, const Decimal& d, int minDigits, bool group) {
    // minDigits adds leading zeros: 7 with "D3" starts at power 2 and prints "007".
    int top = std::max(d.point, minDigits);
    if (top <= 0) {
        out += '0';
        return;
    }
    for (int p = top - 1; p >= 0; --p) {
        out += d.DigitAtPower(p);
        // A comma follows each digit whose power is a positive multiple of three, so 1234567 gets
        // one after the 1 and one after the 4.
        if (group && p > 0 && p % 3 == 0) out += ',';
    }
}

void AppendFixed(std::string& out, Decimal& d, int frac, bool group) {
    // Changes d in place and must come before the sign and integer part, since a carry can reach
    // both: 9.96 with one decimal prints "10.0".
    d.RoundToFraction(frac);
    AppendSign(out, d);
    AppendInteger(out, d, 1, group);
    if (frac > 0) {
        out += '.';
        for (int p = -1; p >= -frac; --p) out += d.DigitAtPower(p);
    }
}

void AppendExponent(std::string& out, int exp, char letter, int minDigits) {
    out += letter;
    out += exp < 0 ? '-' : '+';
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof(buf), exp < 0 ? -exp : exp);
    for (int n = static_cast<int>(r.ptr - buf); n < minDigits; ++n) out += '0';
    out.append(buf, r.ptr);
}

// Expects d to be rounded already. With padFraction the fraction has exactly fracDigits digits;
// without it, only the stored digits after the first are printed and fracDigits is unused.
void AppendScientific(std::string& out, Decimal& d, int fracDigits, char letter, int expDigits, bool padFraction) {
    // Moving the point behind the first digit costs one power of ten: 0.000012 is "12" with point
    // -4, so the exponent is -5 and general format prints "1.2E-05".
    int exp = d.IsZero() ? 0 : d.point - 1;
    AppendSign(out, d);
    out += d.count > 0 ? d.digits[0] : '0';
    int frac = padFraction ? fracDigits : std::max(0, d.count - 1);
    if (frac > 0) {
        out += '.';
        for (int i = 1; i <= frac; ++i) out += i < d.count ? d.digits[i] : '0';
    }
    AppendExponent(out, exp, letter, expDigits);
}

// General format: fixed notation unless the exponent is at least `threshold` or below -5.
void AppendGeneral(std::string& out, Decimal& d, int threshold, char letter) {
    // 0.0001 has exponent -4 and stays fixed; 0.00001 has -5 and switches. At the upper end the
    // threshold itself switches: 1234.5 with "G3" is rounded to 1230, exponent 3, and prints
    // "1.23E+03".
    int exp = d.IsZero() ? 0 : d.point - 1;
    if (exp >= threshold || exp < -4) {
        AppendScientific(out, d, 0, letter, 2, false);
        return;
    }
    AppendSign(out, d);
    AppendInteger(out, d, 1, false);
    // Digits left after the point; zero or negative for whole numbers such as 1200 (2 - 4), which
    // then print no point. 0.001 gives 1 + 2 = 3.
    int frac = d.count - d.point;
    if (frac > 0) {
        out += '.';
        for (int p = -1; p >= -frac; --p) out += d.DigitAtPower(p);
    }
}

bool IsInteger(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned;
}

// Sets every part of d, so nothing of the previous number survives. `exact` matters for floating
// values only; AppendArg has already dealt with strings, bools and chars before this is reached.
void LoadNumber(const FormatArg& a, Decimal& d, bool exact) {
    if (a.kind == FormatArg::Kind::Signed) {
        // Negating after the cast to unsigned also handles the most negative 64-bit value, whose
        // magnitude does not fit in a signed one.
        std::uint64_t mag = a.i < 0 ? 0 - static_cast<std::uint64_t>(a.i) : static_cast<std::uint64_t>(a.i);
        FromInteger(mag, a.i < 0, d);
    } else if (a.kind == FormatArg::Kind::Unsigned) {
        FromInteger(a.u, false, d);
    } else if (exact) {
        FromExact(a.d, d);
    } else {
        FromShortest(a.d, a.kind == FormatArg::Kind::Float, d);
    }
}

// Exponent from which "G" without a precision, and "R", switch to scientific notation.
int DefaultThreshold(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Double: return 15;
        case FormatArg::Kind::Float: return 7;
        default: return 1 << 30;  // integers never switch to exponent notation by default
    }
}

// Standard numeric format: a letter and an optional precision ("N0", "F1", "D2", "X").
bool ParseStandard(std::string_view fmt, char& letter, int& precision) {
    // The size limit leaves at most nine digits, so precision cannot overflow an int. A false
    // result is no error: AppendArg then reads the text as a custom pattern.
    if (fmt.empty() || fmt.size() > 10) return false;
    char c = fmt[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 stands for no precision given, which each letter replaces with its own default; "F0" has
    // an explicit 0 and prints no decimals.
    precision = -1;
    if (fmt.size() > 1) {
        precision = 0;
        for (char ch : fmt.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            precision = precision * 10 + (ch - '0');
        }
    }
    letter = c;
    return true;
}

void AppendStandard(std::string& out, const FormatArg& a, char letter, int precision) {
    // Kept per thread to avoid setting up a buffer of over a thousand bytes on each call.
    // LoadNumber overwrites it before use.
    thread_local Decimal d;
    // Clearing bit 0x20 upper-cases an ASCII letter, which ParseStandard guarantees. The original
    // letter is still needed for the case of hex digits and of the exponent sign.
    const char upper = static_cast<char>(letter & ~0x20);
    if (precision > MAX_PRECISION) throw FormatError{};
    switch (upper) {
        case 'D': {
            if (!IsInteger(a)) throw FormatError{};
            LoadNumber(a, d, true);
            AppendSign(out, d);
            AppendInteger(out, d, std::max(precision, 1), false);
            return;
        }
        case 'X': {
            if (!IsInteger(a)) throw FormatError{};
            std::uint64_t bits = a.kind == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(a.i) : a.u;
            // Keeps only the argument's own bytes, so a 4-byte -1 prints FFFFFFFF rather than
            // sixteen F's. Eight-byte values skip the mask because shifting by 64 is undefined.
            if (a.width < 8) bits &= (std::uint64_t{1} << (a.width * 8)) - 1;
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof(buf), bits, 16);
            for (int n = static_cast<int>(r.ptr - buf); n < precision; ++n) out += '0';
            for (char* p = buf; p < r.ptr; ++p) out += letter == 'X' && *p >= 'a' ? static_cast<char>(*p - 32) : *p;
            return;
        }
        case 'F':
        case 'N':
            // Exact digits are used, so 2.675, stored slightly below that value, prints "2.67"
            // with "F2", unlike the custom pattern "0.00".
            LoadNumber(a, d, true);
            AppendFixed(out, d, precision < 0 ? 2 : precision, upper == 'N');
            return;
        case 'P':
            LoadNumber(a, d, true);
            // Multiplies by 100 without arithmetic: 0.256 goes from point 0 to point 2 and prints
            // "25.60 %". Zero must keep point 0.
            if (!d.IsZero()) d.point += 2;
            AppendFixed(out, d, precision < 0 ? 2 : precision, true);
            out += " %";
            return;
        case 'E': {
            LoadNumber(a, d, true);
            int frac = precision < 0 ? 6 : precision;
            // One digit stands before the point, hence frac + 1 significant digits. A carry here
            // also raises the exponent that AppendScientific derives from point.
            d.RoundToDigits(frac + 1);
            AppendScientific(out, d, frac, static_cast<char>(letter == 'e' ? 'e' : 'E'), 3, true);
            return;
        }
        case 'G':
        case 'R': {
            // "R" ignores its precision, and "G0" behaves like "G". Only a positive precision
            // loads the exact digits, rounds them, and serves as the exponent threshold too.
            bool shortest = upper == 'R' || precision <= 0;
            LoadNumber(a, d, !shortest);
            int threshold = DefaultThreshold(a);
            if (!shortest) {
                d.RoundToDigits(precision);
                threshold = precision;
            }
            AppendGeneral(out, d, threshold, static_cast<char>(letter == 'g' ? 'e' : 'E'));
            return;
        }
        default: throw FormatError{};
    }
}

// Custom numeric pattern of one section: placeholders, decimal point, grouping, scaling,
// percent and literals.
struct CustomSection {
    std::string_view text;
    int intPlaceholders = 0;
    // Counted from the first '0' to the last integer placeholder, so a '#' after a '0' also
    // prints: "0##" requires three digits, "#,##0" one.
    int minIntDigits = 0;
    int fracMax = 0;
    int fracMin = 0;  // up to the last '0' after the point
    // Each unit divides the value by 1000.
    int scaleThousands = 0;
    int percents = 0;
    bool group = false;
};

// First pass over the section: it only counts, because the printing pass needs the totals before
// it can place the first digit. It also rejects unclosed quotes, which lets AppendCustomSection
// use the closing position unchecked.
CustomSection AnalyseSection(std::string_view text) {
    CustomSection s;
    s.text = text;
    bool afterPoint = false;
    int firstZero = -1;
    int pendingCommas = 0;  // commas after the last integer placeholder
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            std::size_t close = text.find(c, i + 1);
            if (close == std::string_view::npos) throw FormatError{};
            i = close;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.fracMax;
                if (c == '0') s.fracMin = s.fracMax;
            } else {
                // A comma between two integer placeholders means grouping; one left pending until
                // the point or the end means scaling. "#,##0" groups, while "0,," divides by a
                // million.
                if (pendingCommas > 0 && s.intPlaceholders > 0) s.group = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                s.scaleThousands = s.intPlaceholders > 0 ? pendingCommas : 0;
                pendingCommas = 0;
            }
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint) ++pendingCommas;
        } else if (c == '%') {
            ++s.percents;
        } else if ((c == 'E' || c == 'e') && i + 1 < text.size() &&
                   (text[i + 1] == '0' || ((text[i + 1] == '+' || text[i + 1] == '-') && i + 2 < text.size() &&
                                           text[i + 2] == '0'))) {
            throw FormatError{};  // exponent patterns are not used by the game's texts
        }
    }
    if (!afterPoint && s.intPlaceholders > 0) s.scaleThousands = pendingCommas;
    s.minIntDigits = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    return s;
}

void AppendCustomSection(std::string& out, const CustomSection& s, const Decimal& d, bool withSign) {
    // Number of decimals to print: at least through the last '0' placeholder, further only while
    // nonzero digits follow. With "0.0##", 1.5 prints one decimal; with "0.##", 1 prints none and
    // the point disappears too.
    const int lastFrac = [&] {
        int last = s.fracMin;
        for (int p = -1; p >= -s.fracMax; --p)
            if (d.DigitAtPower(p) != '0') last = std::max(last, -p);
        return last;
    }();
    // The sign goes ahead of the section's literals, so -5 with "$0" prints "-$5".
    if (withSign && d.negative && !d.IsZero()) out += '-';
    const int intTop = std::max(d.point, s.minIntDigits);  // highest power printed + 1
    int placeholder = 0;  // integer placeholders seen so far
    int fracSeen = 0;
    bool afterPoint = false;
    // Prints nothing for powers at or above intTop, which is how an unused '#' and its group comma
    // vanish: 5 with "#,##0" is just "5".
    auto emitPower = [&](int p) {
        if (p < intTop) out += d.DigitAtPower(p);
        if (s.group && p > 0 && p % 3 == 0 && p < intTop) out += ',';
    };
    for (std::size_t i = 0; i < s.text.size(); ++i) {
        char c = s.text[i];
        if (c == '\\') {
            if (i + 1 < s.text.size()) out += s.text[++i];
        } else if (c == '\'' || c == '"') {
            std::size_t close = s.text.find(c, i + 1);
            out.append(s.text.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++fracSeen;
                if (fracSeen <= lastFrac) out += d.DigitAtPower(-fracSeen);
            } else {
                // Placeholders are numbered from the left, powers from the right. For 1234567 with
                // "#,##0" the first of four has power 3, so powers 6 to 4 are printed before it,
                // giving "1,234,567".
                int power = s.intPlaceholders - 1 - placeholder;
                // The first placeholder also prints every digit above the pattern's width.
                if (placeholder == 0)
                    for (int p = intTop - 1; p > power; --p) emitPower(p);
                emitPower(power);
                ++placeholder;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                // A pattern without integer placeholders still shows the integer part.
                if (s.intPlaceholders == 0)
                    for (int p = d.point - 1; p >= 0; --p) emitPower(p);
                if (lastFrac > 0) out += '.';
            }
            afterPoint = true;
        } else if (c == ',') {
            // grouping and scaling only
        } else {
            out += c;
        }
    }
}

void AppendCustom(std::string& out, const FormatArg& a, std::string_view fmt) {
    thread_local Decimal d;
    // Split into up to three sections: positive; negative; zero.
    std::string_view sections[3];
    // Semicolons that are escaped or quoted do not split, and sections after the third are
    // ignored.
    int n = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= fmt.size(); ++i) {
        if (i < fmt.size()) {
            char c = fmt[i];
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '\'' || c == '"') {
                std::size_t close = fmt.find(c, i + 1);
                if (close == std::string_view::npos) throw FormatError{};
                i = close;
                continue;
            }
            if (c != ';') continue;
        }
        if (n < 3) sections[n++] = fmt.substr(start, i - start);
        start = i + 1;
    }

    LoadNumber(a, d, true);
    // Doubles are first cut to their meaningful digits, so 2.675 prints as 2.68 with "0.00".
    if (a.kind == FormatArg::Kind::Double) d.RoundToDigits(15);
    if (a.kind == FormatArg::Kind::Float) d.RoundToDigits(7);

    // An empty or absent section falls back to the first. The negative section prints no minus of
    // its own, so "0;(0)" shows -5 as "(5)".
    int pick = 0;
    if (d.IsZero() && n == 3 && !sections[2].empty()) pick = 2;
    else if (d.negative && !d.IsZero() && n >= 2 && !sections[1].empty()) pick = 1;
    CustomSection s = AnalyseSection(sections[pick]);
    // Scaling precedes rounding, so decimals apply to the displayed value: 1234567 with
    // "0.0,,"-style trailing commas is unscaled, but with "0,,.0" point goes from 7 to 1 and
    // prints "1.2".
    if (!d.IsZero()) d.point += 2 * s.percents - 3 * s.scaleThousands;
    d.RoundToFraction(s.fracMax);
    if (pick == 0 && d.IsZero() && n == 3 && !sections[2].empty()) s = AnalyseSection(sections[2]);
    AppendCustomSection(out, s, d, pick == 0);
}

void AppendFloatSpecial(std::string& out, double v) {
    if (std::isnan(v)) out += "NaN";
    else out += v < 0 ? "-Infinity" : "Infinity";
}

// The item format has no effect on strings, bools, chars, NaN or infinities; for them even a
// malformed format is accepted.
void AppendArg(std::string& out, const FormatArg& a, std::string_view fmt) {
    switch (a.kind) {
        case FormatArg::Kind::String: out.append(a.s); return;
        case FormatArg::Kind::Bool: out += a.u ? "True" : "False"; return;
        case FormatArg::Kind::Char: out += static_cast<char>(a.u); return;
        case FormatArg::Kind::Double:
        case FormatArg::Kind::Float:
            if (!std::isfinite(a.d)) {
                AppendFloatSpecial(out, a.d);
                return;
            }
            break;
        default: break;
    }
    char letter = 0;
    int precision = -1;
    if (fmt.empty()) AppendStandard(out, a, 'G', -1);
    else if (ParseStandard(fmt, letter, precision)) AppendStandard(out, a, letter, precision);
    else AppendCustom(out, a, fmt);
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so padding is not shortened
// by multi-byte characters.
std::size_t CountChars(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void ParseNumber(std::string_view f, std::size_t& pos, int limit, int& value) {
    if (pos >= f.size() || f[pos] < '0' || f[pos] > '9') throw FormatError{};
    value = 0;
    while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9') {
        value = value * 10 + (f[pos++] - '0');
        // Tested after each digit, which keeps value below the limit before the next
        // multiplication and rules out overflow for long digit runs.
        if (value >= limit) throw FormatError{};
    }
}

void SkipBlanks(std::string_view f, std::size_t& pos) {
    while (pos < f.size() && f[pos] == ' ') ++pos;
}

void FormatInto(std::string& out, std::string_view f, std::span<const FormatArg> args) {
    std::size_t pos = 0;
    while (pos < f.size()) {
        std::size_t brace = f.find_first_of("{}", pos);
        if (brace == std::string_view::npos) {
            out.append(f.substr(pos));
            return;
        }
        // Literal text goes out before the brace is examined; doubled braces then yield one brace,
        // and a lone '}' is malformed.
        out.append(f.substr(pos, brace - pos));
        pos = brace + 1;
        if (f[brace] == '}') {
            if (pos < f.size() && f[pos] == '}') {
                out += '}';
                ++pos;
                continue;
            }
            throw FormatError{};
        }
        if (pos < f.size() && f[pos] == '{') {
            out += '{';
            ++pos;
            continue;
        }
        int index = 0;
        ParseNumber(f, pos, MAX_INDEX, index);
        SkipBlanks(f, pos);
        int width = 0;
        bool leftAlign = false;
        if (pos < f.size() && f[pos] == ',') {
            ++pos;
            SkipBlanks(f, pos);
            if (pos < f.size() && f[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            ParseNumber(f, pos, MAX_WIDTH, width);
            SkipBlanks(f, pos);
        }
        std::string_view itemFormat;
        if (pos < f.size() && f[pos] == ':') {
            // The item format ends at the first brace, so it cannot contain braces, not even
            // doubled or quoted ones.
            std::size_t end = f.find_first_of("{}", pos + 1);
            if (end == std::string_view::npos || f[end] == '{') throw FormatError{};
            itemFormat = f.substr(pos + 1, end - pos - 1);
            pos = end;
        }
        if (pos >= f.size() || f[pos] != '}') throw FormatError{};
        ++pos;
        if (index >= static_cast<int>(args.size())) throw FormatError{};

        // The item is written unpadded first because its length is unknown until then. 2.25 with
        // "{0,5:F1}" appends "2.3", then two spaces are inserted at start; a longer item is left
        // uncut.
        std::size_t start = out.size();
        AppendArg(out, args[static_cast<std::size_t>(index)], itemFormat);
        std::size_t len = CountChars(std::string_view(out).substr(start));
        if (static_cast<std::size_t>(width) > len) {
            std::size_t pad = static_cast<std::size_t>(width) - len;
            if (leftAlign) out.append(pad, ' ');
            else out.insert(start, pad, ' ');
        }
    }
}

}  // namespace

// Appends to out and keeps what was there. The format and string arguments must not view out
// itself, since growing it can move its storage while they are still being read.
bool StringUtils::TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    const std::size_t mark = out.size();
    try {
        FormatInto(out, format, args);
        return true;
    } catch (...) {
        // Removes the partly written text, so a failed call leaves the contents of out unchanged.
        out.resize(mark);
        return false;
    }
}

std::string StringUtils::FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    try {
        // A rough guess of 16 bytes per argument to save regrowth. The reservation has its own try
        // block because TryFormatTo does not cover it.
        out.reserve(format.size() + 16 * args.size());
    } catch (...) {
        return std::string(DEFAULT_VALUE);
    }
    if (!TryFormatTo(out, format, args)) return std::string(DEFAULT_VALUE);
    return out;
}

// A tag runs from '<' to the next '>' with no space or '^' in between. "<b>Hi</b> a < b" becomes
// "Hi a < b", and "<a href=x>" is kept because of its space.
std::string StringUtils::StripHTML(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    std::size_t i = 0;
    while (i < src.size()) {
        std::size_t open = src.find('<', i);
        if (open == std::string_view::npos) break;
        out.append(src.substr(i, open - i));
        std::size_t j = open + 1;
        while (j < src.size() && src[j] != ' ' && src[j] != '^' && src[j] != '>') ++j;
        if (j < src.size() && src[j] == '>') {
            i = j + 1;  // a whole tag: drop it
        } else {
            // No tag starts anywhere before j either (it would stop at the same character).
            out.append(src.substr(open, j - open));
            i = j;
        }
    }
    // Copies the tail after the last '<' handled, or the whole text when it has none.
    if (i < src.size()) out.append(src.substr(i));
    return out;
}

}  // namespace Brackle::Quillory::Main
