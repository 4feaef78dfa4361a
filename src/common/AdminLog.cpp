#include "common/AdminLog.h"

namespace Brackle::Log {

void HSLogContext::Write(Brackle::Engine::LogType type, const std::string& line) {
    Brackle::Engine::Logger::Get().DefaultHandler().Write(type, line);
}

const std::string& AdminLog::Tag() {
    static const std::string tag = "<color=white>AD</color>";
    return tag;
}

void AdminLog::LogError(std::string_view message) {
    Brackle::Engine::Logger::Get().Log(Brackle::Engine::LogType::Error, Tag(), message);
}

}  // namespace Brackle::Log
