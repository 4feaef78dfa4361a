#pragma once
// The game's shared log sink: every line goes out through the engine's logger at the level it
// is (a timing or a step is a plain line, a failure an error), tagged "<color=white>AD</color>",
// as the tag, ": " and the message.
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace Brackle::Log {

// The console sink: forwards to the engine's default log handler with the rich-text tags
// taken out (StringUtils::StripHTML); listeners of the logger still get each line as written.
class HSLogContext final : public Brackle::Engine::ILogHandler {
public:
    void Write(Brackle::Engine::LogType type, const std::string& line) override;
};

class AdminLog {
public:
    static void LogError(std::string_view message);
    static void LogWarning(std::string_view message);
    static void Log(std::string_view message);
    // "<color=white>AD</color>"
    static const std::string& Tag();
};

}  // namespace Brackle::Log
