#include "platform/engine/Log.h"

#include <cstdio>
#include <exception>

namespace Brackle::Engine {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void StderrLogHandler::Write(LogType type, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), line.c_str());
}

Logger& Logger::Get() {
    static Logger logger;
    return logger;
}

void Logger::Log(LogType type, std::string_view message) { Emit(type, std::string(message)); }

void Logger::Log(LogType type, std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + 2 + message.size());
    line.append(tag).append(": ").append(message);
    Emit(type, line);
}

void Logger::SetHandler(ILogHandler* h) {
    std::lock_guard lock(mutex);
    handler = h;
}

int Logger::AddListener(Listener listener) {
    std::lock_guard lock(mutex);
    listeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void Logger::RemoveListener(int id) {
    std::lock_guard lock(mutex);
    std::erase_if(listeners, [id](const auto& p) { return p.first == id; });
}

void Logger::Emit(LogType type, const std::string& line) {
    if (static_cast<int>(type) < static_cast<int>(minimum)) return;
    std::lock_guard lock(mutex);
    (handler ? *handler : static_cast<ILogHandler&>(defaultHandler)).Write(type, line);
    for (auto& [id, listener] : listeners) listener(type, line);
}

namespace Debug {
void Log(std::string_view message) { Logger::Get().Log(LogType::Log, message); }
void LogWarning(std::string_view message) { Logger::Get().Log(LogType::Warning, message); }
void LogError(std::string_view message) { Logger::Get().Log(LogType::Error, message); }
void LogException(const std::exception& e) { Logger::Get().Log(LogType::Exception, e.what()); }
}  // namespace Debug

LogCapture::LogCapture() {
    id = Logger::Get().AddListener([this](LogType type, const std::string& line) {
        std::lock_guard lock(mutex);
        entries.emplace_back(type, line);
    });
}

LogCapture::~LogCapture() { Logger::Get().RemoveListener(id); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.second);
    return out;
}

std::vector<std::pair<LogType, std::string>> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (auto& e : entries)
        if (e.second.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace Brackle::Engine
