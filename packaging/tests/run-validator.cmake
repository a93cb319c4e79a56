# Runs a validator on one file and fails unless it passes:
#   cmake -DTOOL=path -DPACKAGE=name [-DARGS=a;b] -DFILE=path [-DSILENT_WHEN_VALID=ON] -P this
# TOOL is what find_program found; PACKAGE names the Debian package that provides it.
cmake_minimum_required(VERSION 3.25)
if(NOT TOOL)
    message(FATAL_ERROR "The validator was not found when the build was configured. Install "
        "the Debian package ${PACKAGE} (scripts/deps.sh --test does) and configure again.")
endif()
if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} does not exist")
endif()

execute_process(COMMAND ${TOOL} ${ARGS} ${FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} rejected ${FILE} (exit status ${status})")
endif()
string(STRIP "${output}" output)
if(SILENT_WHEN_VALID AND NOT output STREQUAL "")
    message(FATAL_ERROR "${TOOL} reported issues in ${FILE}")
endif()
