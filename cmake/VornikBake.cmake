# Baked assets: the sprites' pictures and the synthesised sounds, made from content/ at
# build time so that a start loads them instead of painting and synthesising.
#
# vornik_bake_versions(TARGET): gives the painter and the synthesiser their versions, a
# hash of the code that decides their output. A baked file is keyed by it, so a change
# to that code never lets an old picture or sound pass for a new one.
function(vornik_bake_versions target)
  set(painter_files engine/render/sprite_raster.cpp engine/render/sprite_raster.h engine/render/procedural_texture.cpp
                    engine/render/procedural_texture.h engine/render/sprite_def.h engine/render/sprite_library.cpp
                    engine/core/vector.h)
  set(synth_files engine/audio/synth.cpp engine/audio/synth.h engine/audio/audio_clip.cpp engine/audio/audio_clip.h
                  engine/audio/baked_sound.cpp)
  foreach(kind painter synth)
    set(all "")
    foreach(f ${${kind}_files})
      file(SHA256 "${CMAKE_SOURCE_DIR}/src/${f}" h)
      string(APPEND all "${f}=${h};")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${f}")
    endforeach()
    string(SHA256 h "${all}")
    string(SUBSTRING "${h}" 0 16 ${kind}_version)
  endforeach()
  set_property(SOURCE engine/render/baked_sprite.cpp TARGET_DIRECTORY ${target} APPEND PROPERTY
               COMPILE_DEFINITIONS VORNIK_PAINTER_VERSION="${painter_version}")
  set_property(SOURCE engine/audio/baked_sound.cpp TARGET_DIRECTORY ${target} APPEND PROPERTY
               COMPILE_DEFINITIONS VORNIK_SYNTH_VERSION="${synth_version}")
endfunction()

# vornik_bake_step(PROGRAM CONTENT OUT): the target vornik_bake, part of every build,
# runs `PROGRAM bake` over CONTENT's sprite and sound definitions into OUT whenever a
# definition or the program changes. The program bakes only what OUT lacks and removes
# what no definition names any more.
function(vornik_bake_step program content out)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${content}/sprites/*.json" "${content}/audio/*.json")
  set(stamp "${CMAKE_BINARY_DIR}/baked.stamp")
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND $<TARGET_FILE:${program}> --content "${content}" bake --out "${out}"
                     COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
                     DEPENDS ${program} ${inputs}
                     COMMENT "Baking the sprites and sounds into ${out}"
                     VERBATIM)
  add_custom_target(vornik_bake ALL DEPENDS "${stamp}")
endfunction()
