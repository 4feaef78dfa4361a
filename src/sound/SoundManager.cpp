/*
 * Plays short sounds from a table of rows and keeps the sound and vibration switches in step with
 * the player profile. Start launches a coroutine that copies the switches once the profile is
 * loaded, and prepares the haptics; each toggle flips the flag in memory and passes it to the
 * profile if one is loaded.
 */
#include "sound/SoundManager.h"

#include "data/UserDataManager.h"
#include "platform/engine/Engine.h"
#include "data/Stores.h"
#include "sound/VibrationManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void SfxSource::PlayOneShot(AudioClip& clip) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    IAudio& audio = runtime->Audio();
    if (!clip.loadTried) {
        // Set before the load, so a missing file is tried and logged once, not on each play.
        clip.loadTried = true;
        clip.handle = audio.LoadSound(clip.path);
        if (clip.handle == 0) Debug::LogWarning("Sound not found: " + clip.path);
    }
    if (clip.handle != 0) audio.PlayOneShot(clip.handle, volume * clip.volume);
}

void SoundManager::Start() {
    StartCoroutine(ReadSwitches());
    VibrationManager::Init();
}

Task SoundManager::ReadSwitches() {
    for (;;) {
        UserDataManager* profile = Profile();
        if (!profile) co_return;  // no profile in this run: the defaults stand
        if (profile->IsGetDataDone() && profile->HasDataModel()) {
            isSfxOn = profile->DataModel().isSfxOn;
            isVibrateOn = profile->DataModel().isVibrateOn;
            co_return;
        }
        // The store exists but has no data yet: look again next frame.
        co_await NextFrame{};
    }
}

void SoundManager::OnDisable() { VibrationManager::Release(); }

void SoundManager::OnDestroy() { MonoSingleton::OnDestroy(); }

UserDataManager* SoundManager::Profile() const { return FindUserDataStore(userDataManager); }

void SoundManager::PlaySoundByTypeName(SoundInfoType type) {
    if (!isSfxOn) return;
    for (AudioStruct& row : audios) {
        // The first row of a kind wins; a kind without a row stays silent.
        if (row.nameType != type) continue;
        sfxSource.PlayOneShot(row.clip);
        return;
    }
}

void SoundManager::SfxSetting() {
    isSfxOn = !isSfxOn;
    if (UserDataManager* profile = Profile(); profile && profile->HasDataModel()) profile->SetupSound(isSfxOn);
}

void SoundManager::VibrateSetting() {
    isVibrateOn = !isVibrateOn;
    if (UserDataManager* profile = Profile(); profile && profile->HasDataModel()) profile->SetupVibrate(isVibrateOn);
}

void PlaySound(SoundInfoType type) {
    if (SoundManager::IsAlive()) SoundManager::Instance().PlaySoundByTypeName(type);
}

}  // namespace Brackle::Quillory::Main
