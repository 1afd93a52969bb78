#include "scenes/AdvertsBuilder.h"

namespace scenes {

Tarnwick::AdManager* buildAdverts(engine::Engine&, engine::GameObject&) { return nullptr; }

}  // namespace scenes
