# ZrProcessStartTest: runs btv for CTest on a copy of gamedata/ without a display (SDL's dummy driver): a run ends by
# itself with 0, "--help" ends with 0 and opens no window, and a second start while the lock is held ends with 1 and
# names the executable. Bad options and values and a broken simulation configuration are ignored and the start goes on,
# each named on stderr (the broken configuration in exactly one line with its file and reason); without the triggers
# file or the interface sounds the start fails; a crash report of a missing file names it. A scripted session plays
# the menus to the grounds without a display, and a script with bad lines names each and ends the start; a script's
# clicks at places of the grounds lift a squad player and put him down, and one carried onto the bomb defusing placed
# through the main pitch's screen plays its rounds.
# The headless run moves with "-w" to WORLD, the build's generated game databases, and prints the world's counts.
# cmake -DBTV=... -DGAMEDATA=dir -DWORLD=dir -DWORK=dir -DCASE=name -P ZrProcessStartTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
file(COPY ${GAMEDATA}/ DESTINATION ${WORK}/gamedata)
set(env ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home XDG_RUNTIME_DIR=${WORK}/runtime
        --unset=DISPLAY --unset=WAYLAND_DISPLAY)
# The newspaper session's new career up to the players' presentation's quit, into out.
function(new_career_to_presentation out)
  file(STRINGS ${GAMEDATA}/../tools/testdata/ZrScriptedNewspaperSession.txt lines)
  set(session "")
  foreach(line IN LISTS lines)
    string(APPEND session "${line}\n")
    if(line MATCHES "PlayersPresentation/quitButton")
      break()
    endif()
  endforeach()
  set(${out} "${session}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "headless")
  execute_process(COMMAND ${env} ${BTV} -w ${WORLD} WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT output MATCHES "ran [0-9]+ frames headless" OR NOT output MATCHES "Nations: [1-9]")
    message(FATAL_ERROR "headless run: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "help")
  execute_process(COMMAND ${env} ${BTV} --help WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT output MATCHES "--working-dir" OR NOT output MATCHES "--renderer <value>"
     OR output MATCHES "video driver")
    message(FATAL_ERROR "help: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "second")
  # flock holds the lock file the first instance would hold while the second one starts.
  execute_process(COMMAND ${env} flock ${WORK}/runtime/AppUniqueMutex_Btv.exe ${BTV}
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 1 OR NOT errors MATCHES "An instance of Btv.exe is already running"
     OR output MATCHES "video driver")
    message(FATAL_ERROR "second instance: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "badoptions")
  execute_process(COMMAND ${env} ${BTV} -w ${WORLD} --width abc --ratio nan --bpp 4294967296 --no-such-option
                          --width
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Nations: [1-9]")
    message(FATAL_ERROR "bad options stopped the start: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
  foreach(named "abc" "nan" "4294967296" "--no-such-option" "--width needs a value")
    if(NOT errors MATCHES "(^|\n)btv: [^\n]*${named}")
      message(FATAL_ERROR "no line named ${named}; stderr:\n${errors}")
    endif()
  endforeach()
elseif(CASE STREQUAL "brokenconfig")
  # A broken simulation configuration is said on stderr; the game goes on with what it read.
  file(COPY ${WORLD}/ DESTINATION ${WORK}/world)
  file(WRITE ${WORK}/world/Scripts/Simulation/Configuration.xml "<broken")
  execute_process(COMMAND ${env} ${BTV} -w ${WORK}/world WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT errors MATCHES "^btv: [^\n]*Configuration\\.xml: wrong XML format[^\n]*\n$")
    message(FATAL_ERROR "broken configuration: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "notriggers" OR CASE STREQUAL "nosounds")
  # The game cannot start without its input triggers or its interface sounds.
  file(COPY ${WORLD}/ DESTINATION ${WORK}/world)
  if(CASE STREQUAL "notriggers")
    file(REMOVE ${WORK}/world/Settings/InputTriggers/ZrInputTriggers.xml)
  else()
    file(REMOVE ${WORK}/world/Audio/SoundDefs/Gui/ZrSoundDefGui.xml)
  endif()
  execute_process(COMMAND ${env} ${BTV} -w ${WORK}/world WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 1 OR NOT errors MATCHES "Cannot initialize the application")
    message(FATAL_ERROR "${CASE}: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "nogl" OR CASE STREQUAL "glrefused" OR CASE STREQUAL "recording")
  # The OpenGL device asked for where none can be made (no display, or a driver that refuses OpenGL 3.3) ends the
  # start with one line and no window; the recording device asked for runs as headless does.
  set(device gl)
  set(extra)
  if(CASE STREQUAL "glrefused")
    set(extra BTV_GL_UNAVAILABLE=1 SDL_VIDEODRIVER=offscreen)
  elseif(CASE STREQUAL "recording")
    set(device recording)
  endif()
  execute_process(COMMAND ${env} ${extra} ${BTV} -w ${WORLD} --renderer ${device} --no-fullscreen
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(CASE STREQUAL "recording")
    if(NOT result EQUAL 0 OR NOT output MATCHES "ran [0-9]+ frames headless")
      message(FATAL_ERROR "${CASE}: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
    endif()
  else()
    string(REGEX MATCHALL "(^|\n)btv: cannot make an OpenGL 3.3 context" lines "${errors}")
    list(LENGTH lines count)
    if(NOT result EQUAL 1 OR NOT count EQUAL 1 OR NOT errors MATCHES "Application message: cannot make an OpenGL"
       OR errors MATCHES "Cannot initialize the application")
      message(FATAL_ERROR "${CASE}: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
    endif()
  endif()
elseif(CASE STREQUAL "script")
  # A scripted session without a display: the menus by clicks on named widgets, a typed name, the grounds, the market
  # opened by the keys and clicked on its panel (a purchase wish, a sale mark), the newspaper opened by the keys and the
  # run quit while it is open (it crashed so): exit 0, every widget found, and the career's first save.
  file(READ ${GAMEDATA}/../tools/testdata/ZrScriptedNewspaperSession.txt session)
  file(WRITE ${WORK}/session.txt "${session}+1 quit\n")
  execute_process(COMMAND ${env} ${BTV} -w ${WORLD} --renderer recording --no-fullscreen --width 1280 --height 720
                          --seed 5 --input-script ${WORK}/session.txt
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 600
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(GLOB_RECURSE saved "${WORK}/home/*4135FBA4.DAT")
  list(FILTER saved INCLUDE REGEX "/Save0/")
  if(NOT result EQUAL 0 OR NOT saved OR errors MATCHES "crashed|input script" OR output MATCHES "frames headless")
    message(FATAL_ERROR "${CASE}: ${result} (saved: ${saved})\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "scriptdrag")
  # A scripted session points at the grounds' people through the camera: the first squad player the camera shows is
  # clicked at his waist and lifted, a click on the grass beside the carried player's panel puts him down, each click
  # named by the game's pick lines; the pointer then left on a player's waist makes him the one a click would take.
  new_career_to_presentation(session)
  string(APPEND session "+0.5 key ESCAPE\nwait-for GuiHUDPhaseControl/PlayBtn\n+2 click-at UserPlayer* 0 0 1\n"
                        "+2 click-at 90 -40 0\n+2 point-at UserPlayer* 0 0 1\n+1 quit\n")
  file(WRITE ${WORK}/session.txt "${session}")
  execute_process(COMMAND ${env} BTV_PICK_REPORT=${WORK}/pick.txt ${BTV} -w ${WORLD} --renderer recording
                          --no-fullscreen --width 1280 --height 720 --seed 5 --input-script ${WORK}/session.txt
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 600
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR errors MATCHES "crashed|input script"
     OR NOT errors MATCHES "btv pick: frame [0-9]+: lifted [^\n]*\\((UserPlayer[0-9]+)\\)\n")
    message(FATAL_ERROR "${CASE}: ${result}, nobody lifted\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
  set(lifted ${CMAKE_MATCH_1})
  if(NOT errors MATCHES "btv pick: frame [0-9]+: the click on nothing puts down [^\n]*\\(${lifted}\\)\n")
    message(FATAL_ERROR "${CASE}: ${lifted} was lifted and not put down on the grass\nstderr:\n${errors}")
  endif()
  # The pointer left on a squad player's waist: the game's pick report of its last frame names him as the one a click
  # would take.
  file(READ ${WORK}/pick.txt report)
  if(NOT report MATCHES "^[0-9]+ 0 [0-9.]+ [0-9.]+ [^\n]*UserPlayer[0-9]+")
    message(FATAL_ERROR "${CASE}: the pointer left on a squad player takes nobody: ${report}")
  endif()
  message(STATUS "${lifted} lifted and put down by the script's places; the pointer rests on: ${report}")
elseif(CASE STREQUAL "scriptdefuse")
  # A scripted first club day places the bomb defusing on the main pitch through its screen's menus and carries a
  # squad player onto its spot by the grounds' places; with the mini-game report on, the exercise plays his bomb
  # rounds, and two runs of the session say the same lines. The world's copy offers every exercise (a new club's
  # super trainings wait for an upgrade).
  file(REMOVE_RECURSE ${WORK}/world)
  file(COPY ${WORLD}/ DESTINATION ${WORK}/world)
  file(WRITE ${WORK}/world/Settings/Btv/Application/WindowTest.xml
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters><symbol "
       "name=\"ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_EXERCISES_AVAILABLE\" type=\"bool\">true</symbol></parameters>"
       "</config>")
  new_career_to_presentation(session)
  file(READ ${GAMEDATA}/../tools/testdata/ZrScriptedDefuseSession.txt defuse)
  file(WRITE ${WORK}/session.txt "${session}+0.5 key ESCAPE\n${defuse}+20 quit\n")
  foreach(run first second)
    file(REMOVE_RECURSE ${WORK}/home ${WORK}/runtime)
    file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
    execute_process(COMMAND ${env} BTV_PICK_REPORT=${WORK}/pick.txt BTV_MINIGAME_REPORT=1 ${BTV} -w ${WORK}/world
                            --renderer recording --no-fullscreen --width 1280 --height 720 --seed 5
                            --input-script ${WORK}/session.txt
                    WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 600
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR errors MATCHES "crashed|input script")
      message(FATAL_ERROR "${CASE} (${run}): ${result}\nstdout:\n${output}\nstderr:\n${errors}")
    endif()
    if(NOT errors MATCHES "btv pick: frame [0-9]+: the click on [^\n]*\\(TrainingExerciseHotSpot01\\) puts down [^\n]*\\(UserPlayer([0-9]+)\\)\n")
      message(FATAL_ERROR "${CASE} (${run}): nobody was put down on the exercise's spot\nstderr:\n${errors}")
    endif()
    set(player ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "btv minigame: [^\n]*\n" ${run}_lines "${errors}")
    string(REGEX MATCHALL "btv minigame: clock [0-9.]+: exercise [0-9a-f]+ bomb [0-9]+: player ${player} "
           rounds "${${run}_lines}")
    list(LENGTH rounds count)
    if(count EQUAL 0)
      message(FATAL_ERROR "${CASE} (${run}): player ${player} put down at the bombs played no round:\n${errors}")
    endif()
  endforeach()
  if(NOT first_lines STREQUAL second_lines)
    message(FATAL_ERROR "${CASE}: two runs of the session report unlike rounds:\n${first_lines}\nagainst:\n"
                        "${second_lines}")
  endif()
  message(STATUS "player ${player} carried onto the bombs played ${count} rounds, alike in both runs")
elseif(CASE STREQUAL "scriptnosize")
  # The same session with no window option (full screen by default) and with "--fullscreen" alone: the recording
  # device and the window take one size, so every widget is found and the career's first save is written.
  file(READ ${GAMEDATA}/../tools/testdata/ZrScriptedNewspaperSession.txt session)
  file(WRITE ${WORK}/session.txt "${session}+1 quit\n")
  foreach(options "--seed;5" "--fullscreen;--seed;5")
    file(REMOVE_RECURSE ${WORK}/home)
    file(MAKE_DIRECTORY ${WORK}/home)
    execute_process(COMMAND ${env} ${BTV} -w ${WORLD} ${options} --input-script ${WORK}/session.txt
                    WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 600
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    file(GLOB_RECURSE saved "${WORK}/home/*4135FBA4.DAT")
    list(FILTER saved INCLUDE REGEX "/Save0/")
    if(NOT result EQUAL 0 OR NOT saved OR errors MATCHES "never showed|crashed")
      message(FATAL_ERROR "${CASE} (${options}): ${result}\nstdout:\n${output}\nstderr:\n${errors}")
    endif()
  endforeach()
elseif(CASE STREQUAL "badscript")
  # A script with bad lines: one line for each, and the start ends before any window runs.
  file(WRITE ${WORK}/session.txt "click StartMainMenu/NewGameBtn\njump\nkey HYPER\n+1 quit\n")
  execute_process(COMMAND ${env} ${BTV} -w ${WORLD} --input-script ${WORK}/session.txt
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX MATCHALL "btv: Input script [^\n]*session.txt line [0-9]+:" lines "${errors}")
  list(LENGTH lines count)
  if(NOT result EQUAL 1 OR NOT count EQUAL 2 OR NOT errors MATCHES "line 2: unknown action"
     OR NOT errors MATCHES "line 3: no key is named" OR output MATCHES "frames headless")
    message(FATAL_ERROR "${CASE}: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "relativescript")
  # A relative script path is taken from the folder btv was started in, though "-w" moves the process elsewhere: the
  # script's bad line is read and named, not "cannot be opened".
  file(WRITE ${WORK}/gamedata/session.txt "jump\n")
  execute_process(COMMAND ${env} ${BTV} -w ${WORLD} --input-script ./session.txt
                  WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 1 OR NOT errors MATCHES "session.txt line 1: unknown action" OR errors MATCHES "cannot be opened")
    message(FATAL_ERROR "${CASE}: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
elseif(CASE STREQUAL "crashreport")
  execute_process(COMMAND ${env} ${BTV} /CRASHREPORT /no/such/dump WORKING_DIRECTORY ${WORK}/gamedata TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 1 OR NOT errors STREQUAL "btv: the crash report's file /no/such/dump does not exist\n")
    message(FATAL_ERROR "crash report of a missing file: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: as expected")
