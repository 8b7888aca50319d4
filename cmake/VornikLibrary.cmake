# vornik_library(NAME DIR [DEPS ...]): a static library made of every .cpp under DIR.
# Sources are globbed so that adding a file to a subsystem folder needs no CMake edit.
function(vornik_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    # A folder without sources yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vornik_test(NAME DIR [DEPS ...] [WHOLE ...] [PCH_FROM TARGET]): one GoogleTest executable of
# every .cpp under DIR. PCH_FROM names a test program built with the same compile flags
# whose precompiled header this one uses instead of making its own.
function(vornik_test name dir)
  cmake_parse_arguments(ARG "" "PCH_FROM" "DEPS;WHOLE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vornik_link_whole(${name} ${ARG_WHOLE})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The library headers nearly every test reads, parsed once instead of once per file:
  # GoogleTest and nlohmann/json (which the engine's headers pull in) are about 2 of the
  # 3 seconds that a test file's headers take to compile.
  if(ARG_PCH_FROM)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <filesystem>
                              <functional> <memory> <string> <vector>)
  endif()
  target_compile_definitions(${name} PRIVATE
    VORNIK_SOURCE_CONTENT="${VORNIK_SOURCE_CONTENT}"
    VORNIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORNIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# vornik_link_whole(TARGET LIB...): links the libraries whole into TARGET. Engine and
# game components register themselves from static initialisers, which a plain static
# link would drop. The libraries are also linked normally (for usage requirements and
# rebuilds); the normal link then finds nothing left to add.
function(vornik_link_whole target)
  if(NOT ARGN)
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${ARGN})
  # One option group: CMake de-duplicates repeated link options, which would leave all
  # but the first library outside the whole-archive region.
  # A group of layers (vornik_layer_group) stands for its layers' archives.
  set(files "")
  foreach(lib ${ARGN})
    get_target_property(parts ${lib} VORNIK_WHOLE_PARTS)
    if(NOT parts)
      set(parts ${lib})
    endif()
    foreach(part ${parts})
      string(APPEND files " $<TARGET_FILE:${part}>")
    endforeach()
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${files} -Wl,--no-whole-archive")
endfunction()
