# The simulation core, the lesson code and tyngdlek-sim built once more with the software
# 80-bit type (-DTYNGDLEK_SOFT_EXTENDED=ON, no Qt): their tests pass, and tyngdlek-sim prints
# byte for byte what the hardware build's prints for every reference set-up.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DREFERENCE_SIM=... [-DGENERATOR=...]
#         [-DLAUNCHER=ccache] -P SoftExtended.cmake
set(configure_args -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_BUILD_TYPE=Release
                   -DTYNGDLEK_CORE_ONLY=ON -DTYNGDLEK_SOFT_EXTENDED=ON)
if(GENERATOR)
    list(APPEND configure_args -G ${GENERATOR})
endif()
if(LAUNCHER)
    list(APPEND configure_args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the software-type build failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j 2 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "building with the software type failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --output-on-failure -j 2
                WORKING_DIRECTORY ${BINARY_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the tests of the software-type build failed (${status})")
endif()
execute_process(COMMAND bash ${SOURCE_DIR}/tests/tools/sim-same-bytes.sh soft-extended
                        ${REFERENCE_SIM} ${BINARY_DIR}/src/tools/sim/tyngdlek-sim
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tyngdlek-sim with the software type printed other bytes (${status})")
endif()
