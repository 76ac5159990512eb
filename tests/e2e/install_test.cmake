# cmake -DBUILD_DIR=... -DPREFIX=... -P install_test.cmake
# Installs the game into PREFIX and plays a few headless frames with the installed binary, which must
# find its content in PREFIX/share/construction-sim/content.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
set(content ${PREFIX}/share/construction-sim/content)
if(NOT EXISTS ${PREFIX}/bin/construction-sim OR NOT IS_DIRECTORY ${content}/scenes)
  message(FATAL_ERROR "the install lacks bin/construction-sim or ${content}/scenes")
endif()
set(ENV{XDG_DATA_HOME} ${PREFIX}/data)
execute_process(COMMAND ${PREFIX}/bin/construction-sim --headless --frames 5 --prefs ${PREFIX}/data/prefs.sqlite
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${ran}):\n${out}\n${err}")
endif()
file(REAL_PATH ${content} real_content)
string(FIND "${err}" "content from ${real_content}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not use ${real_content}:\n${err}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE ${PREFIX})
