#pragma once
// Unity's PlayerPrefs: key-value settings in "PlayerPrefs.json" in the data directory. Loaded
// on first use; written crash-safely (AtomicWriteFile) by Save(), and by the runtime when the app
// is paused or quits. A setting is an int, a float or a string. A damaged file (not JSON, not
// an object, over the size or nesting limits of outside JSON, not a regular file) is logged and
// read as empty, and the next Save replaces it; a value of any other kind is logged and dropped.
// A file this run cannot open is left as it is: it reads as empty and nothing is written over it
// (KeptFiles).
#include <functional>
#include <string>

namespace Brackle::Engine {

class SerialWorker;

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False when the write failed (the previous file is then untouched).
    static bool Save();
    // The same write on `worker`, off the main loop; a write already queued there is not
    // repeated (it takes the values as they are when it runs). Failures are logged there.
    static void SaveInBackground(SerialWorker& worker);
    // Some value changed since the last write.
    static bool HasUnsavedChanges();
    // Writes the settings as part of a larger unit of files: `write` gets the file's next text
    // when a value changed since the last write (and writes are not held), else nullptr, and
    // writes it with the rest. The settings' own writes wait meanwhile, so the text is the
    // newest; when `write` fails the values stay unsaved for the next write.
    static bool WriteAlong(const std::function<bool(const std::string* text)>& write);

    // The file in use: Application::persistentDataPath/PlayerPrefs.json unless set.
    static std::string FilePath();
    // Forgets the loaded values (next access reads the file again); for tests and data-dir changes.
    static void Unload();
    static inline const char* FILE_NAME = "PlayerPrefs.json";
};

}  // namespace Brackle::Engine
