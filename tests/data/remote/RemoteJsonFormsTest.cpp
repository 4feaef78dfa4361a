/*
 * Checks how three remote config values are read from and written to JSON: the available versions,
 * the ad flags and the difficulty bands. FromJson gives an empty result for a text it refuses, and
 * the flags and bands also have to survive being written and read again. They differ in
 * strictness: a version object may lack its list, the flags need all their booleans, and a band
 * may leave members out, yet one bad member refuses the whole document.
 */
#include <gtest/gtest.h>

#include "data/remote/AdsFlagsConfig.h"
#include "data/remote/AvailableVersionsData.h"
#include "data/remote/DifficultiesJSon.h"

using namespace Brackle::Quillory::Main;

namespace {

TEST(AvailableVersionsData, CheckForceUpdate) {
    using List = std::optional<std::vector<std::string>>;
    const struct {
        // An absent list and an empty one both force nothing, so a missing answer cannot lock
        // players out. An update is forced only when the list has entries and none of them equals
        // the version, as with 1.0.5 against 1.0.4.
        List list;
        const char* version;
        bool forced;
    } cases[] = {
        {std::nullopt, "1.0.4", false},
        {List{std::vector<std::string>{}}, "1.0.4", false},
        {List{std::vector<std::string>{"1.0.5"}}, "1.0.4", true},
        {List{std::vector<std::string>{"1.0.3", "1.0.4"}}, "1.0.4", false},
        {List{std::vector<std::string>{"1.0.4 "}}, "1.0.4", true},  // compared exactly
    };
    for (const auto& c : cases) {
        AvailableVersionsData data{c.list};
        EXPECT_EQ(data.CheckForceUpdate(c.version), c.forced) << data.ToJson();
    }
}

TEST(AvailableVersionsData, JsonForm) {
    auto d = AvailableVersionsData::FromJson(R"({"listVersions":["1.0.3","1.0.4"]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->listVersions, (std::vector<std::string>{"1.0.3", "1.0.4"}));
    // An object without a list is still a valid value: the parse succeeds and leaves the optional
    // empty, unlike the refused texts below, which yield no value at all.
    for (const char* noList : {"{}", R"({"listVersions":null})", R"({"other":1})"}) {
        auto n = AvailableVersionsData::FromJson(noList);
        ASSERT_TRUE(n) << noList;
        EXPECT_FALSE(n->listVersions) << noList;
    }
    for (const char* bad : {"", "[]", R"({"listVersions":"1.0.4"})", R"({"listVersions":[1]})", "{"})
        EXPECT_FALSE(AvailableVersionsData::FromJson(bad)) << bad;
    // An absent list is written as an empty one, so the two cannot be told apart after a round
    // trip. CheckForceUpdate treats them alike.
    EXPECT_EQ(AvailableVersionsData{}.ToJson(), R"({"listVersions":[]})");
}

TEST(AdsFlagsConfig, JsonFormNeedsAllThreeBooleans) {
    auto f = AdsFlagsConfig::FromJson(R"({"showBanner":false,"showInterstitial":true,"showReward":false})");
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, AdsFlagsConfig(false, true, false));
    // Only showInterstitial is true in this text, so the answer here can come from neither the
    // banner flag nor the reward flag.
    EXPECT_TRUE(f->IsCanLoadCommonForceAd());
    EXPECT_FALSE(f->IsCanLoadCommonBannerAd());
    // Compares two optionals, so this also fails if the written text is refused.
    EXPECT_EQ(AdsFlagsConfig::FromJson(f->ToJson()), f);
    // Nothing is converted: 1 and "true" are refused as booleans here, although a plain boolean
    // key of the remote config does accept its value as text.
    for (const char* bad : {"", "{}", R"({"showBanner":true,"showInterstitial":true})",
                            R"({"showBanner":1,"showInterstitial":true,"showReward":true})",
                            R"({"showBanner":"true","showInterstitial":true,"showReward":true})", "[true,true,true]"})
        EXPECT_FALSE(AdsFlagsConfig::FromJson(bad)) << bad;
}

TEST(DifficultiesJSon, ReadsBandsAndWritesThemBack) {
    const char* text =
        R"({"difficultiesData":[)"
        R"({"scoreBelow":300,"shapeRate":[1,2,3,4],"types":4,"duplicateItem":2,"obstacleHealth":0,"setDefaultFromMatch":0},)"
        R"({"scoreBelow":-1,"types":5})"
        R"(]})";
    auto d = DifficultiesJSon::FromJson(text);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->difficultiesData.size(), 2u);
    const Difficulty& a = d->difficultiesData[0];
    EXPECT_EQ(a.scoreBelow, 300);
    EXPECT_EQ(a.shapeRate, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.types, 4);
    const Difficulty& b = d->difficultiesData[1];  // members left out keep the band defaults
    EXPECT_EQ(b.scoreBelow, -1);
    EXPECT_EQ(b.types, 5);
    EXPECT_EQ(b.duplicateItem, 2);
    EXPECT_EQ(b.shapeRate, (std::vector<int>{0, 0, 0, 0}));

    // The two written forms are compared with each other and not with the source text, whose
    // second band leaves members out.
    auto again = DifficultiesJSon::FromJson(d->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToJson(), d->ToJson());
    // rfind from position 0 can match only at the very start, so this is a prefix test. It pins
    // the order in which the members are written.
    EXPECT_EQ(d->ToJson().rfind(R"({"difficultiesData":[{"scoreBelow":300,"shapeRate":[1,2,3,4],"types":4,)", 0), 0u);
    EXPECT_EQ(DifficultiesJSon{}.ToJson(), R"({"difficultiesData":[]})");
}

TEST(DifficultiesJSon, MalformedTextsAreRefusedWhole) {
    // One bad band is enough, as in the pair where the second has null for its types. 4294967296
    // is 2 to the power of 32 and would become 0 if it were cut to 32 bits. A duplicateItem of -1
    // is refused although scoreBelow accepts -1, and shapeRate with three entries is refused where
    // four are read.
    for (const char* bad : {
             "", "{", "[]", "{}", R"({"difficultiesData":{}})", R"({"difficultiesData":[1]})",
             R"({"difficultiesData":[{"types":"4"}]})", R"({"difficultiesData":[{"types":4.5}]})",
             R"({"difficultiesData":[{"types":4294967296}]})", R"({"difficultiesData":[{"shapeRate":[1,2,3]}]})",
             R"({"difficultiesData":[{"shapeRate":[1,2,3,"4"]}]})",
             R"({"difficultiesData":[{"types":4},{"types":null}]})",
             // Within 32 bits but far beyond any band: the piece's kind list would be huge.
             R"({"difficultiesData":[{"types":2147483647,"duplicateItem":2147483647}]})",
             R"({"difficultiesData":[{"types":100}]})", R"({"difficultiesData":[{"duplicateItem":-1}]})",
             R"({"difficultiesData":[{"obstacleHealth":-2147483648}]})",
             R"({"difficultiesData":[{"obstacleHealth":100}]})"})
        EXPECT_FALSE(DifficultiesJSon::FromJson(bad)) << bad;
}

}  // namespace
