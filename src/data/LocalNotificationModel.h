#pragma once
// When and how often the player leaves the game, stored as "userAdvInformation.dat".
#include <cstdint>
#include <vector>

#include "data/BaseUserDataModel.h"

namespace Brackle::Quillory::Main {

class LocalNotificationModel : public BaseUserDataModel {
public:
    static constexpr const char* CLASS_NAME = "LocalNotificationModel";
    static constexpr int SECOND_TO_STORE_INFO_OFFLINE = 900;
    static constexpr int HOURS_PER_DAY = 24;

    std::int64_t lastTimeOff = 0;  // seconds from 1970-01-01 00:00 to the device's local time
    std::uint8_t fiveMinuteNotifyInDay = 0;
    std::int32_t dayOnlineCount = 0;
    std::vector<std::int32_t> hourOffCount = std::vector<std::int32_t>(HOURS_PER_DAY, 0);

    void OnInit() override { hourOffCount.assign(HOURS_PER_DAY, 0); }

    Nrbf::Value ToValue() const;
    // A stored hour table that is null or shorter than a day is padded with zeros, so every
    // hour of the day can be counted.
    static LocalNotificationModel FromValue(const Nrbf::Value& record);

    friend bool operator==(const LocalNotificationModel&, const LocalNotificationModel&) = default;
};

}  // namespace Brackle::Quillory::Main
