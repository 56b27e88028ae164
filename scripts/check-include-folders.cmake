# Shows that the include folders of the build hold the layers: a one-line source that includes a
# header is compiled with the command line of a real source of a target (from the build's
# compile_commands.json), and an include the layers forbid must not compile (its header is not
# found), while the allowed ones compile.
#
# cmake -DBUILD_DIR=<build folder> -P check-include-folders.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build folder> -P check-include-folders.cmake")
endif()

# target | include | compiles or fails | what it shows
set(CASES
  "engine_core|engine/render/Camera.h|fails|a module above core"
  "engine_physics|engine/render/Camera.h|fails|a module beside physics, not below it"
  "engine_core|game/level/LevelManager.h|fails|the engine knows nothing of the game"
  "engine_core|engine/math/Vector.h|compiles|a module below core"
  "engine_slicing|engine/content/internal/JsonReader.h|fails|an internal header of a module below slicing"
  "engine_slicing|engine/content/Resources.h|compiles|a public header of the same module below"
  "engine_slicing|engine/slicing/internal/OutlineLoops.h|compiles|the module's own internal header"
  "game_level|engine/physics/internal/PhysicsState.h|fails|an internal header of the engine"
  "game_level|engine/physics/Rigidbody.h|compiles|a public header of the engine"
  "game_level|game/shell/GameApp.h|fails|a game layer above the level"
  "game_publishing_consent|game/prompts/Toast.h|fails|the publishing framework is at the bottom of the game"
  "game_publishing_bridge|game/publishing/ads/AdMgr.h|fails|the ads are above the bridge inside the framework"
  "game_publishing_consent|game/publishing/bridge/CommonSDKComponent.h|compiles|the consent panels sit on the bridge"
  "game_presentation|game/publishing/ads/AdMgr.h|fails|a game layer beside the presentation, not below it"
  "game_prompts|game/presentation/CoinCounter.h|compiles|a game layer below the prompts"
  "game_menus|game/level/LevelManager.h|compiles|a game layer below the menus, through those between"
  "game_combat|game/menus/MainUI.h|fails|the menus are above combat"
  "game_menus|game/GameTypes.h|fails|the game's entry is above its layers"
  "game|game/menus/MainUI.h|compiles|the game's entry sees every layer"
  "game|app/App.h|fails|app/ is above the game"
  "app_lib|engine/android/internal/Jni.h|fails|an internal header of the engine"
  "app_lib|engine/render/backend/GlesRenderBackend.h|compiles|a back-end, which app/ picks"
)

file(STRINGS ${BUILD_DIR}/compile_commands.json commands REGEX "^[ \t]*\"command\": ")

# The compiler's arguments for a source of `target`, without its output, its source and its
# dependency file (which belong to the real build).
function(arguments_of target out)
  foreach(line ${commands})
    if(line MATCHES " CMakeFiles/${target}\\.dir/" AND line MATCHES "\"command\": \"(.*)\",?$")
      set(command "${CMAKE_MATCH_1}")
      # JSON's escapes: \\ and \" (a placeholder keeps the one from being read as part of the other).
      string(ASCII 1 mark)
      string(REPLACE "\\\\" "${mark}" command "${command}")
      string(REPLACE "\\\"" "\"" command "${command}")
      string(REPLACE "${mark}" "\\" command "${command}")
      separate_arguments(all UNIX_COMMAND "${command}")
      set(kept "")
      set(skip OFF)
      foreach(a ${all})
        if(skip)
          set(skip OFF)
        elseif(a MATCHES "^-(o|c|MT|MF|MQ)$")
          set(skip ON)
        elseif(NOT a MATCHES "^-(MD|MMD)$")
          list(APPEND kept "${a}")
        endif()
      endforeach()
      set(${out} "${kept}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "include-folders: no source of ${target} in ${BUILD_DIR}/compile_commands.json")
endfunction()

set(probes ${BUILD_DIR}/include-probes)
file(MAKE_DIRECTORY ${probes})
set(wrong 0)
set(n 0)
foreach(c ${CASES})
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  list(GET fields 3 why)
  math(EXPR n "${n} + 1")
  set(probe ${probes}/probe${n}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  arguments_of(${target} args)
  execute_process(COMMAND ${args} -fsyntax-only ${probe} WORKING_DIRECTORY ${BUILD_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REPLACE "." "\\." header_re "${header}")
  if(rc EQUAL 0)
    set(got compiles)
  elseif(output MATCHES "'${header_re}' file not found|${header_re}: No such file")
    set(got fails)
  else()
    set(got "fails for another reason")
  endif()
  if(got STREQUAL expected)
    message("include-folders: ${target} including \"${header}\" ${got} (${why})")
  else()
    message("include-folders: WRONG: ${target} including \"${header}\" ${got}, expected: ${expected} (${why})\n${output}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "include-folders: ${wrong} case(s) wrong")
endif()
