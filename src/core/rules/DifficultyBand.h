#pragma once
// A difficulty band: what the tray builds pieces from while the score stays within it.
#include <vector>

namespace Brackle::Quillory::Main {

struct Difficulty {
    int scoreBelow = 0;                 // applies while score <= this; -1 = no upper limit
    std::vector<int> shapeRate{0, 0, 0, 0};  // weights of piece sizes 1..4
    int types = 0;
    int duplicateItem = 2;
    int obstacleHealth = 0;
    int setDefaultFromMatch = 0;        // starting band from this many games on; 0 = never
    friend bool operator==(const Difficulty&, const Difficulty&) = default;
};

}  // namespace Brackle::Quillory::Main
