#include "platform/engine/Settings.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"

namespace Brackle::Engine {

namespace {
// The only kinds a setting has; the store holds nothing else, so nothing else is written back.
using Value = std::variant<int, float, std::string>;

struct Store {
    std::recursive_mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
    // One write at a time, the newest values last: taken before `mutex`, held over the write.
    std::mutex writeMutex;
    bool backgroundQueued = false;  // a background write is posted and has not started
    std::uint64_t generation = 0;   // bumped by Unload: a queued write of the old values is void
};
Store& S() {
    static Store s;
    return s;
}

void Warn(const std::string& message) { Logger::Get().Log(LogType::Warning, "PlayerPrefs", message); }

// The setting a stored JSON value is, or none for any other kind.
std::optional<Value> ToValue(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // A wider number is no int: GetInt would read it cut short.
        constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                                 : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
        if (!fits) return std::nullopt;
        return v.get<int>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

nlohmann::json ToJson(const Value& v) {
    // A float is stored as a JSON float even when whole, so it reads back as a float (as Unity).
    return std::visit([](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, float>) return nlohmann::json(static_cast<double>(x));
        else return nlohmann::json(x);
    }, v);
}

// A damaged file reads as empty and is marked for replacing at the next save.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    const std::string path = PlayerPrefs::FilePath();
    IFileOps& ops = FileOps::Get();
    RemoveLeftoverTemp(path, ops);
    if (!ops.Exists(path)) return;
    const FileRead read = ops.Read(path);
    if (OutOfReach(read.status)) {
        // Perhaps whole, only out of this run's reach: left as it is, never written over.
        KeptFiles::CannotOpen(PlayerPrefs::FILE_NAME, read);
        return;
    }
    if (read.status != ReadStatus::Ok) {
        Warn("cannot read " + path);
        s.dirty = true;
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    nlohmann::json parsed = nlohmann::json::value_t::discarded;
    // The same bounds as the remote documents: a deep file would overflow the stack when written.
    if (text.size() <= MAX_JSON_DOCUMENT_BYTES && JsonDepthWithin(text))
        parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Warn("damaged settings file ignored: " + path);
        s.dirty = true;
        return;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (auto value = ToValue(it.value())) {
            s.values.emplace(it.key(), std::move(*value));
        } else {
            Warn("setting of an unknown kind dropped: " + it.key());
            s.dirty = true;
        }
    }
}

template <class F>
auto Locked(F&& f) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return f(s);
}

template <class T>
T Get(const std::string& key, const T& def) {
    return Locked([&](Store& s) {
        auto it = s.values.find(key);
        const T* v = it != s.values.end() ? std::get_if<T>(&it->second) : nullptr;
        return v ? *v : def;
    });
}

void Set(const std::string& key, Value value) {
    Locked([&](Store& s) { s.values[key] = std::move(value); s.dirty = true; return 0; });
}
}  // namespace

std::string PlayerPrefs::FilePath() { return JoinPath(Application::persistentDataPath, FILE_NAME); }

// Wrong kind or missing key: the default, as in Unity.
int PlayerPrefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) { return Get<std::string>(key, def); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) {
    return Locked([&](Store& s) { return s.values.count(key) > 0; });
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Locked([&](Store& s) { s.dirty = s.values.erase(key) > 0 || s.dirty; return 0; });
}
void PlayerPrefs::DeleteAll() {
    Locked([&](Store& s) { s.values.clear(); s.dirty = true; return 0; });
}

namespace {
// The file's next text when the values changed since the last write (they count as written
// from here on), under the store's lock; none when there is nothing to write.
std::optional<std::string> TakeChangedText(Store& s) {
    std::lock_guard lock(s.mutex);
    if (!s.loaded || !s.dirty || KeptFiles::WritesHeld()) return std::nullopt;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values) doc[key] = ToJson(value);
    s.dirty = false;
    return doc.dump(1);
}

// Writes the values as they are now when they changed since the last write.
bool WriteNow(Store& s, const std::string& path) {
    std::lock_guard write(s.writeMutex);
    const std::optional<std::string> changed = TakeChangedText(s);
    if (!changed) return true;
    const std::string& text = *changed;
    FileOps::Get().MakeDirectories(ParentDirectory(path));
    if (!AtomicWriteFile(path, text)) {
        Logger::Get().Log(LogType::Error, "PlayerPrefs", "cannot write " + path);
        std::lock_guard lock(s.mutex);
        s.dirty = true;
        return false;
    }
    return true;
}
}  // namespace

bool PlayerPrefs::Save() { return WriteNow(S(), FilePath()); }

void PlayerPrefs::SaveInBackground(SerialWorker& worker) {
    Store& s = S();
    std::string path;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(s.mutex);
        // A write already waiting takes the values as they are when it runs.
        if (!s.loaded || !s.dirty || s.backgroundQueued) return;
        s.backgroundQueued = true;
        generation = s.generation;
        path = FilePath();
    }
    worker.Post([&s, path = std::move(path), generation] {
        {
            std::lock_guard lock(s.mutex);
            s.backgroundQueued = false;
            if (s.generation != generation) return;
        }
        WriteNow(s, path);
    });
}

bool PlayerPrefs::HasUnsavedChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.loaded && s.dirty;
}

bool PlayerPrefs::WriteAlong(const std::function<bool(const std::string* text)>& write) {
    Store& s = S();
    std::lock_guard writing(s.writeMutex);
    const std::optional<std::string> changed = TakeChangedText(s);
    if (write(changed ? &*changed : nullptr)) return true;
    if (changed) {
        std::lock_guard lock(s.mutex);
        s.dirty = true;
    }
    return false;
}

void PlayerPrefs::Unload() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
    ++s.generation;
    s.backgroundQueued = false;
}

}  // namespace Brackle::Engine
