# Bitmap fonts: baked from DejaVu by font-baker into the asset tree's font folder (one set per
# scale), with the font style tables checked against them and copied beside them.
if(NOT DEFINED NESTORA_ASSETS_DIR)
  set(NESTORA_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
set(NESTORA_FONT_FACES /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the font faces the bitmap fonts are baked from")

file(GLOB nestora_font_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/FONTS_*.json)
set(nestora_fonts_stamp ${CMAKE_CURRENT_BINARY_DIR}/content_fonts.stamp)

add_custom_command(
  OUTPUT ${nestora_fonts_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:font-baker>
          --out ${NESTORA_ASSETS_DIR} --faces ${NESTORA_FONT_FACES} --stamp ${nestora_fonts_stamp}
          --record ${CMAKE_CURRENT_BINARY_DIR}/content_fonts.files
          ${CMAKE_CURRENT_LIST_DIR}/fonts.json
  DEPENDS font-baker ${CMAKE_CURRENT_LIST_DIR}/fonts.json ${nestora_font_tables}
  COMMENT "Baking the bitmap fonts"
  VERBATIM)
add_custom_target(content_fonts ALL DEPENDS ${nestora_fonts_stamp})
