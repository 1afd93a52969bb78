#pragma once
// A phone's screen has up to 3 or 4 pixels to a CSS pixel; filling every one of them costs its GPU the
// square of that, while at arm's length 2 is hard to tell from more. The game's canvas is drawn at the
// screen's density up to a cap: its backing store is its CSS size times min(devicePixelRatio, cap),
// and the browser scales it up to the screen. Call before the window opens; the cap holds through
// every resize and change of density (a zoom, a move to another screen) from then on.
namespace engine::web {

void capPixelDensity(double cap);

}  // namespace engine::web
