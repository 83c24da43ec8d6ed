# Fails when the battle simulation library refers to anything the battle
# drawing library defines, or to a drawing operation of the kit or the shell
# (Draw..., the blend, tint, scaling, target and colour-key state, captures,
# pixels); and when the simulation or the game core refers to anything the
# drawing or the scenes library defines, so that the two link with the kit
# alone. Run by the build with NM, SIMULATION, CORE, DRAWING and SCENES (the
# four archives) and STAMP, the file written when the check passes.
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

defined_names(${DRAWING} drawn)
defined_names(${SCENES} scened)
set(beyond ${drawn} ${scened})

# Mangled free functions: _Z, the name's length, the name.
set(drawing_operation "^_Z[0-9]+(Draw|SetBlendMode|SetDrawTint|SetSmoothScaling|SetDrawTarget|ClearDrawTarget|CaptureDrawTarget|SetColorKey|PlotPixel)")
crossings_of(${SIMULATION} drawn "${drawing_operation}" simulation_draws)
if(simulation_draws)
  message(FATAL_ERROR "The battle simulation (src/battle) draws; it names:\n  ${simulation_draws}\n"
                      "Drawing belongs in src/battle/draw or the battle scene.")
endif()

foreach(part IN ITEMS SIMULATION CORE)
  crossings_of(${${part}} beyond "" needs)
  if(needs)
    get_filename_component(archive ${${part}} NAME)
    message(FATAL_ERROR "${archive} must link with the simulation, the core and the kit alone; "
                        "it names the scenes or the drawing:\n  ${needs}\n"
                        "Move the state they share into the core, or the caller into the scenes.")
  endif()
endforeach()
file(TOUCH ${STAMP})
