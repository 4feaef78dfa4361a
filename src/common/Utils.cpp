#include "common/Utils.h"

#include <limits>

namespace Brackle::Quillory::Main {

int Utils::DateTimeToTimestamp(const DateTime& date) {
    auto seconds = date.ToUnixSeconds();
    if (!seconds || *seconds < std::numeric_limits<int>::min() || *seconds > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*seconds);
}

}  // namespace Brackle::Quillory::Main
