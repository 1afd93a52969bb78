/*
 * Creates the recording haptics and returns them as the Haptics interface.
 */
#include "platform/headless/HeadlessHaptics.h"

namespace engine {

std::unique_ptr<Haptics> createHeadlessHaptics() {
    return std::make_unique<HeadlessHaptics>();
}

}  // namespace engine
