# ZrAnimToolTest: drives zranim end to end for CTest. Two runs over one description write the same files, byte for
# byte, into two folders; a description it refuses writes no stamp and one line naming the reason.
# cmake -DZRANIM=... -DSKELETON=... -DMOTIONS=... -DWORK=dir -P ZrAnimToolTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run first second)
  execute_process(COMMAND ${ZRANIM} ${SKELETON} ${MOTIONS} ${WORK}/${run} ${WORK}/${run}.stamp
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/${run}.stamp)
    message(FATAL_ERROR "zranim failed (${result}): ${errors}")
  endif()
endforeach()
file(GLOB_RECURSE written RELATIVE ${WORK}/first ${WORK}/first/*)
file(GLOB_RECURSE again RELATIVE ${WORK}/second ${WORK}/second/*)
if(NOT written STREQUAL again OR written STREQUAL "")
  message(FATAL_ERROR "two runs wrote different file lists")
endif()
foreach(f ${written})
  file(SHA256 ${WORK}/first/${f} a)
  file(SHA256 ${WORK}/second/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "two runs wrote different bytes in ${f}")
  endif()
endforeach()
# A motion naming a bone the skeleton lacks is refused with one line, and no stamp.
file(WRITE ${WORK}/broken.xml "<motions base_frequency=\"1\"><pose name=\"p\"><bone name=\"Tail\" rotation=\"0 0 0\"/></pose></motions>\n")
execute_process(COMMAND ${ZRANIM} ${SKELETON} ${WORK}/broken.xml ${WORK}/broken ${WORK}/broken.stamp
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR EXISTS ${WORK}/broken.stamp OR NOT errors MATCHES "^zranim: [^\n]*no bone \"Tail\"[^\n]*\n$")
  message(FATAL_ERROR "zranim did not refuse a missing bone cleanly (${result}): ${errors}")
endif()
