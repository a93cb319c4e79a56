# Makes the Windows package with CPack and checks what it holds: exactly the two programs, the
# read-me, the terms of use and the two registry files; the programs stripped of their symbols
# and debugging sections but not of their resources; every text with Windows line ends and
# byte for byte the build's (package-texts, which check_context_menu.sh imports under Wine);
# the registry files well formed, line by line, in the registry editor's format.
#
#   cmake -DBINARY_DIR=... -DPACKAGE=NAME.zip -DOBJDUMP=... -P check_package.cmake
cmake_minimum_required(VERSION 3.25)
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
set(texts COPYRIGHT.txt README.txt context-menu-add.reg context-menu-remove.reg)
set(expected ${texts} cobbleby-report.exe cobbleby.exe)
list(SORT expected)
if(NOT result EQUAL 0 OR NOT entries STREQUAL expected)
    message(FATAL_ERROR "${PACKAGE} holds \"${entries}\", expected \"${expected}\"")
endif()

set(unpacked ${BINARY_DIR}/package-check)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${BINARY_DIR}/${PACKAGE}
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PACKAGE} does not unpack")
endif()

set(faults)
foreach(program cobbleby.exe cobbleby-report.exe)
    execute_process(COMMAND ${OBJDUMP} -h -t ${unpacked}/${program}
        RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE dump)
    if(NOT result EQUAL 0)
        list(APPEND faults "${program}: objdump failed: ${dump}")
    endif()
    if(dump MATCHES "[ \t](\\.debug_[a-z_]+)")
        list(APPEND faults "${program} keeps the section ${CMAKE_MATCH_1}")
    endif()
    if(NOT dump MATCHES "SYMBOL TABLE:[\r\n]+no symbols")
        list(APPEND faults "${program} keeps its symbol table")
    endif()
    if(NOT dump MATCHES "[ \t]\\.rsrc[ \t]")
        list(APPEND faults "${program} lost its resources")
    endif()
endforeach()

# The texts, byte by byte (CMake's file(READ) drops carriage returns): plain ASCII, every line
# ending in CR LF.
foreach(text IN LISTS texts)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/${text}
        ${BINARY_DIR}/package-texts/${text} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(APPEND faults "${text} is not the build's package-texts/${text}")
    endif()
    file(READ ${unpacked}/${text} hex HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${hex}")
    string(REGEX MATCHALL " 0a" line_ends "${bytes}")
    string(REGEX MATCHALL " 0d 0a" crlf_ends "${bytes}")
    list(LENGTH line_ends lines)
    list(LENGTH crlf_ends crlf_lines)
    if(bytes MATCHES " [89a-f]")
        list(APPEND faults "${text} is not plain ASCII")
    endif()
    if(lines EQUAL 0 OR NOT lines EQUAL crlf_lines OR NOT bytes MATCHES " 0d 0a$")
        list(APPEND faults "${text}: ${crlf_lines} of its ${lines} lines end in CR LF")
    endif()
endforeach()

# A registry file: the editor's header, then blank lines, comments, keys of the folders' entry
# (to add, or with "-" to remove) and values in quotes whose only escapes are \\ and \".
set(key [=[^\[-?HKEY_CURRENT_USER\\Software\\Classes\\Directory\\shell\\Cobbleby(\\command)?\]$]=])
set(value [=[^(@|"[^"\\]+")="([^"\\]|\\\\|\\")*"$]=])
foreach(reg context-menu-add.reg context-menu-remove.reg)
    # One list element a line; a ";" of the text stands in for itself only once it is a line.
    file(READ ${unpacked}/${reg} content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    list(POP_FRONT lines header)
    if(NOT header STREQUAL "Windows Registry Editor Version 5.00")
        list(APPEND faults "${reg} begins with \"${header}\"")
    endif()
    set(keys 0)
    foreach(line IN LISTS lines)
        string(REPLACE "<semicolon>" ";" line "${line}")
        if(line MATCHES "${key}")
            math(EXPR keys "${keys} + 1")
        elseif(NOT line STREQUAL "" AND NOT line MATCHES "^;" AND NOT line MATCHES "${value}")
            list(APPEND faults "${reg}: a line of no registry form: ${line}")
        endif()
    endforeach()
    if(keys EQUAL 0)
        list(APPEND faults "${reg} names no key")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "${PACKAGE}:\n  ${faults}")
endif()
message(STATUS "${PACKAGE}: ${entries}")
