#pragma once
// The OpenGL ES 3.0 entry points the renderer draws with: through libepoxy on the desktop, which finds
// them in the system's GL library at run time; in the browser, emscripten's WebGL 2 bindings.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
