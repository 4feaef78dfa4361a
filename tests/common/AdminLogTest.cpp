// The console sink: rich-text tags are for the game's own log viewer, not for a terminal.
#include <gtest/gtest.h>

#include "common/AdminLog.h"

using namespace Brackle::Engine;

namespace {

TEST(HSLogContext, ConsoleLosesTheTagsAndTheRecordedLogKeepsThem) {
    Brackle::Log::HSLogContext console;
    Logger::Get().SetHandler(&console);
    LogCapture recorded;
    testing::internal::CaptureStderr();
    Brackle::Log::AdminLog::LogError("Time Show Splash = <b>1.5</b> s, a<b and 2 > 1");
    const std::string shown = testing::internal::GetCapturedStderr();
    Logger::Get().SetHandler(nullptr);
    EXPECT_EQ(shown, "[Error] AD: Time Show Splash = 1.5 s, a<b and 2 > 1\n");
    EXPECT_EQ(recorded.Lines(), (std::vector<std::string>{"<color=white>AD</color>: Time Show Splash = <b>1.5</b> s, a<b and 2 > 1"}));
}

}  // namespace
