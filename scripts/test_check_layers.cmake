# Checks check_layers.cmake itself: each row builds a small tree in WORK_DIR with one fault and
# expects the check to fail naming it; the last row is a tree in order, which must pass.
# Run as: cmake -DWORK_DIR=<a scratch folder> -P test_check_layers.cmake.

cmake_minimum_required(VERSION 3.25)

set(check "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake")
set(failures 0)

# Each row: a name, the expected message (empty: the check passes), then the files, each as
# path|one include line.
set(rows
    "upward|platform/base/a.h includes platform/win/b.h: base/ comes before it|platform/base/a.h|#include \"platform/win/b.h\"|platform/win/b.h|"
    "program|platform/win/a.cpp includes ui/x.h: the platform includes nothing of the program|platform/win/a.cpp|#include \"ui/x.h\"|ui/x.h|"
    "circle|an include circle: platform/win/a, platform/win/b|platform/win/a.h|#include \"platform/win/b.h\"|platform/win/b.cpp|#include \"platform/win/a.h\"|platform/win/b.h|"
    "wide circle|an include circle: platform/afx/p, platform/afx/q, platform/afx/r|platform/afx/p.cpp|#include \"platform/afx/q.h\"|platform/afx/q.h|#include \"platform/afx/r.h\"|platform/afx/r.cpp|#include \"platform/afx/p.h\"|platform/afx/p.h|"
    "scan on win|scan/w.cpp includes platform/win/window_api.h: scan/ uses base, text and files|scan/w.cpp|#include \"platform/win/window_api.h\"|platform/win/window_api.h|"
    "ui on Qt|ui/x.cpp includes <QWidget>: ui/ stands on the framework alone|ui/x.cpp|#include <QWidget>|"
    "app on POSIX|app/y.cpp includes <unistd.h>: app/ stands on the framework alone|app/y.cpp|#include <unistd.h>|"
    "afx on Qt|platform/afx/w.cpp includes <QDialog>: only win/ stands on Qt|platform/afx/w.cpp|#include <QDialog>|"
    "ui through a Qt header|ui/v.cpp includes platform/win/w.h, which stands on Qt|ui/v.cpp|#include \"platform/win/w.h\"|platform/win/w.h|#include \"platform/win/x.h\"|platform/win/x.h|#include <QWidget>|"
    "ui into the window layer|ui/z.cpp includes platform/win/dialog_window.h: it is the window layer's own, not the window API|ui/z.cpp|#include \"platform/win/dialog_window.h\"|"
    "afx into the window layer|platform/afx/m.cpp includes platform/win/modal_loop.h: it is the window layer's own, not the window API|platform/afx/m.cpp|#include \"platform/win/modal_loop.h\"|"
    "res beyond its header|res/d.cpp includes platform/win/window_api.h: res/ uses base and win/resource_data.h|res/d.cpp|#include \"platform/win/window_api.h\"|platform/win/window_api.h|"
    "windows.h outside the SDK header|platform/files/win32/f.cpp includes <windows.h>: only platform/base/win32/windows_sdk.h takes in the Windows headers|platform/files/win32/f.cpp|#include <windows.h>|"
    "Windows-only file on POSIX|platform/win/win32/g.cpp includes <unistd.h>: a Windows-only file stands on Windows alone|platform/win/win32/g.cpp|#include <unistd.h>|"
    "shared file into a Windows-only one|platform/afx/k.cpp includes platform/win/win32/k.h: only the Windows-only files include those|platform/afx/k.cpp|#include \"platform/win/win32/k.h\"|platform/win/win32/k.h|"
    "Linux call outside linux/|platform/files/d.cpp includes <sys/syscall.h>: only the linux/ folders name the calls only Linux has|platform/files/d.cpp|#include <sys/syscall.h>|"
    "Linux files in order||platform/files/linux/d.cpp|#include <linux/openat2.h>|platform/files/linux/e.cpp|#include <sys/syscall.h>|"
    "Windows files in order||platform/base/win32/windows_sdk.h|#include <windows.h>|platform/files/win32/find.h|#include \"platform/base/win32/windows_sdk.h\"|platform/files/win32/find.cpp|#include \"platform/files/win32/find.h\"|"
    "in order||platform/base/t.h||platform/win/resource_data.h|#include \"platform/base/t.h\"|platform/win/window_api.h|#include \"platform/base/t.h\"|platform/afx/a.cpp|#include \"platform/win/window_api.h\"|res/d.cpp|#include \"platform/win/resource_data.h\"|ui/u.cpp|#include \"platform/afx/a.h\"|platform/afx/a.h|"
)

foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(POP_FRONT fields name expected)
    set(tree "${WORK_DIR}/layers-${name}")
    string(REPLACE " " "_" tree "${tree}")
    file(REMOVE_RECURSE "${tree}")
    while(fields)
        list(POP_FRONT fields path line)
        file(WRITE "${tree}/${path}" "${line}\n")
    endwhile()
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message("layers check, ${name}: failed a tree in order:\n${out}")
            math(EXPR failures "${failures} + 1")
        endif()
    else()
        string(FIND "${out}" "layers: ${expected}" at)
        if(result EQUAL 0 OR at EQUAL -1)
            message("layers check, ${name}: wanted a failure naming\n  ${expected}\ngot:\n${out}")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "layers check: ${failures} rows wrong")
endif()
