# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature asked
# for: _FORTIFY_SOURCE, the strong stack protector, format-string checks, read-only relocations
# and immediate binding (position-independent code is on for everything already). The build
# type keeps its own optimisation and debugging flags, and the build folder's path stays out of
# the flags. Without dpkg-buildflags (not a Debian system) the build goes on without them.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
    return()
endif()

function(cobbleby_debian_flags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-ffile-prefix-map=|^-fdebug-prefix-map=")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

cobbleby_debian_flags(CPPFLAGS cppflags)
cobbleby_debian_flags(CXXFLAGS cxxflags)
cobbleby_debian_flags(LDFLAGS ldflags)
# Debian's later releases add the protection against stack clashes, and on x86 the control-flow
# protection, to what dpkg-buildflags gives; so does this build wherever the compiler has them.
# (A program is marked as control-flow protected only when its C start files are too, which
# Debian 12's are not.)
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "COBBLEBY_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag} AND NOT flag IN_LIST cxxflags)
        list(APPEND cxxflags ${flag})
    endif()
endforeach()
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
message(STATUS "Debian's hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
