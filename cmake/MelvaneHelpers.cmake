# SPDX-License-Identifier: GPL-3.0-or-later
# melvane_add_test(NAME SOURCES file... LIBS target...)
# Builds the Qt Test executable tst_NAME and registers it with CTest under the offscreen platform,
# with its own settings, data folder and home (also when run by hand: tests/support/TestEnvironment),
# and the sanitizer options.
function(melvane_add_test name)
    cmake_parse_arguments(ARG "BOTH_ENGINES;SERVER_ONLY" "" "SOURCES;LIBS" ${ARGN})
    set(target tst_${name})
    # The test's own temporary home, also when it is run by hand outside CTest.
    add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:melvane_testenvironment>)
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
    set(runs ${name})
    # The same tests again on a server library (MELVANE_TEST_SERVER); skipped without one.
    if(ARG_BOTH_ENGINES)
        list(APPEND runs ${name}_server)
    elseif(ARG_SERVER_ONLY)
        set(runs ${name}_server)
    endif()
    foreach(run IN LISTS runs)
        add_test(NAME ${run} COMMAND ${target})
        set(home ${CMAKE_BINARY_DIR}/test-home/${run})
        set(engine file)
        if(run MATCHES "_server$")
            set(engine server)
        endif()
        set_tests_properties(${run} PROPERTIES
            TIMEOUT 600
            SKIP_RETURN_CODE 77
            ENVIRONMENT_MODIFICATION "HOME=set:${home};XDG_CONFIG_HOME=set:${home}/config;XDG_DATA_HOME=set:${home}/data;XDG_RUNTIME_DIR=set:${home}/runtime;MELVANE_HOME=set:${home}/melvane;MELVANE_TEST_ENGINE=set:${engine};QT_QPA_PLATFORM=set:offscreen;MELVANE_SOURCE_DIR=set:${CMAKE_SOURCE_DIR};ASAN_OPTIONS=set:detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=set:halt_on_error=1:print_stacktrace=1")
    endforeach()
endfunction()

# melvane_add_library(NAME SOURCES file... LIBS target...): one subsystem library.
function(melvane_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    # Every text the program shows or stores says how it is encoded.
    target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# A benchmark: not a test; bench/run.sh builds and runs every one in release mode.
#   melvane_add_bench(bench_x LIBS melvane_y [DEFINITIONS NAME="value" ...])
function(melvane_add_bench name)
    cmake_parse_arguments(ARG "" "" "LIBS;DEFINITIONS" ${ARGN})
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(ARG_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    endif()
endfunction()
