/*
 * Hands out slots, the most recently freed first, and grows the table only when none is free.
 * Releasing a slot moves its generation on, so the id just released stops matching in slotOf().
 */
#include "platform/box2d/HandleSlots.h"

#include "platform/base/Assert.h"

namespace engine::box2d {

std::optional<HandleSlots::Acquired> HandleSlots::acquire() {
    std::size_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (slots_.size() < kIndexMask) {
        slot = slots_.size();
        slots_.emplace_back();
    } else {
        return std::nullopt;
    }
    // A live slot taken again would give two records one id.
    SPINSHOT_ASSERT(!slots_[slot].live, "a slot is free before it is taken");
    slots_[slot].live = true;
    // Slot 0 first gives id 1; released and taken again, it gives (1 << 20) | 1 = 1048577.
    const std::uint32_t id = (slots_[slot].generation << kIndexBits) | static_cast<std::uint32_t>(slot + 1);
    return Acquired{id, slot};
}

std::optional<std::size_t> HandleSlots::release(std::uint32_t id) {
    const std::optional<std::size_t> slot = slotOf(id);
    if (!slot) return std::nullopt;
    Slot& s = slots_[*slot];
    s.live = false;
    // Wraps from 4095 to 0, so the shift in acquire() loses no bits.
    s.generation = (s.generation + 1) & kGenerationMask;
    freeSlots_.push_back(*slot);
    return slot;
}

}  // namespace engine::box2d
