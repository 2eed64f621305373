# ZrCareerRunTest: runs btv for CTest with the career options, without a display. A bad option value, an unknown club,
# a missing "Main.zrdb" and a continue without a save each end with 1 and exactly one "btv: " line on stderr naming the
# cause. Careers on the build's world: ten days with match days; a career of twenty days against one of ten continued
# for ten in another process (same save parts); two runs of one seed against each other and against another seed; a
# whole season on the small world (generated here with zrworld into a copy of the build's data folder).
# cmake -DBTV=... -DZRWORLD=... -DGAMEDATA=dir -DWORLD=dir -DWORK=dir -DCASE=name -P ZrCareerRunTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
set(env ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home XDG_RUNTIME_DIR=${WORK}/runtime
        --unset=DISPLAY --unset=WAYLAND_DISPLAY)

# Runs btv in gamedata/ with the arguments; sets result, output and errors.
function(run_btv)
  execute_process(COMMAND ${env} ${BTV} ${ARGN} WORKING_DIRECTORY ${GAMEDATA} TIMEOUT 600
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result "${code}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

# The career runs play the build's default world with its default club.
set(small ${WORLD})
set(club "Norlund Club")
# The small world of the season run: the build's data folder with the small description's databases.
function(make_small_world)
  file(COPY ${WORLD}/ DESTINATION ${WORK}/small)
  execute_process(COMMAND ${ZRWORLD} ${GAMEDATA}/World/Small.xml 1 ${WORK}/small/DB
                          ${GAMEDATA}/Scripts/Formation/FormationBoxes.xml
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the small world was not generated: ${err}")
  endif()
  set(small ${WORK}/small PARENT_SCOPE)
  set(club "Brevik Comets" PARENT_SCOPE)
endfunction()

# A career run with its own home (saves): sets result, output and errors.
function(career home)
  file(MAKE_DIRECTORY ${WORK}/${home})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/${home} XDG_DATA_HOME=${WORK}/${home}
                          XDG_RUNTIME_DIR=${WORK}/runtime --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${BTV} -w ${small} ${ARGN} WORKING_DIRECTORY ${GAMEDATA} TIMEOUT 900
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "Career summary\n")
    message(FATAL_ERROR "btv ${ARGN} (home ${home}) ended with ${code}:\n${out}\nstderr:\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The folder of the last save a career's summary names.
function(last_slot home out)
  if(NOT output MATCHES "Last save: slot ([0-2])\n")
    message(FATAL_ERROR "no last save in:\n${output}")
  endif()
  file(GLOB folder "${WORK}/${home}/Saved Games/*/*/Save${CMAKE_MATCH_1}")
  if(NOT folder)
    message(FATAL_ERROR "the save folder of slot ${CMAKE_MATCH_1} is missing under ${WORK}/${home}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The parts of two saves, byte for byte; the header (its real-world date) and the footer (its checksum of the header)
# aside. same: TRUE when they must be equal, FALSE when they must differ.
function(compare_saves a b same)
  file(GLOB parts RELATIVE "${a}" "${a}/*")
  file(GLOB others RELATIVE "${b}" "${b}/*")
  if(NOT parts STREQUAL others)
    message(FATAL_ERROR "the saves hold different parts:\n${parts}\n${others}")
  endif()
  set(differing "")
  foreach(part ${parts})
    if(part STREQUAL "E737DA3E.DAT" OR part STREQUAL "4135FBA4.DAT")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${a}/${part}" "${b}/${part}" RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
      list(APPEND differing ${part})
    endif()
  endforeach()
  if(same AND differing)
    message(FATAL_ERROR "the saves differ in ${differing}")
  elseif(NOT same AND NOT differing)
    message(FATAL_ERROR "the saves of two seeds are the same")
  endif()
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
  # The default world and club, as scripts/run plays them.
  run_btv(-w ${WORLD} --new-career --days 2)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Career summary\n" OR NOT output MATCHES "Days played in this run: 2\n"
     OR NOT output MATCHES "Club: Norlund Club")
    message(FATAL_ERROR "a new career of two days ended with ${result}:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "tendays")
  career(home --new-career --club ${club} --days 10)
  if(NOT output MATCHES "Days played in this run: 10\n" OR NOT output MATCHES "Club: ${club}, "
     OR NOT output MATCHES "Last results:\n    20[0-9][0-9]-")
    message(FATAL_ERROR "ten days without their summary or a match:\n${output}")
  endif()
elseif(CASE STREQUAL "resume")
  career(straight --new-career --club ${club} --days 20)
  set(straight_output "${output}")
  last_slot(straight straight_slot)
  career(stopped --new-career --club ${club} --days 10)
  career(stopped --continue --days 10)
  last_slot(stopped stopped_slot)
  compare_saves("${straight_slot}" "${stopped_slot}" TRUE)
  string(REGEX REPLACE "Days played in this run: [0-9]+" "" a "${straight_output}")
  string(REGEX REPLACE "Days played in this run: [0-9]+" "" b "${output}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "a continued career stands elsewhere:\n${a}\n${b}")
  endif()
elseif(CASE STREQUAL "determinism")
  career(first --new-career --club ${club} --days 6)
  last_slot(first first_slot)
  career(second --new-career --club ${club} --days 6)
  last_slot(second second_slot)
  compare_saves("${first_slot}" "${second_slot}" TRUE)
  career(other --new-career --club ${club} --days 6 --seed 2)
  last_slot(other other_slot)
  compare_saves("${first_slot}" "${other_slot}" FALSE)
elseif(CASE STREQUAL "season")
  make_small_world()
  career(home --new-career --club ${club} --seasons 1)
  # Six clubs play each other twice: every line of the ended season's table has ten matches.
  string(REGEX MATCHALL "\n +[0-9]+  [A-Za-z ]+ +[0-9]+ +[0-9]+ +[-+][0-9]+" lines "${output}")
  if(NOT lines OR NOT output MATCHES "Miniland First League, season 2013")
    message(FATAL_ERROR "a season without its table:\n${output}")
  endif()
  foreach(line ${lines})
    if(NOT line MATCHES " 10 +[0-9]+ +[-+][0-9]+$")
      message(FATAL_ERROR "a table line of the ended season is not of ten matches: ${line}\n${output}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: as expected")
