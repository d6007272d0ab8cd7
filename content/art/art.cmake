# Pictures: the SVG art of content/art rendered and packed into atlases of the asset tree,
# and the start-up pictures written whole into the built-in folder that the client carries.
if(NOT DEFINED NESTORA_ASSETS_DIR)
  set(NESTORA_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
set(NESTORA_BUILTIN_DIR ${CMAKE_BINARY_DIR}/builtin)
# Pictures that leave the game (the wall posts' pictures the game server hands to the networks).
set(NESTORA_WEB_DIR ${CMAKE_BINARY_DIR}/web)

file(GLOB nestora_art_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.json)
file(GLOB_RECURSE nestora_art_svgs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/svg/*.svg)
list(SORT nestora_art_recipes)
set(nestora_art_stamp ${CMAKE_CURRENT_BINARY_DIR}/content_art.stamp)

# Leak checks are off for the tool run: fontconfig (used for text in SVGs) keeps its caches.
add_custom_command(
  OUTPUT ${nestora_art_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:picture-compiler>
          --art ${CMAKE_CURRENT_LIST_DIR} --out ${NESTORA_ASSETS_DIR} --builtin ${NESTORA_BUILTIN_DIR}
          --files ${NESTORA_WEB_DIR}
          --stamp ${nestora_art_stamp} --record ${CMAKE_CURRENT_BINARY_DIR}/content_art.files
          ${nestora_art_recipes}
  DEPENDS picture-compiler ${nestora_art_recipes} ${nestora_art_svgs}
  COMMENT "Rendering and packing the art"
  VERBATIM)
add_custom_target(content_art ALL DEPENDS ${nestora_art_stamp})

# Installed next to the program's data so an installed client finds its start-up pictures.
install(DIRECTORY ${NESTORA_BUILTIN_DIR}/ DESTINATION share/nestora/builtin OPTIONAL)
install(DIRECTORY ${NESTORA_WEB_DIR}/ DESTINATION share/nestora/web OPTIONAL)
