// A variant file is read with the game's remote-value reader, and any damage refuses the whole
// file with one sentence naming the file and what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "lab/Variant.h"
#include "platform/PlatformTestUtil.h"

namespace Brackle::Quillory::Lab {
namespace {

using Brackle::Engine::Testing::ScratchDir;

// Each test gets its own fixture object, and with it its own scratch folder object.
class LabVariant : public ::testing::Test {
protected:
    // Returns the full path for use in a NAME=FILE argument. The folder is made on demand, and a
    // second call with the same name replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path);
        std::ofstream(dir.File(name), std::ios::binary) << text;
        return dir.File(name);
    }
    ScratchDir dir{"lab-variant"};
};

TEST_F(LabVariant, ReadsTheKeysItSetsAndKeepsTheBuiltInRest) {
    // The band list is a JSON text inside a JSON string, hence the escaped quotes: it is parsed a
    // second time after the outer object.
    const std::string path = Write("b.json", R"({"obstacleInterval": 5, "isShowForceMatch": true,
        "difficulties_ver42": "{\"difficultiesData\":[{\"scoreBelow\":-1,\"shapeRate\":[1,1,1,1],\"types\":4,\"duplicateItem\":2,\"obstacleHealth\":2,\"setDefaultFromMatch\":0}]}"})");
    std::string error;
    const auto v = LoadVariant("B=" + path, error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->name, "B");
    EXPECT_EQ(v->values.ObstacleInterval(), 5);
    EXPECT_TRUE(v->values.IsShowForceMatch());
    ASSERT_EQ(v->values.Difficulties().size(), 1u);
    EXPECT_EQ(v->values.Difficulties()[0].obstacleHealth, 2);
    // A key the file leaves out keeps its built-in value.
    EXPECT_EQ(v->values.FreeRotatePerMatch(), Main::RemoteValues::BuiltIn().FreeRotatePerMatch());
    // An empty object is a valid variant, which makes it a handy baseline.
    const auto empty = LoadVariant("A=" + Write("a.json", "{}"), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->values.ObstacleInterval(), Main::RemoteValues::BuiltIn().ObstacleInterval());
}

// The cases cover broken JSON, a wrong outer type, an unknown key, wrong value types, a number out
// of range and an inner text that parses but is no band list.
TEST_F(LabVariant, DamageIsRefusedWithAClearMessage) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"obstacleInterval": 5)", "is not a JSON object of remote values"},
        {R"([5])", "is not a JSON object of remote values"},
        {R"({"obstacleIntervall": 5})", "\"obstacleIntervall\" is not a remote value the game knows"},
        {R"({"obstacleInterval": "ten"})", "\"obstacleInterval\" is not a whole number"},
        {R"({"obstacleInterval": -1})", "\"obstacleInterval\" is out of range"},
        {R"({"isShowForceMatch": 1})", "\"isShowForceMatch\" is not a boolean"},
        {R"({"difficulties_ver42": "[1,2]"})", "\"difficulties_ver42\" is not a band list"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.json", c.text);
        // A fresh string for each case, so no earlier message can pass for this one.
        std::string error;
        EXPECT_FALSE(LoadVariant("B=" + path, error)) << c.text;
        EXPECT_NE(error.find("variant file " + path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(LoadVariant("B=" + dir.File("missing.json"), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    // A folder exists but is not a readable variant file, so existence alone is not enough.
    EXPECT_FALSE(LoadVariant("B=" + dir.Str(), error));
    // Without an equals sign there is no name to split off.
    EXPECT_FALSE(LoadVariant("just-a-file.json", error));
    EXPECT_NE(error.find("NAME=FILE"), std::string::npos) << error;
    // The file itself is valid, so only the slash in the name can refuse it.
    EXPECT_FALSE(LoadVariant("B/1=" + Write("ok.json", "{}"), error));
    EXPECT_NE(error.find("variant name"), std::string::npos) << error;
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
