// The records tool as its users run it: dump, write back, and its answers to bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "RecordTestUtil.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

const std::string TOOL = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-records";

int RunTool(const std::string& args) {
    const int status = std::system((TOOL + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RecordsTool : public ::testing::Test {
protected:
    void SetUp() override {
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
        ASSERT_EQ(std::system((TOOL + " dump " + GoldenPath(c.golden) + " > " + json).c_str()), 0);
        ASSERT_EQ(RunTool(std::string("write ") + c.kind + " " + json + " " + out), 0);
        EXPECT_EQ(ReadBytes(out), ReadBytes(GoldenPath(c.golden)));
    }
}

TEST_F(RecordsTool, MalformedInputExitsWithOne) {
    auto truncated = ReadBytes(GoldenPath("savegame.dat"));
    truncated.resize(120);
    WriteBytes(dir.File("truncated.dat"), truncated);
    WriteBytes(dir.File("bad.json"), {'{', '"', 'c', 'o', 'i', 'n', '"', ':'});
    WriteBytes(dir.File("wrong.json"), {'{', '"', 'c', 'o', 'i', 'n', '"', ':', '"', 'x', '"', '}'});
    EXPECT_EQ(RunTool("dump " + dir.File("truncated.dat")), 1);
    EXPECT_EQ(RunTool("dump " + dir.File("missing.dat")), 1);
    EXPECT_EQ(RunTool("write profile " + dir.File("bad.json") + " " + dir.File("o.dat")), 1);
    EXPECT_EQ(RunTool("write profile " + dir.File("wrong.json") + " " + dir.File("o.dat")), 1);
    EXPECT_EQ(RunTool("write gems " + dir.File("wrong.json") + " " + dir.File("o.dat")), 1);  // valid JSON, unknown kind
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));
}

}  // namespace
}  // namespace Brackle::Quillory::Main
