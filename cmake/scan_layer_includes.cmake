# Scans the #include lines of the sources for includes that cross a layer the wrong way (the
# rules are listed in LayerRules.cmake). Run as a script:
#   cmake -DSOURCE_DIR=<repository> -DWIDGET_HEADERS=<file listing QWidget, QDialog, ...> -P scan_layer_includes.cmake
# Prints every broken rule with its file and fails when there is one.

cmake_minimum_required(VERSION 3.16)
set(src "${SOURCE_DIR}/src")
file(STRINGS "${WIDGET_HEADERS}" widget_headers)

# Where a quoted include resolves: beside the including file first, then on the include paths
# the including layer has. Prints nothing; sets `resolved` to the full path or "".
function(resolve_include file name search out)
  get_filename_component(dir "${file}" DIRECTORY)
  foreach(base IN LISTS dir search)
    if(EXISTS "${base}/${name}" AND NOT IS_DIRECTORY "${base}/${name}")
      get_filename_component(full "${base}/${name}" ABSOLUTE)
      set(${out} "${full}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(violations "")

# layer: core, platform, gui or tool. search: the include folders that layer compiles with.
function(scan_files layer search)
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(name "${CMAKE_MATCH_1}")
        get_filename_component(leaf "${name}" NAME)
        if(NOT layer STREQUAL "gui" AND NOT layer STREQUAL "platform"
            AND (name MATCHES "^QtWidgets" OR leaf IN_LIST widget_headers))
          list(APPEND violations "${file}: <${name}> is a widgets header, which ${layer} may not use")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name "${CMAKE_MATCH_1}")
        resolve_include("${file}" "${name}" "${search}" resolved)
        if(NOT resolved)
          # Generated headers (ui_*.h, moc files) and headers of other libraries.
          continue()
        endif()
        if(resolved MATCHES "^${src}/gui/" AND NOT layer STREQUAL "gui")
          list(APPEND violations "${file}: \"${name}\" is a gui header, above ${layer}")
        elseif(resolved MATCHES "^${src}/platform/" AND (layer STREQUAL "core" OR layer STREQUAL "tool"))
          list(APPEND violations "${file}: \"${name}\" is a platform header, ${layer} uses core only")
        elseif(resolved MATCHES "^${src}/platform/(win|linux)/" AND NOT layer STREQUAL "platform")
          list(APPEND violations
            "${file}: \"${name}\" is inside the platform layer, use its public headers (src/platform/*.h)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# Each layer is scanned with the include folders of everything a wrong include could reach, so
# that "keyedit/deviceview.h" in a core file is recognised as the gui header it is.
set(all_paths "${src}/core" "${src}/platform" "${src}/gui")

file(GLOB_RECURSE core_files "${src}/core/*.h" "${src}/core/*.cpp")
file(GLOB_RECURSE platform_files "${src}/platform/*.h" "${src}/platform/*.cpp")
file(GLOB_RECURSE gui_files "${src}/gui/*.h" "${src}/gui/*.cpp")
file(GLOB tool_files "${SOURCE_DIR}/tools/zeltc/*.h" "${SOURCE_DIR}/tools/zeltc/*.cpp"
  "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")

scan_files(core "${all_paths}" ${core_files})
scan_files(platform "${all_paths}" ${platform_files})
scan_files(gui "${all_paths}" ${gui_files})
scan_files(tool "${all_paths}" ${tool_files})

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer rules broken (see cmake/LayerRules.cmake):\n  ${text}")
endif()
