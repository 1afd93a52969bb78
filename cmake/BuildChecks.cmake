# Tests of the tree's own rules, run by ctest beside the game's tests.

# The layer order: scripts/check-layers' verdicts on small trees, and the build refusing an ad SDK header
# to the gameplay library (its include roots do not hold platform/ads).
add_test(NAME layers.check_layers_cases
  COMMAND "${CMAKE_SOURCE_DIR}/tests/checks/check-layers-cases" "${CMAKE_SOURCE_DIR}/scripts/check-layers")

add_library(gameplay_includes_ad_sdk OBJECT EXCLUDE_FROM_ALL tests/checks/GameplayIncludesAdSdk.cpp)
target_link_libraries(gameplay_includes_ad_sdk PRIVATE spinshot_gameplay)
add_test(NAME layers.gameplay_sees_no_ad_sdk
  COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target gameplay_includes_ad_sdk)
# Passes only on the missing header (GCC: "No such file", Clang: "file not found"), not on any failure.
set_tests_properties(layers.gameplay_sees_no_ad_sdk PROPERTIES
  PASS_REGULAR_EXPRESSION "platform/ads/AdmobSdk\\.h'?:? (No such file|file not found)")

# The play command sets up the desktop game alone (the browser's toolchain is the browser commands').
add_test(NAME scripts.play_installs_desktop_only
  COMMAND "${CMAKE_SOURCE_DIR}/tests/checks/play-installs-desktop-only" "${CMAKE_SOURCE_DIR}")

# The libraries loaded when first needed are not linked at exec.
add_test(NAME build.links_at_exec
  COMMAND "${CMAKE_SOURCE_DIR}/tests/checks/links-at-exec" "$<TARGET_FILE:spinshot>")
