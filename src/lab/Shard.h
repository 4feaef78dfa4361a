#pragma once
// Splitting a run's games over machines: shard I of N plays one contiguous slice of the game
// numbers, so the shards' rows laid end to end in shard order are the whole run's rows.
#include <optional>
#include <string_view>

namespace Brackle::Quillory::Lab {

struct Shard {
    int index = 1;  // 1-based
    int count = 1;
    friend bool operator==(const Shard&, const Shard&) = default;
};

// "I/N" with 1 <= I <= N; nullopt for anything else.
std::optional<Shard> ParseShard(std::string_view text);

struct GameRange {
    int begin = 0;  // first game number of the slice
    int end = 0;    // one past the last
    int Count() const { return end - begin; }
};

// The slice of games 0 .. games-1 that shard plays; the slices of 1/N .. N/N cover every game
// once, in order, and differ in size by at most one.
GameRange ShardRange(int games, Shard shard);

}  // namespace Brackle::Quillory::Lab
