/*
 * Reads the running game for a driver and reports it as JSON or as plain answers. GameStateJson
 * builds one object from the board, tray, score, popups, profile, tutorial, ads and replay, with
 * the helpers here filling the larger sections. Each manager is looked up afresh through Alive,
 * and one that is absent gives null, zero, false or an empty list, so the report can be taken on
 * any scene. The remaining functions tell a driver when the game screen is ready, whether a piece
 * is still moving and where its corner is.
 */
#include "game/DriverReadings.h"

#include "platform/engine/tween/TweenManager.h"

#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "core/rules/BoardLayout.h"
#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "game/ReplayPlayer.h"
#include "platform/engine/Clock.h"
#include "session/rules/DailyRules.h"
#include "data/UserDataManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/RectTransform.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "tutorial/TutorialInGame.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/popups/PopupManager.h"
#include "ui/splash/ShowSplash.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using nlohmann::json;

namespace {

// The whole section is null without an ad manager, which a reader can tell apart from a manager
// that has nothing loaded. Inside the section, adShowing is null while no ad is open.
json AdsJson() {
    const AdManager* ads = Alive<AdManager>();
    if (!ads) return nullptr;
    const std::optional<Brackle::Ads::AdType> showing = ads->ShowingAd();
    return json{{"interstitialLoaded", ads->IsInterstitialAdLoaded()},
                {"rewardedLoaded", ads->IsRewardAdLoaded()},
                {"bannerShown", ads->IsBannerShown()},
                {"adShowing", showing ? json(std::string(Brackle::Ads::AdTypeName(*showing))) : json(nullptr)},
                {"lastAdTimeStamp", ads->LastAdTimeStamp()},
                {"moveCountSinceFirstPlay", ads->MoveCountSinceFirstPlay()},
                {"moveCountSinceLastAd", ads->MoveCountSinceLastAd()},
                {"initCompleted", ads->IsAdInitCompleted()}};
}

// Gives null when no tutorial object is alive. The overlay is checked separately, since the
// tutorial can be there without one; the hand and the text are then null while the step and its
// condition are still reported.
json TutorialJson() {
    const TutorialInGame* t = Alive<TutorialInGame>();
    if (!t) return nullptr;
    json accept = json::array();
    for (const GridPos& a : t->IndexAccept()) accept.push_back(json::array({a.x, a.y}));
    const TutorialOverlay* o = t->Overlay();
    // The hand in screen pixels (y down), as a pointer would follow it.
    json hand = nullptr;
    if (o && o->IsHandShown()) {
        // The overlay's hand positions count y from the bottom, so y is subtracted from the screen
        // height: on a screen 1920 high, a hand at y 500 is reported at 1420.
        const float h = static_cast<float>(Screen::height);
        const Vector3 from = o->HandStart(), to = o->HandEnd();
        const bool drag = o->ShownHandBehavior() == HandBehavior::Drag;
        hand = json{{"gesture", drag ? "drag" : "tap"}, {"from", json::array({from.x, h - from.y})}};
        // Only a drag has an end point. A tap carries "from" alone, so a reader must look at the
        // gesture before asking for "to".
        if (drag) hand["to"] = json::array({to.x, h - to.y});
    }
    return json{{"step", t->CurStep()},
                {"hand", std::move(hand)},
                {"active", t->IsShowTutorial()},
                {"customMatch", t->IsCustomMatch()},
                {"condition", NextStepConditionName(t->CurPassCondition())},
                {"slot", t->GroupTileCanDrag()},
                {"accept", std::move(accept)},
                {"text", o && o->IsTextShowing() ? json(o->Text()) : json(nullptr)}};
}

// Copies the stored values under their own field names. The caller must have a loaded model, which
// GameStateJson checks before calling.
json ProfileJson(const UserDataModel& m) {
    return json{{"rotateItem", m.rotateItem},
                {"moveCountTotal", m.moveCountTotal},
                {"tutorialStep", m.tutorialStep},
                {"matchCount", m.matchCount},
                {"isSfxOn", m.isSfxOn},
                {"isRated", m.isRated},
                {"gameoverCount", m.gameoverCount},
                {"isVibrateOn", m.isVibrateOn},
                {"coin", m.coin},
                {"screenDPI", m.screenDPI},
                {"memory", m.memory},
                {"isNewMatch", m.isNewMatch},
                {"playTimeThisMatch", m.playTimeThisMatch},
                {"curStarBox", m.curStarBox},
                {"starCount", m.starCount},
                {"tutorialRotate", m.tutorialRotate},
                {"prevScore", m.prevScore},
                {"thisMatchRotateAmount", m.thisMatchRotateAmount}};
}


}  // namespace

// Keeps the order of the manager's active list and skips entries whose popup object is gone.
// Without a popup manager the list is empty.
std::vector<PUType> OpenPopups() {
    std::vector<PUType> out;
    if (PopupManager* pm = Alive<PopupManager>())
        for (const auto& p : pm->activePUs)
            if (PopupBase* b = p.Get()) out.push_back(b->Id());
    return out;
}

// One inner array per row, so a cell is read as [row][column]; a grid of 2 rows and 3 columns
// gives two arrays of three numbers. A grid without rows gives an empty array.
nlohmann::json GridJson(const IntGrid& g) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < g.Rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < g.Cols(); ++c) row.push_back(g.Get(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The container's local position and the corner derived from it are in its parent's space, so the
// parent's transform takes the corner to world space. Using the container's own transform would
// apply its offset twice. Without a parent, local space is already world space.
Vector3 PieceTopLeftWorld(const GroupTiles& piece) {
    RectTransform* content = piece.contentGroup->transform();
    const Vector3 centre = content->LocalPosition();
    const Vector2 size = content->RectSize();
    const Vec2f corner = PieceTopLeftFromCentre({centre.x, centre.y}, {size.x, size.y});
    const Vector3 local{corner.x, corner.y, 0};
    RectTransform* parent = content->parent();
    return parent ? parent->TransformPoint(local) : local;
}

// The scene index alone is not enough: the piece zone and the game state must be alive too, and at
// least one active piece must have ended its animation. One such piece is enough, so others may
// still be moving; PieceAnimating answers for a single piece.
bool GameScreenUp() {
    Runtime* rt = Runtime::Current();
    const CreateGroupZone* zone = Alive<CreateGroupZone>();
    if (!rt || rt->Scenes().ActiveSceneIndex() != ShowSplash::GAME_SCENE || !zone || !Alive<InGameState>()) return false;
    for (const GroupTiles* g : zone->GroupTilesInfo())
        if (g->IsActive() && g->isAnimationEnd) return true;
    return false;
}

namespace {
// The game's code from its game over on, the kind of game on the screen, a playback's progress
// and the daily challenge of today's date.
void ReplayJson(json& s) {
    const MatchRecorder* recorder = Alive<MatchRecorder>();
    const InGameState* game = Alive<InGameState>();
    const bool over = game && game->IsGameOver();
    // The code is given only while the current game is over. During play the field is null even if
    // the recorder still holds the code of an earlier game.
    s["replay"] = recorder && over && !recorder->LastFinishedCode().empty() ? json(recorder->LastFinishedCode()) : json(nullptr);
    // Without a recorder the mode is reported as "ordinary", the same as for a mode that is
    // neither daily nor playback.
    s["mode"] = !recorder ? "ordinary"
                : recorder->Mode() == MatchMode::Daily    ? "daily"
                : recorder->Mode() == MatchMode::Playback ? "playback"
                                                          : "ordinary";
    // The clock is read once and the day is reused for the date, the seed, the result and the run
    // of days, so they agree even when the report is taken at midnight UTC.
    const std::int32_t today = UtcDayOf(Brackle::Engine::WallClock::Get().NowUnixSeconds());
    const DailyResult* result = recorder ? recorder->DailyResultOf(today) : nullptr;
    s["daily"] = json{{"date", DateTextOf(today)},
                      {"seed", std::to_string(DailySeedOf(today))},  // a string: JavaScript numbers hold 53 bits
                      {"counted", result ? json(result->score) : json(nullptr)},
                      {"bestToday", result ? json(result->best) : json(nullptr)},
                      {"daysInARow", recorder ? recorder->DaysInARowAt(today) : 0}};
    // Without a player the section keeps its shape, with false, 0 and null, so a reader need not
    // test for it. An empty error text also becomes null.
    const ReplayPlayer* player = Alive<ReplayPlayer>();
    s["playback"] = json{{"active", player && player->Active()},
                         {"finished", player && player->Finished()},
                         {"next", player ? player->NextAction() : 0},
                         {"actions", player ? player->ActionCount() : 0},
                         {"error", player && !player->Error().empty() ? json(player->Error()) : json(nullptr)}};
}
}  // namespace

nlohmann::json GameStateJson(int activeScene) {
    json s;
    s["scene"] = activeScene;

    const InGameState* game = Alive<InGameState>();
    const UserDataManager* user = Alive<UserDataManager>();
    // Stays null until the user data has been loaded, so the later readings test this one pointer
    // instead of asking the manager again.
    const UserDataModel* profile = user && user->HasDataModel() ? &user->DataModel() : nullptr;
    const ScoreManager* score = Alive<ScoreManager>();
    // The match value is the game's board, tray and numbers; the scene's parts answer only on a
    // screen without one.
    if (const Match* m = game ? game->MatchValue() : nullptr) {
        // Both branches must fill the same keys, because a reader is not told which source
        // answered. A key added to one needs its counterpart in the other.
        s["board"] = GridJson(m->Board());
        json tray = json::array();
        for (const TrayPiece& p : m->Tray())
            tray.push_back(json{{"active", p.active},
                                {"cells", p.active ? GridJson(p.cells) : json::array()},
                                {"countRotate", p.turns}});
        s["tray"] = std::move(tray);
        s["score"] = m->Score();
        s["highScore"] = m->Best();
        s["streak"] = m->Streak();
        // This comes from the match's ReleasingMoves and is separate from the profile's own
        // matchCount further down in the report.
        s["matchCount"] = m->ReleasingMoves();
        s["liftCount"] = m->Lifts();
        s["moveCount"] = m->Moves();
        s["rotateFree"] = m->Rotations().rotateAmountFree;
    } else {
        // Each part is looked up on its own here, so a screen with a score manager but no board
        // still reports its score beside an empty board.
        const HolderBar* board = Alive<HolderBar>();
        s["board"] = board ? GridJson(board->HoldersDataInt()) : json::array();
        json tray = json::array();
        if (const CreateGroupZone* zone = Alive<CreateGroupZone>())
            for (const GroupTiles* g : zone->GroupTilesInfo())
                // A placed piece keeps its values until the next deal; an empty slot shows none.
                tray.push_back(json{{"active", g->IsActive()},
                                    {"cells", g->IsActive() ? GridJson(g->TileArrDataInt()) : json::array()},
                                    {"countRotate", g->CountRotate()}});
        s["tray"] = std::move(tray);
        s["score"] = score ? score->Score() : 0;
        s["highScore"] = score ? score->HighScore() : 0;
        s["streak"] = score ? score->StreakBonus() : 0;
        s["matchCount"] = score ? score->MatchCount() : 0;
        s["liftCount"] = score ? score->LiftCount() : 0;
        s["moveCount"] = game ? game->moveCount : 0;
        s["rotateFree"] = game ? game->RotateAmountFree() : 0;
    }
    // Read from the score manager in both cases, even when the match value supplied "score", so
    // the two numbers need not be equal.
    s["scoreUI"] = score ? score->ScoreUI() : 0;
    if (score)
        s["difficulty"] = json{{"type", DifficultyTypeName(score->DiffType())}, {"index", score->CurDifficultyIndex()}};
    else
        s["difficulty"] = nullptr;
    s["rotateItems"] = profile ? profile->rotateItem : 0;
    // The game's own total needs both a game and a loaded profile. With a profile alone the stored
    // item count stands in, so 3 stored items give 3, and without a profile the total is 0.
    s["rotateTotal"] = game && profile ? game->RotateAmountTotal() : (profile ? profile->rotateItem : 0);
    s["isGameOver"] = game ? game->IsGameOver() : false;

    json popups = json::array();
    for (PUType t : OpenPopups()) popups.push_back(PUTypeName(t));
    s["popups"] = std::move(popups);

    if (const StarBoxManager* box = Alive<StarBoxManager>())
        s["starBox"] = json{{"count", box->StarCount()}, {"box", box->CurStarBox()}};
    else
        s["starBox"] = nullptr;
    s["profile"] = profile ? ProfileJson(*profile) : json(nullptr);
    s["tutorial"] = TutorialJson();

    const SaveGameManager* save = Alive<SaveGameManager>();
    // False covers three cases: no save manager, no loaded save model, or a model whose flag is
    // off.
    s["save"] = json{{"isSave", save && save->HasDataModel() && save->DataModel().isSave}};
    s["ads"] = AdsJson();
    ReplayJson(s);
    return s;
}

// A piece counts as moving while a tween runs on its outer group, its tile container or any one of
// its tiles. The groups are tested first, so the tile grid is walked only when both are still.
bool PieceAnimating(const GroupTiles& piece) {
    const auto& tweens = Brackle::Engine::TweenManager::Shared();
    if (tweens.IsTweening(piece.parentGroup->transform()) || tweens.IsTweening(piece.contentGroup->transform()))
        return true;
    // The grid can hold empty cells where the piece has no tile, so each pointer is tested before
    // its transform is used.
    const auto& tiles = piece.TileArrDataCom();
    for (int r = 0; r < tiles.Rows(); ++r)
        for (int k = 0; k < tiles.Cols(); ++k)
            if (const SingleTile* t = tiles.Get(r, k); t && tweens.IsTweening(t->transform())) return true;
    return false;
}

}  // namespace Brackle::Quillory::Main
