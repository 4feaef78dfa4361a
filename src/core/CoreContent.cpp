#include "core/CoreContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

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
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
        ch[i] = static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
    return {ch[0], ch[1], ch[2], ch[3]};
}

BoardContent LoadBoardContent(const std::string& path) {
    const json j = ReadJson(path);
    try {
        BoardContent c;
        c.tileData = ShapeFrom(j.at("tileData"));
        auto& s = c.settings;
        s.verticalPaddingTop = ValueOr(j, "verticalPaddingTop", s.verticalPaddingTop);
        s.verticalPaddingBot = ValueOr(j, "verticalPaddingBot", s.verticalPaddingBot);
        s.horizontalPadding = ValueOr(j, "horizontalPadding", s.horizontalPadding);
        s.tileXSize = ValueOr(j, "tileXSize", s.tileXSize);
        s.tileYSize = ValueOr(j, "tileYSize", s.tileYSize);
        s.tileXOffset = ValueOr(j, "tileXOffset", s.tileXOffset);
        s.tileYOffset = ValueOr(j, "tileYOffset", s.tileYOffset);
        c.frame = ValueOr<std::string>(j, "frame", "");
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
        if (c.tileData.rows.empty()) throw std::runtime_error("tileData has no rows");
        return c;
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

PiecesContent LoadPiecesContent(const std::string& path) {
    const json j = ReadJson(path);
    try {
        PiecesContent c;
        for (const auto& arr : j.at("tileShapes")) {
            TileShapArr a;
            for (const auto& shape : arr.at("tilesShapes")) a.tilesShapes.push_back(ShapeFrom(shape));
            c.tileShapes.push_back(std::move(a));
        }
        if (auto tray = j.find("tray"); tray != j.end()) {
            c.slots = ValueOr(*tray, "slots", c.slots);
            c.slotPicture = ValueOr<std::string>(*tray, "slotPicture", "");
            c.slotSpacing = ValueOr(*tray, "slotSpacing", c.slotSpacing);
            c.waitToShowRotateTut = ValueOr(*tray, "waitToShowRotateTut", c.waitToShowRotateTut);
            c.obstacleInterval = ValueOr(*tray, "obstacleInterval", c.obstacleInterval);
        }
        if (c.slots < 1) throw std::runtime_error("tray.slots must be at least 1");
        return c;
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

BoardContent LoadBoardContent() { return LoadBoardContent(AssetPath("data/board.json")); }
PiecesContent LoadPiecesContent() { return LoadPiecesContent(AssetPath("data/pieces.json")); }

}  // namespace Brackle::Quillory::Main
