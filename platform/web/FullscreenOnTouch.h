#pragma once
// A phone's browser shows its address bar and buttons around the page; the game takes the whole
// screen on the first touch that the browser counts as a gesture (a touch's end, a click), where it
// lets a page do so (not on an iPhone, nor where the game already runs installed, in a screen of its
// own), and holds the screen upright there where the browser lets it. It listens only: the touch is
// the game's press as well. Going back (the browser's back gesture, Escape) leaves fullscreen, and the
// next touch does not ask again.
namespace engine::web {

void fullscreenOnFirstTouch();

}  // namespace engine::web
