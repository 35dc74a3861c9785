# Compiles small snippets against the bus with the project's compiler: every HandleEvent shape the
# bus would skip in silence must fail to compile, with its own message, and the good shapes must
# compile (so a broken include path cannot pass for a refusal).
set(dir ${ROOT}/tests/game/core/bus_shapes)
set(cases
  "good.cpp@"
  "const_handler.cpp@is never called: handlers are non-const members"
  "by_value.cpp@take the message as const E&"
  "by_reference.cpp@take the message as const E&"
  "static_handler.cpp@a static HandleEvent is never called"
  "hidden_by_derived.cpp@must be final"
  "not_final.cpp@must be final"
)
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" parts "${case}")
  list(GET parts 0 file)
  list(LENGTH parts n)
  set(want "")
  if(n GREATER 1)
    list(GET parts 1 want)
  endif()
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${dir}/${file}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(want STREQUAL "")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${file} should compile:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "${file} compiled, but the bus must refuse it")
  else()
    string(FIND "${err}" "${want}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${file} failed for another reason than '${want}':\n${err}")
    endif()
  endif()
endforeach()
