# Makes the Windows package with CPack and checks what it holds: the two programs and the
# read-me, nothing else.
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BINARY_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${BINARY_DIR}/${PACKAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "^$")
list(SORT entries)
set(expected README.txt cobbleby-report.exe cobbleby.exe)
if(NOT result EQUAL 0 OR NOT entries STREQUAL expected)
    message(FATAL_ERROR "${PACKAGE} holds \"${entries}\", expected \"${expected}\"")
endif()
message(STATUS "${PACKAGE}: ${entries}")
