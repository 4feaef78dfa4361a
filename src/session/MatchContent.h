#pragma once
// The match's rules from the game's own content: the board's shape and the piece shapes as
// authored, the band lists, the tuned values and the release spacing of the effects. What the
// running game plays with, so a bot, a replay or a benchmark plays the same match.
#include "core/CoreContent.h"
#include "data/remote/RemoteValues.h"
#include "match/Match.h"
#include "session/SessionContent.h"

namespace Brackle::Quillory::Main {

MatchRules MakeMatchRules(const BoardContent& board, const PiecesContent& pieces, const DifficultyLists& bands,
                          const RemoteValues& remote, float releaseSpacing);
// From the assets root and the built-in remote values.
MatchRules LoadMatchRules();

}  // namespace Brackle::Quillory::Main
