# ZrCareerRunTest: runs btv for CTest with the career options, without a display. A bad option value, an unknown club,
# a missing "Main.zrdb" and a continue without a save each end with 1 and exactly one "btv: " line on stderr naming the
# cause. Careers on the build's world: ten days with match days; a career of twenty days against one of ten continued
# for ten in another process (same save parts); ten days with "dx10" in the user's settings against the same on
# Direct3D 9 (same save parts); ten days whose start waited for the gameplay data against ten that read them beside
# the start (the data's order and no error line, same save parts); two runs of one seed against each other and
# against another seed; three days that train against three that do not (the squad's skills in the saves, zrdb; the
# ground rules alike) and against a run of the same seed (their round logs alike), and against two of them continued
# for one (same save parts); club days whose bomb defusing reports each round's end alike in two runs of one seed; a
# whole season
# on the small world (generated here with zrworld into a copy of the build's data folder) continued into the next;
# two seasons, straight and continued from the first season's end, across the turn; a whole season of the build's
# world. A missing level document and a save folder that cannot be made end with one line naming the cause; a save
# killed half-way is passed over by the continue. A first match day played in the 3D match engine shows its result
# in the summary and in a career continued from its save, and the same day on a game clock raised 16 times saves the
# same, after a long load too. A career continued from its set-up's save alone presents
# its own squad, and every save of a career with a match day holds the user's formation with eleven players of his
# squad (zrdb, -DZRDB, reads the saves).
# cmake -DBTV=... -DZRWORLD=... -DGAMEDATA=dir -DWORLD=dir -DWORK=dir -DFIXTURES=dir -DCASE=name -P ZrCareerRunTest.cmake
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
                          XDG_RUNTIME_DIR=${WORK}/runtime --unset=DISPLAY --unset=WAYLAND_DISPLAY ${career_env}
                          ${BTV} -w ${small} ${ARGN} WORKING_DIRECTORY ${GAMEDATA} TIMEOUT 900
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "Career summary\n")
    message(FATAL_ERROR "btv ${ARGN} (home ${home}) ended with ${code}:\n${out}\nstderr:\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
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
    # What differs in each part: sizes and the first differing 32 bytes (their offset and both sides), so that a
    # failure on another machine says what came out otherwise.
    set(detail "")
    foreach(part ${differing})
      file(SIZE "${a}/${part}" size_a)
      file(SIZE "${b}/${part}" size_b)
      file(READ "${a}/${part}" hex_a HEX)
      file(READ "${b}/${part}" hex_b HEX)
      string(LENGTH "${hex_a}" length)
      string(LENGTH "${hex_b}" length_b)
      if(length_b LESS length)
        set(length ${length_b})
      endif()
      set(offset 0)
      while(offset LESS length)
        string(SUBSTRING "${hex_a}" ${offset} 8192 chunk_a)
        string(SUBSTRING "${hex_b}" ${offset} 8192 chunk_b)
        if(NOT chunk_a STREQUAL chunk_b)
          break()
        endif()
        math(EXPR offset "${offset} + 8192")
      endwhile()
      # Then the first differing 32 bytes inside the block.
      math(EXPR end "${offset} + 8192")
      while(offset LESS length AND offset LESS end)
        string(SUBSTRING "${hex_a}" ${offset} 64 chunk_a)
        string(SUBSTRING "${hex_b}" ${offset} 64 chunk_b)
        if(NOT chunk_a STREQUAL chunk_b)
          break()
        endif()
        math(EXPR offset "${offset} + 64")
      endwhile()
      if(offset GREATER length)
        set(offset ${length})
      endif()
      math(EXPR at "${offset} / 2")
      string(SUBSTRING "${hex_a}" ${offset} 64 head_a)
      string(SUBSTRING "${hex_b}" ${offset} 64 head_b)
      string(APPEND detail "\n  ${part}: ${size_a} and ${size_b} bytes, first difference at ${at}: "
                           "${head_a} against ${head_b}")
    endforeach()
    message(FATAL_ERROR "the saves differ in ${differing}${detail}")
  elseif(NOT same AND NOT differing)
    message(FATAL_ERROR "the saves of two seeds are the same")
  endif()
endfunction()

# The build's world with sessions of 60 minutes of level clock (4,500 steps a club day) instead of 120, so that the
# careers that train take seconds: long enough for the squad's walk from the car park to the exercises (up to about
# 50 minutes of the clock) and a round or more each.
set(short_minutes 60)
function(short_sessions)
  file(COPY ${WORLD}/ DESTINATION ${WORK}/short)
  file(WRITE ${WORK}/short/Settings/Btv/Application/ShortTraining.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters><symbol "
       "name=\"ZR_PLAYER_MAX_TRAINING_MINUTES_X_DAY\" type=\"float\">${short_minutes}</symbol></parameters></config>")
  set(small ${WORK}/short PARENT_SCOPE)
endfunction()

# Read by another process, a round log's rounds move the skills of the untrained run's save to those of the trained
# run's save, and the trained save's marks are on the last logged day's players.
function(expect_logged_skills log untrained trained)
  get_filename_component(tests_folder "${GAME_TESTS}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/check XDG_DATA_HOME=${WORK}/check
                          "BTV_TRAINING_LOG_CHECK=${log}|${untrained}/MAINDB.GDB|${trained}/MAINDB.GDB|${short_minutes}"
                          ${GAME_TESTS}
                          --gtest_filter=TrainingDayTest.ACareerRunsSavedSkillsAreItsUntrainedSkillsMovedByItsLoggedRounds
                  WORKING_DIRECTORY ${tests_folder} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test")
    message(FATAL_ERROR "the round log ${log} does not give the saved skills (${code}):\n${out}\n${err}")
  endif()
endfunction()

# The players of the user's formation (the FormationsSettings row of type 2) in a save (zrdb): on its eleven places
# on the pitch, each a player of the user's squad; fails naming the slot and what it found otherwise.
function(expect_user_formation slot)
  execute_process(COMMAND ${ZRDB} dump "${slot}/FORMDB.GDB" OUTPUT_FILE ${WORK}/formations.txt RESULT_VARIABLE code)
  execute_process(COMMAND ${ZRDB} dump "${slot}/MAINDB.GDB" OUTPUT_FILE ${WORK}/main.txt RESULT_VARIABLE main_code)
  file(STRINGS ${WORK}/formations.txt formation REGEX "^    row [0-9]+: uFormationId=[0-9]+ strName=\"[^\"]*\" eType=2 ")
  file(STRINGS ${WORK}/main.txt user REGEX "^    row 0: pSquad=Squads:[0-9]+ fDeltaLeading=")
  list(LENGTH formation formations)
  if(NOT code EQUAL 0 OR NOT main_code EQUAL 0 OR NOT formations EQUAL 1 OR NOT user MATCHES "pSquad=Squads:([0-9]+) ")
    message(FATAL_ERROR "zrdb found no single user formation and user squad in ${slot} (${code}, ${main_code}, "
                        "${formations} formations)")
  endif()
  set(squad ${CMAKE_MATCH_1})
  # Places 1 to 11 are the pitch's: their FormationsPlayerSettings rows, their role ids, the players assigned to them.
  set(places "")
  foreach(place RANGE 1 11)
    if(formation MATCHES " pPlayer${place}=FormationsPlayerSettings:([0-9]+) ")
      list(APPEND places ${CMAKE_MATCH_1})
    endif()
  endforeach()
  string(REPLACE ";" "|" any "${places}")
  file(STRINGS ${WORK}/formations.txt rows REGEX "^    row (${any}): uFormationRoleId=[0-9]+ ")
  set(ids "")
  foreach(row ${rows})
    string(REGEX MATCH "uFormationRoleId=([0-9]+) " found "${row}")
    list(APPEND ids ${CMAKE_MATCH_1})
  endforeach()
  string(REPLACE ";" "|" any "${ids}")
  file(STRINGS ${WORK}/formations.txt roles REGEX "^    row [0-9]+: uPlayerId=[0-9]+ uFormationRoleId=(${any})$")
  set(players "")
  foreach(role ${roles})
    string(REGEX MATCH "uPlayerId=([0-9]+) " found "${role}")
    list(APPEND players ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES players)
  string(REPLACE ";" "|" any "${players}")
  file(STRINGS ${WORK}/main.txt members REGEX "^    row [0-9]+: uPlayerId=(${any}) pPerson=[^\n]* pSquad=Squads:${squad} ")
  list(LENGTH places place_count)
  list(LENGTH players player_count)
  list(LENGTH members member_count)
  if(NOT place_count EQUAL 11 OR NOT player_count EQUAL 11 OR NOT member_count EQUAL 11)
    message(FATAL_ERROR "the user's formation in ${slot} holds ${player_count} players on its ${place_count} places on "
                        "the pitch, ${member_count} of them of the user's squad ${squad}:\n${formation}")
  endif()
endfunction()

# The build's world with its first summer window open (a copy under the case's work folder): its check on the first
# match day buys the user a player.
function(first_window_world)
  file(COPY ${WORLD}/ DESTINATION ${WORK}/window)
  file(WRITE ${WORK}/window/Settings/Btv/Application/FirstWindow.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters><symbol "
       "name=\"ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET\" type=\"bool\">false</symbol></parameters></config>")
  set(small ${WORK}/window PARENT_SCOPE)
endfunction()

# The user squad's skill offsets in a save's database (zrdb), each player's on one line, and the players who trained
# the last day.
function(squad_skills slot skills trained)
  execute_process(COMMAND ${ZRDB} dump "${slot}/MAINDB.GDB" OUTPUT_FILE ${WORK}/skills.txt RESULT_VARIABLE code)
  file(STRINGS ${WORK}/skills.txt rows REGEX "^    row [0-9]+: pPlayer=Players:[0-9]+ fAbsoluteValue=")
  if(NOT code EQUAL 0 OR NOT rows)
    message(FATAL_ERROR "zrdb could not dump the user's players from ${slot} (${code})")
  endif()
  set(all "")
  set(who "")
  foreach(row ${rows})
    string(REGEX MATCHALL "f[A-Za-z]+Offset=[^ ]+" offsets "${row}")
    string(REGEX MATCH "^    row [0-9]+: pPlayer=Players:[0-9]+" player "${row}")
    string(APPEND all "${player} ${offsets}\n")
    if(row MATCHES " iHasTrainLastDay=1( |$)")
      list(APPEND who "${player}")
    endif()
  endforeach()
  set(${skills} "${all}" PARENT_SCOPE)
  set(${trained} "${who}" PARENT_SCOPE)
endfunction()

# The ground rules' rows (Behavior) of a save's database (zrdb), one line each.
function(behavior_rows slot rows)
  execute_process(COMMAND ${ZRDB} dump "${slot}/MAINDB.GDB" OUTPUT_FILE ${WORK}/behavior.txt RESULT_VARIABLE code)
  file(STRINGS ${WORK}/behavior.txt lines REGEX "^    row [0-9]+: uBadBehaTypeViolence=")
  if(NOT code EQUAL 0 OR NOT lines)
    message(FATAL_ERROR "zrdb could not dump the ground rules from ${slot} (${code})")
  endif()
  set(${rows} "${lines}" PARENT_SCOPE)
endfunction()

# The final table of a season in output: the season's year, every club of the league, each line's matches and points
# adding up, and the group's points being 3 for each decisive match and 2 for each drawn one; every league match of
# the world scored, and the week count back at 1.
function(final_table year)
  if(NOT output MATCHES "Table of ([A-Za-z ]+), season ${year}:\n")
    message(FATAL_ERROR "no table of the ${year} season:\n${output}")
  endif()
  set(row " +([0-9]+)  ([A-Za-z][A-Za-z ]*[A-Za-z]) +([0-9]+) +([0-9]+) +([0-9]+) +([0-9]+) +([0-9]+) +[-+][0-9]+")
  string(REGEX MATCHALL "\n${row}" lines "${output}")
  list(LENGTH lines clubs)
  set(won 0)
  set(drawn 0)
  set(lost 0)
  set(points 0)
  set(position 0)
  foreach(line ${lines})
    math(EXPR position "${position} + 1")
    string(REGEX MATCH "${row}" parts "${line}")
    set(p ${CMAKE_MATCH_3})
    set(w ${CMAKE_MATCH_4})
    set(d ${CMAKE_MATCH_5})
    set(l ${CMAKE_MATCH_6})
    set(pts ${CMAKE_MATCH_7})
    # Each club meets every other twice.
    math(EXPR matches "2 * (${clubs} - 1)")
    math(EXPR sum "${w} + ${d} + ${l}")
    math(EXPR expected "3 * ${w} + ${d}")
    if(NOT CMAKE_MATCH_1 EQUAL position OR NOT p EQUAL matches OR NOT sum EQUAL p OR NOT pts EQUAL expected)
      message(FATAL_ERROR "a line of the ${year} final table does not add up:${line}\n${output}")
    endif()
    math(EXPR won "${won} + ${w}")
    math(EXPR drawn "${drawn} + ${d}")
    math(EXPR lost "${lost} + ${l}")
    math(EXPR points "${points} + ${pts}")
  endforeach()
  math(EXPR half "${drawn} / 2")
  math(EXPR even "2 * ${half}")
  math(EXPR expected "3 * ${won} + 2 * ${half}")
  if(clubs LESS 4 OR NOT won EQUAL lost OR NOT drawn EQUAL even OR NOT points EQUAL expected)
    message(FATAL_ERROR "the ${year} final table is not a whole group's (${clubs} clubs, ${won} won, ${lost} lost, "
                        "${drawn} drawn, ${points} points):\n${output}")
  endif()
  # Every league of every division played its season out, and the next day starts the new season's first week.
  if(NOT output MATCHES "League matches of the season scored in every division: ([0-9]+) of ([0-9]+)\n"
     OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS clubs)
    message(FATAL_ERROR "the ${year} season left league matches without a result:\n${output}")
  endif()
  if(NOT output MATCHES "Next day: week 1 of the season\n")
    message(FATAL_ERROR "the season's week count did not start again after the ${year} season:\n${output}")
  endif()
endfunction()

# The user's league and the sorted opponents of the last results in output.
function(league_and_opponents league opponents)
  string(REGEX MATCH "Club: [^,\n]+, ([^\n]+)\n" found "${output}")
  set(${league} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(REGEX MATCHALL "\n    [0-9-]+  (vs|at) [A-Za-z][A-Za-z ]*[A-Za-z]" lines "${output}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "^\n    [0-9-]+  (vs|at) " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${opponents} "${names}" PARENT_SCOPE)
endfunction()

# The summary of a career run without the lines that count this run's own days, presentations and last save.
function(career_lines text out)
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+( \\([^\n]*\\))?\n" "" text "${text}")
  string(REGEX REPLACE "Last save: slot [0-9]\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A copy of a career's saves under another home, their times kept: they tell the latest slot.
function(copy_home from to)
  file(REMOVE_RECURSE ${WORK}/${to})
  execute_process(COMMAND cp -a ${WORK}/${from} ${WORK}/${to} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot copy ${WORK}/${from}")
  endif()
endfunction()

# btv with its own home, whatever its end: sets result, output and errors.
function(run_home home)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/${home} XDG_DATA_HOME=${WORK}/${home}
                          XDG_RUNTIME_DIR=${WORK}/runtime --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${BTV} -w ${small} ${ARGN} WORKING_DIRECTORY ${GAMEDATA} TIMEOUT 300
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result "${code}" PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

function(damage file how)
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ZrCareerRunDamage.py ${how} ${file} ${ARGN}
                  RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${how} of ${file} failed: ${err}")
  endif()
endfunction()

# The careers several cases start from are played once a run by the fixture cases (ctest's FIXTURES_SETUP) in their
# own work folders: fixturebase the four days of the damage cases, fixtureseason the small world's first season. A case
# copies a fixture's folder under its own work folder, the saves' times kept (they tell the latest slot), and reads
# the fixture's output.
set(base_fixture ${FIXTURES}/career_fixturebase)
set(season_fixture ${FIXTURES}/career_fixtureseason)
function(from_fixture fixture from to)
  if(NOT EXISTS ${fixture}/output.txt)
    message(FATAL_ERROR "the fixture ${fixture} was not prepared: its case runs first (ctest's fixtures)")
  endif()
  file(REMOVE_RECURSE ${WORK}/${to})
  execute_process(COMMAND cp -a ${fixture}/${from} ${WORK}/${to} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot copy ${fixture}/${from}")
  endif()
  file(READ ${fixture}/output.txt out)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The small world's first season, its world copied under the case's work folder.
function(season_from_fixture home)
  from_fixture(${season_fixture} small small)
  from_fixture(${season_fixture} one ${home})
  set(small ${WORK}/small PARENT_SCOPE)
  set(club "Brevik Comets" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

# A career of four days under "base" (the fixture's); base_lines, base_slot (the latest slot's number) and
# base_folder (its folder).
function(base_career)
  from_fixture(${base_fixture} base base)
  career_lines("${output}" lines)
  set(base_lines "${lines}" PARENT_SCOPE)
  if(NOT output MATCHES "Last save: slot ([0-2])\n")
    message(FATAL_ERROR "no last save in:\n${output}")
  endif()
  set(base_slot ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# The latest slot of the base career, damaged in a copy of its home, is passed over with one line naming the slot, the
# file and the reason; the day before continued for one day plays the base career's last day again.
function(continue_damaged file how)
  string(MAKE_C_IDENTIFIER "${file}_${how}" home)
  copy_home(base ${home})
  file(GLOB folder "${WORK}/${home}/Saved Games/*/*/Save${base_slot}")
  damage("${folder}/${file}" ${how} ${ARGN})
  run_home(${home} --continue --days 1)
  string(REPLACE "." "\\." name "${file}")
  set(line "^btv: slot ${base_slot} \\([^)]+\\) (is damaged: ${name} |was saved by )[^\n]*; continuing from slot [0-2] "
           "\\(20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)\n$")
  string(CONCAT line ${line})
  if(NOT result EQUAL 0 OR NOT errors MATCHES "${line}")
    message(FATAL_ERROR "${how} ${file}: expected exit 0 and one line naming the slot and the file; got ${result}\n"
                        "stderr:\n${errors}\nstdout:\n${output}")
  endif()
  career_lines("${output}" lines)
  if(NOT lines STREQUAL base_lines)
    message(FATAL_ERROR "${how} ${file}: the career continued from the day before stands elsewhere:\n${lines}\n"
                        "${base_lines}")
  endif()
  # A passed case's saves go: the table makes many.
  file(REMOVE_RECURSE ${WORK}/${home})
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
elseif(CASE STREQUAL "nolevel")
  file(COPY ${WORLD}/ DESTINATION ${WORK}/world)
  file(REMOVE ${WORK}/world/Level/Playground_Riverside/Playground_Riverside.xml)
  run_btv(-w ${WORK}/world --new-career --days 2)
  if(NOT result EQUAL 1 OR NOT errors MATCHES
     "^btv: the club grounds could not be loaded: Cannot open [^\n]*Playground_Riverside.xml[^\n]*\n$")
    message(FATAL_ERROR "a missing level document: expected exit 1 and one line naming it; got ${result}\n"
                        "stdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "nosavefolder")
  # The saves' folder cannot be made where a file of that name stands.
  file(WRITE "${WORK}/home/Saved Games" "")
  run_btv(-w ${WORLD} --new-career --days 2)
  expect_one_line("the automatic save of 2013-08-08 (season week 1) failed: Cannot prepare the save of slot 0")
elseif(CASE STREQUAL "killedsave")
  # A save killed half-way has no footer and a cut database: the continue takes the day before, so the career goes on
  # as one that was never stopped.
  # The straight career is the fixture's four days.
  file(READ ${base_fixture}/output.txt straight_output)
  career(killed --new-career --club ${club} --days 4)
  last_slot(killed killed_slot)
  file(REMOVE "${killed_slot}/4135FBA4.DAT")
  file(READ "${killed_slot}/MAINDB.GDB" head LIMIT 100 HEX)
  file(WRITE "${killed_slot}/MAINDB.GDB" "${head}")
  career(killed --continue --days 1)
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+( \\([^\n]*\\))?\n" "" a "${straight_output}")
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+( \\([^\n]*\\))?\n" "" b "${output}")
  string(REGEX REPLACE "Last save: slot [0-9]\n" "" a "${a}")
  string(REGEX REPLACE "Last save: slot [0-9]\n" "" b "${b}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "a career continued after a killed save stands elsewhere:\n${a}\n${b}")
  endif()
elseif(CASE STREQUAL "relativefolder")
  # The data folder named from gamedata/ as a person would, climbing out of it.
  file(RELATIVE_PATH relative ${GAMEDATA} ${WORLD})
  run_btv(-w ${relative} --new-career --days 1)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Days played in this run: 1\n")
    message(FATAL_ERROR "a relative data folder (${relative}) ended with ${result}:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE MATCHES "^damage(footer|header|database|component)$")
  # Every damage of one kind of file of the latest slot.
  set(files_footer 4135FBA4.DAT)
  set(files_header E737DA3E.DAT)
  set(files_database MAINDB.GDB)
  set(files_component 36DCB390.DAT)
  base_career()
  foreach(how cut flip deleted junk appended fifo device folder)
    continue_damaged(${files_${CMAKE_MATCH_1}} ${how})
  endforeach()
elseif(CASE STREQUAL "damageeveryfile")
  # Each file of the latest slot cut short in turn.
  base_career()
  file(GLOB folder "${WORK}/base/Saved Games/*/*/Save${base_slot}")
  file(GLOB files RELATIVE "${folder}" "${folder}/*")
  foreach(file ${files})
    continue_damaged(${file} cut)
  endforeach()
elseif(CASE STREQUAL "damageallslots")
  # No slot loads: one line per slot, the run ends with 1 and the saves stay as they were.
  base_career()
  file(GLOB folders "${WORK}/base/Saved Games/*/*/Save*")
  foreach(folder ${folders})
    damage("${folder}/MAINDB.GDB" cut)
  endforeach()
  run_home(base --continue --days 1)
  # The lines' own semicolons would split the list.
  string(REPLACE ";" "," said "${errors}")
  string(REGEX MATCHALL "btv: slot [0-2] \\([^)]+\\) is damaged: MAINDB\\.GDB [^\n]*\n" lines "${said}")
  list(LENGTH lines count)
  if(NOT result EQUAL 1 OR NOT count EQUAL 3 OR NOT errors MATCHES "; no career is left to continue\n$")
    message(FATAL_ERROR "three damaged slots: expected exit 1 and one line per slot; got ${result}\n${errors}")
  endif()
  string(REGEX REPLACE "btv: slot [0-2] [^\n]*\n" "" rest "${errors}")
  if(NOT rest STREQUAL "")
    message(FATAL_ERROR "three damaged slots: lines beside the slots' own:\n${errors}")
  endif()
elseif(CASE STREQUAL "refusedcontent")
  # Files whose checksums match but whose contents the load refuses: a database image in another's place, then two
  # components in each other's. The continue passes over the slot before anything changes; the next one, after a
  # save, goes on without a word.
  base_career()
  set(pairs "MAINDB.GDB FORMDB.GDB" "36DCB390.DAT A0161B7A.DAT")
  foreach(pair ${pairs})
    separate_arguments(pair)
    list(GET pair 0 file)
    list(GET pair 1 other)
    string(MAKE_C_IDENTIFIER "${file}_swap" home)
    copy_home(base ${home})
    file(GLOB folder "${WORK}/${home}/Saved Games/*/*/Save${base_slot}")
    damage("${folder}/${file}" swap "${folder}/${other}")
    run_home(${home} --continue --days 1)
    string(REPLACE "." "\\." name "${file}")
    if(NOT result EQUAL 0 OR NOT errors MATCHES "^btv: slot ${base_slot} \\([^)]+\\) is damaged: [^\n]*\\.(GDB|DAT) [^\n]*; continuing from slot [0-2] [^\n]*\n$")
      message(FATAL_ERROR "${file} in another's place: expected exit 0 and one line; got ${result}\n${errors}\n${output}")
    endif()
    career_lines("${output}" lines)
    if(NOT lines STREQUAL base_lines)
      message(FATAL_ERROR "${file} in another's place: the career stands elsewhere:\n${lines}\n${base_lines}")
    endif()
    run_home(${home} --continue --days 1)
    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
      message(FATAL_ERROR "${file} in another's place: the next continue ended with ${result}:\n${errors}")
    endif()
    file(REMOVE_RECURSE ${WORK}/${home})
  endforeach()
elseif(CASE STREQUAL "slotfileinway")
  # A file where the next save's slot folder goes: the saves go to the other slots, and the continues go on.
  career(base --new-career --club ${club} --days 1)
  file(GLOB root "${WORK}/base/Saved Games/*/*")
  file(WRITE "${root}/Save2" "no folder")
  career(base --continue --days 3)
  if(NOT EXISTS "${root}/Save2" OR IS_DIRECTORY "${root}/Save2" OR NOT output MATCHES "Days played in this run: 3\n")
    message(FATAL_ERROR "a file in a slot's place:\n${output}")
  endif()
  # The user is told once in the run which slot is passed over, and why.
  string(REGEX MATCHALL "btv: slot 2 cannot take a save \\(Save2 is a file, not a folder\\)" told "${errors}")
  list(LENGTH told count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the slot passed over was told ${count} times:\n${errors}")
  endif()
  career(base --continue --days 1)
elseif(CASE STREQUAL "presentationresume")
  # The winter market's new players are presented between two days of a lived squad's calendar (its players tire
  # and train, so the club's line-ups, results and cup matches, and with them the days, move with the game): a career
  # stopped on the day the straight career's summary names and continued to the straight one's length holds the same
  # slots, file for file, the presentation pictures listed in their footers; the stopped run holds the presentation.
  # What a kill in the pictures' write leaves (a temporary beside a waiting picture, one in the live slot as older
  # builds wrote there) is in no later save.
  set(days 80)
  career(straight --new-career --club ${club} --days ${days})
  if(NOT output MATCHES "New-players presentations in this run: 1 \\(the first after day ([0-9]+)\\)\n")
    message(FATAL_ERROR "no presentation within ${days} days:\n${output}")
  endif()
  set(stop ${CMAKE_MATCH_1})
  math(EXPR rest "${days} - ${stop}")
  if(stop LESS 1 OR rest LESS 2)
    message(FATAL_ERROR "the presentation after day ${stop} leaves fewer than two days of ${days} to continue")
  endif()
  career(stopped --new-career --club ${club} --days ${stop})
  if(NOT output MATCHES "New-players presentations in this run: 1 ")
    message(FATAL_ERROR "no presentation on the day the career stops (${stop}):\n${output}")
  endif()
  file(GLOB root "${WORK}/stopped/Saved Games/*/*")
  last_slot(stopped stopped_slot)
  file(MAKE_DIRECTORY "${root}/HeldPictures")
  file(WRITE "${root}/HeldPictures/P0000001.DDS.tmp" "cut")
  file(WRITE "${stopped_slot}/P0000002.DDS.tmp" "cut")
  career(stopped --continue --days ${rest})
  # The slot of the stopped day, which no later save rewrote, keeps what was put there; the others have none.
  file(REMOVE "${stopped_slot}/P0000002.DDS.tmp")
  foreach(slot 0 1 2)
    file(GLOB a "${WORK}/straight/Saved Games/*/*/Save${slot}")
    file(GLOB b "${WORK}/stopped/Saved Games/*/*/Save${slot}")
    compare_saves("${a}" "${b}" TRUE)
    file(GLOB pictures "${b}/P*.DDS")
    list(LENGTH pictures count)
    # The footer names each picture (its keys are UTF-16).
    file(READ "${b}/4135FBA4.DAT" footer HEX)
    string(REGEX MATCHALL "500032004200" listed "${footer}")
    list(LENGTH listed listed_count)
    file(GLOB stray "${b}/*.tmp")
    if(count LESS 20 OR NOT listed_count EQUAL count OR stray)
      message(FATAL_ERROR "slot ${slot}: ${count} pictures, ${listed_count} listed, temporaries ${stray}")
    endif()
  endforeach()
  file(GLOB held "${root}/HeldPictures/*")
  if(held)
    message(FATAL_ERROR "pictures left waiting after the saves: ${held}")
  endif()
elseif(CASE STREQUAL "setupcontinue")
  # A career continued from its set-up's save alone (a kill during the first day leaves only it) presents its own
  # squad: the latest save holds the new players' presentation's pictures, each of a player of the user's squad (a
  # picture's name is its player's record id). The first summer window buys the player on the first match day (the
  # winter window's purchases hang on how the other clubs' offers rate against the user's formation).
  first_window_world()
  career(home --new-career --club ${club} --days 1)
  file(GLOB root "${WORK}/home/Saved Games/*/*")
  file(REMOVE_RECURSE "${root}/Save1")
  career(home --continue --days 3)
  if(NOT output MATCHES "New-players presentations in this run: [1-9]")
    message(FATAL_ERROR "the continued career presented no new players:\n${output}")
  endif()
  last_slot(home slot)
  execute_process(COMMAND ${ZRDB} dump "${slot}/MAINDB.GDB" OUTPUT_FILE ${WORK}/dump.txt RESULT_VARIABLE code)
  file(STRINGS ${WORK}/dump.txt user REGEX "^    row 0: pSquad=Squads:[0-9]+ fDeltaLeading=")
  file(STRINGS ${WORK}/dump.txt id REGEX "^table Players: id 0x")
  if(NOT code EQUAL 0 OR NOT user MATCHES "pSquad=Squads:([0-9]+) " OR NOT id MATCHES "id 0x0*([0-9A-F]+)00000,")
    message(FATAL_ERROR "zrdb could not dump the user's squad and its players from ${slot} (${code})")
  endif()
  string(REGEX MATCH "pSquad=Squads:([0-9]+) " found "${user}")
  set(squad ${CMAKE_MATCH_1})
  string(REGEX MATCH "id 0x0*([0-9A-F]+)00000," found "${id}")
  set(table ${CMAKE_MATCH_1})
  file(GLOB pictures RELATIVE "${slot}" "${slot}/P*.DDS")
  set(rows "")
  foreach(picture ${pictures})
    if(NOT picture MATCHES "^P${table}([0-9A-F]+)\\.DDS$")
      message(FATAL_ERROR "the picture ${picture} names no player's record")
    endif()
    math(EXPR row "0x${CMAKE_MATCH_1}")
    list(APPEND rows ${row})
  endforeach()
  list(LENGTH rows count)
  string(REPLACE ";" "|" any "${rows}")
  file(STRINGS ${WORK}/dump.txt players REGEX "^    row (${any}): uPlayerId=")
  set(strangers "")
  foreach(player ${players})
    if(NOT player MATCHES " pSquad=Squads:${squad} ")
      string(REGEX MATCH "^    row [0-9]+: uPlayerId=[0-9]+ [^\n]* strSurname=\"[^\"]*\"" name "${player}")
      list(APPEND strangers "${name}")
    endif()
  endforeach()
  list(LENGTH players listed)
  if(count LESS 20 OR NOT listed EQUAL count OR strangers)
    message(FATAL_ERROR "the continued career's pictures are not its squad's (squad ${squad}, ${count} pictures, "
                        "${listed} players found): ${pictures}\nnot of the squad: ${strangers}\n${output}")
  endif()
elseif(CASE STREQUAL "userformation")
  # The user's formation outlives the match days: a match works on its copy of it, which the day's end copies back,
  # so every save of the fixture's four days (a match day among them) holds it with eleven players of the squad.
  from_fixture(${base_fixture} base base)
  if(NOT output MATCHES "Last results:\n    20[0-9][0-9]-")
    message(FATAL_ERROR "the fixture's career played no match day:\n${output}")
  endif()
  file(GLOB slots "${WORK}/base/Saved Games/*/*/Save[0-2]")
  list(LENGTH slots count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "the fixture's career left ${count} saves: ${slots}")
  endif()
  foreach(slot ${slots})
    expect_user_formation("${slot}")
  endforeach()
elseif(CASE STREQUAL "firstwindow")
  # The build's world with its first summer window open: the career starts inside the window at 9:00, after the
  # calendar's 8:00 window check, which still runs that day; at the end of the first match day the window buys the
  # user a player, whom the run presents; the career goes on.
  first_window_world()
  career(home --new-career --days 4)
  if(NOT output MATCHES "New-players presentations in this run: [1-9]")
    message(FATAL_ERROR "the first summer window bought the user nobody:\n${output}")
  endif()
  career(home --continue --days 1)
  if(NOT output MATCHES "Days played in this run: 1\n")
    message(FATAL_ERROR "the career after the window did not go on:\n${output}")
  endif()
elseif(CASE STREQUAL "newcareer")
  # The default world and club, as scripts/run plays them. The career starts inside the summer window, whose check
  # runs on the first day, but a default career's first window stays closed: its first match day buys nobody.
  run_btv(-w ${WORLD} --new-career --days 2)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Career summary\n" OR NOT output MATCHES "Days played in this run: 2\n"
     OR NOT output MATCHES "Club: Norlund Club" OR NOT output MATCHES "New-players presentations in this run: 0\n")
    message(FATAL_ERROR "a new career of two days ended with ${result}:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "tendays")
  career(home --new-career --club ${club} --days 10)
  if(NOT output MATCHES "Days played in this run: 10\n" OR NOT output MATCHES "Club: ${club}, "
     OR NOT output MATCHES "Last results:\n    20[0-9][0-9]-" OR NOT output MATCHES "Next day: week [1-9][0-9]* of the season\n")
    message(FATAL_ERROR "ten days without their summary or a match:\n${output}")
  endif()
  # The last save's header carries the club's logo record: "0x" and two upper-case hexadecimal digits per byte.
  last_slot(home slot)
  string(REPEAT "[0-9A-F]" 96 digits)
  file(STRINGS "${slot}/E737DA3E.DAT" logos REGEX "^0x${digits}$")
  if(NOT logos OR logos MATCHES "^0x0*$")
    message(FATAL_ERROR "the header of ${slot} holds no logo record")
  endif()
elseif(CASE STREQUAL "gameplaydata")
  # The start-up reads the gameplay data in its order: the named modifiers, the definitions with their hooks, the day
  # schedules and the scripts. Read while the application waits for them, with no error line (which would reach
  # stderr then), ten days of one seed save the same as when they are read beside the start.
  set(read "\n  Gameplay data at start-up: [1-9][0-9]* named modifiers, [1-9][0-9]* definitions with ")
  string(APPEND read "[1-9][0-9]* hooks bound, [1-9][0-9]* day schedules, [1-9][0-9]* scripts\n")
  career(beside --new-career --club ${club} --days 10 --seed 7)
  if(NOT output MATCHES "${read}")
    message(FATAL_ERROR "the start-up's gameplay data, read beside the start, are not as expected:\n${output}")
  endif()
  set(beside_output "${output}")
  last_slot(beside beside_slot)
  file(COPY ${WORLD}/ DESTINATION ${WORK}/waited)
  file(WRITE "${WORK}/waited/Settings/Btv/Application/GameplayDataWaited.xml"
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><parameters>"
       "<symbol name=\"ZR_GAME_PRELOAD_SCRIPTS_SYNCHRONOUSLY\" type=\"bool\">true</symbol></parameters></config>\n")
  set(small ${WORK}/waited)
  career(waited --new-career --club ${club} --days 10 --seed 7)
  if(NOT errors STREQUAL "" OR NOT output STREQUAL beside_output)
    message(FATAL_ERROR "the career whose start waited for its gameplay data said otherwise:\n${output}\n"
                        "stderr:\n${errors}")
  endif()
  last_slot(waited waited_slot)
  compare_saves("${beside_slot}" "${waited_slot}" TRUE)
elseif(CASE STREQUAL "direct3d10")
  # The same career with "dx10" in the user's settings runs the Direct3D 10 renderer (its manager's own gamma line,
  # no fallback) and saves the same parts.
  career(dx9 --new-career --club ${club} --days 10 --seed 7)
  set(dx9_output "${output}")
  last_slot(dx9 dx9_slot)
  file(WRITE "${WORK}/dx10/Saved Games/Zorvane/Btv/Settings/Renderer.xml"
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><parameters>"
       "<symbol name=\"ZR_RENDERER_TYPE\" type=\"ascii\">dx10</symbol></parameters></config>\n")
  career(dx10 --new-career --club ${club} --days 10 --seed 7)
  if(NOT errors MATCHES "ZrRendererManagerDx10::ApplyGamma not implemented yet" OR errors MATCHES "running Direct3D 9")
    message(FATAL_ERROR "the dx10 career did not run on Direct3D 10:\n${errors}")
  endif()
  if(NOT output STREQUAL dx9_output)
    message(FATAL_ERROR "the dx10 career stands elsewhere:\n${dx9_output}\n${output}")
  endif()
  last_slot(dx10 dx10_slot)
  compare_saves("${dx9_slot}" "${dx10_slot}" TRUE)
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
elseif(CASE STREQUAL "matchin3d")
  # The first match day played in the 3D match engine to its final whistle (a whole match of fixed steps, the
  # slowest of these cases): the summary shows its result, and a career continued from the day's save shows the
  # same result, so the save holds it.
  career(home --new-career --club ${club} --days 2 --match-engine 3d --seed 11)
  if(NOT output MATCHES "Days played in this run: 2\n" OR NOT output MATCHES "Last results:\n    (2013-08-10  [^\n]+ [0-9]+-[0-9]+  [^\n]+)\n")
    message(FATAL_ERROR "two days with a 3D match day without its result:\n${output}")
  endif()
  set(played "${CMAKE_MATCH_1}")
  if(errors MATCHES "could not start")
    message(FATAL_ERROR "the 3D match was simulated:\n${errors}")
  endif()
  career(home --continue --days 1 --seed 11)
  string(FIND "${output}" "${played}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the continued career lost the 3D match's result ${played}:\n${output}")
  endif()
elseif(CASE STREQUAL "matchscaled")
  # The first match day's 3D match on the game clock raised 16 times (as the window's road plays it: fixed steps of
  # 0.04 s, sixteen a frame once the match starts) saves byte for byte what it saves at the plain clock: the scale
  # set at the kick-off's frame must not turn that frame's step into one of 0.64 s. So does the raised clock after
  # a long load (the first screen switch held until frame 6196, as on a loaded machine): the fades and the stadium's
  # unattended showing, timed on the real clock, must last as many steps however long the program ran before.
  foreach(run scale1 scale16 late16)
    set(scale 16)
    set(hold 0)
    if(run STREQUAL "scale1")
      set(scale 1)
    elseif(run STREQUAL "late16")
      set(hold 6196)
    endif()
    file(COPY ${WORLD}/ DESTINATION ${WORK}/${run})
    file(WRITE ${WORK}/${run}/Settings/Btv/Application/MatchScale.xml
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters>"
         "<symbol name=\"ZR_GAME_MATCH_TIME_SCALE\" type=\"float\">${scale}</symbol>"
         "<symbol name=\"ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE\" type=\"bool\">true</symbol>"
         "<symbol name=\"ZR_ENGINE_APP_SUBSTEP_TIME_LIMIT\" type=\"float\">0.04</symbol>"
         "<symbol name=\"ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME\" type=\"uint\">${hold}</symbol></parameters></config>")
    set(small ${WORK}/${run})
    career(${run} --new-career --club ${club} --days 2 --match-engine 3d --seed 11)
    if(NOT output MATCHES "Last results:\n    (2013-08-10  [^\n]+ [0-9]+-[0-9]+  [^\n]+)\n")
      message(FATAL_ERROR "the 3D match day of ${run} without its result:\n${output}")
    endif()
    set(result_${run} "${CMAKE_MATCH_1}")
    last_slot(${run} slot_${run})
  endforeach()
  foreach(run scale16 late16)
    if(NOT result_scale1 STREQUAL result_${run})
      message(FATAL_ERROR "${run} played another match: ${result_${run}} against ${result_scale1}")
    endif()
    compare_saves("${slot_scale1}" "${slot_${run}}" TRUE)
  endforeach()
elseif(CASE STREQUAL "determinism")
  career(first --new-career --club ${club} --days 6)
  last_slot(first first_slot)
  career(second --new-career --club ${club} --days 6)
  last_slot(second second_slot)
  compare_saves("${first_slot}" "${second_slot}" TRUE)
  career(other --new-career --club ${club} --days 6 --seed 2)
  last_slot(other other_slot)
  compare_saves("${first_slot}" "${other_slot}" FALSE)
elseif(CASE STREQUAL "training")
  # A career that trains: its club days live the headless plan's session, so the squad's skills the save holds
  # differ from a career without it, and two runs of one seed save the same.
  # Their round logs are alike, one line a trained round of a club day; a run that does not train writes none.
  short_sessions()
  career(plain --new-career --club ${club} --days 3 --seed 7 --training-log ${WORK}/plain.log)
  last_slot(plain plain_slot)
  career(first --new-career --club ${club} --days 3 --seed 7 --training --training-log ${WORK}/first.log)
  last_slot(first first_slot)
  career(second --new-career --club ${club} --days 3 --seed 7 --training --training-log ${WORK}/second.log)
  last_slot(second second_slot)
  compare_saves("${first_slot}" "${second_slot}" TRUE)
  if(EXISTS ${WORK}/plain.log)
    message(FATAL_ERROR "the career that does not train wrote a training log")
  endif()
  file(READ ${WORK}/first.log first_log)
  file(READ ${WORK}/second.log second_log)
  string(REGEX REPLACE "day [0-9]+ player [0-9]+ exercise [0-9a-f]+ role [0-9a-f]+ level [0-3] clock [0-9]+\\.[0-9]+\n" ""
         first_rest "${first_log}")
  if(first_log STREQUAL "" OR NOT first_rest STREQUAL "" OR NOT first_log STREQUAL second_log)
    message(FATAL_ERROR "the training logs of one seed differ, are empty or hold other lines:\n${first_log}\n"
                        "against:\n${second_log}\nleft over:\n${first_rest}")
  endif()
  squad_skills("${plain_slot}" plain_skills plain_trained)
  squad_skills("${first_slot}" first_skills first_trained)
  if(plain_skills STREQUAL first_skills OR NOT first_skills MATCHES "Offset=[-0-9]" OR plain_trained
     OR NOT first_trained)
    message(FATAL_ERROR "the career that trains holds the skills of one that does not (trained: ${first_trained}, "
                        "without: ${plain_trained}):\n${first_skills}")
  endif()
  expect_logged_skills(${WORK}/first.log "${plain_slot}" "${first_slot}")
  # Nobody sets the ground rules in a headless career: the one that trains keeps the new career's rules.
  behavior_rows("${plain_slot}" plain_rules)
  behavior_rows("${first_slot}" first_rules)
  if(NOT first_rules STREQUAL plain_rules OR NOT first_rules MATCHES "row 1: uBadBehaTypeViolence=66 uBadBehaTypeLateness=17 [^;]*uBadBehaTypeNoCare=18 uBadBehaTypeNoRespect=34")
    message(FATAL_ERROR "the ground rules of the career that trains:\n${first_rules}\nagainst:\n${plain_rules}")
  endif()
elseif(CASE STREQUAL "trainingday")
  # A career whose club days live a plan of every drill the fresh grounds offer (shots, penalties, the keepers' drill,
  # possession, passing, the long run, the sprint, a gym machine and a tactics lesson; those the squad runs out
  # before stay empty): two runs of one seed save byte for byte the same, and the squad trained.
  short_sessions()
  file(WRITE ${WORK}/short/Scripts/Gameplay/TrainingExercises/HeadlessTrainingPlan.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><HeadlessTrainingPlan>"
       "<Exercise Type=\"EXERCISE_TYPE_SHOTS\" Level=\"EXERCISE_LEVEL_MEDIUM\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
       "Slot=\"3\"><Role Name=\"TakeShot\"/><Role Name=\"Goalkeeping\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_PENALTY_KICK\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
       "Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"6\"><Role Name=\"Taker\"/><Role Name=\"Goalkeeping\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_GOALKEEPING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
       "Category=\"LOCATION_CATEGORY_GOALKEEPER_PITCH\" Slot=\"1\"><Role Name=\"Goalkeeping\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_ATTACK_AND_DEFENCE\" Level=\"EXERCISE_LEVEL_LIGHT\" "
       "Category=\"LOCATION_CATEGORY_SMALL_PITCH\" Slot=\"1\"><Role Name=\"Attack\"/><Role Name=\"Defend\"/>"
       "<Role Name=\"Goalkeeping\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
       "Slot=\"1\"><Role Name=\"\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_RUN\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
       "Slot=\"0\"><Role Name=\"\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_SPRINT\" Level=\"EXERCISE_LEVEL_MEDIUM\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
       "Slot=\"1\"><Role Name=\"\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_BENCH_PRESS\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_GYMNASIUM\" "
       "Slot=\"2\"><Role Name=\"\"/></Exercise>"
       "<Exercise Type=\"EXERCISE_TYPE_TACTICS_TEAMWORK\" Level=\"EXERCISE_LEVEL_LIGHT\" "
       "Category=\"LOCATION_CATEGORY_LOCKER_ROOM\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
       "</HeadlessTrainingPlan>")
  career(plain --new-career --club ${club} --days 5 --seed 3)
  last_slot(plain plain_slot)
  career(first --new-career --club ${club} --days 5 --seed 3 --training --training-log ${WORK}/first.log)
  last_slot(first first_slot)
  career(second --new-career --club ${club} --days 5 --seed 3 --training)
  last_slot(second second_slot)
  compare_saves("${first_slot}" "${second_slot}" TRUE)
  squad_skills("${plain_slot}" plain_skills plain_trained)
  squad_skills("${first_slot}" first_skills first_trained)
  if(plain_skills STREQUAL first_skills OR plain_trained OR NOT first_trained)
    message(FATAL_ERROR "the day of every drill trained nobody (trained: ${first_trained}):\n${first_skills}")
  endif()
  expect_logged_skills(${WORK}/first.log "${plain_slot}" "${first_slot}")
elseif(CASE STREQUAL "minigameday")
  # A career whose club days place the bomb defusing on the main pitch, its players chosen by the headless plan and
  # played by their AI: with the mini-game report on, each bomb round's end is one line at the level clock naming
  # the exercise, the bomb, the player and the bomb's score so far, each line one round on from that bomb's last;
  # two runs of one seed say the same lines and save the same, each reported player trained in that exercise by the
  # round log, some rounds defused and some not, and a run without the report says none.
  short_sessions()
  file(WRITE ${WORK}/short/Scripts/Gameplay/TrainingExercises/HeadlessTrainingPlan.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><HeadlessTrainingPlan>"
       "<Exercise Type=\"EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB\" Level=\"EXERCISE_LEVEL_LIGHT\" "
       "Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
       "</HeadlessTrainingPlan>")
  career(quiet --new-career --club ${club} --days 1 --seed 3 --training)
  if(errors MATCHES "btv minigame: ")
    message(FATAL_ERROR "a run without the mini-game report said its lines:\n${errors}")
  endif()
  set(career_env BTV_MINIGAME_REPORT=1)
  foreach(run first second)
    career(${run} --new-career --club ${club} --days 3 --seed 3 --training --training-log ${WORK}/${run}.log)
    last_slot(${run} ${run}_slot)
    string(REGEX MATCHALL "btv minigame: [^\n]*\n" ${run}_lines "${errors}")
  endforeach()
  compare_saves("${first_slot}" "${second_slot}" TRUE)
  if(NOT first_lines OR NOT first_lines STREQUAL second_lines)
    message(FATAL_ERROR "the mini-game reports of one seed are empty or differ:\n${first_lines}\nagainst:\n"
                        "${second_lines}")
  endif()
  file(READ ${WORK}/first.log log)
  # Each bomb's score so far, "<bomb>=<defused>:<exploded>", one more of the ending at each of its lines of a day.
  set(scores "")
  string(CONCAT form "^btv minigame: clock [0-9]+\\.[0-9][0-9][0-9]: exercise ([0-9a-f]+) bomb ([0-9]+): player "
         "([0-9]+) (defuses his bomb|lets his bomb explode), round ([0-9]+): ([0-9]+) defused, ([0-9]+) exploded\n$")
  foreach(line IN LISTS first_lines)
    if(NOT line MATCHES "${form}")
      message(FATAL_ERROR "a mini-game report line of another form: ${line}")
    endif()
    set(exercise ${CMAKE_MATCH_1})
    set(bomb ${CMAKE_MATCH_2})
    set(player ${CMAKE_MATCH_3})
    set(end "${CMAKE_MATCH_4}")
    set(round ${CMAKE_MATCH_5})
    set(defused ${CMAKE_MATCH_6})
    set(exploded ${CMAKE_MATCH_7})
    set(last_defused 0)
    set(last_exploded 0)
    if(scores MATCHES "(^|;)${bomb}=([0-9]+):([0-9]+)")
      list(REMOVE_ITEM scores "${bomb}=${CMAKE_MATCH_2}:${CMAKE_MATCH_3}")
      # A club day's grounds make their bombs anew: a first round starts the count again.
      if(NOT round EQUAL 1)
        set(last_defused ${CMAKE_MATCH_2})
        set(last_exploded ${CMAKE_MATCH_3})
      endif()
    endif()
    if(end STREQUAL "defuses his bomb")
      math(EXPR last_defused "${last_defused} + 1")
    else()
      math(EXPR last_exploded "${last_exploded} + 1")
    endif()
    math(EXPR sum "${defused} + ${exploded}")
    if(NOT defused EQUAL last_defused OR NOT exploded EQUAL last_exploded OR NOT round EQUAL sum)
      message(FATAL_ERROR "bomb ${bomb}'s score does not follow its last line's (${last_defused} defused, "
                          "${last_exploded} exploded after this round): ${line}")
    endif()
    list(APPEND scores "${bomb}=${defused}:${exploded}")
    if(NOT log MATCHES "day [0-9]+ player ${player} exercise ${exercise} ")
      message(FATAL_ERROR "player ${player} of the report trained no round of exercise ${exercise} by the log:\n${log}")
    endif()
  endforeach()
  list(LENGTH first_lines count)
  string(REGEX MATCHALL "defuses his bomb" defuses "${first_lines}")
  list(LENGTH defuses defused)
  message(STATUS "${count} bomb rounds reported alike by both runs, ${defused} of them defused")
  # Their runs and jumps carry the players to the sparks: some rounds end stamped out; the sparks burning along their
  # fuses outrun others.
  if(defused EQUAL 0)
    message(FATAL_ERROR "no bomb round of the headless players was defused:\n${first_lines}")
  endif()
  if(defused EQUAL count)
    message(FATAL_ERROR "every bomb round of the headless players was defused:\n${first_lines}")
  endif()
elseif(CASE STREQUAL "trainingresume")
  # A career that trains, stopped after its match day and continued into the next club day's session, saves as the
  # straight one.
  short_sessions()
  career(straight --new-career --club ${club} --days 3 --seed 7 --training)
  last_slot(straight straight_slot)
  career(stopped --new-career --club ${club} --days 2 --seed 7 --training)
  career(stopped --continue --days 1 --training)
  last_slot(stopped stopped_slot)
  compare_saves("${straight_slot}" "${stopped_slot}" TRUE)
  squad_skills("${stopped_slot}" skills trained)
  if(NOT trained)
    message(FATAL_ERROR "the continued career's club day trained nobody")
  endif()
elseif(CASE STREQUAL "fixturebase")
  career(base --new-career --club ${club} --days 4)
  file(WRITE ${WORK}/output.txt "${output}")
elseif(CASE STREQUAL "fixtureseason")
  make_small_world()
  career(one --new-career --club ${club} --seasons 1)
  file(WRITE ${WORK}/output.txt "${output}")
elseif(CASE STREQUAL "season")
  season_from_fixture(home)
  final_table(2013)
  # The last save goes on with the next season's first club-grounds day.
  career(home --continue --days 1)
  if(NOT output MATCHES "Date: 2014-" OR NOT output MATCHES ", season 2014:\n"
     OR NOT output MATCHES "Days played in this run: 1\n")
    message(FATAL_ERROR "the season's last save did not go on into the next season:\n${output}")
  endif()
elseif(CASE STREQUAL "defaultseason")
  # A whole season of the build's world: an upgrade offer nobody answers stays open across the days' levels, and the
  # quit closes it with the rest; the run ends with 0 and its summary.
  career(home --new-career --seasons 1)
  final_table(2013)
elseif(CASE STREQUAL "seasons")
  season_from_fixture(one)
  league_and_opponents(first_league first_opponents)
  career(straight --new-career --club ${club} --seasons 2)
  set(straight_output "${output}")
  final_table(2014)
  league_and_opponents(second_league second_opponents)
  # One club goes down from the first league and one comes up: a club that stays meets another set of opponents.
  if(first_league STREQUAL second_league AND first_opponents STREQUAL second_opponents)
    message(FATAL_ERROR "the second season was played against the first one's clubs: ${second_opponents}")
  endif()
  # The summer window of the second season bought the user a player, whose presentation the run passed through.
  if(NOT output MATCHES "New-players presentations in this run: [1-9]")
    message(FATAL_ERROR "no transfer window brought new players in two seasons:\n${output}")
  endif()
  last_slot(straight straight_slot)
  # The first season's end continued for a season plays the same second season.
  career(one --continue --seasons 1)
  last_slot(one one_slot)
  compare_saves("${straight_slot}" "${one_slot}" TRUE)
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+( \\([^\n]*\\))?\n" "" a "${straight_output}")
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+( \\([^\n]*\\))?\n" "" b "${output}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "a career continued across the turn stands elsewhere:\n${a}\n${b}")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: as expected")
