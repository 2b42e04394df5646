# The served tree (build/game) is game/ plus what the asset tools generate.
# Tools call voq_game_files(<target> <absolute output paths>...) for everything they
# write under VOQ_GAME_DIR; the launcher embeds the union and depends on each file.

function(voq_game_files target)
  set_property(GLOBAL APPEND PROPERTY VOQ_GAME_FILES ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VOQ_GAME_TARGETS ${target})
endfunction()

# Copies the hand-written files of game/ and the Persian font from npm into the tree.
function(voq_copy_static_tree)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_SOURCE_DIR}/game CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*)
  set(outputs)
  foreach(rel ${sources})
    if(rel MATCHES "^src/")
      continue()  # module sources: bundled by voq_bundle_page, never served
    endif()
    set(out ${VOQ_GAME_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/game/${rel} ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/game/${rel} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()

  set(vazir ${CMAKE_SOURCE_DIR}/node_modules/vazirmatn)
  if(NOT EXISTS ${vazir}/fonts/webfonts/Vazirmatn-Bold.woff2)
    message(FATAL_ERROR "node_modules/vazirmatn is missing: run scripts/bootstrap first")
  endif()
  foreach(pair "fonts/webfonts/Vazirmatn-Bold.woff2|assets/vazirmatn-bold.woff2" "OFL.txt|assets/vazirmatn-OFL.txt")
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 from)
    list(GET pair 1 to)
    add_custom_command(OUTPUT ${VOQ_GAME_DIR}/${to}
      COMMAND ${CMAKE_COMMAND} -E copy ${vazir}/${from} ${VOQ_GAME_DIR}/${to}
      DEPENDS ${vazir}/${from} VERBATIM)
    list(APPEND outputs ${VOQ_GAME_DIR}/${to})
  endforeach()

  add_custom_target(game_static ALL DEPENDS ${outputs})
  voq_game_files(game_static ${outputs})
endfunction()

# Bundles each folder of game/src/ (one with an index.js) into its served script with esbuild.
function(voq_bundle_page)
  file(GLOB folders RELATIVE ${CMAKE_SOURCE_DIR}/game/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/src/*/index.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/bundles.json)
  file(READ ${CMAKE_SOURCE_DIR}/scripts/bundles.json table)
  set(outputs)
  foreach(entry ${folders})
    get_filename_component(name ${entry} DIRECTORY)
    string(JSON served GET ${table} ${name})
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/src/${name}/*.js)
    add_custom_command(OUTPUT ${VOQ_GAME_DIR}/${served}
      COMMAND node ${CMAKE_SOURCE_DIR}/scripts/bundle.mjs --out ${VOQ_GAME_DIR} ${name}
      DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/scripts/bundle.mjs
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
    list(APPEND outputs ${VOQ_GAME_DIR}/${served})
  endforeach()
  if(outputs)
    add_custom_target(game_bundles ALL DEPENDS ${outputs})
    voq_game_files(game_bundles ${outputs})
  endif()
endfunction()

# The web build: build/web is the served tree as a static site (no launcher bridge, a service worker).
# Call after every tool has registered its files.
function(voq_web_build)
  get_property(files GLOBAL PROPERTY VOQ_GAME_FILES)
  get_property(targets GLOBAL PROPERTY VOQ_GAME_TARGETS)
  set(worker ${CMAKE_BINARY_DIR}/web/sw.js)
  add_custom_command(OUTPUT ${worker}
    COMMAND node ${CMAKE_SOURCE_DIR}/scripts/web.mjs --from ${VOQ_GAME_DIR} --out ${CMAKE_BINARY_DIR}/web
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/scripts/web.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
  add_custom_target(web_build ALL DEPENDS ${worker})
  list(REMOVE_DUPLICATES targets)
  add_dependencies(web_build ${targets})
endfunction()
