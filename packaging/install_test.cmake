# Installs the build into a fresh prefix and checks what an installation must hold:
# the program runs from it without --content, on the installed content (a scene name
# changed in the installed copy shows in the trace) and on its installed baked sprites,
# and the desktop entry, icon and AppStream metadata are in their standard places.
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -P install_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

file(GLOB baked_sprites "${prefix}/share/vornik/baked/sprites/*.png")
file(GLOB baked_sounds "${prefix}/share/vornik/baked/sounds/*.wav")
if(NOT baked_sprites OR NOT baked_sounds)
  message(FATAL_ERROR "the installation lacks the baked sprites and sounds (share/vornik/baked)")
endif()

foreach(f bin/vornik share/vornik/content/build.json share/vornik/content/scenes/menu.json
          share/applications/org.vornik.Vornik.desktop
          share/icons/hicolor/scalable/apps/org.vornik.Vornik.svg
          share/metainfo/org.vornik.Vornik.metainfo.xml)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the installation lacks ${f}")
  endif()
endforeach()

file(READ "${prefix}/share/vornik/content/scenes/menu.json" menu)
string(REGEX REPLACE "\"name\": \"Menu\"" "\"name\": \"InstalledMenu\"" menu "${menu}")
file(WRITE "${prefix}/share/vornik/content/scenes/menu.json" "${menu}")

execute_process(COMMAND "${prefix}/bin/vornik" --headless --frames 2 --trace --data-dir "${WORK_DIR}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}: ${err}")
endif()
if(NOT out MATCHES "\"event\":\"scene\",\"index\":0,\"name\":\"InstalledMenu\"")
  message(FATAL_ERROR "the installed game did not start on its installed content:\n${out}")
endif()

execute_process(COMMAND "${prefix}/bin/vornik" --headless --level 1:0 --frames 10 --data-dir "${WORK_DIR}/data"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game could not start level 1:0 (${rc}): ${err}")
endif()
# The installed game draws its first frame from the installed bake: nothing painted.
execute_process(COMMAND "${prefix}/bin/vornik" --level 1:0 --screenshot "${WORK_DIR}/shot.png" --frames 1 --size 320x180
                        --stats --data-dir "${WORK_DIR}/data2"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "sprites_baked=[1-9][0-9]* sprites_painted=0 ")
  message(FATAL_ERROR "the installed game did not draw from its installed bake (${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
