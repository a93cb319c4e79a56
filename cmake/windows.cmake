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
    ${platform}/text/cmdline.cpp
    ${platform}/text/cstring.cpp
    ${platform}/text/cstringlist.cpp
    ${platform}/text/win32/codepage_win32.cpp
    ${platform}/text/win32/makepath_win32.cpp
)
target_link_libraries(platform_text PUBLIC platform_base)

add_library(platform_files STATIC
    ${platform}/files/win32/find_enumeration.cpp
    ${platform}/files/win32/find_win32.cpp
)
target_link_libraries(platform_files PUBLIC platform_text)

add_library(platform_win STATIC
    ${platform}/win/win32/appname_win32.cpp
    ${platform}/win/win32/centre.cpp
    ${platform}/win/win32/copy_key_win32.cpp
    ${platform}/win/win32/dialog_box_win32.cpp
    ${platform}/win/win32/dialog_template_memory.cpp
    ${platform}/win/win32/icons_win32.cpp
    ${platform}/win/win32/msgbox_win32.cpp
    ${platform}/win/win32/resstring_win32.cpp
    ${platform}/win/win32/startup_win32.cpp
    ${platform}/win/win32/static_fit.cpp
    ${platform}/win/win32/unseen.cpp
    ${platform}/win/win32/window_procedure_win32.cpp
    ${platform}/win/win32/winhelp_win32.cpp
)
target_link_libraries(platform_win PUBLIC platform_files res)

# The programs go at the top of the package, beside their read-me.
set(CMAKE_INSTALL_BINDIR .)
add_subdirectory(platform/afx)
add_subdirectory(scan)
add_subdirectory(res)
add_subdirectory(ui)
add_subdirectory(app)

# The summary window is a windowed program; the report writes to its console.
set_target_properties(cobbleby PROPERTIES WIN32_EXECUTABLE ON)
enable_language(RC)
foreach(program cobbleby cobbleby-report)
    set(COBBLEBY_RC_NAME ${program})
    configure_file(res/win32/version.rc.in ${CMAKE_BINARY_DIR}/${program}-version.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}-version.rc)
endforeach()

enable_testing()
add_subdirectory(tests/win32)

# The ZIP of the two programs and their read-me: "cmake --build build/windows --target package".
install(FILES packaging/windows/README.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Cobbleby)
set(CPACK_PACKAGE_FILE_NAME cobbleby-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
