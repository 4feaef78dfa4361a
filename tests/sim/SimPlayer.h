#pragma once
// A simple player of the simulator's protocol: which drops fit the board a `state` answer shows,
// and the one to make. Shared by the simulator tests and the simulator benchmarks.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace SimPlayer {

using Grid = std::vector<std::vector<int>>;

struct Drop {
    int slot = 0, row = 0, col = 0;
};

inline bool Fits(const Grid& board, const Grid& piece, int row, int col) {
    for (std::size_t i = 0; i < piece.size(); ++i)
        for (std::size_t j = 0; j < piece[i].size(); ++j) {
            if (piece[i][j] == 0) continue;
            const int r = row + static_cast<int>(i), c = col + static_cast<int>(j);
            if (r < 0 || c < 0 || r >= static_cast<int>(board.size()) || c >= static_cast<int>(board[0].size()))
                return false;
            if (board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 0) return false;
        }
    return true;
}

// Creatures of the piece next to equal creatures on the board: a drop with none releases
// nothing, so a player avoiding them fills the board quickly.
inline int EqualNeighbours(const Grid& board, const Grid& piece, int row, int col) {
    int n = 0;
    const int rows = static_cast<int>(board.size()), cols = static_cast<int>(board[0].size());
    for (std::size_t i = 0; i < piece.size(); ++i)
        for (std::size_t j = 0; j < piece[i].size(); ++j) {
            const int v = piece[i][j];
            if (v <= 0) continue;
            const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int r = row + static_cast<int>(i) + dr[k], c = col + static_cast<int>(j) + dc[k];
                if (r >= 0 && c >= 0 && r < rows && c < cols &&
                    board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == v)
                    ++n;
            }
        }
    return n;
}

// The first drop (slot, then row, then column) with the fewest equal neighbours; none when no
// active piece fits anywhere. `fewest` false: the most equal neighbours, to make matches.
inline std::optional<Drop> ChooseDrop(const nlohmann::json& state, bool fewest = true) {
    const Grid board = state.at("board").get<Grid>();
    if (board.empty()) return std::nullopt;
    std::optional<Drop> best;
    int bestScore = 0;
    const nlohmann::json& tray = state.at("tray");
    for (std::size_t s = 0; s < tray.size(); ++s) {
        if (!tray[s].at("active").get<bool>()) continue;
        const Grid piece = tray[s].at("cells").get<Grid>();
        for (int r = -3; r < static_cast<int>(board.size()); ++r)
            for (int c = -3; c < static_cast<int>(board[0].size()); ++c) {
                if (!Fits(board, piece, r, c)) continue;
                const int score = EqualNeighbours(board, piece, r, c) * (fewest ? 1 : -1);
                if (!best || score < bestScore) {
                    best = Drop{static_cast<int>(s), r, c};
                    bestScore = score;
                }
            }
    }
    return best;
}

}  // namespace SimPlayer
