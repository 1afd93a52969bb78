# The libraries of the browser build, built with emcc by scripts/build-web-deps into a cache outside
# the checkout; scripts/build-web passes their folders as SPINSHOT_WEB_DEPS. Each one becomes the
# imported target the desktop build gets from its packages, so the layers link the same names in both
# builds. Archives are linked by their path: emcc reads "-lSDL2_mixer" as a request for a port of its
# own, which it would download.
set(SPINSHOT_WEB_DEPS "" CACHE STRING "Folders of the browser build's libraries (scripts/build-web-deps)")
if(NOT SPINSHOT_WEB_DEPS)
  message(FATAL_ERROR "SPINSHOT_WEB_DEPS is empty: configure the browser build with scripts/build-web")
endif()

# The first folder of SPINSHOT_WEB_DEPS that holds `file`, in `out`.
function(spinshot_web_folder_with file out)
  foreach(prefix IN LISTS SPINSHOT_WEB_DEPS)
    if(EXISTS "${prefix}/${file}")
      set(${out} "${prefix}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${file} is in none of SPINSHOT_WEB_DEPS (run scripts/build-web-deps)")
endfunction()

# spinshot_web_library(TARGET ARCHIVE [HEADERS subfolders of include/...] [DEPENDS targets...])
function(spinshot_web_library target archive)
  cmake_parse_arguments(LIBRARY "" "" "HEADERS;DEPENDS" ${ARGN})
  spinshot_web_folder_with("lib/${archive}" prefix)
  set(includes "${prefix}/include")
  foreach(folder IN LISTS LIBRARY_HEADERS)
    list(APPEND includes "${prefix}/include/${folder}")
  endforeach()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${prefix}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${LIBRARY_DEPENDS}")
endfunction()

# spinshot_web_headers(TARGET FOLDER): a header-only library whose include/FOLDER is in the cache.
function(spinshot_web_headers target folder)
  spinshot_web_folder_with("include/${folder}" prefix)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include")
endfunction()

# SDL's own headers include each other as "SDL_stdinc.h": its include/SDL2 is on the path, as on the
# desktop, where the game writes <SDL.h>.
spinshot_web_library(SDL2::SDL2 libSDL2.a HEADERS SDL2)
spinshot_web_library(Freetype::Freetype libfreetype.a)
spinshot_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a HEADERS SDL2 DEPENDS Freetype::Freetype SDL2::SDL2)
spinshot_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a HEADERS SDL2 DEPENDS SDL2::SDL2)
spinshot_web_library(box2d::box2d libbox2d.a)
spinshot_web_library(SQLite::SQLite3 libsqlite3.a)
spinshot_web_headers(nlohmann_json::nlohmann_json nlohmann)
spinshot_web_headers(glm::glm glm)
spinshot_web_headers(Stb::Stb stb)

# The game's font, packaged with the build (fonts-dejavu-core).
set(SPINSHOT_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
