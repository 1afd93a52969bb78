#pragma once
// The days of the daily reward calendar. The numbers are fixed (scene data stores them) and the names
// are part of the days' preference keys ("CLAIMED_DAY_1", "TIME_DAY_1") and of their titles.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarnwick {

enum class DayItem : std::int32_t {
    DAY_1 = 0,
    DAY_2 = 1,
    DAY_3 = 2,
    DAY_4 = 3,
    DAY_5 = 4,
    DAY_6 = 5,
    DAY_7 = 6,
    DAY_8 = 7,
    DAY_9 = 8,
};

// "DAY_1" ... "DAY_9"; empty for a number outside the enumeration.
std::string_view DayItemName(DayItem value);
// The value with this exact name, if any.
std::optional<DayItem> DayItemFromName(std::string_view name);

}  // namespace Tarnwick
