/*
 * Converts days to names and back through one shared table.
 */
#include "data/DayItem.h"

#include "data/EnumNames.h"

namespace Tarnwick {

namespace {

// Kept in enumeration order: DAY_1 is number 0 and stands first.
constexpr std::array<std::string_view, 9> kDayNames{"DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5",
                                                    "DAY_6", "DAY_7", "DAY_8", "DAY_9"};

}  // namespace

std::string_view DayItemName(DayItem value) {
    return NameOf(value, kDayNames);
}

std::optional<DayItem> DayItemFromName(std::string_view name) {
    return ValueNamed<DayItem>(name, kDayNames);
}

}  // namespace Tarnwick
