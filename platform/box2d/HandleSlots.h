#pragma once
// Ids for pooled records: a slot index plus a generation, so that an id of a destroyed record never
// reaches the record that reuses its slot. Id 0 is never handed out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::box2d {

class HandleSlots {
  public:
    // A new id and its slot (the slot may be one freed earlier); nullopt when every slot is in use.
    struct Acquired {
        std::uint32_t id;
        std::size_t slot;
    };
    std::optional<Acquired> acquire();
    // Slot of a live id; nullopt for 0, stale or unknown ids. Inline: every pose update asks it.
    std::optional<std::size_t> slotOf(std::uint32_t id) const {
        const std::uint32_t index = id & kIndexMask;
        if (index == 0 || index > slots_.size()) return std::nullopt;
        const Slot& slot = slots_[index - 1];
        if (!slot.live || slot.generation != (id >> kIndexBits)) return std::nullopt;
        return index - 1;
    }
    // Frees the slot of a live id and returns it; nullopt when the id was not live.
    std::optional<std::size_t> release(std::uint32_t id);

  private:
    // Low bits: slot index + 1 (so that no id is 0); high bits: generation of the slot.
    static constexpr unsigned kIndexBits = 20;
    static constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = ~std::uint32_t{0} >> kIndexBits;

    struct Slot {
        std::uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::size_t> freeSlots_;
};

}  // namespace engine::box2d
