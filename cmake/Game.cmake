# Shared build helpers: libraries, tests, fuzz targets and benchmarks.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs; full debug info makes the
  # sanitized tree (160 test programs) several times larger on disk.
  add_compile_options(-gline-tables-only)
  # Fixed addresses need no dynamic relocations, and compressed line tables
  # still symbolise: each sanitized program is a third smaller.
  # -no-pie only where it means something: a shared object is always
  # position-independent and the linker warns at the flag.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>" -Wl,--compress-debug-sections=zlib)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang 14 cannot emit coroutine frames with the function-type check and
    # coverage together ("Cannot represent a difference across sections").
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

if(GAME_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(STATUS "Fuzz targets need clang; not building them")
  set(GAME_FUZZ OFF)
endif()
# Coverage for libFuzzer is added folder by folder (the top CMakeLists.txt).

# Where the build writes the packaged data folder and other content outputs.
set(GAME_CONTENT_OUT ${CMAKE_BINARY_DIR}/content-out CACHE INTERNAL "")
set(GAME_PACKAGED_DIR ${CMAKE_BINARY_DIR}/packaged CACHE INTERNAL "")

find_package(GTest QUIET)
# Found once here so their imported targets are visible in every folder.
find_package(Threads REQUIRED)
find_package(nlohmann_json QUIET)
find_package(pugixml QUIET)
find_package(libzip QUIET)
find_package(CURL QUIET)
find_package(SQLite3 QUIET)
find_package(OpenSSL QUIET)
find_package(ICU QUIET COMPONENTS uc)
if(GAME_BENCH)
  find_package(benchmark REQUIRED)
endif()

# game_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# Headers are included from the repository root: "engine/device/Log.h".
# With GAME_SHARED_LIBS each library is one shared object, so the hundreds of
# test programs don't each carry their own sanitized copy of the tree.
function(game_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  if(GAME_SHARED_LIBS)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
  if(GAME_SHARED_LIBS)
    # Programs link what a library uses, as they do with archives: tests
    # reach below the library they name.
    foreach(dep IN LISTS A_DEPS)
      target_link_libraries(${name} INTERFACE "$<LINK_ONLY:${dep}>")
    endforeach()
  endif()
endfunction()

set(GAME_WINDOW_JOBS 3 CACHE STRING "How many window or game-binary tests run at once")
# Window runs and runs of the game binary take turns, GAME_WINDOW_JOBS at a
# time whatever ctest's -j: on a loaded machine they run slower, not starved.
# game_test calls it for tests labelled window or e2e; call it for a test added
# by hand.
function(game_window_turns name)
  get_property(count GLOBAL PROPERTY GAME_WINDOW_TESTS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR slot "${count} % ${GAME_WINDOW_JOBS}")
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY GAME_WINDOW_TESTS ${count})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "window_run_${slot}")
  # Once the folder has set the test's timeout, its scenarios hear of it (the
  # name is put in now: a deferred call reads its variables when it runs).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL game_window_timeout [[${name}]])")
endfunction()

# The game's real-time bounds stay inside the test's CTest timeout
# (SCENARIO_TEST_TIMEOUT), so a wait that is not met fails with its
# scenario line instead of the whole test timing out.
function(game_window_timeout name)
  get_test_property(${name} TIMEOUT timeout)
  if(NOT timeout)
    set(timeout 1500)
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "SCENARIO_TEST_TIMEOUT=${timeout}")
endfunction()

# game_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
function(game_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1"
    LABELS "unit;${A_LABELS}")
  if("window" IN_LIST A_LABELS OR "e2e" IN_LIST A_LABELS)
    game_window_turns(${name})
  endif()
endfunction()

# game_fuzz(<name> SOURCES ... [LIBS ...] [CORPUS dir] [SECONDS n])
# Also registers a short smoke run as a test.
function(game_fuzz name)
  cmake_parse_arguments(A "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT GAME_FUZZ)
    return()
  endif()
  if(NOT A_SECONDS)
    set(A_SECONDS 15)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${work})
  set(args ${work})
  if(A_CORPUS)
    list(APPEND args ${A_CORPUS})
  endif()
  add_test(NAME ${name}_smoke
    COMMAND ${name} -max_total_time=${A_SECONDS} -rss_limit_mb=2048 -timeout=10 ${args}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}_smoke PROPERTIES TIMEOUT 300 LABELS "fuzz"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endfunction()

# game_bench(<name> SOURCES ... [LIBS ...])
function(game_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT GAME_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(game_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
