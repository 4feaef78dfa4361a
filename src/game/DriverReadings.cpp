#include "game/DriverReadings.h"

#include "core/rules/BoardLayout.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

nlohmann::json GridJson(const IntGrid& g) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < g.Rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < g.Cols(); ++c) row.push_back(g.Get(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

Vector3 PieceTopLeftWorld(const GroupTiles& piece) {
    RectTransform* content = piece.contentGroup->transform();
    const Vector3 centre = content->LocalPosition();
    const Vector2 size = content->RectSize();
    const Vec2f corner = PieceTopLeftFromCentre({centre.x, centre.y}, {size.x, size.y});
    const Vector3 local{corner.x, corner.y, 0};
    RectTransform* parent = content->parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 CellTopLeftWorld(const HolderBar& board, int row, int col) {
    const Vec2f centre = board.layout.CellCentre({board.curLocalPos.x, board.curLocalPos.y}, row, col);
    const Vector3 local{centre.x - board.settings.tileXSize / 2.0f, centre.y + board.settings.tileYSize / 2.0f, 0};
    RectTransform* parent = board.transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

}  // namespace Brackle::Quillory::Main
