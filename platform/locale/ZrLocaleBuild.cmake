# ZrLocaleBuild: compiles the script locale with localedef; run as cmake -DSOURCE=... -DOUTPUT=... -P this file.
# localedef answers 1 whenever it warns, and it warns of every category the source leaves out (all but LC_CTYPE),
# so the result is judged by the exit code being at most 1 and the LC_CTYPE file being there.
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(FATAL_ERROR "localedef not found (Debian package libc-bin)")
endif()
if(NOT EXISTS /usr/share/i18n/charmaps/ANSI_X3.4-1968.gz AND NOT EXISTS /usr/share/i18n/charmaps/ANSI_X3.4-1968)
  message(FATAL_ERROR "the ASCII charmap ANSI_X3.4-1968 is missing (Debian package locales)")
endif()
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${LOCALEDEF} --quiet --no-archive -i ${SOURCE} -f ANSI_X3.4-1968 ${OUTPUT}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(NOT result MATCHES "^[01]$" OR NOT EXISTS ${OUTPUT}/LC_CTYPE)
  message(FATAL_ERROR "localedef failed (${result}) on ${SOURCE}:\n${output}${errors}")
endif()
