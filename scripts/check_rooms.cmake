# The rooms of src/ stand on floors: a source may include the headers of its
# own room and of rooms on lower floors, never of another room on its own
# floor or above it (docs/design.md, "The rooms"). A new folder of src/ needs
# its place here.
#
#   cmake -DZR57_SOURCE_DIR=src -P scripts/check_rooms.cmake
#
# The test "rooms" runs it. It fails naming every include that runs the
# wrong way.

# From the ground floor up; the rooms of one floor are separated by commas.
set(floors
  "base"
  "settings"
  "link,ui/platform"
  "link/serial,ui/help,ui/pattern,ui/service"
  "link/ports"
  "cli,ui/main"
  "app")

if(NOT ZR57_SOURCE_DIR)
  message(FATAL_ERROR "check_rooms: give -DZR57_SOURCE_DIR=<the src folder>")
endif()

get_filename_component(ZR57_SOURCE_DIR "${ZR57_SOURCE_DIR}" ABSOLUTE)

set(level 0)
foreach(floor IN LISTS floors)
  string(REPLACE "," ";" rooms "${floor}")
  foreach(room IN LISTS rooms)
    set("floor_of_${room}" ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# The room of a path below src/: its first two folders when they make a room
# ("ui/main"), else its first ("link"); empty for a path in no folder.
function(room_of path result)
  set(room "")
  if(path MATCHES "^([^/]+)/")
    set(room "${CMAKE_MATCH_1}")
  endif()
  if(path MATCHES "^([^/]+/[^/]+)/")
    if(DEFINED "floor_of_${CMAKE_MATCH_1}")
      set(room "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${result} "${room}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ZR57_SOURCE_DIR}" "${ZR57_SOURCE_DIR}/*.h" "${ZR57_SOURCE_DIR}/*.cpp")
set(wrong "")
set(checked 0)
foreach(source IN LISTS sources)
  room_of("${source}" from)
  if(from STREQUAL "")
    continue()
  endif()
  if(NOT DEFINED "floor_of_${from}")
    string(APPEND wrong "\n  ${source}: the folder ${from} has no floor")
    continue()
  endif()
  file(STRINGS "${ZR57_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT EXISTS "${ZR57_SOURCE_DIR}/${header}")
      continue() # a generated header or one beside the source
    endif()
    room_of("${header}" to)
    math(EXPR checked "${checked} + 1")
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(NOT DEFINED "floor_of_${to}")
      string(APPEND wrong "\n  ${source}: ${header}: the folder ${to} has no floor")
    elseif(NOT floor_of_${to} LESS floor_of_${from})
      string(APPEND wrong "\n  ${source} (${from}) includes ${header} (${to}), which is not below it")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check_rooms: no includes found under ${ZR57_SOURCE_DIR}")
endif()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "check_rooms: includes that run upward or sideways:${wrong}")
endif()
message(STATUS "check_rooms: ${checked} includes, each to its own room or below")
