# Shared build settings and the helpers every folder uses.
include(GNUInstallDirs)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

add_compile_options(-Wall -Wextra)
if(KESTRANE_WERROR)
  add_compile_options(-Werror)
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

# kestrane_test_program(NAME DIR LIBS ...): one GoogleTest program of the .cpp files in DIR.
# A main.cpp in DIR replaces gtest_main (for programs that need their own set-up, such as wx).
function(kestrane_test_program name dir)
  cmake_parse_arguments(A "" "" "LIBS;ENV" ${ARGN})
  kestrane_sources(files ${dir})
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(NOT EXISTS ${dir}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KESTRANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESTRANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${A_ENV}" TIMEOUT 120)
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
