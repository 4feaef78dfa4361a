/*
 * Packs a replay record into bytes, appends a CRC-32 and spells the result as base64url; decoding
 * undoes these steps in reverse and checks ranges as it reads. Writer and Reader mirror each
 * other, so the order of calls in EncodeReplayBytes is the format itself, and DecodeReplayBytes
 * must change together with it. Encoding throws for a record that ReplayRecordEncodable rejects,
 * while decoding returns a reason. The remaining functions build the share text and find a code
 * inside pasted text.
 */
#include "session/rules/ReplayCode.h"

#include "session/rules/DailyRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace Brackle::Quillory::Main {

namespace {

// The encoder's check and the decoder both test against these limits, so lowering one also refuses
// codes made earlier under the higher limit.
constexpr int MAX_BANDS = 64;
constexpr int MAX_SHAPE_WEIGHTS = 8;
// Band and remote numbers beyond this come from nowhere a real game runs.
constexpr std::int64_t MAX_VALUE = 1'000'000'000;
// This many drops at 11 bits take 82,500 bytes, or 110,000 characters, which leaves room for the
// starting state under MAX_REPLAY_CODE_LENGTH.
constexpr std::size_t MAX_ACTIONS = 60'000;

// Appends to out either whole bytes or single bits. Bits keeps filling the last byte of out, so
// EndBits has to come between a run of bits and the next run that should start on a fresh byte.
class Writer {
public:
    void Byte(std::uint8_t b) { out.push_back(b); }
    // Writes seven bits at a time, lowest group first, with the top bit set while more bytes
    // follow: 300 becomes 0xAC 0x02, and values below 128 take one byte.
    void Unsigned(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    void Signed(std::int64_t v) {
        // Interleaves the signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
        // 3. The right shift yields all ones for a negative v, which flips the shifted bits.
        Unsigned((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void Bits(std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            // A new byte starts as zero, so bits left unused at the end are already the zero
            // padding that the Reader insists on.
            if (bitCount % 8 == 0) out.push_back(0);
            if ((v >> i) & 1U) out.back() = static_cast<std::uint8_t>(out.back() | (0x80U >> (bitCount % 8)));
            ++bitCount;
        }
    }
    void EndBits() { bitCount = 0; }
    std::vector<std::uint8_t> out;

private:
    int bitCount = 0;
};

// Walks the bytes once, front to back. Reads return false instead of running past the end, and the
// caller must then drop the whole result, since an output may be half filled. Byte takes no notice
// of a partly read byte, so EndBits must come before it.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
    bool Byte(std::uint8_t& b) {
        if (pos >= bytes.size()) return false;
        b = bytes[pos++];
        return true;
    }
    bool Unsigned(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // The tenth byte sits at shift 63, where only its lowest bit still fits; a
            // continuation bit there ends the loop and fails below.
            if (shift == 63 && (b & 0x7E)) return false;  // beyond 64 bits
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Signed(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Unsigned(u)) return false;
        // Undoes the Writer's interleaving: 1 gives 0 ^ -1 = -1, and 2 gives 1 ^ 0 = 1.
        v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
        return true;
    }
    bool Int(int& v, std::int64_t lo, std::int64_t hi) {
        std::int64_t s = 0;
        // The range is tested on the 64-bit value, before the cast could cut it, so lo and hi must
        // themselves fit an int.
        if (!Signed(s) || s < lo || s > hi) return false;
        v = static_cast<int>(s);
        return true;
    }
    bool Bits(std::uint32_t& v, int n) {
        v = 0;
        for (int i = 0; i < n; ++i) {
            // The end needs checking only when a new byte begins; a nonzero bitPos means the byte
            // at pos was already found to exist.
            if (bitPos == 0 && pos >= bytes.size()) return false;
            const std::uint8_t b = bytes[pos];
            v = (v << 1) | ((b >> (7 - bitPos)) & 1U);
            if (++bitPos == 8) {
                bitPos = 0;
                ++pos;
            }
        }
        return true;
    }
    // The bits after the last action must be zero, so one record has one encoding.
    bool EndBits() {
        if (bitPos == 0) return true;
        // Keeps only the bits not yet read: after 3 bits the mask is 0x1F. Moving pos past this
        // byte is what lets AtEnd compare whole bytes.
        const std::uint8_t rest = static_cast<std::uint8_t>(bytes[pos] & (0xFFU >> bitPos));
        ++pos;
        bitPos = 0;
        return rest == 0;
    }
    bool AtEnd() const { return pos == bytes.size(); }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    int bitPos = 0;
};

bool InValue(std::int64_t v) { return v >= -MAX_VALUE && v <= MAX_VALUE; }

// The position of a character is its value, and Sextet computes the inverse by ranges, so the two
// must agree. The last two characters need no escaping in a URL query.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

ReplayDecoded Refuse(std::string why) { return ReplayDecoded{std::nullopt, std::move(why)}; }

// This layout serves both a list spelled out in a code and the checksum that names a known list.
// Changing the order or adding a field therefore alters the checksums, and codes that name a list
// by the old one no longer find it.
void WriteBands(Writer& w, const std::vector<Difficulty>& bands) {
    w.Unsigned(bands.size());
    for (const Difficulty& b : bands) {
        w.Signed(b.scoreBelow);
        w.Unsigned(b.shapeRate.size());
        for (const int v : b.shapeRate) w.Signed(v);
        w.Signed(b.types);
        w.Signed(b.duplicateItem);
        w.Signed(b.obstacleHealth);
        w.Signed(b.setDefaultFromMatch);
    }
}

std::uint32_t BandsChecksum(const std::vector<Difficulty>& bands) {
    Writer w;
    WriteBands(w, bands);
    return Crc32(w.out);
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // Built once, on the first call: entry i is the remainder after shifting byte i through eight
    // steps, so the loop below handles a whole byte per lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. The ASCII text "123456789" gives
    // 0xCBF43926, a handy check after a change.
    std::uint32_t c = 0xFFFFFFFFU;
    for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

std::string Base64UrlEncode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // The exact length without padding: 1, 2 and 3 bytes give 2, 3 and 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint32_t>(bytes[i]) << 16) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(ALPHABET[(v >> s) & 63U]);
    }
    // One leftover byte is widened with zero bits from 8 to 12 and gives two characters; two bytes
    // go from 16 to 18 and give three.
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        out.push_back(ALPHABET[(v >> 18) & 63U]);
        out.push_back(ALPHABET[(v >> 12) & 63U]);
    } else if (rest == 2) {
        const std::uint32_t v = (static_cast<std::uint32_t>(bytes[i]) << 16) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
        out.push_back(ALPHABET[(v >> 18) & 63U]);
        out.push_back(ALPHABET[(v >> 12) & 63U]);
        out.push_back(ALPHABET[(v >> 6) & 63U]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64UrlDecode(std::string_view text) {
    // A single character beyond full groups of four carries 6 bits, too few for a byte, and the
    // encoder never ends that way.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : text) {
        const int s = Sextet(c);
        if (s < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            // Drops the bits just written out, so acc stays within 12 bits and at the end holds
            // exactly the leftover ones tested below.
            acc &= (1U << bits) - 1U;
        }
    }
    // The leftover bits of the last character must be zero: else two texts would name one code.
    if (acc != 0) return std::nullopt;
    return out;
}

// Reports the first rule the record breaks; why may be null. The limits match those the decoder
// applies, so a field accepted here is not refused for its range when read back.
bool ReplayRecordEncodable(const ReplayRecord& r, std::string* why) {
    auto no = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    const ReplayStart& s = r.start;
    // An empty list has to be refused for a second reason: in the bytes, a band count of 0
    // announces a known list's checksum.
    if (s.bands.empty() || s.bands.size() > static_cast<std::size_t>(MAX_BANDS)) return no("the band list is empty or too long");
    if (s.startBand < 0 || s.startBand >= static_cast<int>(s.bands.size())) return no("the starting band is outside the list");
    if (s.dailyDay < -1) return no("the daily's day is out of range");
    for (const Difficulty& b : s.bands) {
        if (b.shapeRate.size() > static_cast<std::size_t>(MAX_SHAPE_WEIGHTS)) return no("a band has too many size weights");
        for (const int w : b.shapeRate)
            if (!InValue(w)) return no("a band value is out of range");
        for (const int v : {b.scoreBelow, b.types, b.duplicateItem, b.obstacleHealth, b.setDefaultFromMatch})
            if (!InValue(v)) return no("a band value is out of range");
    }
    for (const int v : {s.minTilesTotal, s.maxTilesTotal, s.obstacleInterval, s.freeRotatePerMatch})
        if (!InValue(v)) return no("a tuned value is out of range");
    if (r.actions.size() > MAX_ACTIONS) return no("the game has too many actions");
    for (const ReplayAction& a : r.actions) {
        if (a.kind != ReplayActionKind::Drop && a.kind != ReplayActionKind::Rotate && a.kind != ReplayActionKind::Resume)
            return no("an action of an unknown kind");
        // The packed fields have no room for more: a row of 16 written in 4 bits would come back
        // as 0.
        if (a.slot >= REPLAY_MAX_SLOTS || a.row >= REPLAY_MAX_CELLS || a.col >= REPLAY_MAX_CELLS)
            return no("an action names a slot or cell out of range");
        // A cell on a rotate or resume is not written, so accepting one would lose it without
        // notice.
        if (a.kind != ReplayActionKind::Drop && (a.row != 0 || a.col != 0)) return no("only a drop names a cell");
        if (a.kind == ReplayActionKind::Resume && a.slot != 0) return no("a resume names no slot");
    }
    return true;
}

std::vector<std::uint8_t> EncodeReplayBytes(const ReplayRecord& r, std::span<const std::vector<Difficulty>> knownBands) {
    std::string why;
    // Checked before a byte is written, because the casts and fixed bit widths below rely on these
    // ranges.
    if (!ReplayRecordEncodable(r, &why)) throw std::invalid_argument("replay: " + why);
    const ReplayStart& s = r.start;
    Writer w;
    w.Byte(static_cast<std::uint8_t>(REPLAY_RULES_VERSION));
    w.Unsigned(s.seed);
    w.Signed(s.dailyDay);
    // A known list: a count of 0 and the list's checksum. Any other: the list itself.
    if (std::find(knownBands.begin(), knownBands.end(), s.bands) != knownBands.end()) {
        w.Unsigned(0);
        const std::uint32_t sum = BandsChecksum(s.bands);
        // Lowest byte first, the order in which the decoder puts the four bytes together again.
        for (int k = 0; k < 4; ++k) w.Byte(static_cast<std::uint8_t>(sum >> (8 * k)));
    } else {
        WriteBands(w, s.bands);
    }
    w.Unsigned(static_cast<std::uint64_t>(s.startBand));
    w.Signed(s.minTilesTotal);
    w.Signed(s.maxTilesTotal);
    w.Signed(s.obstacleInterval);
    w.Signed(s.freeRotatePerMatch);
    w.Unsigned(r.actions.size());
    // A drop: a 0 bit, 2 bits of slot, 4 of row and 4 of column (11 bits). Anything else: a 1
    // bit, 1 bit of kind (rotate, resume) and 2 of slot.
    for (const ReplayAction& a : r.actions) {
        if (a.kind == ReplayActionKind::Drop) {
            // For slot 1, row 2, column 3 the bits are 0 01 0010 0011, which fill the bytes 0x24
            // and 0x60 when the drop comes first.
            w.Bits(0, 1);
            w.Bits(a.slot, 2);
            w.Bits(a.row, 4);
            w.Bits(a.col, 4);
        } else {
            w.Bits(1, 1);
            w.Bits(a.kind == ReplayActionKind::Resume ? 1 : 0, 1);
            w.Bits(a.slot, 2);
        }
    }
    w.EndBits();
    // Taken after the last bits and before its own four bytes are added, so it covers the rules
    // version and everything after it.
    const std::uint32_t crc = Crc32(w.out);
    for (int k = 0; k < 4; ++k) w.Byte(static_cast<std::uint8_t>(crc >> (8 * k)));
    return w.out;
}

std::string EncodeReplayCode(const ReplayRecord& record, std::span<const std::vector<Difficulty>> knownBands) {
    return Base64UrlEncode(EncodeReplayBytes(record, knownBands));
}

ReplayDecoded DecodeReplayBytes(std::span<const std::uint8_t> bytes, std::span<const std::vector<Difficulty>> knownBands) {
    // Four bytes of checksum and at least one of body, so that body[0] can be read below.
    if (bytes.size() < 5) return Refuse("the replay code is too short");
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 4);
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(bytes[body.size() + static_cast<std::size_t>(k)]) << (8 * k);
    // Comes before the version test, so a version byte altered in transit is reported as damage
    // and not as another version's code.
    if (Crc32(body) != stored) return Refuse("the replay code is damaged (its check does not match)");
    if (body[0] != REPLAY_RULES_VERSION)
        return Refuse("the replay code is of rules version " + std::to_string(body[0]) + "; this game plays version " +
                      std::to_string(REPLAY_RULES_VERSION));
    Reader rd(body.subspan(1));
    ReplayRecord r;
    ReplayStart& s = r.start;
    const auto damaged = [] { return Refuse("the replay code is damaged (a value is cut off or out of range)"); };
    std::uint64_t n = 0;
    std::int64_t day = 0;
    // The day is read as 64 bits and bounded first, so the cast below cannot change it.
    if (!rd.Unsigned(s.seed) || !rd.Signed(day) || day < -1 || day > std::numeric_limits<std::int32_t>::max()) return damaged();
    s.dailyDay = static_cast<std::int32_t>(day);
    if (!rd.Unsigned(n) || n > static_cast<std::uint64_t>(MAX_BANDS)) return damaged();
    if (n == 0) {
        std::uint32_t sum = 0;
        for (int k = 0; k < 4; ++k) {
            std::uint8_t b = 0;
            if (!rd.Byte(b)) return damaged();
            sum |= static_cast<std::uint32_t>(b) << (8 * k);
        }
        // Compares the checksum of each known list in turn and takes the first match. Empty lists
        // are passed over, because a starting band must exist in the list chosen.
        const auto known = std::find_if(knownBands.begin(), knownBands.end(),
                                        [sum](const std::vector<Difficulty>& k) { return !k.empty() && BandsChecksum(k) == sum; });
        if (known == knownBands.end()) return Refuse("the replay code was dealt from difficulty bands this game does not have");
        s.bands = *known;
    } else {
        s.bands.resize(static_cast<std::size_t>(n));
    }
    // A list found by checksum is already complete, so the loop then gets an empty span; only a
    // spelled-out list is filled from the bytes.
    for (Difficulty& b : n == 0 ? std::span<Difficulty>() : std::span<Difficulty>(s.bands)) {
        std::uint64_t weights = 0;
        // The number of weights is bounded before the vector is sized from it.
        if (!rd.Int(b.scoreBelow, -MAX_VALUE, MAX_VALUE) || !rd.Unsigned(weights) || weights > static_cast<std::uint64_t>(MAX_SHAPE_WEIGHTS))
            return damaged();
        b.shapeRate.assign(static_cast<std::size_t>(weights), 0);
        for (int& v : b.shapeRate)
            if (!rd.Int(v, -MAX_VALUE, MAX_VALUE)) return damaged();
        if (!rd.Int(b.types, -MAX_VALUE, MAX_VALUE) || !rd.Int(b.duplicateItem, -MAX_VALUE, MAX_VALUE) ||
            !rd.Int(b.obstacleHealth, -MAX_VALUE, MAX_VALUE) || !rd.Int(b.setDefaultFromMatch, -MAX_VALUE, MAX_VALUE))
            return damaged();
    }
    // Has to follow the bands, whose count is the limit: with 3 bands only 0, 1 and 2 pass.
    if (!rd.Unsigned(n) || n >= s.bands.size()) return damaged();
    s.startBand = static_cast<int>(n);
    if (!rd.Int(s.minTilesTotal, -MAX_VALUE, MAX_VALUE) || !rd.Int(s.maxTilesTotal, -MAX_VALUE, MAX_VALUE) ||
        !rd.Int(s.obstacleInterval, -MAX_VALUE, MAX_VALUE) || !rd.Int(s.freeRotatePerMatch, -MAX_VALUE, MAX_VALUE))
        return damaged();
    // Each action takes at least 4 bits, so a count the bytes cannot hold is refused before any
    // room is made for it.
    if (!rd.Unsigned(n) || n > MAX_ACTIONS || n > body.size() * 2) return damaged();
    r.actions.resize(static_cast<std::size_t>(n));
    for (ReplayAction& a : r.actions) {
        std::uint32_t other = 0, kind = 0, slot = 0, row = 0, col = 0;
        if (!rd.Bits(other, 1)) return damaged();
        // The first bit decides the length of the rest: 10 more bits for a drop, 3 for a rotate or
        // resume.
        if (other == 0) {
            if (!rd.Bits(slot, 2) || !rd.Bits(row, 4) || !rd.Bits(col, 4)) return damaged();
            a = ReplayAction{ReplayActionKind::Drop, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(row),
                             static_cast<std::uint8_t>(col)};
            continue;
        }
        if (!rd.Bits(kind, 1) || !rd.Bits(slot, 2)) return damaged();
        a = ReplayAction{kind ? ReplayActionKind::Resume : ReplayActionKind::Rotate, static_cast<std::uint8_t>(slot), 0, 0};
        // A resume names no slot: one record, one encoding.
        if (a.kind == ReplayActionKind::Resume && slot != 0) return damaged();
    }
    // Nonzero padding or bytes left after the last action mean that the count and the content
    // disagree, so the code is refused.
    if (!rd.EndBits() || !rd.AtEnd()) return damaged();
    return ReplayDecoded{std::move(r), {}};
}

ReplayDecoded DecodeReplayCode(std::string_view code, std::span<const std::vector<Difficulty>> knownBands) {
    // The code is cut out first, so the length limit applies to it alone and not to a long link or
    // message around it.
    code = ReplayCodeFromText(code);
    if (code.empty()) return Refuse("the replay code is empty");
    if (code.size() > MAX_REPLAY_CODE_LENGTH) return Refuse("the replay code is too long");
    const auto bytes = Base64UrlDecode(code);
    if (!bytes) return Refuse("the replay code is damaged (it holds characters a code cannot)");
    return DecodeReplayBytes(*bytes, knownBands);
}

std::string WithThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // gets one at 4, then at 1. The sign is added last and so never takes part in the grouping.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string ShareResultText(int score, int moves, std::int32_t dailyDay, std::string_view pageUrl, std::string_view code) {
    std::string text = "Quillory \u2014 " + WithThousands(score) + (score == 1 ? " point" : " points") + " in " +
                       WithThousands(moves) + (moves == 1 ? " move" : " moves");
    // Day 0 is a valid daily, so only negative values leave the date out.
    if (dailyDay >= 0) text += " on the daily of " + DateTextOf(dailyDay);
    if (code.empty()) return text;
    text += "\n";
    if (pageUrl.empty()) return text + std::string(code);
    text += pageUrl;
    // A page address that already has a query gets the code as one more parameter.
    text += pageUrl.find('?') == std::string_view::npos ? "?replay=" : "&replay=";
    text += code;
    return text;
}

// The result is a view into the caller's text, which must outlive it.
std::string_view ReplayCodeFromText(std::string_view text) {
    if (const std::size_t at = text.find("replay="); at != std::string_view::npos) {
        text.remove_prefix(at + 7);
        // In a link the code ends at the next parameter, the fragment or a blank; with none of
        // these it runs to the end of the text.
        const std::size_t end = text.find_first_of("&# \t\r\n");
        if (end != std::string_view::npos) text = text.substr(0, end);
        return text;
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace Brackle::Quillory::Main
