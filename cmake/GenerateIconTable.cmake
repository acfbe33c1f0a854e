# Turns the icon font's SCSS name list ("name": hex,) into a C++ table of
# {"name", 0xhex} rows sorted by name, so icons are looked up by name and
# drawn by code point.
#   cmake -DSCSS=<_variables.scss> -DOUTPUT=<file.inc> -P GenerateIconTable.cmake
file(STRINGS "${SCSS}" lines REGEX "^[ \t]*\"[a-z0-9_]+\": *[0-9a-fA-F]+,?[ \t]*$")
set(entries)
foreach(line IN LISTS lines)
  string(REGEX MATCH "\"([a-z0-9_]+)\": *([0-9a-fA-F]+)" matched "${line}")
  # A space sorts before every character a name can hold, so "name hex"
  # sorts exactly as the names do.
  list(APPEND entries "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
endforeach()
list(LENGTH entries count)
if(count LESS 1000)
  message(FATAL_ERROR "Only ${count} icon names found in ${SCSS}")
endif()
list(SORT entries)
set(text "// Generated from ${SCSS}; do not edit.\n")
foreach(entry IN LISTS entries)
  string(REPLACE " " ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 code)
  string(APPEND text "{\"${name}\", 0x${code}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
