#pragma once
// Plays the game's short sounds by kind and holds the sound and vibration switches, which it
// reads from the player profile when it starts and writes back on every change.
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Task.h"
#include "sound/SoundInfoType.h"

namespace Brackle::Quillory::Main {

class UserDataManager;

// A loaded-on-first-use sound file.
struct AudioClip {
    std::string path;  // absolute, or relative to the working directory
    float volume = 1;
    Brackle::Engine::SoundHandle handle = 0;
    bool loadTried = false;
};

// One row of the sound table.
struct AudioStruct {
    SoundInfoType nameType = SoundInfoType::BACK_SFX;
    AudioClip clip;
    SoundInfoType NameType() const { return nameType; }
    const AudioClip& Clip() const { return clip; }
};

// The one sound-effect player: one-shots through the engine's audio, overlapping freely.
struct SfxSource {
    float volume = 1;
    void PlayOneShot(AudioClip& clip);
};

class SoundManager : public Brackle::Singleton::MonoSingleton<SoundManager> {
public:
    SfxSource sfxSource;
    std::vector<AudioStruct> audios;
    bool isSfxOn = true;
    bool isVibrateOn = true;
    // The profile store the switches live in; when null, FindUserDataStore() finds it.
    UserDataManager* userDataManager = nullptr;

    bool IsSfxOn() const { return isSfxOn; }
    bool IsVibrateOn() const { return isVibrateOn; }

    void PlaySoundByTypeName(SoundInfoType type);
    void SfxSetting();
    void VibrateSetting();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    UserDataManager* Profile() const;
    // The switches come from the profile once its store has loaded it.
    Brackle::Engine::Task ReadSwitches();
};

// Plays a sound of this kind through the sound manager; nothing without one (tools, tests).
void PlaySound(SoundInfoType type);

}  // namespace Brackle::Quillory::Main
