#pragma once
// How the session components reach the other managers. The profile and the saved game are
// required (Instance() fails without them). Feedback (sound, haptics, effects) is skipped when
// its manager is not in the scene; an absent tutorial is a finished one, absent ads show none
// and absent remote values are the built-in ones.
#include "data/remote/RemoteConfigManager.h"
#include "data/UserDataModel.h"
#include "tutorial/NextStepCondition.h"
#include "ui/sound/SoundInfoType.h"

namespace Brackle::Quillory::Main {

class RemoteConfigManager;
class UserDataManager;

namespace SessionDeps {

UserDataManager& Profile();
UserDataModel& ProfileModel();
// The remote values, or the built-in ones when no remote configuration exists.
const RemoteConfigManager* Remote();
int FreeRotatePerMatch();

void PlaySound(SoundInfoType type);
void VibrateLight();

bool TutorialShowing(NextStepCondition waitingFor);
bool IsScriptedMatch();
bool IsStreakUnlock();
void CompleteTutorialStep(NextStepCondition condition);

}  // namespace SessionDeps
}  // namespace Brackle::Quillory::Main
