# What the layers may not say: the window's logic in src/form names no
# toolkit, below the form nothing names the window's controls (the layers
# below speak of settings; the form maps them to controls), and <windows.h>
# is included only where the Win32 API is the point.
# Usage: cmake -DSOURCE=<src folder> -P CheckLayers.cmake
set(problems "")

file(GLOB_RECURSE form_files ${SOURCE}/form/*.h ${SOURCE}/form/*.cpp)
foreach(file ${form_files})
    file(STRINGS ${file} lines REGEX "#[ \t]*include[ \t]*<Q")
    foreach(line ${lines})
        list(APPEND problems "${file}: a toolkit header in the form: ${line}")
    endforeach()
endforeach()

set(controls "(^|[^A-Za-z0-9_])((Edit|CheckBox|ComboBox|Memo|Label|Button|GroupBox)[0-9]+|ComboApps|StatusBar1|PopupMenu1|New1|Delete1|OpenProjectFolder1)")
foreach(layer store generators integration cli)
    file(GLOB_RECURSE files ${SOURCE}/${layer}/*)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "${controls}")
        foreach(line ${lines})
            list(APPEND problems "${file}: a control's name below the form: ${line}")
        endforeach()
    endforeach()
endforeach()

# The Win32 API stays in the platform's *_Win32.cpp files and in the native
# window, whose controls are the system's own.
file(GLOB_RECURSE all_files ${SOURCE}/*.h ${SOURCE}/*.cpp)
foreach(file ${all_files})
    if(file MATCHES "/platform/[^/]*_Win32\\.cpp$" OR file MATCHES "/app_win32/")
        continue()
    endif()
    file(STRINGS ${file} lines REGEX "#[ \t]*include[ \t]*<windows\\.h>")
    foreach(line ${lines})
        list(APPEND problems "${file}: the Win32 API outside the platform and the native window: ${line}")
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "${text}")
endif()
