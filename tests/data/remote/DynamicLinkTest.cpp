/*
 * Checks how a received link is taken apart and reported. GetParamVal cuts one parameter out of
 * the text, and ProcessDynamicLink uses the type to choose which parameter becomes the value, then
 * makes one call to the analytics sink and writes two log lines. A recording sink and a log
 * capture stand in for the real receivers, so both results can be compared exactly.
 */
#include <gtest/gtest.h>

#include "data/remote/DynamicLink.h"
#include "platform/engine/Log.h"

using namespace Brackle::Quillory::Main;
using namespace Brackle::Quillory::Main::DynamicLink;

namespace {

// Keeps each report in order, so a test can check the number of calls as well as their contents.
struct RecordingSink : IAnalyticsSink {
    struct Call {
        std::string link, type, value, campaign, adGroup;
    };
    std::vector<Call> calls;
    void LogDynamicLink(const std::string& link, const std::string& type, const std::string& value,
                        const std::string& campaign, const std::string& adGroup) override {
        calls.push_back({link, type, value, campaign, adGroup});
    }
};

TEST(DynamicLink, GetParamVal) {
    // Parameters are separated by a question mark, not an ampersand:
    // type=ads&campaign=c1?utm_adgroup=g gives ads&campaign=c1. A missing key and a key with
    // nothing after it both give empty text.
    const struct {
        const char* txt;
        const char* key;
        const char* expected;
    } cases[] = {
        {"https://x.app/?type=ads?campaign=c1", "type", "ads"},
        {"https://x.app/?type=ads&campaign=c1", "type", "ads&campaign=c1"},
        {"https://x.app/?type=ads&campaign=c1?utm_adgroup=g", "type", "ads&campaign=c1"},
        {"https://x.app/?campaign=c1", "type", ""},
        {"https://x.app/?type=", "type", ""},
        {"https://x.app/?type=a?type=b", "type", "a"},
        {"https://x.app/?type=atype=b", "type", "a"},  // the second occurrence ends the first piece
        {"https://x.app/?subtype=gift", "type", "gift"},  // a key is found inside a longer name too
    };
    for (const auto& c : cases) EXPECT_EQ(GetParamVal(c.txt, c.key), c.expected) << c.txt;
}

TEST(DynamicLink, ValueFollowsTheType) {
    // The value comes from refererId for referFriend, streamerId for streamerGift and campaign for
    // ads; another type gets none, even if refererId is present. The campaign column is filled
    // from utm_campaign, so campaign=spring appears only as the value. An encoded %3D must count
    // as an equals sign.
    const struct {
        const char* url;
        const char* type;
        const char* value;
        const char* campaign;
        const char* adGroup;
    } cases[] = {
        {"https://x.app/?type=referFriend?refererId=u42", "referFriend", "u42", "", ""},
        {"https://x.app/?type=streamerGift?streamerId=s7", "streamerGift", "s7", "", ""},
        {"https://x.app/?type=ads?campaign=spring?utm_adgroup=g1", "ads", "spring", "", "g1"},
        {"https://x.app/?type=other?refererId=u42", "other", "", "", ""},
        {"https://x.app/?utm_campaign=winter?utm_adgroup=g2", "", "", "winter", "g2"},
        {"https://x.app/?type%3DreferFriend?refererId%3Du42", "referFriend", "u42", "", ""},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        ProcessDynamicLink(c.url, sink);
        // A link with an unknown or absent type is still reported once. Stopping here also
        // protects the index below when nothing was recorded.
        ASSERT_EQ(sink.calls.size(), 1u) << c.url;
        const auto& call = sink.calls[0];
        EXPECT_EQ(call.type, c.type) << c.url;
        EXPECT_EQ(call.value, c.value) << c.url;
        EXPECT_EQ(call.campaign, c.campaign) << c.url;
        EXPECT_EQ(call.adGroup, c.adGroup) << c.url;
        EXPECT_EQ(call.link.find("%3D"), std::string::npos);
    }
}

TEST(DynamicLink, LogLinesCarryTheLinkWithControlCharactersEscaped) {
    Brackle::Engine::LogCapture log;
    RecordingSink sink;
    // The bytes C2 85 encode a control character and must be escaped, while C3 A9 is a printable
    // letter and stays. The {0} must come through unchanged, not be taken as a format placeholder.
    ProcessDynamicLink("https://x.app/?utm_campaign=w\n[Error] fake\x1b[31m\xC2\x85?x={0}\xC3\xA9", sink);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "-------------------------- Received dynamic link https://x.app/?utm_campaign=w\\x0a[Error] "
              "fake\\x1b[31m\\xc2\\x85?x={0}\xC3\xA9");  // é stays
    // The campaign ends at the next question mark, so x={0} is missing from this line.
    EXPECT_EQ(lines[1], "ProcessDynamicLink campain = w\\x0a[Error] fake\\x1b[31m\\xc2\\x85");
}

}  // namespace
