/*
 * Reads the board, tray and badge settings from JSON into plain structs, keeping the struct's
 * default where an optional key is absent and throwing on malformed data. ReadJson opens and
 * parses a file, ParseFile adds the path to whatever the parse step throws, and the parse lambdas
 * fill the structs through ShapeFrom and ValueOr and check the result. The overloads without a
 * path use files under the assets root, and the one for pieces also loads the badge clip from the
 * timings file.
 */
#include "core/CoreContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/AssetRoot.h"

namespace Brackle::Quillory::Main {

namespace {

using nlohmann::json;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

TilesShape ShapeFrom(const json& j) {
    TilesShape shape;
    for (const auto& row : j.at("rows")) {
        Cols c;
        c.cols.clear();
        for (const auto& v : row.at("cols")) c.cols.push_back(v.get<bool>());
        if (c.cols.empty()) c.cols.push_back(false);
        shape.rows.push_back(std::move(c));
    }
    return shape;
}

// Only an absent key gives the fallback; a present value of an incompatible type throws from get
// and so fails the load. On a JSON value that is not an object, find also finds nothing and the
// fallback applies.
template <class T>
T ValueOr(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : it->get<T>();
}

Vec2f PairOr(const json& j, const char* key, Vec2f fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != 2) throw std::runtime_error(std::string(key) + ": expected [x, y]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("bad colour digit");
}

}  // namespace

Brackle::Engine::Color ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw std::runtime_error("bad colour: " + text);
    float ch[4] = {1, 1, 1, 1};
    // Takes two digits per channel, starting after '#'. Seven characters give i = 0 to 2 and leave
    // alpha at 1; nine add i = 3 for alpha. In "#ff8000" the green pair "80" is 8 * 16 + 0 = 128,
    // about 0.502 after the division by 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
        ch[i] = static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
    return {ch[0], ch[1], ch[2], ch[3]};
}

namespace {

// Runs `parse` on the file's JSON; every failure names the file.
template <class Parse>
auto ParseFile(const std::string& path, Parse parse) {
    // Read outside the try because ReadJson already puts the path in its errors; inside, the path
    // would appear twice.
    const json j = ReadJson(path);
    try {
        return parse(j);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Cells outside the shape would start as obstacles that never go away; only full rectangles
// make a playable board.
void CheckFullRectangle(const TilesShape& shape) {
    if (shape.rows.empty()) throw std::runtime_error("tileData has no rows");
    const BoolGrid grid = shape.ParseTo2DArr();
    for (auto v : grid.Data())
        if (!v) throw std::runtime_error("tileData must have every cell set");
}

// The tray draws a shape of every size from 1 to 4 tiles, entry k holding the shapes of k + 1.
void CheckShapeEntries(const std::vector<TileShapArr>& entries) {
    if (entries.size() != 4) throw std::runtime_error("tileShapes needs one entry per piece size 1 to 4");
    // Entry 0 may hold only one-tile shapes and entry 3 only four-tile ones; a three-tile shape in
    // entry 1 fails because 3 is not 1 + 1.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].tilesShapes.empty())
            throw std::runtime_error("tileShapes[" + std::to_string(k) + "] has no shapes");
        for (const TilesShape& shape : entries[k].tilesShapes)
            if (shape.TileCount() != static_cast<int>(k) + 1)
                throw std::runtime_error("tileShapes[" + std::to_string(k) + "] holds a shape of " +
                                         std::to_string(shape.TileCount()) + " tiles");
    }
}

}  // namespace

BoardContent LoadBoardContent(const std::string& path) {
    return ParseFile(path, [](const json& j) {
        BoardContent c;
        c.tileData = ShapeFrom(j.at("tileData"));
        CheckFullRectangle(c.tileData);
        auto& s = c.settings;
        // Passing the field itself as the fallback keeps each default in the struct that declares
        // it, so it has to be changed in one place only.
        s.verticalPaddingTop = ValueOr(j, "verticalPaddingTop", s.verticalPaddingTop);
        s.verticalPaddingBot = ValueOr(j, "verticalPaddingBot", s.verticalPaddingBot);
        s.horizontalPadding = ValueOr(j, "horizontalPadding", s.horizontalPadding);
        s.tileXSize = ValueOr(j, "tileXSize", s.tileXSize);
        s.tileYSize = ValueOr(j, "tileYSize", s.tileYSize);
        s.tileXOffset = ValueOr(j, "tileXOffset", s.tileXOffset);
        s.tileYOffset = ValueOr(j, "tileYOffset", s.tileYOffset);
        // The drop target divides by the pitch.
        if (!(s.tileXSize > 0) || !(s.tileYSize > 0)) throw std::runtime_error("tileXSize and tileYSize must be positive");
        c.frame = ValueOr<std::string>(j, "frame", "");
        // The cell and tile sections are optional. The colours are guarded by contains because
        // ParseHexColor has no fallback of its own.
        if (auto cell = j.find("cell"); cell != j.end()) {
            c.cellBackground = ValueOr<std::string>(*cell, "background", "");
            c.cellLit = ValueOr<std::string>(*cell, "litBackground", "");
            if (cell->contains("deactiveColor")) c.deactiveColor = ParseHexColor(cell->at("deactiveColor"));
            if (cell->contains("activeColor")) c.activeColor = ParseHexColor(cell->at("activeColor"));
            c.tutorialHighlight = ValueOr<std::string>(*cell, "tutorialHighlight", "");
            c.maxAlpha = ValueOr(*cell, "maxAlpha", c.maxAlpha);
            c.pulsePeriod = ValueOr(*cell, "pulsePeriod", c.pulsePeriod);
        }
        if (auto tile = j.find("tile"); tile != j.end()) {
            c.tileSize = ValueOr(*tile, "size", c.tileSize);
            c.darkOverlay = ValueOr<std::string>(*tile, "darkOverlay", "");
            c.starBadgeOffset = PairOr(*tile, "starBadgeOffset", c.starBadgeOffset);
            c.starBadgeSize = PairOr(*tile, "starBadgeSize", c.starBadgeSize);
        }
        return c;
    });
}

PiecesContent LoadPiecesContent(const std::string& path) {
    return ParseFile(path, [](const json& j) {
        PiecesContent c;
        for (const auto& arr : j.at("tileShapes")) {
            TileShapArr a;
            for (const auto& shape : arr.at("tilesShapes")) a.tilesShapes.push_back(ShapeFrom(shape));
            c.tileShapes.push_back(std::move(a));
        }
        CheckShapeEntries(c.tileShapes);
        if (auto tray = j.find("tray"); tray != j.end()) {
            c.slots = ValueOr(*tray, "slots", c.slots);
            c.slotPicture = ValueOr<std::string>(*tray, "slotPicture", "");
            c.slotSpacing = ValueOr(*tray, "slotSpacing", c.slotSpacing);
            c.waitToShowRotateTut = ValueOr(*tray, "waitToShowRotateTut", c.waitToShowRotateTut);
            c.rotatedBadge = ValueOr<std::string>(*tray, "rotatedBadge", "");
            c.rotatedBadgeSize = ValueOr(*tray, "rotatedBadgeSize", c.rotatedBadgeSize);
        }
        if (c.slots < 1) throw std::runtime_error("tray.slots must be at least 1");
        return c;
    });
}

Brackle::Engine::AnimationClip PiecesContent::SpinClip(float seconds) {
    Brackle::Engine::AnimationClip clip;
    clip.length = seconds;
    clip.loop = true;
    // An angle of -360 looks the same as 0, so the loop restarts without a jump. Over 1.2 seconds
    // the turn averages 300 degrees a second.
    clip.tracks.push_back({Brackle::Engine::AnimProperty::RotationZ, "", {{0.0f, 0.0f}, {seconds, -360.0f}}});
    return clip;
}

Brackle::Engine::AnimationClip LoadRotatedClip(const std::string& timingsPath) {
    return ParseFile(timingsPath, [](const json& j) {
        // Points into j, which ParseFile keeps alive until the lambda has returned.
        const json* anim = nullptr;
        if (auto rb = j.find("rotateBtn"); rb != j.end())
            if (auto a = rb->find("rotateAnim"); a != rb->end()) anim = &*a;
        // A file without the section or the clip gives the built-in spin; a file that cannot be
        // opened still throws from ReadJson.
        if (!anim) return PiecesContent::SpinClip(PiecesContent::SPIN_SECONDS);
        Brackle::Engine::AnimationClip clip;
        clip.length = ValueOr(*anim, "length", PiecesContent::SPIN_SECONDS);
        clip.loop = ValueOr(*anim, "loop", true);
        Brackle::Engine::AnimationTrack spin{Brackle::Engine::AnimProperty::RotationZ, "", {}};
        for (const auto& k : anim->value("keys", json::array()))
            spin.keys.push_back({ValueOr(k, "t", 0.0f), ValueOr(k, "rotation", 0.0f)});
        // A clip that is present must have keys: an absent or empty list is an error, not a reason
        // to use the built-in spin.
        if (spin.keys.empty()) throw std::runtime_error("rotateBtn.rotateAnim has no keys");
        clip.tracks.push_back(std::move(spin));
        return clip;
    });
}

BoardContent LoadBoardContent() { return LoadBoardContent(AssetPath("data/board.json")); }
PiecesContent LoadPiecesContent() {
    // The overload with a path leaves the default 1.2 second spin in rotatedClip; the next step
    // replaces it with the clip from the timings file.
    PiecesContent c = LoadPiecesContent(AssetPath("data/pieces.json"));
    c.rotatedClip = LoadRotatedClip(AssetPath("data/timings.json"));
    return c;
}

}  // namespace Brackle::Quillory::Main
