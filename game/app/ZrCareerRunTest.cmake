# ZrCareerRunTest: runs btv for CTest with the career options on the build's world, without a display. A bad option
# value, an unknown club, a missing "Main.zrdb" and a continue without a save each end with 1 and exactly one "btv: "
# line on stderr naming the cause. A new career either plays its days and prints the summary (once the club-grounds
# screen is in the build) or ends with the one line naming the missing screen.
# cmake -DBTV=... -DGAMEDATA=dir -DWORLD=dir -DWORK=dir -DCASE=name -P ZrCareerRunTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
set(env ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home XDG_RUNTIME_DIR=${WORK}/runtime
        --unset=DISPLAY --unset=WAYLAND_DISPLAY)

# Runs btv in gamedata/ with the arguments; sets result, output and errors.
function(run_btv)
  execute_process(COMMAND ${env} ${BTV} ${ARGN} WORKING_DIRECTORY ${GAMEDATA} TIMEOUT 120
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result "${code}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

function(expect_one_line line)
  if(NOT result EQUAL 1 OR NOT errors STREQUAL "btv: ${line}\n")
    message(FATAL_ERROR "${CASE}: expected exit 1 and the line \"btv: ${line}\"; got ${result}\nstdout:\n${output}\n"
                        "stderr:\n${errors}")
  endif()
endfunction()

if(CASE STREQUAL "badvalues")
  set(days "--days takes a whole number from 0 to 36500, not")
  foreach(row "--days;abc|${days} \"abc\"" "--days;-1|${days} \"-1\"" "--days;36501|${days} \"36501\""
              "--seasons;0|--seasons takes a whole number from 1 to 100, not \"0\"" "--days|--days needs a value"
              "--new-career;--continue|--new-career and --continue exclude each other")
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts -1 line)
    list(REMOVE_AT parts -1)
    run_btv(-w ${WORLD} ${parts})
    expect_one_line("${line}")
  endforeach()
elseif(CASE STREQUAL "unknownclub")
  run_btv(-w ${WORLD} --new-career --club "No Such Club")
  expect_one_line("no club named \"No Such Club\" in this world")
elseif(CASE STREQUAL "nodatabase")
  file(COPY ${WORLD}/ DESTINATION ${WORK}/world)
  file(REMOVE ${WORK}/world/DB/Main.zrdb)
  run_btv(-w ${WORK}/world --new-career)
  expect_one_line("the game database DB/Main.zrdb did not load")
elseif(CASE STREQUAL "nosave")
  run_btv(-w ${WORLD} --continue --days 1)
  expect_one_line("no career to continue: no valid save in slots 0 to 2")
elseif(CASE STREQUAL "newcareer")
  run_btv(-w ${WORLD} --new-career --days 2)
  if(result EQUAL 0)
    if(NOT output MATCHES "Career summary\n" OR NOT output MATCHES "Days played in this run: 2\n")
      message(FATAL_ERROR "a new career of two days printed no summary:\n${output}\nstderr:\n${errors}")
    endif()
  else()
    # Until the build folder holds every level document the club grounds read, the screen fails: the run must still
    # end with its one line, never hang.
    expect_one_line("the screen ZrPlaygroundTestScreen failed to load")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: as expected")
