# The app's icons and its macOS bundle, included by app/CMakeLists.txt so the generated icon
# belongs to the Tessel target's own folder. Installing happens in packaging/CMakeLists.txt.
# The names and paths (TESSEL_APP_ID, TESSEL_ICON_THEME, ...) are set in the top-level CMakeLists.txt.

# The icons come from the logo at build time, scaled by a small Qt tool: the hicolor theme for
# Linux and the .icns for macOS; the Windows package has neither.
if(NOT WIN32)
  add_executable(tessel_make_icons ${PROJECT_SOURCE_DIR}/packaging/icons/make_icons.cpp)
  target_link_libraries(tessel_make_icons PRIVATE Qt6::Gui)
  set_target_properties(tessel_make_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF)
  set(logo ${CMAKE_CURRENT_SOURCE_DIR}/ui/resources/logo.png)
  add_custom_command(
    OUTPUT ${TESSEL_ICON_THEME}/256x256/apps/${TESSEL_APP_ID}.png ${TESSEL_ICNS}
    COMMAND $<TARGET_FILE:tessel_make_icons> ${logo} ${TESSEL_ICON_THEME} ${TESSEL_APP_ID} ${TESSEL_ICNS}
    DEPENDS tessel_make_icons ${logo}
    COMMENT "Scaling the logo into the app icons"
    VERBATIM)
  add_custom_target(tessel_icons ALL DEPENDS ${TESSEL_ICNS})
endif()

# Filled in here on every platform so the bundle's keys can be checked anywhere; CMake fills it
# in once more for the bundle, which changes nothing.
configure_file(${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in ${TESSEL_INFO_PLIST} @ONLY)

if(APPLE)
  target_sources(Tessel PRIVATE ${TESSEL_ICNS})
  set_source_files_properties(${TESSEL_ICNS} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
  set_target_properties(Tessel PROPERTIES MACOSX_BUNDLE_INFO_PLIST ${TESSEL_INFO_PLIST})
  # The app starts tesselconv from its own folder, Contents/MacOS, also when run from the build.
  add_dependencies(Tessel tesselconv)
  add_custom_command(TARGET Tessel POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tesselconv> $<TARGET_FILE_DIR:Tessel>/
    VERBATIM)
endif()
