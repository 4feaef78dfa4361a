// Log text from outside: escaped for the log and the terminal, whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

using namespace Brackle::Engine;
using namespace std::string_literals;

namespace {

TEST(PrintableText, EscapesEverythingButPrintableUtf8) {
    const struct {
        const char* name;
        // std::string rather than a plain pointer, because a case holds a NUL: "cut\0here"s keeps
        // all 8 characters. Inputs such as "\x9B" "31m" are split because a hex escape would
        // otherwise swallow the digits after it.
        std::string in, out;
    } cases[] = {
        {"printable ASCII", "Load Data: a-b_c ~{}[]\\", "Load Data: a-b_c ~{}[]\\"},
        {"printable UTF-8", "caf\xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
        {"escape sequence, bell, backspace", "a\x1b[31mb\x07\x08", "a\\x1b[31mb\\x07\\x08"},
        {"NUL and what follows", "cut\0here"s, "cut\\x00here"},
        {"line breaks and tab", "a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"DEL", "a\x7F", "a\\x7f"},
        {"C1 control (CSI)", "a\xC2\x9B" "31m", "a\\xc2\\x9b31m"},
        {"bidirectional override", "a\xE2\x80\xAE" "b", "a\\xe2\\x80\\xaeb"},
        {"stray bytes", "\xFF\x80" "a\xC3", "\\xff\\x80a\\xc3"},
        {"cut-off sequence before a good one", "\xE6\xBC" "\xC3\xA9", "\\xe6\\xbc\xC3\xA9"},
        {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"overlong three bytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableText(c.in), c.out);
        // Holds because a backslash is printable and passes unchanged, so an escape already
        // written reads as ordinary text.
        EXPECT_EQ(PrintableText(c.out), c.out);  // escaping twice changes nothing
    }
}

TEST(StderrLogHandler, WritesTheWholeLineEscaped) {
    StderrLogHandler handler;
    // Capturing has to start before Write, or the line would go to the real stderr.
    testing::internal::CaptureStderr();
    handler.Write(LogType::Error, "record is of class \"X\x1b]0;t\x07\0rest\""s);
    // The text after the NUL is written too, and the one raw newline is the handler's own line
    // end.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Error] record is of class \"X\\x1b]0;t\\x07\\x00rest\"\n");
}

}  // namespace
