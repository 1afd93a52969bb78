# The browser build's program in build-web/program/: spinshot.js, spinshot.wasm, spinshot.data (the
# game data and the font, unpacked into /assets before the program starts). The target spinshot_site
# makes build-web/site/ of it, as a web server serves it (web/make-site.mjs): the program's files
# under names carrying the build, our own page, its service worker, the manifest and icons, the
# deployment settings (settings.json, read at start-up from beside the page), each compressed beside
# itself. See web/README.md.
set(SPINSHOT_PROGRAM "${CMAKE_BINARY_DIR}/program")
set(SPINSHOT_SITE "${CMAKE_BINARY_DIR}/site")
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
file(GLOB WEB_PACKAGED_FILES CONFIGURE_DEPENDS assets/data/*)
add_executable(spinshot_web ${WEB_APP_SOURCES})
target_link_libraries(spinshot_web PRIVATE spinshot_app platform_web)
set_target_properties(spinshot_web PROPERTIES
  OUTPUT_NAME spinshot SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SPINSHOT_PROGRAM}"
  LINK_DEPENDS "${WEB_PACKAGED_FILES};${SPINSHOT_WEB_FONT};${SPINSHOT_WEB_JS_LIBRARIES}")
# JS helpers that SDL2's emscripten audio calls; emscripten's own SDL2 port adds them the same way.
# Their names begin with '$', which CMake would escape in a link option: they go in a response file.
set(web_js_helpers "${CMAKE_BINARY_DIR}/web-js-helpers.rsp")
file(WRITE "${web_js_helpers}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(spinshot_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2   # the renderer draws with GL ES 3: WebGL 2 only
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "@${web_js_helpers}"
  -sEXPORTED_RUNTIME_METHODS=ccall              # window.spinshot (platform/web/PageHooks.h)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/assets/data"
  "SHELL:--preload-file ${SPINSHOT_WEB_FONT}@/assets/fonts/DejaVuSans-Bold.ttf")

find_program(SPINSHOT_NODE NAMES node nodejs REQUIRED)
file(GLOB site_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.js"
  "${CMAKE_SOURCE_DIR}/web/*.mjs" "${CMAKE_SOURCE_DIR}/web/*.json" "${CMAKE_SOURCE_DIR}/web/*.webmanifest"
  "${CMAKE_SOURCE_DIR}/web/icons/*.png")
add_custom_command(OUTPUT "${SPINSHOT_SITE}/index.html"
  COMMAND "${SPINSHOT_NODE}" "${CMAKE_SOURCE_DIR}/web/make-site.mjs" "${SPINSHOT_PROGRAM}" "${SPINSHOT_SITE}"
  DEPENDS spinshot_web ${site_sources}
  COMMENT "Making the site in ${SPINSHOT_SITE}")
add_custom_target(spinshot_site ALL DEPENDS "${SPINSHOT_SITE}/index.html")
