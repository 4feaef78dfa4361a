/*
 * Keeps the pending reminders in memory and mirrors them to a JSON file and, when there is one, to
 * the desktop. The constructor loads the list an earlier run left. After that, each change to the
 * schedule edits the list first, then rewrites the whole file from it, then tells the desktop.
 * Loaded reminders are not handed over again, but cancelling withdraws them by id like new ones.
 */
#include "platform/services/FileNotificationService.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

using nlohmann::json;

FileNotificationService::FileNotificationService(std::string dataDir, DesktopReminders* desktop, IFileOps* ops)
    : path(JoinPath(dataDir, FILE_NAME)), desktop(desktop), ops(ops) {
    Load();
}

void FileNotificationService::RegisterChannel(const NotificationChannelInfo& channel) {
    // Registering an id again replaces the earlier channel and moves it to the end.
    auto same = [&](const NotificationChannelInfo& c) { return c.id == channel.id; };
    channels.erase(std::remove_if(channels.begin(), channels.end(), same), channels.end());
    channels.push_back(channel);
}

void FileNotificationService::Schedule(const ScheduledNotification& n) {
    // Scheduling id 5 twice leaves one entry, the later one, at the end of the list.
    auto same = [&](const ScheduledNotification& p) { return p.id == n.id; };
    pending.erase(std::remove_if(pending.begin(), pending.end(), same), pending.end());
    pending.push_back(n);
    Write();
    if (desktop) desktop->HandOver(n);
}

void FileNotificationService::CancelAllScheduled() {
    if (pending.empty()) return;
    // The list is emptied before the write, so the file is saved without reminders, while the old
    // entries stay at hand for their ids to be withdrawn.
    const std::vector<ScheduledNotification> gone = std::exchange(pending, {});
    Write();
    if (desktop)
        for (const auto& n : gone) desktop->Withdraw(n.id);
}

void FileNotificationService::DismissAllDisplayed() {
    if (desktop) desktop->DismissShown();
}

std::string FileNotificationService::ToJson(const std::vector<ScheduledNotification>& list) {
    json items = json::array();
    for (const auto& n : list) {
        json item{{"id", n.id},           {"deliveryTime", n.deliveryTime}, {"title", n.title},
                  {"body", n.body},       {"smallIcon", n.smallIcon},       {"largeIcon", n.largeIcon},
                  {"channel", n.channel}};
        if (n.badgeNumber) item["badgeNumber"] = *n.badgeNumber;
        items.push_back(std::move(item));
    }
    // An empty list still writes a "notifications" member with an empty array, which FromJson
    // accepts.
    return json{{"notifications", std::move(items)}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::vector<ScheduledNotification> FileNotificationService::FromJson(const std::string& text) {
    // Checked before parsing, to bound the nesting the parser meets. The file's own form needs
    // three levels: object, list, item.
    if (!JsonDepthWithin(text, 8)) throw std::runtime_error("nested too deeply");
    // With exceptions off, bad syntax gives a discarded value, so it ends in the same
    // runtime_error as a wrong shape.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("notifications") || !j["notifications"].is_array())
        throw std::runtime_error("no notifications list");
    std::vector<ScheduledNotification> out;
    for (const json& item : j["notifications"]) {
        // One bad item rejects the whole text; no partial list is returned.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer())
            throw std::runtime_error("a notification without an id");
        ScheduledNotification n;
        // Read wide, then narrowed after the range check: 2147483648 throws here instead of
        // wrapping to a negative id.
        const auto id = item["id"].get<std::int64_t>();
        if (id < INT32_MIN || id > INT32_MAX) throw std::runtime_error("an id out of range");
        n.id = static_cast<int>(id);
        // Unlike the id, a missing or non-string text field is tolerated and becomes empty.
        auto text = [&](const char* key) {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (auto t = item.find("deliveryTime"); t != item.end() && t->is_number_integer()) n.deliveryTime = t->get<std::int64_t>();
        n.title = text("title");
        n.body = text("body");
        n.smallIcon = text("smallIcon");
        n.largeIcon = text("largeIcon");
        n.channel = text("channel");
        out.push_back(std::move(n));
    }
    return out;
}

void FileNotificationService::Load() {
    RemoveLeftoverTemp(path, Ops());
    if (!Ops().Exists(path)) return;
    const FileRead read = Ops().Read(path);
    // Kept apart from damage: returning here leaves the file under its own name, while the catch
    // below renames it.
    if (OutOfReach(read.status)) {
        // Nothing to keep aside: the schedule is made anew from the next change on.
        Debug::LogError(std::string(FILE_NAME) + " can't be read right now (" + ReadFailure(read) + "), taken as empty");
        return;
    }
    try {
        // Thrown so that a failed read and a malformed document share one recovery.
        if (read.status != ReadStatus::Ok) throw std::runtime_error(ReadFailure(read));
        pending = FromJson(std::string(read.bytes.begin(), read.bytes.end()));
    } catch (const std::exception& e) {
        // The next change writes a sound file in its place; the unreadable one is kept beside it
        // (the latest one), as a damaged record is.
        pending.clear();
        Debug::LogError(std::string(FILE_NAME) + " is unreadable and is taken as empty: " + PrintableText(e.what()));
        const std::string kept = path + DAMAGED_SUFFIX;
        if (Ops().Rename(path, kept)) Debug::LogError(std::string(FILE_NAME) + ": the unreadable file is kept as " + FILE_NAME + DAMAGED_SUFFIX);
    }
}

void FileNotificationService::Write() {
    // A failure is only logged. The list in memory keeps the change, and since each write carries
    // the full list, the next one that succeeds catches up.
    if (!AtomicWriteFile(path, ToJson(pending), Ops())) Debug::LogError(std::string("Cannot write ") + FILE_NAME);
}

}  // namespace Brackle::Engine
