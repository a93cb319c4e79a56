# The native Windows build (the "windows" preset: MinGW-w64, tested under Wine). The program's
# own code, the framework classes (platform/afx) and the text layer's portable part are the
# same sources as on Linux; below them the system is Windows itself. Each header a layer has
# for Windows lives in that layer's win32/ folder and takes the place of the layer's header of
# the same name: a forwarding header of that name, made here, comes first on the include path.

set(win32_include ${CMAKE_BINARY_DIR}/win32-include)
file(GLOB win32_headers RELATIVE ${CMAKE_SOURCE_DIR}/platform
    CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*/win32/*.h)
foreach(header IN LISTS win32_headers)
    string(REPLACE "/win32/" "/" replaced "${header}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/platform/${replaced})
        set(forwarder ${win32_include}/platform/${replaced})
        set(content "#pragma once\n#include \"platform/${header}\"\n")
        if(EXISTS ${forwarder})
            file(READ ${forwarder} existing)
        endif()
        if(NOT existing STREQUAL content)
            file(WRITE ${forwarder} "${content}")
        endif()
        unset(existing)
    endif()
endforeach()
include_directories(BEFORE ${win32_include})

# Each program runs alone on a clean system: the C++ runtime and the threads library are linked
# in, and the main thread's stack is the 8 MiB the deepest walk was measured on elsewhere.
add_link_options(-static -Wl,--stack,8388608)

set(platform ${CMAKE_SOURCE_DIR}/platform)
add_library(platform_base INTERFACE)
target_link_libraries(platform_base INTERFACE comctl32 user32 gdi32 kernel32)

add_library(platform_text STATIC
    ${platform}/text/char_search.cpp
    ${platform}/text/cmdline.cpp
    ${platform}/text/cstring.cpp
    ${platform}/text/cstringlist.cpp
    ${platform}/text/makepath.cpp
    ${platform}/text/win32/codepage_win32.cpp
)
target_link_libraries(platform_text PUBLIC platform_base)

add_library(platform_files STATIC
    ${platform}/files/win32/ansi_spelling.cpp
    ${platform}/files/win32/find_enumeration.cpp
    ${platform}/files/win32/find_record.cpp
    ${platform}/files/win32/find_win32.cpp
    ${platform}/files/win32/literal_path.cpp
    ${platform}/files/win32/name_keys.cpp
)
target_link_libraries(platform_files PUBLIC platform_text)

add_library(platform_win STATIC
    ${platform}/win/layout_plan.cpp
    ${platform}/win/resstring.cpp
    ${platform}/win/text_growth.cpp
    ${platform}/win/win32/accessible_annotations.cpp
    ${platform}/win/win32/appname_win32.cpp
    ${platform}/win/win32/centre.cpp
    ${platform}/win/win32/com_apartment.cpp
    ${platform}/win/win32/copy_key_win32.cpp
    ${platform}/win/win32/dialog_box_win32.cpp
    ${platform}/win/win32/dialog_template_memory.cpp
    ${platform}/win/win32/dialog_units.cpp
    ${platform}/win/win32/held_posts.cpp
    ${platform}/win/win32/modal_loop.cpp
    ${platform}/win/win32/modal_run.cpp
    ${platform}/win/win32/msgbox_win32.cpp
    ${platform}/win/win32/shown_text_server.cpp
    ${platform}/win/win32/startup_win32.cpp
    ${platform}/win/win32/static_fit.cpp
    ${platform}/win/win32/static_text_needs.cpp
    ${platform}/win/win32/unseen.cpp
    ${platform}/win/win32/window_procedure_win32.cpp
    ${platform}/win/win32/winhelp_win32.cpp
)
# COM and the accessibility services' identifiers, for the controls' annotations.
target_link_libraries(platform_win PUBLIC platform_files res ole32 oleaut32 uuid)

# The programs go at the top of the package, beside their read-me.
set(CMAKE_INSTALL_BINDIR .)
add_subdirectory(platform/afx)
add_subdirectory(scan)
add_subdirectory(res)
add_subdirectory(ui)
add_subdirectory(app)

# The summary window is a windowed program; the report writes to its console.
set_target_properties(cobbleby PROPERTIES WIN32_EXECUTABLE ON)

# Icon 128 as an .ico file, written by packaging's icon writer from the same art as the Linux
# icons. The writer is a program of the build machine, compiled here with its own compiler.
find_program(COBBLEBY_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(icon_writer ${CMAKE_BINARY_DIR}/host/make-icons)
set(icon_writer_sources packaging/make-icons.cpp packaging/icon_files.cpp packaging/deflate.cpp
    res/icon.cpp)
list(TRANSFORM icon_writer_sources PREPEND ${CMAKE_SOURCE_DIR}/)
add_custom_command(OUTPUT ${icon_writer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${COBBLEBY_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${icon_writer_sources}
        -o ${icon_writer}
    DEPENDS ${icon_writer_sources} ${CMAKE_SOURCE_DIR}/packaging/icon_files.h
        ${CMAKE_SOURCE_DIR}/packaging/deflate.h ${CMAKE_SOURCE_DIR}/res/icon.h
    COMMENT "Building the icon writer for this machine" VERBATIM)
set(COBBLEBY_WINDOWS_ICON ${CMAKE_BINARY_DIR}/cobbleby.ico)
add_custom_command(OUTPUT ${COBBLEBY_WINDOWS_ICON}
    COMMAND ${icon_writer} --ico ${COBBLEBY_WINDOWS_ICON}
    DEPENDS ${icon_writer} COMMENT "Writing cobbleby.ico" VERBATIM)
add_custom_target(windows_icon DEPENDS ${COBBLEBY_WINDOWS_ICON})

# Gives a program its resources as the system's own (res/win32/program.rc.in): its manifest,
# icon 128 and the version record. The tests that call the system's resource functions on
# their own module carry the same.
enable_language(RC)
function(cobbleby_windows_resources target)
    set(COBBLEBY_RC_NAME ${target})
    set(COBBLEBY_RC_MANIFEST ${CMAKE_BINARY_DIR}/${target}.manifest)
    set(COBBLEBY_RC_ICON ${COBBLEBY_WINDOWS_ICON})
    set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/res/win32/program.manifest.in ${COBBLEBY_RC_MANIFEST} @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/res/win32/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
        OBJECT_DEPENDS "${COBBLEBY_RC_MANIFEST};${COBBLEBY_WINDOWS_ICON}")
    add_dependencies(${target} windows_icon)
endfunction()
foreach(program cobbleby cobbleby-report)
    cobbleby_windows_resources(${program})
endforeach()

enable_testing()
add_subdirectory(tests/win32)

# The ZIP: "cmake --build build/windows --target package". The programs, stripped; the read-me,
# the terms of use (the Debian package's copyright file) and the two registry files of the
# folders' menu entry, with Windows line ends, which Notepad and the registry editor of every
# Windows version read.
set(COBBLEBY_PACKAGE_TEXTS ${CMAKE_BINARY_DIR}/package-texts)
function(cobbleby_package_text source name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
    file(READ ${CMAKE_SOURCE_DIR}/${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${COBBLEBY_PACKAGE_TEXTS}/${name} "${text}")
    install(FILES ${COBBLEBY_PACKAGE_TEXTS}/${name} DESTINATION .)
endfunction()
cobbleby_package_text(packaging/windows/README.txt README.txt)
cobbleby_package_text(packaging/debian/copyright COPYRIGHT.txt)
cobbleby_package_text(packaging/windows/context-menu-add.reg context-menu-add.reg)
cobbleby_package_text(packaging/windows/context-menu-remove.reg context-menu-remove.reg)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Cobbleby)
set(CPACK_PACKAGE_FILE_NAME cobbleby-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
