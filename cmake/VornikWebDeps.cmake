# The libraries of the browser build, from the prefix scripts/web fills with Emscripten
# builds of Debian's sources (VORNIK_WEB_PREFIX), under the names the desktop build
# uses.
set(VORNIK_WEB_PREFIX "" CACHE PATH "Prefix holding the libraries built with Emscripten")
if(NOT EXISTS "${VORNIK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VORNIK_WEB_PREFIX (${VORNIK_WEB_PREFIX}) holds no Emscripten build of SDL2: use scripts/web")
endif()

function(vornik_web_import name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE "${VORNIK_WEB_PREFIX}/include")
  set(files "")
  foreach(lib ${ARGN})
    list(APPEND files "${VORNIK_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${files})
endfunction()

vornik_web_import(nlohmann_json::nlohmann_json)
vornik_web_import(CLI11::CLI11)
vornik_web_import(box2d::box2d box2d)
vornik_web_import(vornik_web_sdl SDL2_ttf SDL2_image SDL2_mixer freetype SDL2)
target_include_directories(vornik_web_sdl INTERFACE "${VORNIK_WEB_PREFIX}/include/SDL2")

# The game reports bad content and input files by exceptions: the browser build keeps
# them (Emscripten leaves them out unless asked).
add_compile_options(-fexceptions)
# Its coroutines are std::experimental's (see below); the deprecation note says nothing
# the browser build could act on.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Emscripten's C++ library (libc++ 13) lacks some of C++20: the browser build fills the
# gaps from platform/web/libcxx13 (see its README.md).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/libcxx13")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/libcxx13/compat.h")
