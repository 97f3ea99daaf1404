# Shared build settings and the helpers every folder uses.
include(GNUInstallDirs)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

add_compile_options(-Wall -Wextra)
if(KESTRANE_WERROR)
  add_compile_options(-Werror)
endif()

if(KESTRANE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KESTRANE_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A file-local type used in a class of another file of the same batch: harmless, and only
    # reported in unity builds.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

if(KESTRANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(KESTRANE_CCACHE_PROGRAM ccache)
  if(KESTRANE_CCACHE_PROGRAM)
    # The precompiled header is cached only when ccache may ignore its time stamps and defines.
    set(launcher ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${KESTRANE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

if(KESTRANE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KESTRANE_HAS_LLD)
  if(KESTRANE_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(KESTRANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KESTRANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KESTRANE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for the fuzzers; harmless for the ordinary test programs of the same tree.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# kestrane_sources(OUT DIR [EXCLUDE regex]): the .cpp files directly inside DIR.
function(kestrane_sources out dir)
  cmake_parse_arguments(A "" "EXCLUDE" "" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(A_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kestrane_object_library(NAME DIR [EXCLUDE regex] [LIBS ...]): an object library of the
# .cpp files directly in DIR, or an interface library while DIR has none, so that
# consumers can always link it. Object libraries keep self-registering globals alive.
function(kestrane_object_library name dir)
  cmake_parse_arguments(A "" "EXCLUDE" "LIBS" ${ARGN})
  kestrane_sources(files ${dir} EXCLUDE "${A_EXCLUDE}")
  if(files)
    add_library(${name} OBJECT ${files})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# kestrane_layer(NAME DIR [EXCLUDE regex] [BELOW layers...] [LIBS ...]): the object library of
# a layer's folder, built on the layers BELOW. Object files only reach the programs that link an
# object library directly, so each layer also records itself with everything below it;
# kestrane_layer_libs hands that list to the programs (and a symbol of a higher layer used
# from a lower one stays undefined in the lower layer's tests).
function(kestrane_layer name dir)
  cmake_parse_arguments(A "" "EXCLUDE" "BELOW;LIBS" ${ARGN})
  kestrane_layer_libs(closure ${A_BELOW})
  list(APPEND closure ${name})
  set_property(GLOBAL PROPERTY KESTRANE_LAYER_${name} ${closure})
  kestrane_object_library(${name} ${dir} EXCLUDE "${A_EXCLUDE}" LIBS ${A_BELOW} ${A_LIBS})
endfunction()

# kestrane_layer_libs(OUT layers...): the object libraries of the layers and of all below them.
function(kestrane_layer_libs out)
  set(all)
  foreach(layer ${ARGN})
    get_property(closure GLOBAL PROPERTY KESTRANE_LAYER_${layer})
    if(NOT closure)
      message(FATAL_ERROR "unknown layer ${layer}")
    endif()
    list(APPEND all ${closure})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# kestrane_layer_lines(OUT): the lines of cmake/layers.txt, the client's layers bottom up (a line
# holds the folders of one or more layers, separated by spaces); a change to the file configures
# the build again.
function(kestrane_layer_lines out)
  set(file ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines REGEX "^[^#]*[^ \t#]")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# kestrane_test_flags(TARGET): the compile flags of every test program, and of the hosts of their
# precompiled headers, which must match them.
function(kestrane_test_flags name)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # Test files are most of the build and run in moments: compiled without optimisation (and,
  # outside Debug, without debug information) they build in less than half the time. The code
  # under test keeps the flags of its own build type.
  target_compile_options(${name} PRIVATE -O0 $<$<NOT:$<CONFIG:Debug>>:-g0>)
  # The fuzzers need coverage of the code under test, not of the tests: without it a test batch
  # builds in three quarters of the time under the sanitizers, and runs quicker.
  if(KESTRANE_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_compile_definitions(${name} PRIVATE
    KESTRANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESTRANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# kestrane_test_pch(TARGET HOST): TARGET reuses the precompiled header of HOST (kestrane_test_pch,
# GoogleTest and GoogleMock; kestrane_test_pch_wx, those and wx), made once for all test programs.
# Each host is made on first use, with the flags of the test programs.
function(kestrane_test_pch name host)
  if(NOT KESTRANE_PCH)
    return()
  endif()
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaderHost.cpp)
    kestrane_test_flags(${host})
    # Every wx test program links the wx platform layer: its definitions (wx's, SDL's) are theirs.
    set(headers <gtest/gtest.h> <gmock/gmock.h> <functional> <map> <memory> <string> <vector>)
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    if(host MATCHES "_wx$")
      kestrane_layer_libs(wx_libs kestrane_platform_wx)
      target_link_libraries(${host} PRIVATE ${wx_libs} kestrane_wx_test_main)
      list(APPEND headers <wx/wx.h> <wx/dcmemory.h> <wx/image.h> <wx/uiaction.h>)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
    # Made as the programs' code is (position-independent for an executable), or the compiler
    # refuses the header.
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${host} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    # A unity batch of one file would only wrap the header host.
    set_target_properties(${host} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${host})
endfunction()

# kestrane_test_program(NAME DIR [WX] [E2E] [PROCESSORS N] LIBS ...): one GoogleTest program of the
# .cpp files in DIR. WX programs start through the shared wx test start-up (they run under Xvfb)
# instead of gtest_main; E2E marks the end-to-end tests, which start desktops of their own and run
# in order. PROCESSORS: how many of ctest's slots each test takes (default 1). ctest runs each test
# on its own (ctest -R picks some); scripts/run-programs.sh runs each program whole.
function(kestrane_test_program name dir)
  cmake_parse_arguments(A "WX;E2E" "PROCESSORS" "LIBS" ${ARGN})
  kestrane_sources(files ${dir})
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(A_WX)
    target_link_libraries(${name} PRIVATE kestrane_wx_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  kestrane_test_flags(${name})
  if(A_WX)
    kestrane_test_pch(${name} kestrane_test_pch_wx)
  else()
    kestrane_test_pch(${name} kestrane_test_pch)
  endif()
  # Views share one display, its pointer and its focus: their tests run one at a time.
  set(lock)
  if(A_WX)
    set(lock RESOURCE_LOCK x_display)
  endif()
  if(A_PROCESSORS)
    list(APPEND lock PROCESSORS ${A_PROCESSORS})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${lock})
  set(kind plain)
  if(A_WX)
    set(kind wx)
  elseif(A_E2E)
    set(kind e2e)
  endif()
  kestrane_list_program_run(${name} ${kind} ${name} "" "")
endfunction()

# kestrane_test_run(NAME PROGRAM [WX] [ENVIRONMENT var=value...] [ARGS ...]): a test program run once
# more with other arguments or environment, as one ctest test and one run of scripts/run-programs.sh.
function(kestrane_test_run name program)
  cmake_parse_arguments(A "WX" "" "ENVIRONMENT;ARGS" ${ARGN})
  add_test(NAME ${name} COMMAND ${program} ${A_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  if(A_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  set(kind plain)
  if(A_WX)
    set(kind wx)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_display)
  endif()
  kestrane_list_program_run(${name} ${kind} ${program} "${A_ENVIRONMENT}" "${A_ARGS}")
endfunction()

# One line per run of a whole test program, for tests/programs.txt (kestrane_write_program_runs):
# name, kind (plain, wx or e2e), the program's file, its environment and its arguments, separated
# by tabs; the last two are lists separated by ";".
function(kestrane_list_program_run name kind program environment args)
  set_property(GLOBAL APPEND_STRING PROPERTY KESTRANE_PROGRAM_RUNS
    "${name}\t${kind}\t$<TARGET_FILE:${program}>\t${environment}\t${args}\n")
endfunction()

# kestrane_write_program_runs(FILE): writes the runs listed so far, for scripts/run-programs.sh.
function(kestrane_write_program_runs file)
  get_property(runs GLOBAL PROPERTY KESTRANE_PROGRAM_RUNS)
  file(GENERATE OUTPUT ${file} CONTENT "${runs}")
endfunction()

# kestrane_fuzz_target(NAME SOURCE LIBS ...): a libFuzzer program; its seeds live in fuzz/corpus/NAME.
function(kestrane_fuzz_target name source)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # One folder holds every fuzzer, so that scripts/fuzz-smoke.sh can find them.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
endfunction()

# kestrane_add_subfolders(): adds every subfolder of the current folder that has a CMakeLists.txt.
function(kestrane_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
