# ZrLayerMapFakeTreeTest: the layer map's check run on small trees of its own: one whose files include higher layers
# (core -> db, core -> season, db -> data, platform -> gui, engine/main -> engine/gfx, an engine file -> data, game
# code -> tests/) must fail naming each, and one that keeps the map must pass.
# Run as cmake -DWORK=<folder> -DCHECK=<ZrLayerMapTest.cmake> -P ZrLayerMapFakeTreeTest.cmake.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(wrong
    "core/ZrA.h|db/ZrDb.h"
    "core/ZrB.cpp|season/ZrSeason.h"
    "db/ZrC.h|data/ZrData.h"
    "platform/ZrD.cpp|gui/ZrGui.h"
    "engine/main/EnE.h|engine/gfx/EnGfx.h"
    "engine/gfx/EnF.cpp|data/ZrData.h"
    "game/ZrG.cpp|tests/ZrHelper.h")
set(right
    "platform/ZrP.h|platform/ZrTypes.h"
    "core/ZrQ.h|platform/ZrTypes.h"
    "rtti/ZrR.h|core/ZrQ.h"
    "gui/ZrS.h|render/ZrRender.h"
    "screens/ZrT.cpp|club/ZrClub.h"
    "screens/ZrU_test.cpp|tests/ZrHelper.h"
    "tools/ZrV.cpp|screens/ZrT.h"
    "app/ZrMain.cpp|game/ZrGame.h")
function(write_tree root pairs)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 file)
    list(GET parts 1 header)
    file(WRITE ${root}/${file} "// a file of the fake tree\n#include \"${header}\"\n")
  endforeach()
endfunction()
write_tree(${WORK}/wrong "${wrong}")
write_tree(${WORK}/right "${right}")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/wrong -P ${CHECK} RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
  message(FATAL_ERROR "the tree that breaks the map passed")
endif()
foreach(pair ${wrong})
  string(REPLACE "|" " includes " expected "${pair}")
  string(FIND "${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not name '${expected}':\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/right -P ${CHECK} RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the tree that keeps the map failed:\n${err}")
endif()
