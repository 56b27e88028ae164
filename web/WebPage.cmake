# The browser page: dartslice.js + dartslice.wasm + dartslice.data (the packed resources, their
# sounds as Ogg Vorbis, and the font) next to our own index.html, all in WEB_OUTPUT_DIR.
set(WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The game's font")
option(WEB_FONT_SUBSET "Pack only the characters the game can show (0.7 MB instead of 5 MB)" ON)
# The font keeps the path the settings name, so text finds it as on the desktop.
set(WEB_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
if(WEB_FONT_SUBSET)
  set(WEB_FONT "${CMAKE_BINARY_DIR}/font/wqy-microhei-subset.ttf")
  file(GLOB_RECURSE WEB_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json
    ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
  add_custom_command(OUTPUT ${WEB_FONT}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset-font.py ${CMAKE_SOURCE_DIR} ${WEB_FONT_SOURCE} ${WEB_FONT}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/subset-font.py ${WEB_FONT_SOURCE} ${WEB_TEXT_FILES})
else()
  set(WEB_FONT "${WEB_FONT_SOURCE}")
endif()

# The sounds go as Ogg Vorbis (the loader takes either; the desktop keeps the WAV files).
set(WEB_AUDIO "${CMAKE_BINARY_DIR}/audio")
file(GLOB WEB_WAV_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Audio/*.wav)
add_custom_command(OUTPUT ${WEB_AUDIO}/stamp
  COMMAND ${CMAKE_SOURCE_DIR}/web/encode-audio.sh ${CMAKE_SOURCE_DIR}/assets/Audio ${WEB_AUDIO}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_AUDIO}/stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/web/encode-audio.sh ${WEB_WAV_FILES})

add_executable(dartslice_web ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
target_link_libraries(dartslice_web PRIVATE app_lib)
set_target_properties(dartslice_web PROPERTIES OUTPUT_NAME dartslice SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${WEB_OUTPUT_DIR}")

file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET dartslice_web PROPERTY LINK_DEPENDS "${WEB_ASSET_FILES};${WEB_FONT};${WEB_AUDIO}/stamp")

target_link_options(dartslice_web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -lidbfs.js
  # SDL's audio starts the (suspended) audio context on the page's first click or touch; the
  # names start with '$', so they come from a file rather than through the build tool's quoting.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_dartslice_summary\",\"_dartslice_widget\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\"]"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.wav"
  "SHELL:--preload-file ${WEB_AUDIO}@/assets/Audio" "SHELL:--exclude-file */stamp"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT_PATH}")

add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${WEB_OUTPUT_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(dartslice_web_page ALL DEPENDS ${WEB_OUTPUT_DIR}/index.html ${WEB_FONT} ${WEB_AUDIO}/stamp)
add_dependencies(dartslice_web dartslice_web_page)
