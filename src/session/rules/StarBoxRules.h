#pragma once
// Star box openings: which box the collected stars are counted against, how many boxes a star
// total pays for (the last box repeats once reached), and the rotation reward of an opening.
#include <span>
#include <string>

namespace Brackle::Quillory::Main {

inline constexpr int STAR_BOX_REWARD_MIN = 3;  // per opening, both ends included
inline constexpr int STAR_BOX_REWARD_MAX = 7;

// min(value, last index), and never below 0; 0 for an empty list.
int ClampStarBoxIndex(int curStarBox, std::span<const int> starBoxStarsNeed);

// Stars needed for box `curStarBox` (clamped). A need below 1 counts as 1, so every opening
// costs stars. 0 when there are no boxes.
int StarsNeeded(std::span<const int> starBoxStarsNeed, int curStarBox);

bool CanOpenBox(int starCount, std::span<const int> starBoxStarsNeed, int curStarBox);

struct StarBoxOpening {
    int openings = 0;
    int starCount = 0;   // stars left on the box reached
    int curStarBox = 0;  // box reached
};
// How many boxes `starCount` pays for, from `curStarBox` on, and where that leaves the count.
StarBoxOpening CountOpenings(int starCount, std::span<const int> starBoxStarsNeed, int curStarBox);

// Reward R of `openings` openings: one draw from 3..7 per opening.
int RollStarBoxReward(int openings);

struct StarBoxReward {
    StarBoxOpening opening;
    int rotate = 0;  // R
};
// OpenStarBox: every box the stars pay for, and the rolled reward.
StarBoxReward OpenStarBox(int starCount, std::span<const int> starBoxStarsNeed, int curStarBox);

// "Collect 10 stars to open box"
std::string StarBoxToastText(int starsNeeded);

// Progress bar fill: value / need (0 without a need).
float StarBoxFill(int starCount, int starsNeeded);

// x of reward icon k of n in the popup's row.
float RewardIconX(int k, int n, float offsetX);

}  // namespace Brackle::Quillory::Main
