# ZrGroundsToolTest: drives zrgrounds for CTest: two runs over the grounds' descriptions write the same bytes, the
# seeds run writes the reader's seeds, and a level document naming a building without a description writes nothing
# and fails.
# cmake -DZRGROUNDS=... -DGROUNDS=Riverside.xml -DBUILDINGS=dir -DLEVEL=Playground_Riverside.xml -DWORK=dir -P ...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/seeds)
foreach(run a b)
  execute_process(COMMAND ${ZRGROUNDS} ${GROUNDS} ${BUILDINGS} ${LEVEL} ${WORK}/${run}.bin RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT out MATCHES "zrgrounds: [0-9]+ nodes")
    message(FATAL_ERROR "zrgrounds failed (${result}): ${out}${errors}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a.bin ${WORK}/b.bin RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "two runs of zrgrounds wrote different graphs")
endif()
execute_process(COMMAND ${ZRGROUNDS} --seeds ${GROUNDS} ${BUILDINGS} ${LEVEL} ${WORK}/seeds RESULT_VARIABLE result)
file(GLOB seeds ${WORK}/seeds/seed-*)
list(LENGTH seeds count)
if(NOT result EQUAL 0 OR count LESS 5)
  message(FATAL_ERROR "zrgrounds --seeds failed (${result}, ${count} seeds)")
endif()
file(WRITE ${WORK}/Level.xml "<stream><object class=\"ZrBuildingEntity\" name=\"Shed\"><translation value=\"0 0 0\"/><scene_object class=\"ZrBuildingModel\"><active path=\"Level\\NoSuchShed.esf\"/></scene_object></object></stream>")
execute_process(COMMAND ${ZRGROUNDS} ${GROUNDS} ${BUILDINGS} ${WORK}/Level.xml ${WORK}/none.bin RESULT_VARIABLE result
                ERROR_QUIET)
if(result EQUAL 0 OR EXISTS ${WORK}/none.bin)
  message(FATAL_ERROR "zrgrounds wrote a graph for a building without a description (${result})")
endif()
file(REMOVE_RECURSE ${WORK})
