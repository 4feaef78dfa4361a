/*
 * Sends tagged lines to the engine's logger as errors, warnings or plain lines, and supplies a
 * console handler that strips rich-text tags before passing each line to the default handler.
 */
#include "common/AdminLog.h"

#include "common/StringUtils.h"

namespace Brackle::Log {

void HSLogContext::Write(Brackle::Engine::LogType type, const std::string& line) {
    // A terminal does not draw rich text: the tags would only be noise there.
    Brackle::Engine::Logger::Get().DefaultHandler().Write(type, Brackle::Quillory::Main::StringUtils::StripHTML(line));
}

const std::string& AdminLog::Tag() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::string tag = "<color=white>AD</color>";
    return tag;
}

void AdminLog::LogError(std::string_view message) {
    Brackle::Engine::Logger::Get().Log(Brackle::Engine::LogType::Error, Tag(), message);
}

void AdminLog::LogWarning(std::string_view message) {
    Brackle::Engine::Logger::Get().Log(Brackle::Engine::LogType::Warning, Tag(), message);
}

void AdminLog::Log(std::string_view message) {
    Brackle::Engine::Logger::Get().Log(Brackle::Engine::LogType::Log, Tag(), message);
}

}  // namespace Brackle::Log
