/*
 * Checks small list and text helpers: key lookup by value, shuffling and the stripping of
 * characters from names. The shuffle cases fix the shared random generator with a seed and reseed
 * it at the end, so later tests do not inherit the sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/Helper.h"
#include "common/Utils.h"
#include "platform/engine/Clock.h"

using namespace Brackle::Quillory::Main;
namespace Random = Brackle::Engine::Random;

namespace {

TEST(Utils, KeyByValueGivesTheFirstKeyInEnumerationOrder) {
    std::map<std::string, int> sorted{{"b", 2}, {"a", 2}, {"c", 3}};
    EXPECT_EQ(Utils::KeyByValue(sorted, 2), "a");
    EXPECT_EQ(Utils::KeyByValue(sorted, 9), "");
    std::vector<std::pair<int, std::string>> ordered{{7, "x"}, {3, "y"}, {5, "x"}};
    EXPECT_EQ(Utils::KeyByValue(ordered, std::string("x")), 7);
    // A miss returns the default key, an empty string or 0, which a caller cannot tell from a real
    // key of that value.
    EXPECT_EQ(Utils::KeyByValue(ordered, std::string("none")), 0);
}

TEST(Utils, ShuffleOfFewerThanTwoElementsDrawsNothing) {
    Random::Seed(1234);
    const int expected = Random::Range(0, 1 << 30);

    // The same seed gives the same first number, so the draw at the end matches only if neither
    // shuffle used one up.
    Random::Seed(1234);
    std::vector<int> empty;
    std::vector<int> one{9};
    Utils::Shuffle(empty);
    Utils::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(Random::Range(0, 1 << 30), expected);
    Random::Reseed();
}

TEST(Utils, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    Random::Seed(99);
    std::vector<std::vector<char>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<char> v{'a', 'b', 'c'};
        Utils::Shuffle(v);
        std::vector<char> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<char>{'a', 'b', 'c'}));
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    // Three elements have 3! = 6 orders.
    EXPECT_EQ(seen.size(), 6u);
    Random::Reseed();
}

TEST(Helper, RemoveSpecialCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Player_1.name", "Player_1.name"},
        {"a b-c!d", "abcd"},
        {"caf\xC3\xA9 #1", "caf1"},  // non-ASCII letters go too
        {"", ""},
        {"!!!", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Helper::RemoveSpecialCharacters(c.in), c.out) << c.in;
}

}  // namespace
