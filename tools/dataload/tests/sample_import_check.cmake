# Imports a bundled sample folder into a fresh directory and checks the database (a one-week
# price spike is refused: the samples hold none):
#   cmake -DDATALOAD=... -DSAMPLE=... -DWORK=... -P sample_import_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${DATALOAD}" import "${SAMPLE}" --into "${WORK}" --refuse-spikes
                RESULT_VARIABLE imported OUTPUT_VARIABLE import_output ERROR_VARIABLE import_output)
if(NOT imported EQUAL 0)
  message(FATAL_ERROR "dataload import ${SAMPLE} failed (${imported}):\n${import_output}")
endif()
execute_process(COMMAND "${DATALOAD}" check "${WORK}" --refuse-spikes
                RESULT_VARIABLE checked OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output)
message("${check_output}")
if(NOT checked EQUAL 0 OR NOT check_output MATCHES "no inconsistency found"
   OR NOT check_output MATCHES "stocks [1-9][0-9]*, weeks [1-9][0-9]*")
  message(FATAL_ERROR "dataload check found problems (${checked})")
endif()
file(REMOVE_RECURSE "${WORK}")
