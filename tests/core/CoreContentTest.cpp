// The authored board and piece files as the builders read them, and how bad files fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/AssetRoot.h"
#include "core/CoreContent.h"

namespace CoreTests {
namespace {

using namespace Brackle::Quillory::Main;

// Checks the content loaders from two sides: the authored board, pieces and badge clip must give
// the expected values, and damaged texts must be refused with an error that names the file. The
// authored tests call a loader without a path, while the failure test writes each bad text into a
// scratch directory and passes that path to the matching loader. Colour parsing is tested on its
// own through ParseHexColor. No test relies on what another one leaves behind.
TEST(CoreContent, AuthoredBoardIsAFullRectangleWithTheDocumentedLayout) {
    const BoardContent c = LoadBoardContent();
    const BoolGrid shape = c.tileData.ParseTo2DArr();
    ASSERT_EQ(shape.Rows(), 8);
    ASSERT_EQ(shape.Cols(), 8);
    for (auto v : shape.Data()) EXPECT_TRUE(v);
    EXPECT_EQ(c.settings.horizontalPadding, 12.0f);
    EXPECT_EQ(c.settings.tileYOffset, 29.0f);
    EXPECT_FALSE(c.cellBackground.empty());
    EXPECT_TRUE(std::filesystem::exists(AssetPath(c.frame)));
}

TEST(CoreContent, AuthoredPiecesHoldEachSizeInItsEntry) {
    const PiecesContent c = LoadPiecesContent();
    ASSERT_EQ(c.tileShapes.size(), 4u);
    // Entry k holds shapes of k + 1 tiles, so the last entry, k = 3, must hold 19 shapes of 4
    // tiles each.
    const std::size_t counts[] = {1, 4, 6, 19};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(c.tileShapes[k].tilesShapes.size(), counts[k]) << k;
        for (const TilesShape& s : c.tileShapes[k].tilesShapes) EXPECT_EQ(s.TileCount(), static_cast<int>(k) + 1);
    }
    EXPECT_EQ(c.slots, 3);
    EXPECT_TRUE(std::filesystem::exists(AssetPath(c.rotatedBadge)));
    // The turned badge spins with the clip authored in timings.json, one clockwise turn a loop.
    ASSERT_EQ(c.rotatedClip.tracks.size(), 1u);
    EXPECT_TRUE(c.rotatedClip.loop);
    // Sampling a looping clip at exactly its length must give the end value and not wrap round to
    // the start.
    EXPECT_FLOAT_EQ(c.rotatedClip.tracks[0].Sample(c.rotatedClip.length), -360.0f);
}

TEST(CoreContent, BadFilesFailNamingTheFile) {
    const std::string dir = ::testing::TempDir() + "quillory_core_content";
    std::filesystem::create_directories(dir);
    // Both snippets are well formed, a full 2 x 2 board and an entry with a single 1-tile shape,
    // so a case built from them fails for the reason in its why text.
    const std::string square = "{\"rows\": [{\"cols\": [true, true]}, {\"cols\": [true, true]}]}";
    const std::string one = "{\"tilesShapes\": [{\"rows\": [{\"cols\": [true]}]}]}";
    struct Case {
        const char* file;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"board.json", "{", "not JSON"},
        {"board.json", "{\"verticalPaddingTop\": 20}", "no shape"},
        {"board.json", "{\"tileData\": {\"rows\": []}}", "empty shape"},
        {"board.json", "{\"tileData\": {\"rows\": [{\"cols\": [true, false]}]}}", "not a full rectangle"},
        {"board.json", "{\"tileData\": " + square + ", \"tileYSize\": 0}", "zero pitch"},
        {"board.json", "{\"tileData\": " + square + ", \"cell\": {\"activeColor\": \"blue\"}}", "bad colour"},
        {"pieces.json", "{\"tileShapes\": [" + one + "]}", "sizes 2 to 4 missing"},
        {"pieces.json", "{\"tileShapes\": [" + one + ", " + one + ", " + one + ", " + one + "]}",
         "a 1-tile shape among the 2-tile ones"},
        {"pieces.json", "{\"tileShapes\": [" + one + ", {\"tilesShapes\": []}, " + one + ", " + one + "]}",
         "an entry without shapes"},
        {"timings.json", "{\"rotateBtn\": {\"rotateAnim\": {\"length\": 1}}}", "a badge clip without keys"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a loader opens it. Opening also cuts off what an earlier case wrote under the same name.
        std::ofstream(path) << c.text;
        try {
            if (std::string(c.file) == "board.json") LoadBoardContent(path);
            else if (std::string(c.file) == "timings.json") LoadRotatedClip(path);
            else LoadPiecesContent(path);
            // Reached when the loader returns without throwing. The failure is recorded and the
            // loop goes on, so one accepted file does not hide the cases after it.
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.why << ": " << e.what();
        }
    }
    EXPECT_THROW(LoadPiecesContent(dir + "/missing.json"), std::runtime_error);
}

TEST(CoreContent, HexColours) {
    const auto c = ParseHexColor("#bff2ff80");
    // The first pair bf is 11 * 16 + 15 = 191, and the fourth pair 80 is 8 * 16 = 128, the alpha.
    // Without a fourth pair alpha is 1.
    EXPECT_FLOAT_EQ(c.r, 191.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(ParseHexColor("#000000").a, 1.0f);
    EXPECT_THROW(ParseHexColor("#12345"), std::runtime_error);
    EXPECT_THROW(ParseHexColor("#gg0000"), std::runtime_error);
}

}  // namespace
}  // namespace CoreTests
