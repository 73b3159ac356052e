# Fails, naming each file and include, when a room of the program includes a room
# above it or a peer on its own level. The order is the README's folder table;
# rooms on one level are separated by "|". It fails too, naming each file, where code
# outside the files and rooms a value belongs to names it, and where code outside the
# files that set up a print job or a page's context makes one or takes one it could
# change (anything but a const one).
#   cmake -DAPP_DIR=<folder holding the rooms> -P Layering.cmake
cmake_policy(SET CMP0057 NEW)
set(levels core render print templates "spell|dialogs" document main)
# <value>=<the files and rooms that may name it, separated by ",">: no program-wide
# print job is left for anyone to name (each job is printLog's, handed back when it
# ends); the print options are chosen in print's dialog, taken by the job, refreshed by
# loading a template, and reset and read by the print commands in main; the current
# template's values are applied by the main window and shown and handed on by the
# document window (every other room is handed them), and reset with the program state
# and the print values.
set(owned_values
  "printJob="
  "printOptions=print,templates/TemplateLoad.cpp,main"
  "currentTemplate=core/TemplateState.h,core/TemplateState.cpp,core/ProgramState.cpp,render/PrintValues.cpp,main,document"
  "soilClassesBeforeTemplate=core/TemplateState.h,core/TemplateState.cpp,core/ProgramState.cpp,main,document")
# <type>=<the files that may make or change one>: a job is set up and laid out by its
# own steps (print/PrintJob.cpp, the page ranges and geometry of PageFrame, the scale
# FarTexts settles); a page's context by the job's page step, the logo and the column
# pass. Every other file takes them as const.
set(written_types
  "PrintJobState=render/PrintJobState.h,render/PrintJobState.cpp,print/PrintJob.cpp,print/PageFrame.h,print/PageFrame.cpp,print/FarTexts.h,print/FarTexts.cpp"
  "PageContext=render/PageContext.h,render/PageContext.cpp,print/PrintJob.cpp,print/PageDecorations.h,print/PageDecorations.cpp,print/ColumnPass.h,print/ColumnPass.cpp")
# Program-wide variables that are gone, whose values are now the template's value
# (core/TemplateState.h) handed to who needs it: none may be declared extern again.
set(gone_globals legendSymbols legendDescriptions legendIsSoil samplerSymbols samplerDescriptions
  userMaterialDescriptions soilClasses previousSoilClasses labCaptions logTextSize)

if(NOT APP_DIR)
  message(FATAL_ERROR "Layering.cmake needs -DAPP_DIR=<folder holding the rooms>")
endif()

set(level 0)
set(order "")
foreach(rooms IN LISTS levels)
  string(REPLACE "|" ";" peers "${rooms}")
  foreach(room IN LISTS peers)
    set(level_of_${room} ${level})
  endforeach()
  string(REPLACE "|" " and " rooms "${rooms}")
  list(APPEND order "${rooms}")
  math(EXPR level "${level} + 1")
endforeach()
list(JOIN order " < " order)

file(GLOB_RECURSE sources RELATIVE "${APP_DIR}" "${APP_DIR}/*.h" "${APP_DIR}/*.cpp")
list(SORT sources)
set(faults 0)
foreach(source IN LISTS sources)
  # Files beside the rooms (the entry point, the version) stand outside the order.
  if(NOT source MATCHES "^([^/]+)/")
    continue()
  endif()
  set(room "${CMAKE_MATCH_1}")
  if(NOT DEFINED level_of_${room})
    message("${source}: the room ${room} has no place in the order (${order})")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${APP_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^/\">]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[\"<]([^/\">]+)/[^\">]*" header "${line}")
    string(SUBSTRING "${header}" 1 -1 header)
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL room OR NOT DEFINED level_of_${target})
      continue()
    endif()
    if(level_of_${target} GREATER_EQUAL level_of_${room})
      message("${source}: #include \"${header}\": ${room} may not include ${target} (${order})")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
  file(STRINGS "${APP_DIR}/${source}" externs REGEX "^[ \t]*extern[^(]*[^A-Za-z0-9_(]")
  foreach(line IN LISTS externs)
    foreach(gone IN LISTS gone_globals)
      if(line MATCHES "[^A-Za-z0-9_]${gone}([^A-Za-z0-9_(]|$)")
        message("${source}: declares ${gone} program-wide; it belongs to the template's value (core/TemplateState.h)")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
  foreach(owned IN LISTS owned_values)
    string(REGEX MATCH "^([^=]+)=(.*)$" owned "${owned}")
    set(value "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" owners "${CMAKE_MATCH_2}")
    if(source IN_LIST owners OR room IN_LIST owners)
      continue()
    endif()
    file(STRINGS "${APP_DIR}/${source}" uses REGEX "(^|[^A-Za-z0-9_])${value}([^A-Za-z0-9_]|$)")
    list(FILTER uses EXCLUDE REGEX "^[ \t]*//")
    if(uses)
      string(REPLACE ";" ", " owners "${owners}")
      if(owners STREQUAL "")
        message("${source}: names ${value}, which no file may name")
      else()
        message("${source}: names ${value}, which only ${owners} may name")
      endif()
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
  foreach(written IN LISTS written_types)
    string(REGEX MATCH "^([^=]+)=(.*)$" written "${written}")
    set(type "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" writers "${CMAKE_MATCH_2}")
    if(source IN_LIST writers)
      continue()
    endif()
    file(STRINGS "${APP_DIR}/${source}" uses REGEX "(^|[^A-Za-z0-9_])${type}([^A-Za-z0-9_]|$)")
    list(FILTER uses EXCLUDE REGEX "^[ \t]*(//|#[ \t]*include)")
    set(changing "")
    foreach(use IN LISTS uses)
      # A const one, or the type's declaration, changes nothing.
      string(REGEX REPLACE "const[ \t]+${type}([^A-Za-z0-9_]|$)" "\\1" use "${use}")
      string(REGEX REPLACE "(struct|class)[ \t]+${type}[ \t]*$" "" use "${use}")
      if(use MATCHES "(^|[^A-Za-z0-9_])${type}([^A-Za-z0-9_]|$)")
        list(APPEND changing "${use}")
      endif()
    endforeach()
    if(changing)
      string(REPLACE ";" ", " writers "${writers}")
      message("${source}: makes or changes a ${type}, which only ${writers} may")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "Includes above run upward or sideways between the rooms, or name what is not theirs.")
endif()
