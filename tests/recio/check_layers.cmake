# Checks the layers of the record I/O library and the edge of its interface:
#
#   - every file of recio/ belongs to one layer below, and includes only
#     headers of its own layer or of lower ones;
#   - the codecs make no system calls: they include no system header;
#   - outside recio/ and its own tests (tests/recio/), only the interface
#     (recio/include/recio/) is included.
#
#   cmake -DROOT=<source folder> -P check_layers.cmake
#
# A file added to recio/ must be given its layer here.
cmake_minimum_required(VERSION 3.25)

set(layer_1 # text and number codecs, the format interpreter
  decimal edit_decimal edit_exponent edit_fields edit_fixed edit_number edit_text
  format format_edit list_item list_scanner number number_scan quoted real_text text)
set(layer_2 # output files and signals, with their temporary-file registry
  files_read output_file program_name signals temp_files)
set(layer_3 # the unit table
  unit_table units)
set(layer_4 # the run
  failure record_io run_program write_file)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layers.cmake")
endif()

set(faults "")

function(layer_of name out)
  foreach(n 1 2 3 4)
    if(name IN_LIST layer_${n})
      set(${out} ${n} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The recio headers that `file` includes, by name ("unit_table").
function(recio_includes file out)
  file(STRINGS ${file} lines REGEX "^#include \"recio/[a-z_]+\\.hpp\"")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"recio/([a-z_]+)\\.hpp\".*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

file(GLOB library_files
  ${ROOT}/recio/include/recio/*.hpp ${ROOT}/recio/src/*.cpp ${ROOT}/recio/src/recio/*.hpp)
foreach(file IN LISTS library_files)
  get_filename_component(name ${file} NAME_WE)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  layer_of(${name} own)
  if(own STREQUAL "")
    list(APPEND faults "${shown}: in no layer (give it one in tests/recio/check_layers.cmake)")
    continue()
  endif()
  recio_includes(${file} included)
  foreach(header IN LISTS included)
    layer_of(${header} theirs)
    if(theirs STREQUAL "")
      list(APPEND faults "${shown}: includes recio/${header}.hpp, which is in no layer")
    elseif(theirs GREATER own)
      list(APPEND faults "${shown} (layer ${own}) includes recio/${header}.hpp (layer ${theirs})")
    endif()
  endforeach()
  if(own EQUAL 1)
    file(STRINGS ${file} system REGEX "^#include <(unistd|fcntl|signal|poll|dirent|sys/[a-z]+)\\.h>")
    if(system)
      list(APPEND faults "${shown}: a codec includes a system header: ${system}")
    endif()
  endif()
endforeach()

# The interface, seen from everywhere else.
file(GLOB interface RELATIVE ${ROOT}/recio/include/recio ${ROOT}/recio/include/recio/*.hpp)
file(GLOB_RECURSE users ${ROOT}/*.cpp ${ROOT}/*.hpp)
foreach(file IN LISTS users)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  if(shown MATCHES "^(recio|tests/recio|build[^/]*)/" OR shown MATCHES "^\\.")
    continue()
  endif()
  recio_includes(${file} included)
  foreach(header IN LISTS included)
    if(NOT "${header}.hpp" IN_LIST interface)
      list(APPEND faults "${shown}: includes recio/${header}.hpp, which is private to recio/")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "recio's layers are broken:\n  ${text}")
endif()
list(LENGTH library_files count)
message(STATUS "recio: ${count} files in their layers; only the interface is used outside")
