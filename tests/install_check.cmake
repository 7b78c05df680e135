# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P install_check.cmake
# Installs the build into PREFIX and checks that the program, its desktop entry,
# metainfo, man page and icons land where desktops and man look for them.
include(${CMAKE_CURRENT_LIST_DIR}/install_into.cmake)
install_into("${BUILD_DIR}" "${PREFIX}")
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
