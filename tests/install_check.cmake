# cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
# Installs the build into PREFIX and checks that the program, its desktop entry
# and its icons land where desktops look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/pelkin share/applications/pelkin.desktop
             share/icons/hicolor/scalable/apps/pelkin.svg share/icons/hicolor/32x32/apps/pelkin.png)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
