#include "platform/engine/Settings.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {
struct Store {
    std::recursive_mutex mutex;
    bool loaded = false;
    bool dirty = false;
    nlohmann::json values = nlohmann::json::object();
};
Store& S() {
    static Store s;
    return s;
}

void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.values = nlohmann::json::object();
    const std::string path = PlayerPrefs::FilePath();
    IFileOps& ops = FileOps::Get();
    RemoveLeftoverTemp(path, ops);
    if (!ops.Exists(path)) return;
    auto bytes = ops.ReadAll(path);
    if (!bytes) {
        Logger::Get().Log(LogType::Warning, "PlayerPrefs", "cannot read " + path);
        return;
    }
    auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Logger::Get().Log(LogType::Warning, "PlayerPrefs", "damaged settings file ignored: " + path);
        return;
    }
    s.values = std::move(parsed);
}

template <class F>
auto Locked(F&& f) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return f(s);
}
}  // namespace

std::string PlayerPrefs::FilePath() { return JoinPath(Application::persistentDataPath, FILE_NAME); }

int PlayerPrefs::GetInt(const std::string& key, int def) {
    return Locked([&](Store& s) {
        auto it = s.values.find(key);
        return it != s.values.end() && it->is_number_integer() ? it->get<int>() : def;
    });
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Locked([&](Store& s) { s.values[key] = value; s.dirty = true; return 0; });
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return Locked([&](Store& s) {
        auto it = s.values.find(key);
        return it != s.values.end() && it->is_number_float() ? it->get<float>() : def;
    });
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // Stored as a float even when whole, so GetFloat finds it and GetInt does not (as Unity).
    Locked([&](Store& s) { s.values[key] = static_cast<double>(value); s.dirty = true; return 0; });
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Locked([&](Store& s) {
        auto it = s.values.find(key);
        return it != s.values.end() && it->is_string() ? it->get<std::string>() : def;
    });
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Locked([&](Store& s) { s.values[key] = value; s.dirty = true; return 0; });
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return Locked([&](Store& s) { return s.values.contains(key); });
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Locked([&](Store& s) { s.dirty = s.values.erase(key) > 0 || s.dirty; return 0; });
}
void PlayerPrefs::DeleteAll() {
    Locked([&](Store& s) { s.values = nlohmann::json::object(); s.dirty = true; return 0; });
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.loaded || !s.dirty) return true;
    const std::string path = FilePath();
    FileOps::Get().MakeDirectories(ParentDirectory(path));
    if (!AtomicWriteFile(path, s.values.dump(1))) {
        Logger::Get().Log(LogType::Error, "PlayerPrefs", "cannot write " + path);
        return false;
    }
    s.dirty = false;
    return true;
}

void PlayerPrefs::Unload() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.values = nlohmann::json::object();
}

}  // namespace Brackle::Engine
