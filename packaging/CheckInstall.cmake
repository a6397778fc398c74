# Script run by the test InstalledGameReadsInstalledContent: installs BUILD_DIR into a prefix under
# WORK_DIR, checks the installed files, runs the installed game headless, then breaks the installed
# scene and checks that the game now fails naming the installed file (so it read the installed copy,
# not the source tree's).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(content ${prefix}/share/skyward/content)
foreach(file bin/skyward share/skyward/content/scene/Main.json share/skyward/content/settings
             share/applications/skyward.desktop share/icons/hicolor/256x256/apps/skyward.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

function(run_installed_game out_status out_error)
  execute_process(COMMAND ${prefix}/bin/skyward --headless --frames 5 --data-dir ${WORK_DIR}/data
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

run_installed_game(status error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${status}): ${error}")
endif()

file(REMOVE ${content}/scene/Main.json)
run_installed_game(status error)
string(FIND "${error}" "${content}" named)
if(NOT status EQUAL 2 OR named EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed content (${status}): ${error}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
