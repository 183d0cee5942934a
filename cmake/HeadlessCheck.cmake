# Refuses a model object that includes, directly or through another header, anything above the
# model: the scene, the UI, the network manager, the application, the platform layer, or the
# engine's node, sprite, action, UI, layout and fx parts. Run after the model library is archived
# (so after any of its sources or their headers changed), with the compiler listing every header
# each source reaches.
#
# cmake -DCXX=<compiler> -DSOURCES=<src;...> -DINCLUDES=<dir;...> -DSOURCE_DIR=<repo> -DARCHIVE=<lib>
#       -P HeadlessCheck.cmake
# On a refusal the archive is removed, so the next build runs the check again.
cmake_minimum_required(VERSION 3.25)

# Headers of the repository the model may reach (paths relative to the repository root).
set(allowed_game_dirs Classes/Base Classes/DataManager Classes/Village Classes/Projectile Classes/Protocol)
# Single headers allowed from areas that are otherwise above the model: the header-only singleton
# holder.
set(allowed_game_files Classes/Misc/Singleton.h)
# The engine's clock, scheduler, log, reference counting and plain value types.
set(allowed_engine_files clock.h scheduler.h log.h ref.h geometry.h files.h xml_text.h user_settings.h)

# Our directories as -I; third-party ones as -isystem (the compiler's own /usr/include is left
# alone, or its #include_next chains would break).
set(include_flags "")
list(REMOVE_DUPLICATES INCLUDES)
foreach(dir IN LISTS INCLUDES)
  if(dir MATCHES "^${SOURCE_DIR}/")
    list(APPEND include_flags "-I${dir}")
  elseif(NOT dir STREQUAL "/usr/include")
    list(APPEND include_flags "-isystem" "${dir}")
  endif()
endforeach()

set(bad "")
foreach(src IN LISTS SOURCES)
  if(NOT src MATCHES "\\.(cpp|c)$")
    continue()
  endif()
  execute_process(COMMAND "${CXX}" -std=c++20 -MM ${include_flags} "${src}"
                  OUTPUT_VARIABLE deps ERROR_VARIABLE errors RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${ARCHIVE}")
    message(FATAL_ERROR "headless check: cannot list the headers of ${src}:\n${errors}")
  endif()
  string(REPLACE "\\\n" " " deps "${deps}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" deps "${deps}")
  foreach(dep IN LISTS deps)
    if(dep STREQUAL "" OR NOT dep MATCHES "^${SOURCE_DIR}/")
      continue()  # system and third-party headers
    endif()
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${dep}")
    set(ok FALSE)
    foreach(dir IN LISTS allowed_game_dirs)
      if(rel MATCHES "^${dir}/")
        set(ok TRUE)
      endif()
    endforeach()
    if(rel IN_LIST allowed_game_files)
      set(ok TRUE)
    endif()
    if(rel MATCHES "^engine/include/engine/([^/]+)$" AND CMAKE_MATCH_1 IN_LIST allowed_engine_files)
      set(ok TRUE)
    endif()
    if(NOT ok)
      file(RELATIVE_PATH src_rel "${SOURCE_DIR}" "${src}")
      list(APPEND bad "${src_rel}: ${rel}")
    endif()
  endforeach()
endforeach()

if(bad)
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n  " lines)
  file(REMOVE "${ARCHIVE}")
  message(FATAL_ERROR "the model must stay headless; these includes reach above it:\n  ${lines}")
endif()
