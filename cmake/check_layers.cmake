# Holds the game to its layers (src/CMakeLists.txt), in three checks, each
# failing with a message that names what crosses:
# - includes: the sources of a layer include only headers of their own
#   folder and of the layers below it, and of the kit only its one header
#   (KIT_HEADER), so a constant, inline function or enum of a higher layer
#   cannot be reached through a header, where no symbol would show it;
# - symbols: no library refers to anything a higher library defines, so that
#   each links with the layers below it alone;
# - drawing: the battle simulation refers to no drawing operation of the kit
#   or the core (Draw..., the blend, tint, scaling, target and colour-key
#   state, captures, pixels).
# Run by the build with SOURCE_DIR (src), FOLDERS (the layers' folders under
# it from the bottom up, joined by "|": the kit first, the program last) and
# KIT_HEADER; NM, CXXFILT, LAYERS (the libraries' archives from the bottom up,
# joined by "|") and SIMULATION (the simulation's archive); and STAMP, the
# file written when every check passes. Given only SOURCE_DIR, FOLDERS and
# KIT_HEADER it checks the includes alone, as its tests run it.
cmake_minimum_required(VERSION 3.25)

# ---- Includes ----

# The index in `folders` of the layer that holds a path under src/: the
# longest folder that contains it (battle/draw/x.h is battle/draw's, not
# battle's); -1 for a path of no layer.
function(layer_of path folders out)
  set(found -1)
  set(longest 0)
  set(index 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER longest)
      set(found ${index})
      set(longest ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The quoted includes of a source as "line|header" entries, in file order.
function(quoted_includes source out)
  file(STRINGS ${source} directives ENCODING UTF-8
       REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  file(READ ${source} rest)
  # Each directive is found after a line break, so never inside a line.
  set(rest "\n${rest}")
  set(lines_before 0)
  set(found "")
  foreach(directive IN LISTS directives)
    string(FIND "${rest}" "\n${directive}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR lines_before "${lines_before} + ${count} + 1")
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(REGEX REPLACE "[^\"]*\"([^\"]+)\".*" "\\1" header "${directive}")
    list(APPEND found "${lines_before}|${header}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Every include of every layer's sources that reaches past what its layer
# may include, one readable line each ("src/core/a.cpp:3 includes ...").
function(include_crossings source_dir folders kit_header out)
  list(LENGTH folders layer_count)
  math(EXPR program "${layer_count} - 1")
  get_filename_component(source_dir ${source_dir} ABSOLUTE)
  get_filename_component(root ${source_dir} DIRECTORY)
  file(GLOB_RECURSE sources ${source_dir}/*.cpp ${source_dir}/*.h)
  list(SORT sources)
  set(crossings "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH path ${source_dir} ${source})
    layer_of(${path} "${folders}" layer)
    if(layer EQUAL -1)
      continue()
    endif()
    get_filename_component(own_folder ${path} DIRECTORY)
    file(RELATIVE_PATH shown ${root} ${source})
    quoted_includes(${source} includes)
    foreach(entry IN LISTS includes)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 line)
      list(GET entry 1 header)
      # Written relative to src/; a bare name is its own folder's.
      set(target ${header})
      if(NOT header MATCHES "/")
        set(target ${own_folder}/${header})
      endif()
      layer_of(${target} "${folders}" owner)
      set(crossing "${shown}:${line} includes \"${header}\"")
      if(owner GREATER layer)
        list(GET folders ${owner} above)
        list(APPEND crossings "${crossing} of src/${above}, a higher layer")
      elseif(owner EQUAL 0 AND layer GREATER 0 AND layer LESS program
             AND NOT target STREQUAL kit_header)
        # The program (the last folder) picks the kit's backend, so it
        # includes what it needs of the kit; the game reaches the kit
        # through its one header only.
        list(APPEND crossings "${crossing} of the kit, which the game reaches through ${kit_header} only")
      endif()
    endforeach()
  endforeach()
  list(JOIN crossings "\n  " crossings)
  set(${out} "${crossings}" PARENT_SCOPE)
endfunction()

if(SOURCE_DIR)
  string(REPLACE "|" ";" folders "${FOLDERS}")
  include_crossings(${SOURCE_DIR} "${folders}" ${KIT_HEADER} crossings)
  if(crossings)
    message(FATAL_ERROR "An include reaches past its layer:\n  ${crossings}\n"
                        "A layer (src/CMakeLists.txt) includes only the headers of its own folder "
                        "and of the layers below it: move the shared part down or the include up.")
  endif()
endif()

if(NOT LAYERS)
  return()
endif()

# ---- Symbols ----

# Symbols of an archive as "name type" lines.
function(archive_symbols archive options out)
  execute_process(COMMAND ${NM} ${options} -P ${archive}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${archive}: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Strong definitions only: inline and template code that others also
# instantiate is theirs as well.
function(defined_names archive out)
  archive_symbols(${archive} "-g;--defined-only" lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) [TDBR] ")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The names as a reader knows them (demangled), one an indented line. The
# checks match the mangled names; only the message is demangled.
function(readable names out)
  execute_process(COMMAND ${CXXFILT} ${names} OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CXXFILT} failed")
  endif()
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\n  " text "${text}")
  set(${out} "  ${text}" PARENT_SCOPE)
endfunction()

# The names an archive refers to.
function(undefined_names archive out)
  archive_symbols(${archive} "-u" lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) [Uw]")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Those of `names` in the list `forbidden` or, when given, matching the
# regular expression `pattern`.
function(crossings names forbidden pattern out)
  set(found "")
  foreach(name IN LISTS names)
    if(name IN_LIST ${forbidden} OR (pattern AND name MATCHES "${pattern}"))
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" layers "${LAYERS}")

# Mangled free functions: _Z, the name's length, the name.
set(drawing_operation "^_Z[0-9]+(Draw|SetBlendMode|SetDrawTint|SetSmoothScaling|SetDrawTarget|ClearDrawTarget|CaptureDrawTarget|SetColorKey|PlotPixel)")
set(no_names "")
undefined_names(${SIMULATION} needs)
crossings("${needs}" no_names "${drawing_operation}" simulation_draws)
if(simulation_draws)
  readable("${simulation_draws}" named)
  message(FATAL_ERROR "The battle simulation (src/battle) draws; it names:\n${named}\n"
                      "Drawing belongs in src/battle/draw or the battle scene, src/battle_scene.")
endif()

# Every layer against the names each layer above it defines.
list(LENGTH layers layer_count)
math(EXPR top "${layer_count} - 1")
foreach(index RANGE ${top})
  list(GET layers ${index} archive)
  defined_names(${archive} defined_${index})
endforeach()
set(reaches "")
foreach(index RANGE ${top})
  math(EXPR first_above "${index} + 1")
  if(first_above GREATER top)
    break()
  endif()
  list(GET layers ${index} archive)
  get_filename_component(name ${archive} NAME)
  undefined_names(${archive} needs)
  foreach(above RANGE ${first_above} ${top})
    crossings("${needs}" defined_${above} "" reached)
    if(reached)
      list(GET layers ${above} higher)
      get_filename_component(higher ${higher} NAME)
      readable("${reached}" named)
      string(APPEND reaches "${name} names what ${higher} defines:\n${named}\n")
    endif()
  endforeach()
endforeach()
if(reaches)
  message(FATAL_ERROR "${reaches}A layer links only the layers below it (src/CMakeLists.txt): move "
                      "the shared part down or the caller up.")
endif()
file(TOUCH ${STAMP})
