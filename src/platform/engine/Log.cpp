/*
 * Carries log lines from the Debug functions through the one Logger to a handler and any
 * listeners. Both Logger::Log overloads end in Emit, which drops types below the minimum, then
 * writes to the set handler or the default one, and calls the listeners in the order they were
 * added. LogCapture is such a listener and stores lines under its own mutex. StderrLogHandler does
 * its own escaping, so listeners receive the line unescaped.
 */
#include "platform/engine/Log.h"

#include <cstdint>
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

namespace {

// Code points that are valid but move the cursor or reorder what a terminal shows.
bool IsControlCodePoint(std::uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// Bytes of the printable UTF-8 character that starts text[i], or 0 when there is none.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Newline and tab count as unprintable too, so a message with line breaks stays on one
    // terminal line, showing \x0a.
    if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte sequences need no
    // overlong check below.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (len > text.size() - i) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto n = static_cast<unsigned char>(text[i + k]);
        if ((n & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        cp = (cp << 6) | (n & 0x3Fu);
    }
    // Refuses a character spelled with more bytes than it needs, such as E0 80 AF for the slash
    // 0x2F.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool outOfRange = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
    if (overlong || outOfRange || IsControlCodePoint(cp)) return 0;
    return len;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t n = PrintableSequence(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // One byte at a time: a broken sequence's next byte may start a good one, and a control
        // character's continuation bytes are escaped on their own turn.
        const auto b = static_cast<unsigned char>(text[i++]);
        // U+0085, stored as C2 85, comes out as \xc2\x85 over two turns of the loop.
        out.append("\\x").push_back(HEX[b >> 4]);
        out.push_back(HEX[b & 0x0F]);
    }
    return out;
}

void StderrLogHandler::Write(LogType type, const std::string& line) {
    // A line may carry a file's bytes: no escape sequence, bell or NUL reaches the terminal.
    const std::string text = PrintableText(line);
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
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
    // Null brings back the default handler. The pointer is not owned, so the handler must outlive
    // its use here.
    handler = h;
}

int Logger::AddListener(Listener listener) {
    std::lock_guard lock(mutex);
    listeners.emplace_back(nextListenerId, std::move(listener));
    // Returns the id just stored, then moves on, so a removed listener's id is not handed to the
    // next one.
    return nextListenerId++;
}

void Logger::RemoveListener(int id) {
    std::lock_guard lock(mutex);
    std::erase_if(listeners, [id](const auto& p) { return p.first == id; });
}

void Logger::Emit(LogType type, const std::string& line) {
    // Relies on the numeric order of LogType. A dropped line reaches no listener either, so a
    // LogCapture does not see it.
    if (static_cast<int>(type) < static_cast<int>(minimum)) return;
    // Held until the last listener returns, so RemoveListener on another thread waits for calls in
    // progress.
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
    // The listener holds this object's address, so the destructor must unregister it before the
    // members go away.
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
    // The copy is made before the lock is released, so the caller can read it while logging goes
    // on.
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
