# Resources of the Windows executable: icon MAINICON, the manifest that turns on the visual
# styles of the standard controls, and the version information (windows/tyngdlek.rc).
#
#   include(${PROJECT_SOURCE_DIR}/packaging/WindowsResources.cmake)
#   tyngdlek_add_windows_resources(tyngdlek)
#   tyngdlek_add_windows_resources(tyngdlek-sim COMMAND_LINE)   name and description of the tool
#
# Elsewhere than on Windows the function does nothing.

if(WIN32)
    enable_language(RC)
endif()

function(tyngdlek_add_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "COMMAND_LINE" "" "")
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(rc ${here}/windows/tyngdlek.rc)
    target_sources(${target} PRIVATE ${rc})
    if(arg_COMMAND_LINE)
        set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
            COMPILE_DEFINITIONS TYNGDLEK_RC_COMMAND_LINE)
    endif()
    # The resource compiler reads these itself; rebuild the resources when they change.
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
        OBJECT_DEPENDS "${here}/windows/tyngdlek.manifest;${here}/../assets/tyngdlek.ico")
endfunction()
