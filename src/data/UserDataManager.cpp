/*
 * Keeps the player's profile in memory and saves it after nearly every change. During a move, Save
 * only marks the record as held; the hold ends when TakeHeldSave hands the encoded bytes to the
 * saved-game store or ReleaseHeldSaves saves them here. If the bytes were handed over, WriteAfter
 * records the ticket of that job, and Commit queues later writes behind it until it has run.
 */
#include "data/UserDataManager.h"

#include "platform/engine/Saturating.h"

namespace Brackle::Quillory::Main {

// The newest ticket is enough to wait for, since the worker runs its jobs one after another.
UserDataManager::~UserDataManager() {
    if (queuedOn) queuedOn->WaitFor(queuedTicket, std::chrono::hours(1));
}

void UserDataManager::Save() {
    if (holding) {
        held = true;
        return;
    }
    BaseUserDataManager::Save();
}

// Ends the hold whatever the result. Nothing is returned when no save was asked for during the
// hold, or when the record is missing or may not be written.
std::optional<std::vector<std::uint8_t>> UserDataManager::TakeHeldSave() {
    const bool changed = holding && held;
    holding = held = false;
    if (!changed || !dataModel || !MayWrite()) return std::nullopt;
    return EncodeRecord(*dataModel);
}

void UserDataManager::ReleaseHeldSaves() {
    const bool changed = holding && held;
    // Cleared before saving; with `holding` still set, Save would only mark the record again.
    holding = held = false;
    if (changed) Save();
}

void UserDataManager::WriteAfter(Engine::SerialWorker& worker, std::uint64_t ticket) {
    queuedOn = &worker;
    queuedTicket = ticket;
}

void UserDataManager::Commit(std::vector<std::uint8_t> bytes) {
    // A zero wait merely asks whether the job has run. If ticket 7 is pending, this write becomes
    // ticket 8 and the next Commit checks 8, so the order holds along the whole chain.
    if (queuedOn && !queuedOn->WaitFor(queuedTicket, std::chrono::milliseconds(0))) {
        queuedTicket = queuedOn->Post([this, path = LinkData(), name = linkData, bytes = std::move(bytes)] {
            FinishWrite(WriteFile(path, bytes), name);
        });
        return;
    }
    // Nothing older is pending any more, so writes go back to the base store's own path.
    queuedOn = nullptr;
    BaseUserDataManager::Commit(std::move(bytes));
}

void UserDataManager::OnInitData() {
    dataModel = UserDataModel();
    linkData = FILE_NAME;
    linkOldData = OLD_FILE_NAME;
}

void UserDataManager::MigrateData() {
    BaseUserDataManager::MigrateData();
    try {
        // Read in full before any field is assigned, so a failed read leaves the fresh profile
        // untouched. Fields not copied below keep their fresh values.
        const UserDataModel old = ReadRecordFile(LinkOldData());
        UserDataModel& m = *dataModel;
        m.rotateItem = old.rotateItem;
        m.moveCountTotal = old.moveCountTotal;
        m.matchCount = old.matchCount;
        m.isSfxOn = old.isSfxOn;
        m.isRated = old.isRated;
        m.gameoverCount = old.gameoverCount;
        m.isVibrateOn = old.isVibrateOn;
        m.memory = old.memory;
        m.isNewMatch = old.isNewMatch;
        m.playTimeThisMatch = old.playTimeThisMatch;
        m.curStarBox = old.curStarBox;
        m.starCount = old.starCount;
        m.tutorialRotate = old.tutorialRotate;
        // Steps are not carried over one by one: a finished tutorial, 6, becomes 24, while an
        // unfinished one such as 3 starts again at 0.
        m.tutorialStep = old.tutorialStep == OLD_TUTORIAL_DONE_STEP ? TUTORIAL_DONE_STEP : 0;
    } catch (const OutOfReach& e) {
        // Not lost: the fresh profile is not written, so a run that can open it migrates it then.
        Engine::KeptFiles::CannotOpen(linkOldData, e.read);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Can't migrate: ") + linkOldData + " __error: " + e.what());
    }
}

void UserDataManager::RotateChangeAmount(int rotate, bool isNeedToShowAnim) {
    // Saturating: a stored count or a remote grant may be near the int limit.
    dataModel->rotateItem = Engine::SaturatingAdd(dataModel->rotateItem, rotate);
    // An animated change is added to tempRotateClaimed instead of firing the event; the stored
    // count has already changed in both cases.
    if (isNeedToShowAnim) tempRotateClaimed = Engine::SaturatingAdd(tempRotateClaimed, rotate);
    else OnChangeRotateImmediate.Invoke();
    Save();
}

void UserDataManager::CoinAmountChange(int amount) {
    dataModel->coin += amount;
    OnChangeCoin.Invoke(dataModel->coin);
    Save();
}

void UserDataManager::CoinAndRotateAmountChange(int coinAmount, int rotateAmount) {
    dataModel->coin += coinAmount;
    OnChangeCoin.Invoke(dataModel->coin);
    // This call also saves, so both amounts reach the disk in one write.
    RotateChangeAmount(rotateAmount, false);
}

void UserDataManager::SetStarCount(int starCount) {
    dataModel->starCount = starCount;
    Save();
}

void UserDataManager::SetStarCount(int starCount, int curBox, int rotateIncreaseAmount, int coinIncreaseAmount) {
    dataModel->curStarBox = curBox;
    dataModel->starCount = starCount;
    dataModel->coin += coinIncreaseAmount;
    RotateChangeAmount(rotateIncreaseAmount, false);
}

void UserDataManager::SetTutStep(int step) {
    dataModel->tutorialStep = step;
    Save();
}

// Strictly greater: step 10 still gives false and 11 gives true.
bool UserDataManager::IsCanLoadAdAfterTutorial() const { return dataModel->tutorialStep > AD_TUTORIAL_STEP; }

// Changes memory only; the total goes to disk with the next save.
void UserDataManager::SetMoveCount(int inMoveCount) { dataModel->moveCountTotal = inMoveCount; }

void UserDataManager::SetupSound(bool isSfx) {
    dataModel->isSfxOn = isSfx;
    Save();
}

void UserDataManager::SetupVibrate(bool isVibrate) {
    dataModel->isVibrateOn = isVibrate;
    Save();
}

void UserDataManager::IncreaseGameover() {
    dataModel->gameoverCount += 1;
    Save();
}

void UserDataManager::Rated() {
    dataModel->isRated = true;
    Save();
}

void UserDataManager::FinishMatch() {
    dataModel->matchCount += 1;
    Save();
}

void UserDataManager::SetNewMatch(bool isNewMatch) {
    dataModel->isNewMatch = isNewMatch;
    Save();
}

void UserDataManager::AddPlayTime(std::int64_t playTime) {
    // The inner clamp keeps the 64-bit sum from overflowing and the outer one fits it to the
    // field: 2147483000 plus 5000 is stored as 2147483647.
    dataModel->playTimeThisMatch = Engine::Clamp32(std::int64_t{dataModel->playTimeThisMatch} + Engine::Clamp32(playTime));
    Save();
}

void UserDataManager::ResetPlayTime() {
    dataModel->playTimeThisMatch = 0;
    Save();
}

void UserDataManager::ChangeRotateTut(int amount) {
    // Zero or less is final: from 1, an amount of -1 gives 0, and later calls change nothing.
    if (dataModel->tutorialRotate > 0) dataModel->tutorialRotate += amount;
}

void UserDataManager::SetDPI(float dpi) {
    dataModel->screenDPI = dpi;
    Save();
}

void UserDataManager::SetMemory(int ram) {
    dataModel->memory = ram;
    Save();
}

void UserDataManager::SetPrevScore(int inPrevScore) {
    dataModel->prevScore = inPrevScore;
    Save();
}

void UserDataManager::SetRotateThisMatch(int inTotalRotateThisMatch) {
    dataModel->thisMatchRotateAmount = inTotalRotateThisMatch;
    Save();
}

void UserDataManager::addRotateTest() { RotateChangeAmount(buyAmountTest, true); }

}  // namespace Brackle::Quillory::Main
