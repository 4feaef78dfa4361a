/*
 * Gathers the content and tuned values of a match into one MatchRules value. LoadMatchRules
 * fetches the content, takes the built-in remote values and hands all of it to MakeMatchRules,
 * which only assembles, so a caller holding other content or remote values can use that one
 * directly.
 */
#include "session/MatchContent.h"

#include "core/GlimmetsEffectConfig.h"

namespace Brackle::Quillory::Main {

MatchRules MakeMatchRules(const BoardContent& board, const PiecesContent& pieces, const DifficultyLists& bands,
                          const RemoteValues& remote, float releaseSpacing) {
    MatchRules r;
    r.boardShape = board.tileData.ParseTo2DArr();
    r.tileShapes = pieces.tileShapes;
    r.slotCount = pieces.slots;
    r.easyBands = bands.easy;
    r.normalBands = bands.normal;
    r.minTilesTotal = remote.MinTilesTotal();
    r.maxTilesTotal = remote.MaxTilesTotal();
    r.obstacleInterval = remote.ObstacleInterval();
    r.freeRotatePerMatch = remote.FreeRotatePerMatch();
    r.firstFiveMatchEasy = remote.FirstFiveMatchEasy();
    r.autoLevel = remote.AutoLevel();
    r.levelFromMatchNumber = remote.LevelFromMatchNumber();
    // Comes from neither content nor remote values; LoadMatchRules passes the effects'
    // countEffect.
    r.releaseSpacing = releaseSpacing;
    return r;
}

MatchRules LoadMatchRules() {
    return MakeMatchRules(LoadBoardContent(), LoadPiecesContent(), LoadDifficultyLists(), RemoteValues::BuiltIn(),
                          GlimmetsEffectConfig::Shared().countEffect);
}

}  // namespace Brackle::Quillory::Main
