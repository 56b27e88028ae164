# Reads every #include of engine/, game/ and app/ and fails, naming the file and the include,
# when one reaches past its layer:
#   - engine/<m> includes only its own headers and those of the engine modules it depends on
#     (directly or through them), never game/ or app/, and a library's headers only when engine_<m>
#     links that library (or a module it depends on passes the library on, as math does glm);
#   - game/ includes engine/ and game/ headers and the C++ standard library, nothing else;
#   - a file of a game layer includes only the game headers of its own layer and of the layers it
#     depends on (directly or through them), the files at game/'s root (the game's entry) none; the
#     entry itself includes any layer;
#   - app/ includes as game/ does, and the engine's back-ends as well (it picks them);
#   - a module's internal/ headers are its own, and no one else's;
#   - a header of the program is named from the repository's root ("engine/...", "game/...",
#     "app/..."): a relative path ("../render/Camera.h") could climb out of its folder unseen, and a
#     library's header in quotes ("nlohmann/json.hpp") is held to the same rules as in <>.
# Tests, benchmarks and tools are free to read internal headers and drive libraries directly.
#
# cmake -DSOURCE_DIR=<repo> -DMODULES=<file> -P check-layers.cmake
# MODULES is written by the build: ENGINE_MODULES, and per module DEPS_<m> (engine modules and libraries
# passed on) and USES_<m> (libraries kept private); GAME_LAYERS, and per layer GAME_FOLDERS_<l> (its
# folders of game/) and GAME_DEPS_<l> (the game layers below it, as game_<l>).
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT MODULES)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repo> -DMODULES=<file> -P check-layers.cmake")
endif()
include(${MODULES})

# The headers of each library the engine links, by the target the build knows it as.
set(LIB_HEADERS_glm::glm "^glm/")
set(LIB_HEADERS_PkgConfig::SDL2 "^SDL")
set(LIB_HEADERS_PkgConfig::GLES "^(GLES|EGL|KHR)")
set(LIB_HEADERS_PkgConfig::BULLET "^(bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|BulletSoftBody/|Bullet3)")
set(LIB_HEADERS_SQLite::SQLite3 "^sqlite3")
set(LIB_HEADERS_CURL::libcurl "^curl/")
set(LIB_HEADERS_nlohmann_json::nlohmann_json "^nlohmann/")
set(LIB_HEADERS_PkgConfig::WEBP "^webp/")
set(LIB_HEADERS_JNI::JNI "^jni(_md)?\\.h$")
set(KNOWN_LIBS glm::glm PkgConfig::SDL2 PkgConfig::GLES PkgConfig::BULLET SQLite::SQLite3 CURL::libcurl
    nlohmann_json::nlohmann_json JNI::JNI PkgConfig::WEBP)

# The C++ standard library (and the C headers it carries), all that game/ and app/ may include in <>.
set(STD_HEADERS
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
  condition_variable coroutine deque exception execution expected filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
  locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
  stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
  cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

# Engine modules reachable from a module through DEPS, the module itself included.
function(reachable module out)
  set(seen ${module})
  set(todo ${module})
  while(todo)
    list(POP_FRONT todo m)
    foreach(d ${DEPS_${m}})
      if(d MATCHES "^engine_(.+)$")
        set(k ${CMAKE_MATCH_1})
        if(NOT k IN_LIST seen)
          list(APPEND seen ${k})
          list(APPEND todo ${k})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Libraries whose headers a module may include: its own, and those passed on along its DEPS.
function(allowed_libs module out)
  reachable(${module} mods)
  set(libs ${USES_${module}})
  foreach(m ${mods})
    foreach(d ${DEPS_${m}})
      if(NOT d MATCHES "^engine_")
        list(APPEND libs ${d})
      endif()
    endforeach()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

foreach(m ${ENGINE_MODULES})
  reachable(${m} REACH_${m})
  allowed_libs(${m} LIBS_${m})
endforeach()

# Game layers reachable from a layer through its DEPS, the layer itself included; and the layer of
# each folder of game/.
function(reachable_layers layer out)
  set(seen ${layer})
  set(todo ${layer})
  while(todo)
    list(POP_FRONT todo l)
    foreach(d ${GAME_DEPS_${l}})
      if(d MATCHES "^game_(.+)$")
        set(k ${CMAKE_MATCH_1})
        if(NOT k IN_LIST seen)
          list(APPEND seen ${k})
          list(APPEND todo ${k})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(GAME_FOLDERS "")
foreach(l ${GAME_LAYERS})
  reachable_layers(${l} GAME_REACH_${l})
  foreach(folder ${GAME_FOLDERS_${l}})
    set(GAME_LAYER_OF_${folder} ${l})
    list(APPEND GAME_FOLDERS ${folder})
  endforeach()
endforeach()

# The game layer of a file or header of game/ ("" for the entry at game/'s root, NOTFOUND for a folder of no layer).
function(game_layer_of path out)
  if(path MATCHES "^game/([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST GAME_FOLDERS)
      set(${out} ${GAME_LAYER_OF_${CMAKE_MATCH_1}} PARENT_SCOPE)
    else()
      set(${out} NOTFOUND PARENT_SCOPE)
    endif()
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
foreach(file ${files})
  if(file MATCHES "^engine/([^/]+)/")
    set(layer engine)
    set(module ${CMAKE_MATCH_1})
    if(NOT module IN_LIST ENGINE_MODULES)
      list(APPEND faults "${file}: engine/${module} is no engine module of the build")
      continue()
    endif()
  elseif(file MATCHES "^game/")
    set(layer game)
    set(module "")
    game_layer_of(${file} game_layer)
    if(game_layer STREQUAL "NOTFOUND")
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" folder ${file})
      list(APPEND faults "${file}: game/${folder} is in no game layer of the build")
      continue()
    endif()
  elseif(file MATCHES "^app/")
    set(layer app)
    set(module "")
  else()
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(kind STREQUAL "<")
      set(shown "<${path}>")
    else()
      set(shown "\"${path}\"")
    endif()
    set(where "${file} includes ${shown}")
    set(fault "")
    if(kind STREQUAL "\"" AND path MATCHES "(^|/)\\.\\.?/")
      set(fault "a relative path: the program's headers are named from the repository's root (engine/..., game/..., app/...)")
    elseif(kind STREQUAL "\"" AND NOT path MATCHES "^(engine|game|app|tests|bench|tools)/")
      # Not one of ours: a library's header, in quotes.
      if(layer STREQUAL "engine")
        set(fault "a header outside the program's folders")
        foreach(lib ${KNOWN_LIBS})
          if(path MATCHES "${LIB_HEADERS_${lib}}")
            if(lib IN_LIST LIBS_${module})
              set(fault "")
            else()
              set(fault "a header of ${lib}, which engine_${module} does not link")
            endif()
          endif()
        endforeach()
      else()
        set(fault "a third-party header outside engine/")
      endif()
    elseif(kind STREQUAL "\"")
      if(path MATCHES "^engine/([^/]+)/")
        set(target ${CMAKE_MATCH_1})
        if(path MATCHES "/internal/" AND NOT target STREQUAL module)
          set(fault "an internal header of engine/${target}")
        elseif(layer STREQUAL "engine" AND NOT target IN_LIST REACH_${module})
          set(fault "engine/${module} does not depend on engine/${target}")
        elseif(layer STREQUAL "game" AND path MATCHES "/backend/")
          set(fault "a back-end of engine/${target}: game/ reaches it through the module's interface")
        endif()
      elseif(path MATCHES "^game/")
        if(layer STREQUAL "engine")
          set(fault "the engine knows nothing of the game")
        elseif(layer STREQUAL "game" AND game_layer)
          game_layer_of(${path} target)
          if(target STREQUAL "NOTFOUND")
            set(fault "a header of a folder in no game layer")
          elseif(target STREQUAL "")
            set(fault "the game's entry is above every layer")
          elseif(NOT target IN_LIST GAME_REACH_${game_layer})
            string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" folder ${file})
            set(fault "game/${folder} is in layer game_${game_layer}, which does not depend on game_${target}")
          endif()
        endif()
      elseif(path MATCHES "^app/")
        if(NOT layer STREQUAL "app")
          set(fault "app/ is the layer above ${layer}/")
        endif()
      elseif(path MATCHES "^(tests|bench|tools)/")
        set(fault "${CMAKE_MATCH_1}/ is not part of the program")
      endif()
    else()
      if(layer STREQUAL "engine")
        foreach(lib ${KNOWN_LIBS})
          if(path MATCHES "${LIB_HEADERS_${lib}}" AND NOT lib IN_LIST LIBS_${module})
            set(fault "a header of ${lib}, which engine_${module} does not link")
          endif()
        endforeach()
      elseif(NOT path IN_LIST STD_HEADERS)
        set(fault "a third-party header outside engine/")
      endif()
    endif()
    if(fault)
      list(APPEND faults "${where}: ${fault}")
    endif()
  endforeach()
endforeach()

if(faults)
  foreach(f ${faults})
    message("layering: ${f}")
  endforeach()
  list(LENGTH faults n)
  message(FATAL_ERROR "${n} include(s) cross the layers")
endif()
list(LENGTH files count)
message(STATUS "layering: ${count} files of engine/, game/ and app/ keep to their layers")
