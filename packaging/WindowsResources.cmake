# Resources of the Windows executable: icon MAINICON, the manifest that turns on the visual
# styles of the standard controls, and the version information (windows/tyngdlek.rc).
#
#   include(${PROJECT_SOURCE_DIR}/packaging/WindowsResources.cmake)
#   tyngdlek_add_windows_resources(tyngdlek)
#
# Elsewhere than on Windows the function does nothing.

if(WIN32)
    enable_language(RC)
endif()

function(tyngdlek_add_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(rc ${here}/windows/tyngdlek.rc)
    target_sources(${target} PRIVATE ${rc})
    # The resource compiler reads these itself; rebuild the resources when they change.
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
        OBJECT_DEPENDS "${here}/windows/tyngdlek.manifest;${here}/../assets/tyngdlek.ico")
endfunction()
