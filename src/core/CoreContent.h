#pragma once
// The authored content of the board and the tray, read from assets/data/board.json and
// pieces.json (paths inside are relative to the assets root), and the turned piece's badge
// clip, authored with the rotate button's timings in timings.json.
#include <string>
#include <vector>

#include "core/rules/BoardLayout.h"
#include "core/rules/TilesShape.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Backend.h"

namespace Brackle::Quillory::Main {

struct BoardContent {
    TilesShape tileData;
    BoardLayoutSettings settings;
    std::string frame;              // board frame picture
    std::string cellBackground;     // normal cell
    std::string cellLit;            // cell lit as a drop target
    Brackle::Engine::Color deactiveColor{1, 1, 1, 1};
    Brackle::Engine::Color activeColor{0.75f, 0.95f, 1, 1};
    std::string tutorialHighlight;
    float maxAlpha = 0.4f;
    float pulsePeriod = 1.0f;
    float tileSize = 112.0f;        // drawn size of a creature or obstacle inside its cell
    std::string darkOverlay;        // imgBlack
    Vec2f starBadgeOffset{0, -42};
    Vec2f starBadgeSize{108, 36};
};

struct PiecesContent {
    std::vector<TileShapArr> tileShapes;  // entry k: shapes with k + 1 tiles
    int slots = 3;
    std::string slotPicture;
    float slotSpacing = 356.0f;
    float waitToShowRotateTut = 6.0f;
    // The badge a turned piece wears at its slot's top-right corner, spinning with `rotatedClip`.
    std::string rotatedBadge;
    float rotatedBadgeSize = 64.0f;
    static constexpr float SPIN_SECONDS = 1.2f;
    Brackle::Engine::AnimationClip rotatedClip = SpinClip(SPIN_SECONDS);

    // One clockwise turn every `seconds`, looping.
    static Brackle::Engine::AnimationClip SpinClip(float seconds);
};

// Throws std::runtime_error with the file name when a file is missing or malformed.
BoardContent LoadBoardContent(const std::string& path);
PiecesContent LoadPiecesContent(const std::string& path);
// The "rotateBtn" section's "rotateAnim" clip (channel "rotation", degrees) of a timings file;
// the built-in spin when the file has none.
Brackle::Engine::AnimationClip LoadRotatedClip(const std::string& timingsPath);
// From the assets root (AssetRoot()); the pieces with the badge clip of timings.json.
BoardContent LoadBoardContent();
PiecesContent LoadPiecesContent();

// "#rrggbb" or "#rrggbbaa"; throws on anything else.
Brackle::Engine::Color ParseHexColor(const std::string& text);

}  // namespace Brackle::Quillory::Main
