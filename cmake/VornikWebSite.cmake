# The static site of the browser build: index.html (the page), index.js, index.wasm and
# index.data (the content folder as /content, the baked sprites as /baked/sprites and
# the fonts as /fonts, preloaded), and plays/ with the stored plays that the page
# address can name.
set(VORNIK_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the site is written")
set(VORNIK_WEB_FONTS "" CACHE STRING "Font files bundled with the page (a list)")
# The page cannot run the baker itself: it ships the sprites the desktop build baked
# from the same content (the keys are the same in every build). The baked sounds stay
# out: their exact float samples hardly compress (21 of the page's 23 MB to download),
# and the page synthesises a clip the first time it plays instead.
set(VORNIK_WEB_BAKED "${CMAKE_SOURCE_DIR}/build/baked" CACHE PATH
    "Baked sprites and sounds of a desktop build (its vornik_bake target) shipped with the page")
if(NOT VORNIK_WEB_FONTS)
  message(FATAL_ERROR "VORNIK_WEB_FONTS names no font: the page would have no texts")
endif()

add_executable(vornik_web ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/web/browser_storage.cpp ${CMAKE_SOURCE_DIR}/src/platform/web/page_query.cpp
  ${app_sources})
# The game's run links the recorder of play and the live reload (the page asks for
# neither); the subcommands of tools/ are of no use to a page.
target_link_libraries(vornik_web PRIVATE vornik_headless vornik_sdl vornik_app_runs CLI11::CLI11)
vornik_link_whole(vornik_web vornik_game vornik_engine)

set(page "${CMAKE_SOURCE_DIR}/src/platform/web/page.html")
set(preload "--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
if(IS_DIRECTORY "${VORNIK_WEB_BAKED}/sprites")
  string(APPEND preload " --preload-file ${VORNIK_WEB_BAKED}/sprites@/baked/sprites")
  file(GLOB_RECURSE baked_files CONFIGURE_DEPENDS "${VORNIK_WEB_BAKED}/sprites/*")
else()
  message(WARNING "No baked sprites in ${VORNIK_WEB_BAKED}: the page paints and synthesises them at its start. "
                  "Build the desktop game first (cmake --build build), or set VORNIK_WEB_BAKED.")
  set(baked_files "")
endif()
foreach(font ${VORNIK_WEB_FONTS})
  get_filename_component(name "${font}" NAME)
  string(APPEND preload " --preload-file ${font}@/fonts/${name}")
endforeach()
target_link_options(vornik_web PRIVATE
  "SHELL:${preload}"
  "SHELL:--shell-file ${page}"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s MINIFY_HTML=0"
  # SDL's audio calls these JavaScript helpers of Emscripten's (the resume of the
  # sound at the first touch among them), which are left out unless named.
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/library_funcs.json"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  -lidbfs.js)
set_target_properties(vornik_web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${VORNIK_WEB_SITE}"
  LINK_DEPENDS "${page}")

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
add_custom_target(vornik_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/content/plays" "${VORNIK_WEB_SITE}/plays"
  DEPENDS vornik_web ${content_files}
  COMMENT "The site in ${VORNIK_WEB_SITE}")
# The data file is made at link time: a content change relinks.
set_property(TARGET vornik_web APPEND PROPERTY LINK_DEPENDS ${content_files} ${baked_files})
