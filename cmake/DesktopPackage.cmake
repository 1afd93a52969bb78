# The desktop game as Debian lays it out. `cmake --install build` (prefix /usr/local unless told) and the
# package `cpack -G DEB` (prefix /usr) put
#   the game          <prefix>/games/spinshot
#   its assets        <prefix>/share/games/spinshot/assets, found from the executable (app/AssetsFolder.h)
#   the launcher      <prefix>/share/applications/<app id>.desktop
#   the icon set      <prefix>/share/icons/hicolor/<N>x<N>/apps/spinshot.png (tools/make-icons)
#   AppStream         <prefix>/share/metainfo/<app id>.metainfo.xml
# The leaderboard service, the tests and the benchmarks are not part of it. scripts/test-package checks
# the installation and the package.
set(SPINSHOT_APP_ID "com.spinshot.Spinshot" CACHE STRING "The game's reverse-DNS id for desktops and AppStream")
set(SPINSHOT_INSTALL_GAMESDIR "games")                         # Debian's place for games' programs
set(SPINSHOT_INSTALL_DATADIR "share/games/spinshot")           # and for their data
file(RELATIVE_PATH installed_assets "/${SPINSHOT_INSTALL_GAMESDIR}" "/${SPINSHOT_INSTALL_DATADIR}/assets")
target_compile_definitions(spinshot PRIVATE
  SPINSHOT_VERSION="${PROJECT_VERSION}" SPINSHOT_INSTALLED_ASSETS="${installed_assets}")
target_compile_definitions(spinshot_tests PRIVATE SPINSHOT_VERSION="${PROJECT_VERSION}")

# The icon set, drawn by the game's own icon code.
add_executable(make-icons tools/make-icons.cpp)
target_link_libraries(make-icons PRIVATE spinshot_scenes)
set(icon_dir "${CMAKE_BINARY_DIR}/icons/hicolor")
add_custom_command(OUTPUT "${icon_dir}/256x256/apps/spinshot.png"
  COMMAND make-icons "${icon_dir}"
  DEPENDS make-icons
  COMMENT "Drawing the icon set")
add_custom_target(spinshot_icons ALL DEPENDS "${icon_dir}/256x256/apps/spinshot.png")

configure_file(desktop/spinshot.desktop.in "${CMAKE_BINARY_DIR}/desktop/${SPINSHOT_APP_ID}.desktop" COPYONLY)
configure_file(desktop/spinshot.metainfo.xml.in "${CMAKE_BINARY_DIR}/desktop/${SPINSHOT_APP_ID}.metainfo.xml" @ONLY)

install(TARGETS spinshot RUNTIME DESTINATION "${SPINSHOT_INSTALL_GAMESDIR}")
install(DIRECTORY assets/ DESTINATION "${SPINSHOT_INSTALL_DATADIR}/assets")
install(FILES "${CMAKE_BINARY_DIR}/desktop/${SPINSHOT_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_BINARY_DIR}/desktop/${SPINSHOT_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(DIRECTORY "${icon_dir}" DESTINATION share/icons)

set(CPACK_PACKAGE_NAME "spinshot")
set(CPACK_PACKAGE_VENDOR "Spinshot")
set(CPACK_PACKAGE_CONTACT "Spinshot <games@spinshot.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: spin the gun, time your shots, clear the rings")
set(CPACK_PACKAGE_DESCRIPTION "A gun floats at the centre of turning rings; every tap fires and spins it, \
one way on the right half of the screen and the other way on the left. Clear the rings before the \
bullets run out.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)               # the libraries' packages, found by dpkg-shlibdeps
# The labels' font, read from its Debian path; the sound and HTTP libraries, which the game loads while it
# runs rather than at exec, so dpkg-shlibdeps cannot see them (the versions their shlibs files give).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= 2.6.2+dfsg), libcurl4 (>= 7.88.1)")
set(CPACK_STRIP_FILES ON)
include(CPack)
