/*
 * Thin accessors that keep singleton lookups out of the session components. Optional managers are
 * tested with IsAlive before Instance is called, and a neutral answer takes their place when they
 * are absent.
 */
#include "session/SessionDeps.h"

#include "data/UserDataManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/sound/HapticTypes.h"
#include "ui/sound/SoundManager.h"
#include "ui/sound/VibrationManager.h"

namespace Brackle::Quillory::Main::SessionDeps {

UserDataManager& Profile() { return UserDataManager::Instance(); }
UserDataModel& ProfileModel() { return UserDataManager::Instance().DataModel(); }

const RemoteConfigManager* Remote() {
    return RemoteConfigManager::IsAlive() ? &RemoteConfigManager::Instance() : nullptr;
}

int FreeRotatePerMatch() {
    const RemoteConfigManager* r = Remote();
    // Without a remote configuration a match gets 5 free rotations.
    return r ? r->FreeRotatePerMatch() : 5;
}

void PlaySound(SoundInfoType type) {
    if (SoundManager::IsAlive()) SoundManager::Instance().PlaySoundByTypeName(type);
}

void VibrateLight() { VibrationManager::Vibrate(HapticTypes::LightImpact); }

bool TutorialShowing(NextStepCondition waitingFor) {
    if (!TutorialInGame::IsAlive()) return false;
    const TutorialInGame& t = TutorialInGame::Instance();
    // Both must hold: a tutorial is on screen, and its current step waits for exactly this
    // condition.
    return t.IsShowTutorial() && t.CurPassCondition() == waitingFor;
}

bool IsScriptedMatch() { return TutorialInGame::IsAlive() && TutorialInGame::Instance().IsCustomMatch(); }

// An absent tutorial counts as unlocked here, the opposite of IsScriptedMatch, where absence gives
// false.
bool IsStreakUnlock() { return !TutorialInGame::IsAlive() || TutorialInGame::Instance().IsStreakUnlock(); }

void CompleteTutorialStep(NextStepCondition condition) {
    if (TutorialInGame::IsAlive()) TutorialInGame::Instance().CompleteStep(condition);
}

}  // namespace Brackle::Quillory::Main::SessionDeps
