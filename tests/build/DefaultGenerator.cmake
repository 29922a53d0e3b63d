# Configures the program with the Unix Makefiles generator and builds the program and the
# window's tests, the two targets that link the pictures through the window's library.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... [-DLAUNCHER=ccache] -P DefaultGenerator.cmake
set(configure_args -S ${SOURCE_DIR} -B ${BINARY_DIR} -G "Unix Makefiles"
                   -DCMAKE_BUILD_TYPE=Release)
if(LAUNCHER)
    list(APPEND configure_args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring with Unix Makefiles failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j 2 --target tyngdlek app_tests
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building with Unix Makefiles failed (${status})")
endif()
