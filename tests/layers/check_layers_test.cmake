# The include part of the layer check (cmake/check_layers.cmake) on small
# trees of its own: a clean tree passes, and each tree with one include past
# its layer fails with a message naming the file, the line and the header.
# Run with CHECK (the check's script) and WORK_DIR (a folder of this test's
# own, emptied first).
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})

# A fake src/ of the kit, two layers, a layer inside the higher one's folder
# (as battle/draw is inside battle) and the program, each file including
# only what it may; plus the file `extra` (a path under src/) with the text
# `text`, when given.
function(write_tree name extra text)
  set(src ${WORK_DIR}/${name}/src)
  file(WRITE ${src}/platform/kit.h "#pragma once\n")
  file(WRITE ${src}/platform/render/image.h "#pragma once\n#include \"platform/kit.h\"\n")
  file(WRITE ${src}/low/low.h "#pragma once\n#include \"platform/kit.h\"\n")
  file(WRITE ${src}/low/low.cpp "#include \"low.h\"\n\n#include <cstdint>\n")
  file(WRITE ${src}/high/high.h "#pragma once\n// #include \"high/inner/inner.h\" in a comment\n")
  file(WRITE ${src}/high/high.cpp "#include \"high/high.h\"\n#include \"low/low.h\"\n")
  file(WRITE ${src}/high/inner/inner.h "#pragma once\n  #  include \"high/high.h\"\n")
  file(WRITE ${src}/app/main.cpp
       "#include \"high/inner/inner.h\"\n#include \"platform/render/image.h\"\n")
  if(extra)
    file(WRITE ${src}/${extra} "${text}")
  endif()
endfunction()

# Runs the check on a tree; it must pass (no pattern) or fail with every
# pattern in its message.
function(expect_check name)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/${name}/src
            "-DFOLDERS=platform|low|high|high/inner|app" -DKIT_HEADER=platform/kit.h -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT ARGN)
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the check fails a clean tree:\n${output}")
    endif()
    return()
  endif()
  if(result EQUAL 0)
    message(SEND_ERROR "${name}: the check passes a tree it must fail")
  endif()
  # The message comes wrapped at spaces; read it on one line.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  foreach(pattern IN LISTS ARGN)
    string(FIND "${output}" "${pattern}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: the message lacks \"${pattern}\":\n${output}")
    endif()
  endforeach()
endfunction()

write_tree(clean "" "")
expect_check(clean)

write_tree(upward low/up.cpp "#include \"low/low.h\"\n\n#include \"high/high.h\"\n")
expect_check(upward "src/low/up.cpp:3 includes \"high/high.h\" of src/high, a higher layer")

# The longest folder holds a header: high/inner is above high.
write_tree(inner high/reach.h "#pragma once\n#include \"high/inner/inner.h\"\n")
expect_check(inner "src/high/reach.h:2 includes \"high/inner/inner.h\" of src/high/inner")

write_tree(kit low/pixels.cpp "#include \"platform/kit.h\"\n#include \"platform/render/image.h\"\n")
expect_check(kit "src/low/pixels.cpp:2 includes \"platform/render/image.h\" of the kit"
             "platform/kit.h only")

# Every crossing is named, not only the first.
write_tree(both low/two.h "#include \"high/high.h\"\n#include \"platform/render/image.h\"\n")
expect_check(both "src/low/two.h:1 includes \"high/high.h\""
             "src/low/two.h:2 includes \"platform/render/image.h\"")
