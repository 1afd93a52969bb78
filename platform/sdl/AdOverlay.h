#pragma once
// The simulated adverts as the window shows them: a full-screen advert covers the game with its kind,
// network, a countdown and a close box in the top-right corner; the banner is a strip at its anchor.
// Presses go to the overlay before the game: the close box ends the advert as Closed, and while a
// full-screen advert shows no press reaches the game beneath it.
#include "platform/base/Rect.h"
#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::ads {
class SimulatedAdService;
}

namespace engine {

struct AdOverlayLayout {
    bool fullScreen = false;
    Rect panel;
    Rect closeBox;
    bool closable = false;
    std::string title;      // e.g. "INTERSTITIAL AD"
    std::string subtitle;   // network and test flag
    std::string countdown;  // whole seconds left
    bool banner = false;
    Rect bannerRect;
    std::string bannerText;
    float unit = 1.0f;  // pixels per layout unit (720 × 1280 reference)
};

class AdOverlay {
  public:
    using Source = std::function<std::shared_ptr<ads::SimulatedAdService>()>;

    void setSource(Source source) { source_ = std::move(source); }
    AdOverlayLayout layout(Display display) const;
    // True when the press belongs to the overlay (and so not to the game).
    bool press(Vec2 screenPoint, Display display) const;

  private:
    Source source_;
};

}  // namespace engine
