# ZrCareerRunTest: runs btv for CTest with the career options, without a display. A bad option value, an unknown club,
# a missing "Main.zrdb" and a continue without a save each end with 1 and exactly one "btv: " line on stderr naming the
# cause. Careers on the build's world: ten days with match days; a career of twenty days against one of ten continued
# for ten in another process (same save parts); two runs of one seed against each other and against another seed; a
# whole season on the small world (generated here with zrworld into a copy of the build's data folder) continued into
# the next; two seasons, straight and continued from the first season's end, across the turn; a whole season of the
# build's world. A missing level document
# and a save folder that cannot be made end with one line naming the cause; a save killed half-way is passed over by
# the continue.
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
                          XDG_RUNTIME_DIR=${WORK}/runtime --unset=DISPLAY --unset=WAYLAND_DISPLAY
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
    message(FATAL_ERROR "the saves differ in ${differing}")
  elseif(NOT same AND NOT differing)
    message(FATAL_ERROR "the saves of two seeds are the same")
  endif()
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
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+\n" "" text "${text}")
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
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+\n" "" a "${straight_output}")
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+\n" "" b "${output}")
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
  # The winter market's new players are presented after day 66 (the squad's players on the grounds tire and train, so
  # the club's line-ups, results and cup matches, and with them the calendar's days, are those of a lived squad): a
  # career stopped on that day and continued for two holds the same slots, file for file, as one of 68 days, the
  # presentation pictures listed in their footers. What a kill in the pictures' write leaves (a temporary beside a
  # waiting picture, one in the live slot as older builds wrote there) is in no later save.
  career(straight --new-career --club ${club} --days 68)
  career(stopped --new-career --club ${club} --days 66)
  file(GLOB root "${WORK}/stopped/Saved Games/*/*")
  last_slot(stopped stopped_slot)
  file(MAKE_DIRECTORY "${root}/HeldPictures")
  file(WRITE "${root}/HeldPictures/P0000001.DDS.tmp" "cut")
  file(WRITE "${stopped_slot}/P0000002.DDS.tmp" "cut")
  career(stopped --continue --days 2)
  # The slot of day 66, which no later save rewrote, keeps what was put there; the others have none.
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
elseif(CASE STREQUAL "firstwindow")
  # The build's world with its first summer window open: the career starts inside the window at 9:00, after the
  # calendar's 8:00 window check, which still runs that day; at the end of the first match day the window buys the
  # user a player, whom the run presents; the career goes on.
  file(COPY ${WORLD}/ DESTINATION ${WORK}/window)
  file(WRITE ${WORK}/window/Settings/Btv/Application/FirstWindow.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters><symbol "
       "name=\"ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET\" type=\"bool\">false</symbol></parameters></config>")
  set(small ${WORK}/window)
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
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+\n" "" a "${straight_output}")
  string(REGEX REPLACE "[^\n]* in this run: [0-9]+\n" "" b "${output}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "a career continued across the turn stands elsewhere:\n${a}\n${b}")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: as expected")
