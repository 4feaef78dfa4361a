/*
 * Turns a NAME=FILE argument into a named set of remote values, stopping with a message at the
 * first problem. LoadVariant splits the argument, checks the name, reads the file under a size
 * limit and hands its text to ReadVariantText. That function parses the text, rejects keys missing
 * from the game's key table and only then lets RemoteConfigManager read the values.
 */
#include "lab/Variant.h"

#include <algorithm>

#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"
#include "platform/services/RemoteConfigServiceBase.h"

namespace Brackle::Quillory::Lab {

using Main::RemoteConfigManager;

bool IsVariantName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    // Plain ASCII ranges keep the locale out of it, so the bytes of an accented UTF-8 letter are
    // refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::optional<Main::RemoteValues> ReadVariantText(std::string_view text, std::string_view path, std::string& error) {
    const std::string where = "variant file " + std::string(path);
    const auto document = Brackle::Engine::ParseRemoteDocument(text);
    if (!document) {
        error = where + " is not a JSON object of remote values";
        return std::nullopt;
    }
    const auto& table = RemoteConfigManager::KeyTable();
    // Unknown keys need their own pass: the lookup given to ReadInto only answers for keys it is
    // asked about, so an extra entry would go unnoticed there.
    for (const auto& entry : *document) {
        const std::string& key = entry.first;
        if (std::none_of(table.begin(), table.end(), [&](const auto& k) { return k.key == key; })) {
            error = where + ": \"" + key + "\" is not a remote value the game knows";
            return std::nullopt;
        }
    }
    Main::RemoteValues values = Main::RemoteValues::BuiltIn();
    std::string refused;
    RemoteConfigManager::ReadInto(
        values,
        [&](std::string_view key) {
            auto it = document->find(std::string(key));
            // A key the document leaves out is not an error; it is answered with a default
            // ConfigValue.
            if (it == document->end()) return Brackle::Engine::ConfigValue();
            return Brackle::Engine::ConfigValue(it->second, Brackle::Engine::ValueSource::Remote);
        },
        [&](std::string_view key, const char* why) {
            // Keeps the first refusal only, so error names one key even when several are bad.
            if (refused.empty()) refused = "\"" + std::string(key) + "\" is " + why;
        });
    if (!refused.empty()) {
        error = where + ": " + refused;
        return std::nullopt;
    }
    return values;
}

std::optional<Variant> LoadVariant(std::string_view arg, std::string& error) {
    // Splits at the first '=', so the path may contain more of them: a=b=c gives the name a and
    // the path b=c.
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) {
        error = "--variant wants NAME=FILE, got \"" + std::string(arg) + "\"";
        return std::nullopt;
    }
    Variant v;
    v.name = std::string(arg.substr(0, eq));
    v.path = std::string(arg.substr(eq + 1));
    if (!IsVariantName(v.name)) {
        error = "variant name \"" + v.name + "\" must be 1 to 32 letters, digits, '_' or '-'";
        return std::nullopt;
    }
    const auto read = Brackle::Engine::ReadRegularFile(v.path, Brackle::Engine::MAX_JSON_DOCUMENT_BYTES);
    // Of the listed statuses only Ok goes on past the switch, so the bytes below come from a
    // completed read.
    switch (read.status) {
        case Brackle::Engine::ReadStatus::Ok: break;
        case Brackle::Engine::ReadStatus::NotRegular:
            error = "variant file " + v.path + " is not a regular file";
            return std::nullopt;
        case Brackle::Engine::ReadStatus::TooLarge:
            error = "variant file " + v.path + " is larger than a remote value document may be";
            return std::nullopt;
        case Brackle::Engine::ReadStatus::Link:  // links are followed: the file is only read
        case Brackle::Engine::ReadStatus::CannotOpen:
        case Brackle::Engine::ReadStatus::ReadError:
            error = "variant file " + v.path + " cannot be read";
            return std::nullopt;
    }
    v.text.assign(read.bytes.begin(), read.bytes.end());
    auto values = ReadVariantText(v.text, v.path, error);
    if (!values) return std::nullopt;
    v.values = std::move(*values);
    return v;
}

}  // namespace Brackle::Quillory::Lab
