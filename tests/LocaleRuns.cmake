# A class's computers have regional settings of their own: a test program whose output goes
# into files runs once more under each of these, as a desktop has them (LANG set, LC_ALL and
# LC_NUMERIC unset), with the decimal point the C library must then report, so that a run in
# which the locale did not take effect fails instead of passing in "C".
set(TYNGDLEK_TEST_LOCALES "sv_SE.UTF-8|," "de_DE.UTF-8|," "fr_FR.UTF-8|," "fi_FI.UTF-8|," "C|.")

# tyngdlek_locale_runs(TARGET [FILTER gtest-filter] [LOCALES name...] [ENVIRONMENT var=value...])
# adds the tests TARGET.in.<locale>, each running TARGET (with --gtest_filter=FILTER).
function(tyngdlek_locale_runs target)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "FILTER;TIMEOUT" "LOCALES;ENVIRONMENT")
    set(wanted ${run_LOCALES})
    set(arguments)
    if(run_FILTER)
        set(arguments "--gtest_filter=${run_FILTER}")
    endif()
    if(NOT run_TIMEOUT)
        set(run_TIMEOUT 600)
    endif()
    foreach(entry IN LISTS TYNGDLEK_TEST_LOCALES)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 lang)
        list(GET parts 1 point)
        string(REGEX REPLACE "\\..*" "" short "${lang}")
        if(wanted AND NOT short IN_LIST wanted)
            continue()
        endif()
        set(name "${target}.in.${short}")
        add_test(NAME "${name}" COMMAND ${target} ${arguments})
        set(changes "LANG=set:${lang}" "LC_ALL=unset:" "LC_NUMERIC=unset:"
                    "TYNGDLEK_TEST_DECIMAL_POINT=set:${point}")
        foreach(variable IN LISTS run_ENVIRONMENT)
            string(REPLACE "=" "=set:" variable "${variable}")
            list(APPEND changes "${variable}")
        endforeach()
        set_tests_properties("${name}" PROPERTIES ENVIRONMENT_MODIFICATION "${changes}"
                                                  TIMEOUT ${run_TIMEOUT} LABELS locale)
    endforeach()
endfunction()
