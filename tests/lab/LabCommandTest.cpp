// The lab command as a user runs it: outputs that do not depend on the number of workers,
// shards that merge into the whole run, and a damaged variant refused before any game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/PlatformTestUtil.h"

namespace {

// The build has to define QUILLORY_BINARY_DIR as a string, since the tests start the built program
// itself.
const std::string LAB = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-lab";

// Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an empty
// string, which is why callers check for emptiness before trusting an equality.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shell sends both output streams to the log, replacing its earlier content, and WEXITSTATUS
// takes the program's exit code out of the status that system returns.
int Lab(const std::string& args, const std::string& log) {
    return WEXITSTATUS(std::system((LAB + " " + args + " > " + log + " 2>&1").c_str()));
}

TEST(LabCommand, SameOutputsForAnyWorkersAndForMergedShards) {
    Brackle::Engine::Testing::ScratchDir dir("lab-command");
    std::filesystem::create_directories(dir.path);
    const std::string d = dir.Str() + "/";
    std::ofstream(d + "a.json") << "{}";
    std::ofstream(d + "b.json") << R"({"obstacleInterval": 3})";
    const std::string variants = "--variant A=" + d + "a.json --variant B=" + d + "b.json --games 24 --quiet";
    ASSERT_EQ(Lab("run " + variants + " --jobs 1 --out " + d + "one", d + "log1"), 0) << Read(d + "log1");
    ASSERT_EQ(Lab("run " + variants + " --jobs 8 --out " + d + "eight", d + "log8"), 0) << Read(d + "log8");
    // The second shard runs first, with another worker count, and is also named first in the
    // merge, so the merge has to restore the order by itself.
    ASSERT_EQ(Lab("run " + variants + " --jobs 3 --shard 2/2 --out " + d + "s2", d + "logs"), 0);
    ASSERT_EQ(Lab("run " + variants + " --jobs 2 --shard 1/2 --out " + d + "s1", d + "logs"), 0);
    ASSERT_EQ(Lab("merge --out " + d + "merged " + d + "s2 " + d + "s1", d + "logm"), 0) << Read(d + "logm");
    for (const char* file : {"games.csv", "games.jsonl", "run.json", "report.html"}) {
        // Two missing files would compare equal, so the whole run's file must have content first.
        const std::string whole = Read(d + "one/" + file);
        EXPECT_FALSE(whole.empty()) << file;
        EXPECT_EQ(whole, Read(d + "eight/" + file)) << file;
        EXPECT_EQ(whole, Read(d + "merged/" + file)) << file;
    }
    // One shard must differ from the whole, or the merged equality would prove little.
    EXPECT_NE(Read(d + "one/games.csv"), Read(d + "s1/games.csv"));
    // A merge without all its shards is refused.
    EXPECT_EQ(Lab("merge --out " + d + "part " + d + "s1", d + "logp"), 2);
    EXPECT_NE(Read(d + "logp").find("shard 2/2 is missing"), std::string::npos) << Read(d + "logp");
}

TEST(LabCommand, ADamagedVariantIsRefusedBeforeAnyGame) {
    Brackle::Engine::Testing::ScratchDir dir("lab-damaged");
    std::filesystem::create_directories(dir.path);
    const std::string d = dir.Str() + "/";
    std::ofstream(d + "a.json") << "{}";
    std::ofstream(d + "bad.json") << R"({"obstacleInterval": 4, "freeRotatePerMatch": -2})";
    // Variant A is valid, so the exit code 2 can come only from B.
    EXPECT_EQ(Lab("run --variant A=" + d + "a.json --variant B=" + d + "bad.json --games 10 --out " + d + "out",
                  d + "log"),
              2);
    const std::string log = Read(d + "log");
    // The 4 is accepted, so the message must name the second key.
    EXPECT_NE(log.find("variant file " + d + "bad.json: \"freeRotatePerMatch\" is out of range; no game was played"),
              std::string::npos)
        << log;
    // Refusal comes before the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(d + "out"));
}

}  // namespace
