# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P install_check.cmake
# Installs the build into PREFIX and checks that the program, its desktop entry,
# metainfo, man page and icons land where desktops and man look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(paths bin/pelkin share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
          share/man/man1/pelkin.1 share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
  list(APPEND paths share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path ${paths})
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
