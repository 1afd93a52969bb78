// The page's canvas as the renderer draws straight into it (platform/sdl/GlTarget.cpp): SDL asks
// emscripten's EGL for its depth buffer; this asks it to keep the picture after the page showed it,
// since screenshots and the share picture read the frame between frames, when a browser has already
// cleared a canvas that does not keep it.
mergeInto(LibraryManager.library, {
  spinshot_keep_canvas_frames__deps: ['$EGL'],
  spinshot_keep_canvas_frames__sig: 'v',
  spinshot_keep_canvas_frames: function() {
    EGL.contextAttributes.preserveDrawingBuffer = true;
  },
});
