/*
 * Converts the player's leave-time statistics to a stored value tree and back, with the defaults
 * of a new model standing in on reading and the hour table brought up to a full day.
 */
#include "data/LocalNotificationModel.h"

namespace Brackle::Quillory::Main {

Nrbf::Value LocalNotificationModel::ToValue() const {
    return RecordBuilder(CLASS_NAME)
        .Int64(lastTimeOff)
        .Byte(fiveMinuteNotifyInDay)
        .Int32(dayOnlineCount)
        .Int32Array(hourOffCount)
        .Build();
}

LocalNotificationModel LocalNotificationModel::FromValue(const Nrbf::Value& r) {
    namespace F = RecordField;
    LocalNotificationModel m;
    m.lastTimeOff = F::Int64(r, "lastTimeOff", m.lastTimeOff);
    m.fiveMinuteNotifyInDay = F::Byte(r, "fiveMinuteNotifyInDay", m.fiveMinuteNotifyInDay);
    m.dayOnlineCount = F::Int32(r, "dayOnlineCount", m.dayOnlineCount);
    m.hourOffCount = F::Int32Array(r, "hourOffCount", m.hourOffCount);
    // This only ever lengthens the table: 20 stored hours gain four zeros, and a longer table
    // keeps its extra entries.
    if (m.hourOffCount.size() < static_cast<std::size_t>(HOURS_PER_DAY)) m.hourOffCount.resize(HOURS_PER_DAY, 0);
    return m;
}

}  // namespace Brackle::Quillory::Main
