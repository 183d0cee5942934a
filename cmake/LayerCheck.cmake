# Refuses a file of Classes that includes a header of a higher layer (cmake/Layers.cmake),
# naming the file, the include and the rule. Run by the build before the game's libraries.
#
# cmake -DSOURCE_DIR=<repo> [-DSTAMP=<file>] [-DFILES=<file;...> -DAS=<folder>] -P LayerCheck.cmake
# Without FILES every file under Classes is checked; with FILES (the check's own tests) each is
# checked as a file of Classes/<AS>. The stamp is written only when nothing is refused.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(level 0)
foreach(layer IN LISTS VILLAGE_LAYERS)
  string(REPLACE " " ";" dirs "${layer}")
  foreach(dir IN LISTS dirs)
    set(layer_of_${dir} ${level})
    set(names_of_${level} "${layer}")
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

if(NOT FILES)
  file(GLOB_RECURSE FILES ${SOURCE_DIR}/Classes/*.h ${SOURCE_DIR}/Classes/*.cpp ${SOURCE_DIR}/Classes/*.c
       ${SOURCE_DIR}/Classes/*.inc)
  set(AS "")
endif()

set(bad "")
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  if(AS)
    set(area "${AS}")
  else()
    file(RELATIVE_PATH rel "${SOURCE_DIR}/Classes" "${file}")
    string(REGEX MATCH "^[^/]+" area "${rel}")
  endif()
  if(NOT DEFINED layer_of_${area})
    list(APPEND bad "${shown}: Classes/${area} belongs to no layer (cmake/Layers.cmake)")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(NOT DEFINED layer_of_${target} OR NOT layer_of_${target} GREATER layer_of_${area})
      continue()
    endif()
    set(from ${layer_of_${area}})
    set(to ${layer_of_${target}})
    list(APPEND bad "${shown}: #include \"${header}\": ${area} (layer ${from}) may not include ${target} (layer ${to})")
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "layer check: these includes reach a higher layer:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
