// Star box needs, openings and rewards.
#include "session/rules/StarBoxRules.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

int ClampStarBoxIndex(int curStarBox, std::span<const int> needs) {
    if (needs.empty()) return 0;
    // The empty case has already returned, so the upper bound is at least 0, as std::clamp
    // requires.
    return std::clamp(curStarBox, 0, static_cast<int>(needs.size()) - 1);
}

int StarsNeeded(std::span<const int> needs, int curStarBox) {
    if (needs.empty()) return 0;
    return std::max(needs[static_cast<std::size_t>(ClampStarBoxIndex(curStarBox, needs))], 1);
}

bool CanOpenBox(int starCount, std::span<const int> needs, int curStarBox) {
    // The empty test is needed because StarsNeeded answers 0 there, which a count of 0 would
    // already meet.
    return !needs.empty() && starCount >= StarsNeeded(needs, curStarBox);
}

StarBoxOpening CountOpenings(int starCount, std::span<const int> needs, int curStarBox) {
    StarBoxOpening o{0, starCount, ClampStarBoxIndex(curStarBox, needs)};
    // Without boxes nothing is spent and the stars stay as they were.
    if (needs.empty()) return o;
    const int last = static_cast<int>(needs.size()) - 1;
    // The per-box loop ends quickly for the authored needs; once on the repeating last box
    // the rest is one division, so a large star count cannot stall the frame.
    while (o.curStarBox < last && o.starCount >= StarsNeeded(needs, o.curStarBox)) {
        // The price is taken before the index moves on; in the other order the next box's need
        // would be charged.
        o.starCount -= StarsNeeded(needs, o.curStarBox);
        o.curStarBox += 1;
        o.openings += 1;
    }
    if (o.curStarBox == last) {
        // StarsNeeded raises a need to at least 1, so the division below cannot be by zero.
        const int need = StarsNeeded(needs, last);
        const int more = o.starCount / need;
        o.openings += more;
        // With needs 10 and 20, 55 stars from box 0 open one box and leave 45; 45 / 20 opens two
        // more, which makes 3 openings with 5 stars left.
        o.starCount -= more * need;
    }
    return o;
}

int RollStarBoxReward(int openings) {
    int r = 0;
    // The upper end of Range is exclusive, hence the + 1. Three openings give between 9 and 21.
    for (int i = 0; i < openings; ++i)
        r += Brackle::Engine::Random::Range(STAR_BOX_REWARD_MIN, STAR_BOX_REWARD_MAX + 1);
    return r;
}

StarBoxReward OpenStarBox(int starCount, std::span<const int> needs, int curStarBox) {
    StarBoxReward r;
    r.opening = CountOpenings(starCount, needs, curStarBox);
    r.rotate = RollStarBoxReward(r.opening.openings);
    return r;
}

std::string StarBoxToastText(int starsNeeded) {
    return "Collect " + std::to_string(starsNeeded) + " stars to open box";
}

float StarBoxFill(int starCount, int starsNeeded) {
    if (starsNeeded <= 0) return 0.0f;
    // The result is not capped: 15 stars for a need of 10 give 1.5.
    return static_cast<float>(starCount) / static_cast<float>(starsNeeded);
}

float RewardIconX(int k, int n, float offsetX) {
    // The row is centred on 0: with offsetX 100, three icons sit at -100, 0 and 100, two at -50
    // and 50.
    return offsetX * (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f);
}

}  // namespace Brackle::Quillory::Main
