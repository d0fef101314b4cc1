# What the layers may not say: the window's logic in src/form names no
# toolkit, and below the form nothing names the window's controls (the
# layers below speak of settings; the form maps them to controls).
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

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "${text}")
endif()
