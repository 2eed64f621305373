# ZrDataTablesTest: writes the table classes from the schema registry into a scratch folder and compares them with
# the committed ones. cmake -DPYTHON=... -DSOURCE=dir -DWORK=dir -P ZrDataTablesTest.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${SOURCE}/scripts/gen-data-tables ${WORK} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scripts/gen-data-tables failed: ${errors}")
endif()
foreach(name ZrDataTables.h ZrDataTables.cpp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${SOURCE}/data/${name} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "data/${name} differs from what the schema registry gives: run scripts/gen-data-tables")
  endif()
endforeach()
