/*
 * Works out where a simulated advert and banner lie in the window and decides which presses they
 * take. layout() asks the service afresh on each call and stores nothing, so press() tests the
 * rectangles that layout() gives for the same display and advert state. Positions are in pixels,
 * with y growing upwards from the bottom edge.
 */
#include "platform/sdl/AdOverlay.h"

#include "platform/ads/SimulatedAdService.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* kindTitle(ads::AdKind kind) {
    switch (kind) {
        case ads::AdKind::Rewarded:
            return "REWARDED VIDEO";
        case ads::AdKind::Banner:
            return "BANNER AD";
        case ads::AdKind::Interstitial:
            break;
    }
    return "INTERSTITIAL AD";
}

// Starts at the bottom centre, and each case changes only what differs. In a 1440 × 2560 window
// the unit is 2, so a banner that is not full width is 1280 × 180 with x = 80 when centred.
Rect bannerRectFor(const ads::BannerDisplay& banner, Display display, float unit) {
    const auto w = static_cast<float>(display.width);
    const auto h = static_cast<float>(display.height);
    const float height = (banner.fullWidth ? 100.0f : 90.0f) * unit;
    const float width = banner.fullWidth ? w : std::min(w, 640.0f * unit);
    float x = (w - width) * 0.5f;
    float y = 0.0f;
    switch (banner.anchor) {
        case ads::BannerAnchor::TopLeft:
            x = 0.0f;
            y = h - height;
            break;
        case ads::BannerAnchor::TopCentre:
            y = h - height;
            break;
        case ads::BannerAnchor::TopRight:
            x = w - width;
            y = h - height;
            break;
        case ads::BannerAnchor::BottomLeft:
            x = 0.0f;
            break;
        case ads::BannerAnchor::BottomRight:
            x = w - width;
            break;
        case ads::BannerAnchor::Centre:
            y = (h - height) * 0.5f;
            break;
        case ads::BannerAnchor::BottomCentre:
            break;
    }
    return {x, y, width, height};
}

}  // namespace

AdOverlayLayout AdOverlay::layout(Display display) const {
    AdOverlayLayout out;
    const auto service = source_ ? source_() : nullptr;
    if (!service) return out;
    const auto w = static_cast<float>(display.width);
    const auto h = static_cast<float>(display.height);
    // The smaller ratio makes the reference layout fit both ways: 1080 × 1280 gives min(1.5, 1) =
    // 1.
    out.unit = std::min(w / 720.0f, h / 1280.0f);
    if (const ads::ShowingAdvert* advert = service->showing()) {
        out.fullScreen = true;
        out.panel = {0.0f, 0.0f, w, h};
        const float box = 84.0f * out.unit;
        const float margin = 24.0f * out.unit;
        out.closeBox = {w - box - margin, h - box - margin, box, box};
        out.closable = advert->closable;
        out.title = kindTitle(advert->kind);
        out.subtitle = advert->network + (advert->testAdvert ? "  ·  TEST AD" : "");
        // Rounding up shows 5 for 4.2 seconds left, so 0 appears only when the time is up.
        out.countdown = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, advert->secondsLeft))));
    }
    const ads::BannerDisplay& banner = service->banner();
    if (banner.visible) {
        out.banner = true;
        out.bannerRect = bannerRectFor(banner, display, out.unit);
        out.bannerText = "AD  ·  " + banner.network;
    }
    return out;
}

bool AdOverlay::press(Vec2 point, Display display) const {
    const AdOverlayLayout shown = layout(display);
    if (shown.fullScreen) {
        if (shown.closable && shown.closeBox.contains(point)) {
            // A full-screen layout implies that source_ is set, so it is called without a test
            // here.
            if (const auto service = source_()) service->end(ads::AdEnding::Closed);
        }
        return true;
    }
    // A press on the banner is taken from the game but does nothing else.
    return shown.banner && shown.bannerRect.contains(point);
}

}  // namespace engine
