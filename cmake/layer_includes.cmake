# cmake -DSOURCE_DIR=<tree> -P layer_includes.cmake
# Fails on an include (or a form's custom-widget header) that reaches a folder
# its own layer may not use, and on a Qt header below winbase.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(wrong "")
foreach(entry ${pelkin_layer_levels})
  string(REGEX REPLACE "=.*" "" user "${entry}")
  string(REGEX REPLACE ".*=" "" user_level "${entry}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${user}/*.h" "${SOURCE_DIR}/${user}/*.cpp" "${SOURCE_DIR}/${user}/*.ui"
       "${SOURCE_DIR}/${user}/*.in")
  foreach(file ${files})
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include|<header>")
    foreach(line ${lines})
      # One test per if(): a failed MATCHES clears the matches of the other.
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        set(included "${CMAKE_MATCH_1}")
      elseif(line MATCHES "<header>([^<]+)</header>")
        set(included "${CMAKE_MATCH_1}")
      else()
        continue()
      endif()
      if(included MATCHES "^Q" AND user_level LESS pelkin_first_qt_level)
        list(APPEND wrong "${file}: <${included}> is Qt")
      elseif(included MATCHES "^([^/]+)/")
        pelkin_layer_allows(${user} ${CMAKE_MATCH_1} allowed)
        if(NOT allowed)
          list(APPEND wrong "${file}: \"${included}\" is above or beside ${user}/")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "includes against the layers:\n  ${wrong}")
endif()
