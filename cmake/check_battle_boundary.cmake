# Fails when the battle simulation library refers to anything the battle
# drawing library defines, or to a drawing operation of the kit or the shell
# (Draw..., the blend, tint, scaling, target and colour-key state, captures,
# pixels). Run by the build with NM, SIMULATION and DRAWING (the two
# archives) and STAMP, the file written when the check passes.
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

archive_symbols(${DRAWING} "-g;--defined-only" drawing_lines)
set(drawn "")
foreach(line IN LISTS drawing_lines)
  # Strong definitions only: inline and template code the simulation also
  # instantiates is its own.
  if(line MATCHES "^([^ ]+) [TDBR] ")
    list(APPEND drawn ${CMAKE_MATCH_1})
  endif()
endforeach()

archive_symbols(${SIMULATION} "-u" simulation_lines)
# Mangled free functions: _Z, the name's length, the name.
set(drawing_operation "^_Z[0-9]+(Draw|SetBlendMode|SetDrawTint|SetSmoothScaling|SetDrawTarget|ClearDrawTarget|CaptureDrawTarget|SetColorKey|PlotPixel)")
set(crossings "")
foreach(line IN LISTS simulation_lines)
  if(NOT line MATCHES "^([^ ]+) [Uw]")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  if(name IN_LIST drawn OR name MATCHES "${drawing_operation}")
    list(APPEND crossings ${name})
  endif()
endforeach()

if(crossings)
  list(REMOVE_DUPLICATES crossings)
  list(JOIN crossings "\n  " named)
  message(FATAL_ERROR "The battle simulation (src/battle) draws; it names:\n  ${named}\n"
                      "Drawing belongs in src/battle/draw or the battle scene.")
endif()
file(TOUCH ${STAMP})
