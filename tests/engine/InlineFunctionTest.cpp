// The in-place callable: every capture is made, copied and destroyed exactly as often as a
// std::function would, whether it lives inside the callable or (too big) on the heap.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "platform/engine/InlineFunction.h"

namespace Brackle::Engine {
namespace {

using Callback = InlineFunction<int()>;

// Counts the live copies of a capture and the calls made through any of them.
struct Census {
    int live = 0;
    int calls = 0;
};

template <std::size_t Padding>
struct Counted {
    Census* census;
    std::array<char, Padding> padding{};
    explicit Counted(Census* c) : census(c) { ++census->live; }
    Counted(const Counted& o) : census(o.census), padding(o.padding) { ++census->live; }
    Counted(Counted&& o) noexcept : census(o.census), padding(o.padding) { ++census->live; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --census->live; }
    int operator()() const { return ++census->calls; }
};

template <class T>
class InlineFunctionTest : public ::testing::Test {};
// One that fits in place, one that must go to the heap.
using Sizes = ::testing::Types<Counted<8>, Counted<200>>;
TYPED_TEST_SUITE(InlineFunctionTest, Sizes);

TYPED_TEST(InlineFunctionTest, CopiesMovesAndResetsKeepEveryCaptureCountedOnce) {
    EXPECT_EQ(Callback::FitsInline<TypeParam>(), sizeof(TypeParam) <= 48);
    Census census;
    {
        Callback a{TypeParam(&census)};
        EXPECT_EQ(census.live, 1);
        EXPECT_EQ(a(), 1);

        Callback b = a;  // a copy has its own capture
        EXPECT_EQ(census.live, 2);
        EXPECT_EQ(b(), 2);

        Callback c = std::move(a);  // a move hands the capture over
        EXPECT_FALSE(a);
        EXPECT_EQ(census.live, 2);
        EXPECT_EQ(c(), 3);

        b = c;  // the old capture of b goes, a copy of c's comes
        EXPECT_EQ(census.live, 2);
        Callback& same = b;
        b = std::move(same);  // a move onto itself keeps it
        EXPECT_TRUE(b);
        EXPECT_EQ(census.live, 2);
        c = std::move(b);
        EXPECT_EQ(census.live, 1);
        EXPECT_EQ(c(), 4);

        c = nullptr;
        EXPECT_FALSE(c);
        EXPECT_EQ(census.live, 0);
        EXPECT_THROW(c(), std::bad_function_call);

        Callback d{TypeParam(&census)};
        d.Reset();
        d.Reset();
        EXPECT_EQ(census.live, 0);
        Callback e{TypeParam(&census)};  // destroyed at the end of the scope
    }
    EXPECT_EQ(census.live, 0);
    EXPECT_EQ(census.calls, 4);
}

TEST(InlineFunction, EmptyFunctionsAndNullPointersMakeAnEmptyCallable) {
    EXPECT_FALSE(Callback(std::function<int()>{}));
    int (*none)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_EQ(Callback(std::function<int()>([] { return 7; }))(), 7);
    EXPECT_EQ(Callback(+[] { return 8; })(), 8);
}

}  // namespace
}  // namespace Brackle::Engine
