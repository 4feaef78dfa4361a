// The records tool as its users run it: dump, write back, and its answers to bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "RecordTestUtil.h"
#include "data/nrbf/NrbfWriter.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

const std::string TOOL = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-records";

// Runs the tool through the shell with its output discarded and returns the exit status, or -1 if
// the shell itself did not exit normally. A tool killed by a signal shows as -1 or as a shell code
// above 128, so it cannot pass for 0 or 1. Arguments go in unquoted, so paths must hold no spaces
// or shell characters.
int RunTool(const std::string& args) {
    const int status = std::system((TOOL + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RecordsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a build without the tool reports
        // skips, not failures.
        if (!std::filesystem::exists(TOOL)) GTEST_SKIP() << "quillory-records is not built";
    }
    ScratchDir dir;
};

TEST_F(RecordsTool, DumpThenWriteGivesTheSameBytes) {
    const struct {
        const char* kind;
        const char* golden;
    } cases[] = {{"profile", "profile_full.dat"}, {"savegame", "savegame.dat"}, {"notifications", "notifications.dat"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string json = dir.File("record.json"), out = dir.File("out.dat");
        // The dump's standard output is the JSON the next step reads, so this cannot go through
        // RunTool, which discards it.
        ASSERT_EQ(std::system((TOOL + " dump " + GoldenPath(c.golden) + " > " + json).c_str()), 0);
        ASSERT_EQ(RunTool(std::string("write ") + c.kind + " " + json + " " + out), 0);
        EXPECT_EQ(ReadBytes(out), ReadBytes(GoldenPath(c.golden)));
    }
}

TEST_F(RecordsTool, MalformedInputExitsWithOne) {
    auto truncated = ReadBytes(GoldenPath("savegame.dat"));
    // This cuts the record short only while the golden file is longer than 120 bytes; resize would
    // pad a shorter one with zeros.
    truncated.resize(120);
    WriteBytes(dir.File("truncated.dat"), truncated);
    // The first text, {"coin":, stops before its value and is not valid JSON. The second,
    // {"coin":"x"}, parses but gives text where the profile holds a number.
    WriteBytes(dir.File("bad.json"), {'{', '"', 'c', 'o', 'i', 'n', '"', ':'});
    WriteBytes(dir.File("wrong.json"), {'{', '"', 'c', 'o', 'i', 'n', '"', ':', '"', 'x', '"', '}'});
    EXPECT_EQ(RunTool("dump " + dir.File("truncated.dat")), 1);
    EXPECT_EQ(RunTool("dump " + dir.File("missing.dat")), 1);
    EXPECT_EQ(RunTool("write profile " + dir.File("bad.json") + " " + dir.File("o.dat")), 1);
    EXPECT_EQ(RunTool("write profile " + dir.File("wrong.json") + " " + dir.File("o.dat")), 1);
    EXPECT_EQ(RunTool("write gems " + dir.File("wrong.json") + " " + dir.File("o.dat")), 1);  // valid JSON, unknown kind
    // The three write commands share this target, so one check shows that none of them left a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));
}

// Names and text read from a file reach the terminal escaped, on standard output (the JSON)
// and standard error (the complaint) alike.
TEST_F(RecordsTool, DumpEscapesWhatTheFileSays) {
    Nrbf::Value later = FullProfile().ToValue();
    later.Add("gems\x1b[31m\xff", Nrbf::PrimitiveMember(Nrbf::PrimitiveType::Int32), Nrbf::Value::Int32(4));
    later.Add("note", Nrbf::MemberType{Nrbf::BinaryType::String, {}, {}}, Nrbf::Value::String("hi\x07\xc2\x9b"));
    WriteBytes(dir.File("later.dat"), Nrbf::Write(later));
    WriteBytes(dir.File("evil.dat"), Nrbf::Write(Nrbf::Value::Object("Evil\x1b]0;owned\x07", Nrbf::GAME_LIBRARY)));
    // In the JSON each escape has two backslashes, because the backslash of \x1b is itself escaped
    // there; the plain complaint has one.
    const struct {
        const char* file;
        int status;
        std::string expectedOut, expectedErr;
    } cases[] = {
        {"later.dat", 0, "\"gems\\\\x1b[31m\\\\xff\":4,\"note\":\"hi\\\\x07\\\\xc2\\\\x9b\"}", ""},
        {"evil.dat", 1, "", "class \"Evil\\x1b]0;owned\\x07\" is not one of the game's records"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
        const int status = std::system((TOOL + " dump " + dir.File(c.file) + " >" + out + " 2>" + err).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const auto outBytes = ReadBytes(out), errBytes = ReadBytes(err);
        const std::string shown(outBytes.begin(), outBytes.end()), complaint(errBytes.begin(), errBytes.end());
        EXPECT_NE(shown.find(c.expectedOut), std::string::npos) << shown;
        EXPECT_NE(complaint.find(c.expectedErr), std::string::npos) << complaint;
        // Comparing i + 1 with the size also copes with empty output, where size() - 1 would wrap
        // round. A line break before the last byte fails too, so each stream may hold one line at
        // most.
        for (const std::string* text : {&shown, &complaint})
            for (std::size_t i = 0; i + 1 < text->size(); ++i) {  // all but the closing line break
                const auto ch = static_cast<unsigned char>((*text)[i]);
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << *text;
            }
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Main
