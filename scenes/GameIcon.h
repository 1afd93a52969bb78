#pragma once
// The game's icon, drawn from its own art: the Blaster inside two rings of pieces as the home screen
// shows them, seen from a little above, on a rounded tile of the game's night blue. The window shows it
// and the desktop's icon set is made from it (tools/make-icons), so both are the same picture.
#include "platform/base/PixelImage.h"

namespace scenes {

// An RGBA picture `size` pixels square (at least 16); outside the rounded tile it is transparent.
engine::PixelImage drawGameIcon(int size);

}  // namespace scenes
