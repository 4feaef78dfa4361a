#pragma once
// The engine's logger: every line goes through one handler (stderr by default) and is
// offered to listeners, so tests and the simulator can read what was written.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Brackle::Engine {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType type);

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    // `line` is the text as written: "tag: message" when a tag is given, else the message.
    virtual void Write(LogType type, const std::string& line) = 0;
};

// Text from outside (files, links) made safe for a log line or a terminal: printable UTF-8
// stays as it is; every byte of a control character (C0, DEL, C1, bidirectional and line
// separators) or of an invalid or overlong UTF-8 sequence becomes "\xNN". The result is
// printable, so escaping it again changes nothing.
std::string PrintableText(std::string_view text);

// Writes to standard error, each line printable (PrintableText); the handler in force when
// nothing else is set.
class StderrLogHandler final : public ILogHandler {
public:
    void Write(LogType type, const std::string& line) override;
};

class Logger {
public:
    static Logger& Get();

    void Log(LogType type, std::string_view message);
    void Log(LogType type, std::string_view tag, std::string_view message);

    // Replaces the handler (nullptr restores the default). Not owned.
    void SetHandler(ILogHandler* handler);
    ILogHandler& DefaultHandler() { return defaultHandler; }

    // Listeners see every line after the handler; they may be called from any thread.
    using Listener = std::function<void(LogType, const std::string&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Lines below this level are dropped (tests silence noise with it).
    void SetMinimumLevel(LogType level) { minimum = level; }

private:
    Logger() = default;
    void Emit(LogType type, const std::string& line);

    std::recursive_mutex mutex;
    StderrLogHandler defaultHandler;
    ILogHandler* handler = nullptr;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListenerId = 1;
    LogType minimum = LogType::Log;
};

// Unity-style shorthands used throughout the game.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(const std::exception& e);
}  // namespace Debug

// Collects log lines while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    std::vector<std::pair<LogType, std::string>> Entries() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<std::pair<LogType, std::string>> entries;
    int id = 0;
};

}  // namespace Brackle::Engine
