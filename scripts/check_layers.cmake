# Checks the layering of the program from its include lines:
#   - each platform folder includes only the folders before it: base, text, files, win, afx;
#   - the platform includes nothing of the program (it reads res/ only through the lookups
#     win/resource_data.h declares);
#   - scan/ uses base, text and files; res/ uses base and win/resource_data.h;
#   - ui/ and app/ include no Qt or POSIX header, and afx/ and the folders below win/ no Qt one;
#   - no headers include each other in a circle, a header counted together with its source file.
# Run as: cmake -DSOURCE_DIR=<the tree> -P check_layers.cmake. Fails naming every offence.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(layers base text files win afx)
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
            endif()
            set(posix FALSE)
            if(system IN_LIST posix_headers OR system MATCHES "^(sys|linux|arpa|netinet)/")
                set(posix TRUE)
            endif()
            if((top STREQUAL "ui" OR top STREQUAL "app") AND (qt OR posix))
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
        layer_of("${target}" theirs)
        string(REGEX MATCH "^[a-z]+" target_top "${target}")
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
        node_of("${target}" to)
        if(NOT to STREQUAL from)
            list(APPEND edges_${from} ${to})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES nodes)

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
