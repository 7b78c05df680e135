# cmake -DBUILD_DIR=... -DPREFIX=... -P shipped_names_check.cmake
# (without BUILD_DIR: checks PREFIX/bin/pelkin as it is, such as an older build)
# Installs the build into PREFIX and fails if the installed program carries a
# name that only tests use: what tests need lives in tests/support or behind
# one friend, and an error reporter is passed in, never set through a static.
set(test_only_names
  keyName keyNamed keyShortcuts KeyShortcut setErrorBoxObserver ErrorBoxObserver
  "Calculator::state" "Calculator::separator" "Calculator::percentFactor"
  CalculatorInside CurrencyTableInside extendedFromNative)
if(BUILD_DIR)
  include(${CMAKE_CURRENT_LIST_DIR}/install_into.cmake)
  install_into("${BUILD_DIR}" "${PREFIX}")
endif()
execute_process(COMMAND nm -C "${PREFIX}/bin/pelkin" RESULT_VARIABLE result OUTPUT_VARIABLE symbols
                ERROR_VARIABLE errors)
if(BUILD_DIR)
  file(REMOVE_RECURSE "${PREFIX}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed: ${errors}")
endif()
set(found "")
foreach(name ${test_only_names})
  string(FIND "${symbols}" "${name}" at)
  if(NOT at EQUAL -1)
    list(APPEND found "${name}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the installed program carries test-only names: ${found}")
endif()
