// Band list choice, starting band and band progression.
#include "session/rules/Difficulty.h"

#include <algorithm>
#include <stdexcept>

namespace Brackle::Quillory::Main {

const char* DifficultyTypeName(DifficultyType t) {
    switch (t) {
        case DifficultyType::Easy: return "Easy";
        case DifficultyType::Normal: return "Normal";
        case DifficultyType::Hard: return "Hard";
        case DifficultyType::ForceNormalDiffVer19: return "ForceNormalDiffVer19";
    }
    // Reached only for a value cast from outside the enumerators.
    return "Normal";
}

DifficultyChoice LoadDifficultyData(bool firstFiveMatchEasy, bool autoLevel, int matchCount, int prevScore) {
    DifficultyChoice c;
    // The easy rule is tested first and wins over the automatic one: matchCount 5 is still easy, 6
    // goes on to autoLevel.
    if (firstFiveMatchEasy && matchCount < FIRST_EASY_MATCHES + 1) {
        c.diffType = DifficultyType::Easy;
        c.fiveMatchActivate = true;
    } else if (autoLevel) {
        c.autoDiffActivate = true;
        // A previous score of exactly 300 stays Easy; 301 gives Normal.
        c.diffType = prevScore > AUTO_LEVEL_NORMAL_ABOVE ? DifficultyType::Normal : DifficultyType::Easy;
    }
    return c;
}

int SetDiffIndex(bool levelFromMatchNumber, std::span<const Difficulty> bands, int matchCount) {
    int index = 0;
    if (!levelFromMatchNumber) return index;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int from = bands[i].setDefaultFromMatch;
        // There is no break, so the last match in list order wins. With values 0, 3, 10 and
        // matchCount 5 the result is index 1.
        if (from != 0 && from <= matchCount) index = static_cast<int>(i);
    }
    return index;
}

namespace {
int ClampIndex(std::span<const Difficulty> bands, int index) {
    // An empty list has to stop here, because std::clamp needs its upper bound not to be below the
    // lower one.
    if (bands.empty()) throw std::out_of_range("Difficulty: empty band list");
    return std::clamp(index, 0, static_cast<int>(bands.size()) - 1);
}
}  // namespace

int GetDifficultyIndex(std::span<const Difficulty> bands, int curDifficultyIndex, int score) {
    const int i = ClampIndex(bands, curDifficultyIndex);
    if (BandHolds(bands[static_cast<std::size_t>(i)], score)) return i;
    // With limits 100, 200, -1 and score 250, a call at index 0 gives 1 and the following call
    // gives 2.
    return std::min(i + 1, static_cast<int>(bands.size()) - 1);
}

int FirstHoldingBandFrom(std::span<const Difficulty> bands, int from, int score) {
    int i = ClampIndex(bands, from);
    while (i + 1 < static_cast<int>(bands.size()) && !BandHolds(bands[static_cast<std::size_t>(i)], score)) ++i;
    // The same list and score give 2 in a single call here.
    return i;
}

}  // namespace Brackle::Quillory::Main
