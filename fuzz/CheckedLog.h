#pragma once
// The log of a fuzz run: every line is counted and must be printable, whatever the input was.
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"

namespace FuzzCheck {

struct PrintableLog : Brackle::Engine::ILogHandler {
    int lines = 0;
    void Write(Brackle::Engine::LogType, const std::string& line) override {
        ++lines;
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7F) std::abort();
    }
};

// The process's log, installed on first use.
inline PrintableLog& Log() {
    static PrintableLog handler;
    static const bool installed = (Brackle::Engine::Logger::Get().SetHandler(&handler), true);
    (void)installed;
    return handler;
}

}  // namespace FuzzCheck
