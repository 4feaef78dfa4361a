/*
 * Parses an I/N argument strictly and turns it into a half-open range of game numbers, with
 * neighbouring shards computing the same edge between them.
 */
#include "lab/Shard.h"

#include <charconv>

namespace Brackle::Quillory::Lab {

namespace {

std::optional<int> PositiveInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "3x" is caught by the end check.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < 1) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto i = PositiveInt(text.substr(0, slash));
    const auto n = PositiveInt(text.substr(slash + 1));
    if (!i || !n || *i > *n) return std::nullopt;
    return Shard{*i, *n};
}

GameRange ShardRange(int games, Shard shard) {
    // Multiplied as long long, since games * k can pass the int range; 10 games over 3 shards give
    // the edges 0, 3, 6, 10.
    auto edge = [&](int k) { return static_cast<int>(static_cast<long long>(games) * k / shard.count); };
    return {edge(shard.index - 1), edge(shard.index)};
}

}  // namespace Brackle::Quillory::Lab
