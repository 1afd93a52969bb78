// The canvas's pixels per CSS pixel: the screen's own density up to the game's cap
// (platform/web/PixelDensityCap.h). SDL sizes the canvas's backing store by this number when the
// window opens and at every resize, and hands the CSS size as the window's, so touches (fractions
// of the canvas) and clicks (CSS points scaled to the drawable) land where they did at any density.
// It takes the place of emscripten's own function of this name, which gives devicePixelRatio as it is.
mergeInto(LibraryManager.library, {
  $pixelDensityCap: Infinity,

  spinshot_cap_pixel_density__deps: ['$pixelDensityCap'],
  spinshot_cap_pixel_density__sig: 'vd',
  spinshot_cap_pixel_density: function(cap) {
    pixelDensityCap = cap;
  },

  emscripten_get_device_pixel_ratio__deps: ['$pixelDensityCap'],
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    return Math.min(devicePixelRatio, pixelDensityCap);
  },
});
