# Checks the layering of the program from its include lines:
#   - each platform folder includes only the folders before it: base, text, files, win, afx;
#   - the platform includes nothing of the program (it reads res/ only through the lookups
#     win/resource_data.h declares);
#   - scan/ uses base, text and files; res/ uses base and win/resource_data.h;
#   - ui/ and app/ include no Qt or POSIX header, and afx/ and the folders below win/ no Qt one,
#     not even through a header of the platform;
#   - ui/, app/ and afx/ include of win/ only the window API (afx/ also the seam below it);
#   - no headers include each other in a circle, a header counted together with its source file;
#   - the Windows-only files (each layer's win32/ folder, built only for Windows) include no Qt
#     or POSIX header, only they include one another, and only base/win32/windows_sdk.h takes in
#     the Windows headers themselves;
#   - only the Linux-only files (each layer's linux/ folder) include a Linux header or make raw
#     system calls.
# Run as: cmake -DSOURCE_DIR=<the tree> -P check_layers.cmake. Fails naming every offence.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(layers base text files win afx)
# The headers of win/ that declare the window API, the calls the framework and the program make;
# the rest of win/ is its own. The framework also stands on the seam: the window procedure
# interface, the exception data exchange throws, the start-up and the program's name.
set(window_api window_api.h icons.h resstring.h menu.h paint.h msgbox.h winhelp.h dialog_box.h
    module.h clipboard.h global_memory.h)
set(framework_seam window_procedure.h user_exception.h startup.h appname.h)
set(windows_headers windows.h commctrl.h winuser.h winbase.h wingdi.h winver.h windef.h)
set(windows_sdk platform/base/win32/windows_sdk.h)
set(posix_headers unistd.h fcntl.h dirent.h pthread.h dlfcn.h langinfo.h iconv.h poll.h
    termios.h pwd.h grp.h glob.h fnmatch.h spawn.h sched.h)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
    "${SOURCE_DIR}/scan/*.h" "${SOURCE_DIR}/scan/*.cpp"
    "${SOURCE_DIR}/ui/*.h" "${SOURCE_DIR}/ui/*.cpp"
    "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp"
    "${SOURCE_DIR}/res/*.h" "${SOURCE_DIR}/res/*.cpp")
list(SORT sources)

set(offences "")
set(nodes "")

# The node of a file: its folder and stem, so that a header and its source file are one.
function(node_of file out)
    get_filename_component(dir "${file}" DIRECTORY)
    get_filename_component(stem "${file}" NAME_WE)
    string(REPLACE "/" "__" name "${dir}/${stem}")
    set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The layer index of a path under platform/, or -1.
function(layer_of path out)
    set(index -1)
    if(path MATCHES "^platform/([a-z]+)/")
        list(FIND layers "${CMAKE_MATCH_1}" index)
    endif()
    set(${out} ${index} PARENT_SCOPE)
endfunction()

foreach(file IN LISTS sources)
    node_of("${file}" from)
    string(MAKE_C_IDENTIFIER "${file}" key)
    set(project_includes_${key} "")
    list(APPEND nodes ${from})
    layer_of("${file}" own)
    string(REGEX MATCH "^[a-z]+" top "${file}")
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "include[ \t]*<([^>]+)>")
            set(system "${CMAKE_MATCH_1}")
            set(qt FALSE)
            if(system MATCHES "^Q[A-Za-z]*$" OR system MATCHES "^Qt")
                set(qt TRUE)
                set(on_qt_${key} TRUE)
            endif()
            set(posix FALSE)
            if(system IN_LIST posix_headers OR system MATCHES "^(sys|linux|arpa|netinet)/")
                set(posix TRUE)
            endif()
            string(TOLOWER "${system}" system_lower)
            if(system_lower IN_LIST windows_headers AND NOT file STREQUAL windows_sdk)
                list(APPEND offences "${file} includes <${system}>: only ${windows_sdk} takes in the Windows headers")
            elseif(system MATCHES "^(linux/.*|sys/syscall\\.h)$" AND NOT file MATCHES "/linux/")
                list(APPEND offences "${file} includes <${system}>: only the linux/ folders name the calls only Linux has")
            elseif(file MATCHES "/win32/" AND (qt OR posix))
                list(APPEND offences "${file} includes <${system}>: a Windows-only file stands on Windows alone")
            elseif((top STREQUAL "ui" OR top STREQUAL "app") AND (qt OR posix))
                list(APPEND offences "${file} includes <${system}>: ${top}/ stands on the framework alone")
            elseif(qt AND NOT own EQUAL -1 AND NOT own EQUAL 3)
                list(APPEND offences "${file} includes <${system}>: only win/ stands on Qt")
            elseif(qt AND (top STREQUAL "scan" OR top STREQUAL "res"))
                list(APPEND offences "${file} includes <${system}>: only win/ stands on Qt")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        list(APPEND project_includes_${key} "${target}")
        layer_of("${target}" theirs)
        string(REGEX MATCH "^[a-z]+" target_top "${target}")
        if(target MATCHES "^platform/[a-z]+/win32/" AND NOT file MATCHES "^platform/[a-z]+/win32/")
            list(APPEND offences "${file} includes ${target}: only the Windows-only files include those")
        endif()
        if(top STREQUAL "platform")
            if(NOT target_top STREQUAL "platform")
                list(APPEND offences "${file} includes ${target}: the platform includes nothing of the program")
            elseif(theirs GREATER own)
                list(GET layers ${own} mine)
                list(APPEND offences "${file} includes ${target}: ${mine}/ comes before it")
            endif()
        elseif(top STREQUAL "scan")
            if(theirs GREATER 2 OR target_top MATCHES "^(ui|app|res)$")
                list(APPEND offences "${file} includes ${target}: scan/ uses base, text and files")
            endif()
        elseif(top STREQUAL "res")
            if(target_top STREQUAL "platform" AND theirs GREATER 0
               AND NOT target STREQUAL "platform/win/resource_data.h")
                list(APPEND offences "${file} includes ${target}: res/ uses base and win/resource_data.h")
            elseif(target_top MATCHES "^(scan|ui|app)$")
                list(APPEND offences "${file} includes ${target}: res/ is data, below the program")
            endif()
        elseif(top STREQUAL "ui" AND target_top STREQUAL "app")
            list(APPEND offences "${file} includes ${target}: app/ stands on ui/, not the reverse")
        endif()
        if(file MATCHES "^(ui|app|platform/afx)/" AND target MATCHES "^platform/win/(.*)$")
            set(header "${CMAKE_MATCH_1}")
            if(NOT header IN_LIST window_api
               AND NOT (file MATCHES "^platform/afx/" AND header IN_LIST framework_seam))
                list(APPEND offences "${file} includes ${target}: it is the window layer's own, not the window API")
            endif()
        endif()
        node_of("${target}" to)
        if(NOT to STREQUAL from)
            list(APPEND edges_${from} ${to})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES nodes)

# The files that stand on Qt, directly or through what they include: ui/, app/ and afx/ must
# not include one, or the toolkit would be theirs too.
set(changed TRUE)
while(changed)
    set(changed FALSE)
    foreach(file IN LISTS sources)
        string(MAKE_C_IDENTIFIER "${file}" key)
        if(on_qt_${key})
            continue()
        endif()
        foreach(target IN LISTS project_includes_${key})
            string(MAKE_C_IDENTIFIER "${target}" their_key)
            if(on_qt_${their_key})
                set(on_qt_${key} TRUE)
                set(changed TRUE)
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
foreach(file IN LISTS sources)
    string(MAKE_C_IDENTIFIER "${file}" key)
    if(NOT file MATCHES "^(ui|app|platform/afx)/")
        continue()
    endif()
    foreach(target IN LISTS project_includes_${key})
        string(MAKE_C_IDENTIFIER "${target}" their_key)
        if(on_qt_${their_key})
            list(APPEND offences "${file} includes ${target}, which stands on Qt")
        endif()
    endforeach()
endforeach()

# The nodes reachable from each node; a node that reaches itself is on a circle, and its
# circle is every node it reaches that reaches it back.
foreach(node IN LISTS nodes)
    set(seen "")
    set(frontier ${edges_${node}})
    while(frontier)
        list(POP_FRONT frontier next)
        if(NOT next IN_LIST seen)
            list(APPEND seen ${next})
            list(APPEND frontier ${edges_${next}})
        endif()
    endwhile()
    set(reach_${node} ${seen})
endforeach()
set(reported "")
foreach(node IN LISTS nodes)
    if(node IN_LIST reported OR NOT node IN_LIST reach_${node})
        continue()
    endif()
    set(circle "")
    foreach(other IN LISTS reach_${node})
        if(node IN_LIST reach_${other})
            list(APPEND circle ${other})
        endif()
    endforeach()
    list(SORT circle)
    list(APPEND reported ${circle})
    string(REPLACE "__" "/" members "${circle}")
    string(REPLACE ";" ", " members "${members}")
    list(APPEND offences "an include circle: ${members}")
endforeach()

if(offences)
    foreach(offence IN LISTS offences)
        message("layers: ${offence}")
    endforeach()
    list(LENGTH offences count)
    message(FATAL_ERROR "layers: ${count} offences")
endif()
list(LENGTH sources count)
message("layers: ${count} files in order, no include circle")
