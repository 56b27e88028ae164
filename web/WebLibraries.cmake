# The libraries of the browser build, as the same imported targets the desktop build finds through
# pkg-config and CMake packages. They come from the install prefix that scripts/setup-web-deps fills
# from Debian's source packages (default build/web-deps/prefix; -DWEB_DEPS_PREFIX=... for another).
set(WEB_DEPS_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "WebAssembly libraries")
if(NOT EXISTS "${WEB_DEPS_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${WEB_DEPS_PREFIX}: run scripts/setup-web-deps")
endif()
set(P "${WEB_DEPS_PREFIX}")

function(web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${P}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

# SDL2 with its satellites; SDL2_ttf shapes with HarfBuzz on FreeType (link order: users first).
web_library(PkgConfig::SDL2 INCLUDES "${P}/include/SDL2;${P}/include"
  LIBS SDL2_ttf SDL2_mixer SDL2_image harfbuzz freetype SDL2)
# WebGL 2 is OpenGL ES 3.0; Emscripten's GL library is linked by the options of the page.
web_library(PkgConfig::GLES)
web_library(PkgConfig::BULLET INCLUDES "${P}/include/bullet;${P}/include"
  LIBS BulletDynamics BulletCollision LinearMath)
web_library(SQLite::SQLite3 INCLUDES "${P}/include" LIBS sqlite3)
web_library(glm::glm INCLUDES "${P}/include")
web_library(nlohmann_json::nlohmann_json INCLUDES "${P}/include")

# HTTP goes through the browser's fetch instead of libcurl.
set(NET_TRANSPORT "")
set(WEB_REPLACES "/engine/net/HttpSystem\\.cpp$" "/engine/media/(AnimatedWebp|PageClips|CanvasRecorder)\\.cpp$")

# Standard-library gaps of this Emscripten (see web/include/), and C++ exceptions, which are off
# by default in the browser (catch blocks would never run).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
