# The game for the browser: snoutfield.js + .wasm + .data (the assets and the Latin/Cyrillic face:
# what the first screen needs), and two packages the page loads beside it: snoutfield-sounds (the
# synthesised sound set), fetched once the game runs, and snoutfield-fonts (the CJK face and the
# regular Latin one), fetched before the game starts when the browser asks for a CJK language and
# after it otherwise. Each package is a .data file and the .js that unpacks it into the game's files
# (Emscripten's file packager). They sit beside the page files in app/web/; scripts/web builds them
# and assembles the site.
set(_web ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(_fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)

# The fonts cut down to the characters the game can show (every character of every language table),
# written where the engine looks for them. The script names the text files it read in a depfile, so
# a changed table subsets again.
set(_font_outputs
  ${_fonts}/dejavu/DejaVuSans-Bold.ttf ${_fonts}/dejavu/DejaVuSans.ttf ${_fonts}/wqy/wqy-microhei.ttc)
add_custom_command(
  OUTPUT ${_font_outputs}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py --depfile ${_fonts}/fonts.d
          ${_fonts} ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/game
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py
  DEPFILE ${_fonts}/fonts.d
  COMMENT "Subsetting the fonts to the characters the game uses")
add_custom_target(snout_web_fonts DEPENDS ${_font_outputs})

# The sound set as Opus; app/web/sounds.js turns it back into WAV files in the page.
set(_sounds ${CMAKE_CURRENT_BINARY_DIR}/sounds)
add_custom_command(
  OUTPUT ${_sounds}/sounds.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/encode_sounds.sh ${SNOUT_SOUND_DIR} ${_sounds}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/encode_sounds.sh ${SNOUT_SOUND_DIR}/sounds.stamp snout_sounds
  COMMENT "Encoding the sound set for the web")
add_custom_target(snout_web_sounds DEPENDS ${_sounds}/sounds.stamp)

# The packages the page loads apart from the game's own data, written beside snoutfield.js.
set(_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager)
set(_out ${CMAKE_CURRENT_BINARY_DIR})
add_custom_command(
  OUTPUT ${_out}/snoutfield-sounds.data ${_out}/snoutfield-sounds.js
  COMMAND ${_packager} snoutfield-sounds.data --no-node --js-output=snoutfield-sounds.js
          "--preload" "${_sounds}@${SNOUT_GENERATED_ASSET_DIR}/Sounds" "--exclude" "*.stamp"
  WORKING_DIRECTORY ${_out}
  DEPENDS ${_sounds}/sounds.stamp snout_web_sounds
  COMMENT "Packing the sound set for the web")
add_custom_command(
  OUTPUT ${_out}/snoutfield-fonts.data ${_out}/snoutfield-fonts.js
  COMMAND ${_packager} snoutfield-fonts.data --no-node --js-output=snoutfield-fonts.js
          "--preload" "${_fonts}/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
          "${_fonts}/wqy@/usr/share/fonts/truetype/wqy"
  WORKING_DIRECTORY ${_out}
  DEPENDS ${_font_outputs} snout_web_fonts
  COMMENT "Packing the later fonts for the web")
add_custom_target(snout_web_packages DEPENDS ${_out}/snoutfield-sounds.js ${_out}/snoutfield-fonts.js)

add_executable(snoutfield WebMain.cpp)
add_dependencies(snoutfield snout_web_fonts snout_web_sounds snout_web_packages)
target_link_libraries(snoutfield PRIVATE snout_simulation snout_web snout_gl snout_game snout_engine)
set_target_properties(snoutfield PROPERTIES SUFFIX ".js")
set(_link
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  # The site's policy lets nothing but wasm be compiled at run time: no eval, no new Function.
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_main,_snout_web_start,_snout_web_fonts_ready,_snout_web_probe,_snout_web_answer_consent,_snout_web_sounds_ready,_snout_web_bench_report,_snout_web_find,_snout_web_text,_snout_web_composition,_snout_web_text_key,_snout_web_back
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  "--pre-js=${_web}/storage.js"
  "--pre-js=${_web}/sounds.js"
  "--exclude-file=*.stamp"
  "--exclude-file=*/Privacy/*"  # the site serves the policy pages itself
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${_fonts}/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND _link -O3)  # --closure needs a closure compiler Debian does not ship
endif()
target_link_options(snoutfield PRIVATE ${_link})
set_property(TARGET snoutfield APPEND PROPERTY LINK_DEPENDS ${_web}/storage.js ${_web}/sounds.js
             ${_font_outputs})
