# The Windows installer, made by wixl (Debian's wixl package) from
# windows/TarvelUpdater.wxs and the programs of this build.

# Never changes: Windows finds an older installed version of the tool by it.
set(TARVEL_MSI_UPGRADE_CODE 75909BCD-A2C6-43FF-87E9-677FE996D9C2)

find_program(TARVEL_WIXL wixl)

# tarvel_msi(TARGET OUTPUT VERSION [ALL]): a target that makes the installer
# OUTPUT of the programs built here, announcing VERSION (x.y.z). The window
# goes in once its target exists.
function(tarvel_msi target output version)
    cmake_parse_arguments(ARG "ALL" "" "" ${ARGN})
    if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "An installer's version is three numbers, not '${version}'")
    endif()
    # One product code per version, the same in every build of it.
    string(UUID product_code NAMESPACE ${TARVEL_MSI_UPGRADE_CODE} NAME "ProductVersion ${version}"
        TYPE SHA1 UPPER)
    # The programs are copied into a folder of the installer's own and named
    # there relatively: the build's path never enters the descriptor's XML.
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}.files)
    # They go without their debugging information and symbols, which are most
    # of a program built with them and no use to whoever installs it.
    set(programs tarvel)
    set(with_window no)
    if(TARGET TarvelConfig)
        list(APPEND programs TarvelConfig)
        set(with_window yes)
    endif()
    set(copies)
    foreach(program ${programs})
        list(APPEND copies COMMAND ${CMAKE_STRIP} --strip-all -o ${stage}/${program}.exe
            $<TARGET_FILE:${program}>)
    endforeach()
    set(descriptor ${PROJECT_SOURCE_DIR}/windows/TarvelUpdater.wxs)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        ${copies}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${TARVEL_WIXL} --arch x64 --output ${output} -D Version=${version}
            -D ProductCode=${product_code} -D UpgradeCode=${TARVEL_MSI_UPGRADE_CODE}
            -D WithWindow=${with_window} ${descriptor}
        DEPENDS ${descriptor} ${programs}
        COMMENT "Making the installer ${output}"
        VERBATIM)
    if(ARG_ALL)
        add_custom_target(${target} ALL DEPENDS ${output})
    else()
        add_custom_target(${target} DEPENDS ${output})
    endif()
    # Where the tests find the installer and the programs as it carries them.
    set_target_properties(${target} PROPERTIES TARVEL_MSI_FILE ${output} TARVEL_MSI_FILES ${stage})
endfunction()
