# Fails when a library of the game refers to anything a higher library
# defines, so that each links with the layers below it alone; and when the
# battle simulation refers to a drawing operation of the kit or the core
# (Draw..., the blend, tint, scaling, target and colour-key state, captures,
# pixels). Run by the build with NM, LAYERS (the layers' archives from the
# bottom up, joined by "|"), SIMULATION (the simulation's archive) and STAMP,
# the file written when the check passes.
cmake_minimum_required(VERSION 3.25)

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

# The names an archive refers to, from the set `forbidden` or, when given,
# matching the regular expression `pattern`.
function(crossings_of archive forbidden pattern out)
  archive_symbols(${archive} "-u" lines)
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) [Uw]")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST ${forbidden} OR (pattern AND name MATCHES "${pattern}"))
      list(APPEND found ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " named)
  set(${out} "${named}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" layers "${LAYERS}")

# Mangled free functions: _Z, the name's length, the name.
set(drawing_operation "^_Z[0-9]+(Draw|SetBlendMode|SetDrawTint|SetSmoothScaling|SetDrawTarget|ClearDrawTarget|CaptureDrawTarget|SetColorKey|PlotPixel)")
set(no_names "")
crossings_of(${SIMULATION} no_names "${drawing_operation}" simulation_draws)
if(simulation_draws)
  message(FATAL_ERROR "The battle simulation (src/battle) draws; it names:\n  ${simulation_draws}\n"
                      "Drawing belongs in src/battle/draw or the battle scene.")
endif()

# From the top down: every layer against all the names the layers above it
# define.
set(above "")
list(REVERSE layers)
foreach(archive IN LISTS layers)
  if(above)
    crossings_of(${archive} above "" needs)
    if(needs)
      get_filename_component(name ${archive} NAME)
      message(FATAL_ERROR "${name} names what a higher layer defines:\n  ${needs}\n"
                          "A layer links only the layers below it (src/CMakeLists.txt): move the "
                          "shared part down or the caller up.")
    endif()
  endif()
  defined_names(${archive} defined)
  list(APPEND above ${defined})
endforeach()
file(TOUCH ${STAMP})
