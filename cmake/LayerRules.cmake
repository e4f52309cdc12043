# The layer rules of the house, checked twice so that breaking one fails the build:
#
#   core      no widgets, no gui, no platform (it is what zeltc, the fuzz targets and the core
#             tests stand on)
#   platform  core and widgets; its Windows and Linux files are its own business
#   gui       core and the platform layer's public headers (src/platform/*.h), never the files
#             under src/platform/win or src/platform/linux
#   zeltc     core only
#
# At configure time the link graph of each target is walked (what it links, and what those link
# in turn); at build time the target layer_rules scans the #include lines of every source file.
# Included once every target exists (at the end of the top-level CMakeLists.txt).

set(ZELT_FORBIDDEN_IN_CORE Qt5::Widgets Qt5::Svg zelt_gui zelt_platform)

# Every library a target reaches through its link libraries, itself excluded.
function(zelt_link_closure target out)
  set(seen "")
  set(pending "${target}")
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET "${current}")
      continue()
    endif()
    get_target_property(aliased "${current}" ALIASED_TARGET)
    if(aliased)
      set(current "${aliased}")
    endif()
    get_target_property(type "${current}" TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct "${current}" LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface "${current}" INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # Generator expressions such as $<LINK_ONLY:x> name a library too.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${link}")
      list(APPEND pending "${link}")
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

function(zelt_forbid_links target)
  if(NOT TARGET "${target}")
    return()
  endif()
  zelt_link_closure("${target}" reached)
  foreach(forbidden IN LISTS ARGN)
    if(forbidden IN_LIST reached)
      message(FATAL_ERROR "Layer rule broken: ${target} links ${forbidden} "
        "(see cmake/LayerRules.cmake for what each layer may use)")
    endif()
  endforeach()
endfunction()

zelt_forbid_links(zelt_core ${ZELT_FORBIDDEN_IN_CORE})
zelt_forbid_links(zeltc ${ZELT_FORBIDDEN_IN_CORE})
zelt_forbid_links(zeltc_testing ${ZELT_FORBIDDEN_IN_CORE})
if(ZELT_FUZZ)
  foreach(name IN LISTS ZELT_FUZZ_TARGETS)
    zelt_forbid_links(${name} ${ZELT_FORBIDDEN_IN_CORE})
  endforeach()
endif()
zelt_forbid_links(zelt_platform zelt_gui)

# The include scan. Its stamp depends on every scanned file, so it runs again only when one
# of them changes.
file(GLOB_RECURSE ZELT_LAYER_SCANNED CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp"
  "${PROJECT_SOURCE_DIR}/tools/zeltc/*.h" "${PROJECT_SOURCE_DIR}/tools/zeltc/*.cpp"
  "${PROJECT_SOURCE_DIR}/fuzz/*.h" "${PROJECT_SOURCE_DIR}/fuzz/*.cpp")
# The class headers of the widgets module (QWidget, QDialog, ...), so that the scan knows them
# by name rather than by a list kept here.
set(widget_headers "")
foreach(dir IN LISTS Qt5Widgets_INCLUDE_DIRS)
  if(IS_DIRECTORY "${dir}/QtWidgets")
    file(GLOB names RELATIVE "${dir}/QtWidgets" "${dir}/QtWidgets/Q*")
    list(FILTER names EXCLUDE REGEX "\\.h$")
    list(APPEND widget_headers ${names})
  endif()
endforeach()
list(REMOVE_DUPLICATES widget_headers)
set(ZELT_LAYER_WIDGET_HEADERS "${CMAKE_CURRENT_BINARY_DIR}/layer_rules_widget_headers.txt")
string(REPLACE ";" "\n" widget_lines "${widget_headers}")
file(WRITE "${ZELT_LAYER_WIDGET_HEADERS}.tmp" "${widget_lines}\n")
configure_file("${ZELT_LAYER_WIDGET_HEADERS}.tmp" "${ZELT_LAYER_WIDGET_HEADERS}" COPYONLY)

set(ZELT_LAYER_STAMP "${CMAKE_CURRENT_BINARY_DIR}/layer_rules.stamp")
add_custom_command(OUTPUT "${ZELT_LAYER_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWIDGET_HEADERS=${ZELT_LAYER_WIDGET_HEADERS} -P "${PROJECT_SOURCE_DIR}/cmake/scan_layer_includes.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${ZELT_LAYER_STAMP}"
  DEPENDS ${ZELT_LAYER_SCANNED} "${PROJECT_SOURCE_DIR}/cmake/scan_layer_includes.cmake"
    "${ZELT_LAYER_WIDGET_HEADERS}"
  COMMENT "Checking the layer rules of the #include lines" VERBATIM)
add_custom_target(layer_rules ALL DEPENDS "${ZELT_LAYER_STAMP}")
# The libraries wait for the scan, so that a broken rule stops even a build of one target.
foreach(target zelt_core zelt_platform zelt_gui zeltc)
  if(TARGET ${target})
    add_dependencies(${target} layer_rules)
  endif()
endforeach()
