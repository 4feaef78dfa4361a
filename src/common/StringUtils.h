#pragma once
// String helpers shared by the game's texts: composite formatting in the style of the game's
// original text templates ("{0}", "{1:00}", "{0,-8:N0}") and HTML-tag stripping.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brackle::Quillory::Main {

// One argument of StringUtils::Format, kept by value or by view (no copy of strings).
class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Double, Float, Bool, Char, String };

    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : width(sizeof(T)) {  // NOLINT: implicit by design
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = v;
        } else {
            kind = Kind::Unsigned;
            u = v;
        }
    }
    FormatArg(double v) : kind(Kind::Double), d(v) {}
    FormatArg(float v) : kind(Kind::Float), d(v) {}
    FormatArg(bool v) : kind(Kind::Bool), u(v) {}
    FormatArg(char v) : kind(Kind::Char), u(static_cast<unsigned char>(v)) {}
    FormatArg(std::string_view v) : kind(Kind::String), s(v) {}
    FormatArg(const std::string& v) : kind(Kind::String), s(v) {}
    FormatArg(const char* v) : kind(Kind::String), s(v ? std::string_view(v) : std::string_view()) {}

    Kind kind = Kind::String;
    std::uint8_t width = 0;  // bytes of the original integer type (for hexadecimal output)
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    std::string_view s;
};

class StringUtils {
public:
    // Tags without blanks ("<b>", "<color=#fff>"); the pattern StripHTML implements.
    static constexpr std::string_view SRIP_HTML_REGEX = "<[^ ^>]*>";
    // What Format gives when the format or an argument cannot be formatted.
    static constexpr std::string_view DEFAULT_VALUE = "empty";

    // Composite formatting: items "{index[,alignment][:format]}", "{{" and "}}" for braces.
    // Numbers take the standard formats D, N, F, E, G, P, R, X (with precision, e.g. "N0",
    // "F1", "D2") or custom patterns of 0 # . , % ; and literals ("00", "0.0#", "#,##0");
    // strings, characters and booleans ignore the format. Invariant culture: "." and ",".
    // Any error (bad syntax, index out of range, unknown format) gives DEFAULT_VALUE.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        static_assert(sizeof...(Args) >= 1 && sizeof...(Args) <= 16, "Format takes 1 to 16 arguments");
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list);
    }

    static std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
    // Appends to `out`; on error `out` is left as it was and false is returned. Lets hot
    // callers reuse one buffer.
    static bool TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

    // Removes every tag matching SRIP_HTML_REGEX; tags containing a blank (or '^') stay.
    static std::string StripHTML(std::string_view srcString);
};

}  // namespace Brackle::Quillory::Main
