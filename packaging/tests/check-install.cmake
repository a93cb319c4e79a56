# Installs the build into a scratch folder with DESTDIR and checks what lands there:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DAPP_ID=... -DICON_NAME=... -DPROGRAMS=a;b
#         [-DPROGRAM_MODULES=lib/cobbleby/a.so;lib/cobbleby/b.so]
#         -DDATADIR=share -DBINDIR=bin -DMANDIR=share/man -DMAN_PAGES=a.1;b.1
#         -DFILE_MANAGER_ENTRIES=kio/servicemenus/a.desktop;nemo/actions/a.nemo_action
#         [-DAPPSTREAMCLI=path] -P this
# Every expected file must be installed and nothing else; each PNG must have the size of its
# theme folder; the desktop entry's Exec and Icon, and the metainfo's id and launchable, must
# name what is installed; AppStream must accept the installed tree; and the installed report
# must run, finding its program proper where it was installed.
cmake_minimum_required(VERSION 3.25)
set(prefix /usr)
set(root "${WORK_DIR}${prefix}")
file(REMOVE_RECURSE "${WORK_DIR}")

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit status ${status}):\n${output}")
endif()

set(failures)
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

set(desktop_entry ${DATADIR}/applications/${APP_ID}.desktop)
set(metainfo ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
set(expected ${desktop_entry} ${metainfo})
foreach(size 16 32 48)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${ICON_NAME}.png)
endforeach()
list(APPEND expected ${DATADIR}/icons/hicolor/scalable/apps/${ICON_NAME}.svg)
foreach(program IN LISTS PROGRAMS)
    list(APPEND expected ${BINDIR}/${program})
endforeach()
list(APPEND expected ${PROGRAM_MODULES})
foreach(page IN LISTS MAN_PAGES)
    list(APPEND expected ${MANDIR}/man1/${page}.gz)
endforeach()
list(APPEND expected ${DATADIR}/doc/cobbleby/copyright ${DATADIR}/doc/cobbleby/changelog.gz)
foreach(entry IN LISTS FILE_MANAGER_ENTRIES)
    list(APPEND expected ${DATADIR}/${entry})
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
foreach(file IN LISTS expected)
    if(NOT file IN_LIST installed)
        fail("not installed: ${prefix}/${file}")
    endif()
endforeach()
foreach(file IN LISTS installed)
    if(NOT file IN_LIST expected)
        fail("installed but not expected (add it to packaging/tests/check-install.cmake if it belongs): ${prefix}/${file}")
    endif()
endforeach()

# A PNG's width and height are the first eight bytes of its IHDR chunk, at offset 16.
foreach(size 16 32 48)
    set(png "${root}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${ICON_NAME}.png")
    if(EXISTS "${png}")
        file(READ "${png}" signature LIMIT 8 HEX)
        file(READ "${png}" dimensions OFFSET 16 LIMIT 8 HEX)
        string(SUBSTRING "${dimensions}" 0 8 width)
        string(SUBSTRING "${dimensions}" 8 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
        if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
            fail("${png} is not a ${size} x ${size} PNG (${width} x ${height})")
        endif()
    endif()
endforeach()

# What the desktop entry names must be installed: the program it runs and the icon it shows.
if(EXISTS "${root}/${desktop_entry}")
    file(STRINGS "${root}/${desktop_entry}" exec_line REGEX "^Exec=")
    file(STRINGS "${root}/${desktop_entry}" icon_line REGEX "^Icon=")
    if(NOT exec_line MATCHES "^Exec=([^ ]+) %f$")
        fail("the desktop entry's Exec is not 'PROGRAM %f': ${exec_line}")
    elseif(PROGRAMS AND NOT CMAKE_MATCH_1 IN_LIST PROGRAMS)
        fail("the desktop entry runs ${CMAKE_MATCH_1}, which is not installed")
    endif()
    if(NOT icon_line STREQUAL "Icon=${ICON_NAME}")
        fail("the desktop entry's icon is not ${ICON_NAME}: ${icon_line}")
    endif()
endif()

# The metainfo describes this application and launches it through the installed entry.
if(EXISTS "${root}/${metainfo}")
    file(READ "${root}/${metainfo}" text)
    if(NOT text MATCHES "<id>${APP_ID}</id>")
        fail("the metainfo's id is not ${APP_ID}")
    endif()
    if(NOT text MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
        fail("the metainfo does not launch ${APP_ID}.desktop")
    endif()
    foreach(program IN LISTS PROGRAMS)
        if(NOT text MATCHES "<binary>${program}</binary>")
            fail("the metainfo does not provide the program ${program}")
        endif()
    endforeach()
endif()

# AppStream's own check of the installed tree: the metainfo together with the desktop entry
# it launches.
if(NOT APPSTREAMCLI)
    fail("appstreamcli was not found when the build was configured; install the Debian package appstream (scripts/deps.sh --test does) and configure again")
else()
    execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --strict ${root}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        fail("appstreamcli validate-tree rejects the installed tree:\n${output}")
    endif()
endif()

# The installed report, run from the scratch folder, prints the figures of a folder there: the
# executable finds the program proper relative to itself.
if("cobbleby-report" IN_LIST PROGRAMS AND EXISTS "${root}/${BINDIR}/cobbleby-report")
    file(MAKE_DIRECTORY "${WORK_DIR}/folder/sub")
    file(WRITE "${WORK_DIR}/folder/sub/five" "12345")
    execute_process(COMMAND "${root}/${BINDIR}/cobbleby-report" "${WORK_DIR}/folder"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT output MATCHES "\nsub_files\t1\n")
        fail("the installed cobbleby-report does not run (exit status ${status}): ${errors}${output}")
    endif()
endif()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "The installed tree in ${WORK_DIR} is wrong:\n  ${report}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
